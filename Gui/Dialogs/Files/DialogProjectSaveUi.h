// Decides, for each item a project file can hold (avatar, garment, scene
// props, animation), whether it goes into the project and which file
// stands for it. The project save builds it with the main window and the
// chosen path and reads AvatarCheck and the two maps without showing it:
// everything is decided by the constructor. The slots say how the choices
// change when it is shown and edited.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Tandrel {
class MainFrameBase;
class TitleBar;
} // namespace Tandrel

class DialogProjectSaveUi : public QDialog {
    Q_OBJECT

public:
    // parent: the main window, whose unsaved state and pattern editor the
    // garment row reads.
    DialogProjectSaveUi(QWidget* parent, const QString& projectPath);
    ~DialogProjectSaveUi() override;

    // One row: the include box, the path shown and the save-in-project box.
    struct Row {
        QCheckBox* include = nullptr;
        QLabel* label = nullptr;
        QLineEdit* path = nullptr;
        QCheckBox* save = nullptr;
    };

    QCheckBox* AvatarCheck = nullptr;
    QLineEdit* AvatarPath = nullptr;
    QCheckBox* AvatarSaveCheck = nullptr;
    QCheckBox* ClothCheck = nullptr;
    QLineEdit* ClothPath = nullptr;
    QCheckBox* ClothSaveCheck = nullptr;
    QCheckBox* ScenePropCheck = nullptr;
    QLineEdit* ScenePropPath = nullptr;
    QCheckBox* ScenePropSaveCheck = nullptr;
    QCheckBox* AnimationCheck = nullptr;
    QLineEdit* AnimationPath = nullptr;
    QCheckBox* AnimationSaveCheck = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // The scene description file that goes into the project.
    QString m_ProjectFilePath;
    QString m_AvatarFilePath;
    // Per item key ("LinkFile", "Avatar", "Cloth", "SceneProp",
    // "Animation", "PointCache"): the file that stands for it, or "NULL".
    std::map<QString, QString> m_FilePathMap;
    // Per item key: the file is stored inside the project.
    std::map<QString, bool> m_LinkFlagMap;
    // The scene-prop files the row stands for, one by one: the row shows
    // them ", "-joined, and a file's own name may hold ", ". "NULL" alone
    // when the row is left out.
    QStringList ChosenSceneProps() const;

    // The names of unsaved items shown in the rows.
    static const char* const kUntitledGarment;
    static const char* const kUntitledAnimation;

public slots:
    void OnSaveChangedSetting();
    void OnStateChangedFilePath(int state);
    void OnStateChangedSaveFile(int state);

private:
    Row AddRow(int gridRow, const char* includeName, const QString& label, const char* pathName, const char* saveName);
    void InitRows();
    void DisableExcludedRows();
    void UpdateSaveButton();

    Tandrel::MainFrameBase* m_MainFrame = nullptr;
    QStringList m_ScenePropFiles;
    Tandrel::TitleBar* m_TitleBar = nullptr;
    std::map<QString, Row> m_Rows;
    bool m_ClothBlocked = false;
    bool m_ScenePropBlocked = false;
    bool m_AnimationBlocked = false;
};
