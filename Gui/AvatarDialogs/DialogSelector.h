// "Selector": a small modal list chooser. The caller fills listWidget, runs
// it through RunModalDialog and, when it was accepted, reads the list's
// current entry; a caller acts only when there is one. Built on the
// caller's stack for one choice.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace Tandrel {
class TitleBar;
}

class DialogSelector : public QDialog {
    Q_OBJECT

public:
    explicit DialogSelector(QWidget* parent);
    ~DialogSelector() override;

    QListWidget* listWidget = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
