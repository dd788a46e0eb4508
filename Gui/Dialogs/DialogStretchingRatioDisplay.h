// A dialog the main window keeps hidden for reuse, in its least form: the
// frameless window with its title. Its contents come with its own work.
#pragma once

#include <QDialog>

namespace Tandrel {
class TitleBar;
}

class DialogStretchingRatioDisplay : public QDialog {
    Q_OBJECT

public:
    explicit DialogStretchingRatioDisplay(QWidget* parent);
    ~DialogStretchingRatioDisplay() override;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
