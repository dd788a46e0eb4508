// The avatar editor window in its least form: the frameless dialog with its
// two pages ("Avatar Style" with the avatar, hair and shoes lists, "Avatar
// Size"), the two start-up check boxes and the OK button, which hides it
// and stores "Don't show again". The main window creates one, keeps it
// hidden and shows it at start-up unless the user turned that off. Choosing
// and sizing avatars come with the avatar dialogs' own work.
#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace Tandrel {
class TitleBar;
}

class DialogAvatarEditor : public QDialog {
    Q_OBJECT

public:
    explicit DialogAvatarEditor(QWidget* parent);
    ~DialogAvatarEditor() override;

    // What the main window calls at start-up and after loads; nothing to do
    // yet beyond placing the dialog beside the window.
    void RestoreOnOpen();
    void RestoreStyleSelection();
    void UpdateSizeTable();
    void ClearListSelection();

    QTabWidget* avatarEditor = nullptr;
    QListWidget* avatarListWidget = nullptr;
    QListWidget* hairListWidget = nullptr;
    QListWidget* shoesListWidget = nullptr;
    QCheckBox* DefaultSettingCheckBox = nullptr;
    QCheckBox* DialogOpenCheckBox = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* okButton = nullptr;

public slots:
    // OK: stores "Don't show again" and hides the dialog.
    void OnClose();

private:
    QWidget* m_MainFrame = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
};

// "AvatarEditor" / "AvatarStyle": -1 for every index key and "NULL" for
// every path key.
void ResetAvatarStyleSettings();
