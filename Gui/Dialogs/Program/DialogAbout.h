// The modal About box: the compiled-in About picture behind a text label at
// the top and an "OK" button at the bottom right. The caller creates one
// for each showing and runs it modally.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace Tandrel {
class TitleBar;
}

class DialogAbout : public QDialog {
    Q_OBJECT

public:
    // The resource path of the background picture.
    static constexpr const char* kPicture = ":/TandrelKeldar/Resources/about.png";

    // text: what the label shows; productName follows "About " in the
    // window title, while the title bar shows "About".
    DialogAbout(QWidget* parent, const QString& productName, const QString& text);
    ~DialogAbout() override;

    QLabel* label = nullptr;
    QPushButton* OKButton = nullptr;
    Tandrel::TitleBar* GetTitleBar() const { return m_TitleBar; }

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
