// A dialog the main window keeps hidden for reuse, in its least form: the
// frameless window with its title. Its contents come with its own work.
#pragma once

#include <QDialog>

namespace Tandrel {
class TitleBar;
}

class DialogAvatarSizingLoader : public QDialog {
    Q_OBJECT

public:
    explicit DialogAvatarSizingLoader(QWidget* parent);
    ~DialogAvatarSizingLoader() override;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
