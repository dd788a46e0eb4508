// The "Accessory Map File Maker": the user picks an accessory (".dae") and
// an offset, and "Make" writes the accessory map (".acc") beside it against
// the avatar loaded now, in its present pose and size. The main window runs
// it modally (only with exactly one avatar) and reads nothing back; the
// dialog lives for that one run.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace Tandrel {
class MainFrameBase;
class TitleBar;
} // namespace Tandrel

class DialogAccFileMaker : public QDialog {
    Q_OBJECT

public:
    explicit DialogAccFileMaker(QWidget* parent);
    ~DialogAccFileMaker() override;

    // The accessory folder remembered (the application's accessory folder
    // when none is), the avatar's name, and the offset controls at 35.
    void LoadDefaultPath();
    // Loads a private copy of the accessory, maps its vertices onto the
    // body skin, writes the map and removes the copy again. Ends with the
    // progress bar hidden whatever happens; "Completed." only when the map
    // was written.
    void MakeAccFile(const QString& path);

    // The form's widgets.
    QLabel* label = nullptr;
    QLineEdit* avatarPath = nullptr;
    QLabel* label_2 = nullptr;
    QLineEdit* accessoryPath = nullptr;
    QToolButton* toolButtonFileOpen = nullptr;
    QLabel* label_3 = nullptr;
    QSlider* horizontalSlider = nullptr;
    QSpinBox* spinBox = nullptr;
    QPushButton* makeButton = nullptr;
    QPushButton* closeButton = nullptr;

    QString m_AccessoryPath;
    int m_Offset = 35; // mm

public slots:
    void OnLoad();
    void OnMake();

private:
    Tandrel::MainFrameBase* m_MainFrame = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
};
