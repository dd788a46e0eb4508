// The avatar editor: a modeless window whose "Avatar Style" page lists the
// installed avatars, hair and shoes as pictures (a double click, or a click
// and OK, loads one into the 3D scene) and whose "Avatar Size" page is the
// measurement page; below them Save and Open write and read avatar sets
// (".avt"). Choices are remembered in the settings area "AvatarEditor" so
// that the main window can select the same rows again. The main window
// creates one, with itself as parent, keeps it hidden and shows it; it is
// never run with exec().
#pragma once

#include "AvatarDialogs/AvatarSizePage.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace Tandrel {
class TitleBar;
}

class DialogAvatarEditor : public AvatarSizePage {
    Q_OBJECT

public:
    // The pages of avatarEditor.
    static constexpr int kStylePage = 0;
    static constexpr int kSizePage = 1;

    explicit DialogAvatarEditor(QWidget* parent);
    ~DialogAvatarEditor() override;

    // Called by the main window at start-up and after loads.
    // Centres the dialog over the 2D view, fills the default set folder and
    // reads the two start-up check boxes; loads nothing.
    void RestoreOnOpen();
    // Selects the remembered rows when the style is kept at start-up,
    // otherwise forgets it; loads nothing.
    void RestoreStyleSelection();
    // Deselects every row; hides every hair and shoes row.
    void ClearListSelection();
    // Shows the hair and shoes rows of the avatar row's category.
    void FilterListsByAvatarType(int avatarRow);
    // An avatar set (".avt" archive or its text) into the scene, its rows
    // selected and remembered.
    void LoadAvtFile(const QString& path);

    // The form's widgets.
    QTabWidget* avatarEditor = nullptr;
    QWidget* avatarStyle = nullptr;
    QWidget* avatarSize = nullptr;
    QListWidget* avatarListWidget = nullptr;
    QTabWidget* AccessoryTabWidget = nullptr;
    QListWidget* hairListWidget = nullptr;
    QListWidget* shoesListWidget = nullptr;
    QPushButton* avatarSizeSaveButton = nullptr;
    QPushButton* avatarSizeOpenButton = nullptr;
    QCheckBox* DefaultSettingCheckBox = nullptr;
    QCheckBox* DialogOpenCheckBox = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* okButton = nullptr;

public slots:
    void OnSelectAvatar(QListWidgetItem* item);
    void OnSelectHair(QListWidgetItem* item);
    void OnSelectShoes(QListWidgetItem* item);
    void OnChoiceAvatar(QListWidgetItem* item);
    void OnCurrentIndexChanged(int index);
    void OnSave();
    void OnClose();
    void OnLoad();
    void OnAvatarSizeLoad();
    void OnAvatarSizeSave();
    // A double click on the "Avatar Size" tab shows the main window's avatar
    // size editor, the same page in a window of its own.
    void OnOpenSizeWindow(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool IsSizePageShown() const override;
    bool ReportsMissingSizeData() const override { return true; }

private:
    void BuildStylePage();
    QWidget* BuildSizeTab();
    // The avatar, hair or shoe just loaded reaches the 2D view and the
    // trees; changed, it counts as the person's unsaved change.
    void AfterLoad(bool changed);
    // The scene's avatar node holds exactly one avatar.
    bool HasOneAvatar() const;
    // The first row of the list whose file has that name; -1 for none.
    static int RowOfFileName(const QListWidget& list, const QString& fileName);

    Tandrel::TitleBar* m_TitleBar = nullptr;
    bool m_KeepStyleAtStart = false;
    bool m_HideAtStart = false;
};

// "AvatarEditor" / "AvatarStyle": -1 for every index key and "NULL" for
// every path key; the lists are not touched.
void ResetAvatarStyleSettings();
