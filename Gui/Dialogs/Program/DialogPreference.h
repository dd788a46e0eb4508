// The modal preferences dialog of the main window: four pages behind one
// page list, "Shortcut And Menu" (the menu bar's commands with their
// shortcuts and check states), "Graphic Option" (shadows, shader and
// antialiasing of the next start), "View Control" (the mouse and key
// bindings of the views, with presets) and "Etc" (arrangement type and
// point size, default particle distance, start-up project). It has no OK:
// every change is stored in the settings at once and, where it can be,
// applied to the running program; "Close" only ends it. The main window
// builds one on its stack for each showing, with the view timer stopped.
//
// The frame, the Etc and graphic option pages (DialogPreference.cpp), the
// shortcut page (DialogPreferenceShortcuts.cpp) and the view control page
// (DialogPreferenceViewControl.cpp).
#pragma once

#include "Dialogs/DialogGraphicOption.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSettings;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TandrelKeldar;

namespace Tandrel {
class TitleBar;
}

class DialogPreference : public QDialog {
    Q_OBJECT

public:
    // The tree's item type and its columns.
    static constexpr int kItemType = 1000;
    static constexpr int kActionColumn = 0;
    static constexpr int kShortcutColumn = 1;
    static constexpr int kCheckColumn = 2;
    // The presets of the view control page, by their index in AVPreset.
    enum ViewControlPreset { UserPreset = 0, DefaultPreset = 1, MayaPreset = 2, MaxPreset = 3 };

    // mainWindow: the parent, whose menus, actions, start-up graphic
    // options and program-wide values the pages show and set.
    explicit DialogPreference(TandrelKeldar* mainWindow);
    ~DialogPreference() override;

    // Key capture of the shortcut tree: a key press on a command row
    // becomes its shortcut and is swallowed, like every key press on the
    // tree.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The frame.
    QListWidget* SelectListWidget = nullptr;
    QStackedWidget* PreferenceStackedWidget = nullptr;
    QWidget* shortcutAndMenuPage = nullptr;
    QWidget* GraphicOptionPage = nullptr;
    QWidget* ViewControlPage = nullptr;
    QWidget* Etcpage = nullptr;
    QPushButton* CloseButton = nullptr;
    // The shortcut page.
    QTreeWidget* Shortcut = nullptr;
    QPushButton* InitBtn = nullptr;
    // The view control page.
    QComboBox* AVPanning_key1 = nullptr;
    QComboBox* AVPanning_key2 = nullptr;
    QComboBox* AVPanning_mouse = nullptr;
    QComboBox* AVZoom_key1 = nullptr;
    QComboBox* AVZoom_key2 = nullptr;
    QComboBox* AVZoom_mouse = nullptr;
    QDoubleSpinBox* ZoomIncrement = nullptr;
    QComboBox* ZoomDirection = nullptr;
    QComboBox* AVRotation_key1 = nullptr;
    QComboBox* AVRotation_key2 = nullptr;
    QComboBox* AVRotation_mouse = nullptr;
    QComboBox* AVPopupMenu_key1 = nullptr;
    QComboBox* AVPopupMenu_key2 = nullptr;
    QComboBox* AVPopupMenu_mouse = nullptr;
    QComboBox* AVPreset = nullptr;
    // The graphic option page.
    QGroupBox* GraphicOptionGroupBox = nullptr;
    QCheckBox* ViewShadow = nullptr;
    QCheckBox* UseShader = nullptr;
    QGroupBox* AntiAliasing = nullptr;
    AntialiasingButtons AntialiasingChoices {};
    QLabel* label = nullptr;
    // The Etc page.
    QComboBox* ArrangeTypeComboBox = nullptr;
    QDoubleSpinBox* spinBoxArrangementPointRadius = nullptr;
    QDoubleSpinBox* spinBoxParticleDistance = nullptr;
    QLineEdit* ProjectFilePath = nullptr;
    QPushButton* ProjectFileOpen = nullptr;

    QButtonGroup* GetAntialiasingGroup() const { return m_AntialiasingGroup; }

public slots:
    // Etc page.
    void OnSetProjectFile();
    void OnOpenProjectFile();
    void OnChangeArrangementType(int index);
    void OnArrangementPointRadiusValueChanged(double value);
    void OnParticleDistanceValueChanged(double value);
    // Shortcut page: a shortcut (column 1) or a check state (column 2)
    // changed, stored and applied.
    void OnValueChanged(QTreeWidgetItem* item, int column);
    void OnSetDefaultShortcutKey();
    // View control page: a binding, the zoom direction or the zoom
    // increment changed by hand, or a preset chosen.
    void OnValueChanged(int index);
    void OnValueChanged(double value);
    void OnChangeDefaultViewControl(int index);
    // Graphic option page.
    void OnRegistryAntiAliasing(int id);
    void OnRegistryViewShadow(int state);
    void OnRegistryUseShader(int state);

private:
    // The frame and the pages (DialogPreference.cpp,
    // DialogPreferenceShortcuts.cpp, DialogPreferenceViewControl.cpp).
    void BuildForm();
    QWidget* BuildShortcutPage();
    QWidget* BuildGraphicOptionPage();
    QWidget* BuildViewControlPage();
    QWidget* BuildEtcPage();
    void ConnectPages();

    // Fills every page; the slots are not connected yet.
    void LoadAll();
    void LoadGraphicOptionPage();
    void LoadEtcPage();

    // Shortcut page.
    void BuildMenuTree(QMenu* menu);
    void AddMenuItems(QMenu* menu, QTreeWidgetItem* row);
    void LoadMenuSettings(QMenu* menu, QSettings& settings, const QList<QTreeWidgetItem*>& leaves);
    QList<QTreeWidgetItem*> CollectLeaves() const;
    void SaveShortcut(QTreeWidgetItem* row, const QString& name, QSettings& settings, const QString& text);
    void SaveCheckState(QTreeWidgetItem* row, const QString& name, QSettings& settings, int state);
    void ClearDuplicateShortcut(QTreeWidgetItem* row, const QString& text);
    QActionGroup* FindActionGroup(const QString& name) const;
    void RefreshShortcutColumn(const QList<QTreeWidgetItem*>& leaves);
    void CheckGroupMember(QTreeWidgetItem* row, QActionGroup* group, QSettings& settings);

    // View control page.
    void LoadViewControlPage();
    void LoadViewControlWidgets(QWidget* parent, QSettings& settings, const QStringList& keys);
    void UpdateModifierCombos(QComboBox* combo);
    void ShowUserPreset();
    void SaveViewControlCombo(QComboBox* combo, QSettings& settings, int value);
    void SaveViewControlSpin(QDoubleSpinBox* spin, QSettings& settings, double value);

    TandrelKeldar* m_MainWindow = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
    QButtonGroup* m_AntialiasingGroup = nullptr;
};
