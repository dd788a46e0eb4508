// The accessory map maker in its least form: the frameless "Accessory Map
// File Maker" window with its Close button, run modally by the main window
// against the one loaded avatar. Choosing an accessory and making its map
// come with the avatar dialogs' own work.
#pragma once

#include <QDialog>

class QPushButton;

namespace Tandrel {
class TitleBar;
}

class DialogAccFileMaker : public QDialog {
    Q_OBJECT

public:
    explicit DialogAccFileMaker(QWidget* parent);
    ~DialogAccFileMaker() override;

    QPushButton* closeButton = nullptr;

private:
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
