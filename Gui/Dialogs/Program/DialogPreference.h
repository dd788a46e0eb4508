// The preferences dialog in its least form: the frameless "Preference"
// window with its Close button, run modally by the main window with the
// view timer paused. Its pages (shortcuts and menu checks, graphic options,
// view control, the rest) come with the option dialogs' own work.
#pragma once

#include <QDialog>

class QPushButton;

namespace Tandrel {
class TitleBar;
}

class DialogPreference : public QDialog {
    Q_OBJECT

public:
    explicit DialogPreference(QWidget* parent);
    ~DialogPreference() override;

    QPushButton* CloseButton = nullptr;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
