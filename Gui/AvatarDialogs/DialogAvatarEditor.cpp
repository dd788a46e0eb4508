/*
 * Builds the avatar editor's style and size tabs, loads the pictures the user picks and keeps that
 * choice in the settings. The static tables feed the lists: each item carries its category as
 * status tip and its model file as "What's This" text, and the filters, loaders and settings code
 * read them back from there. Loads go through the 3D view and end in AfterLoad, which brings the
 * main window up to date. Choosing an avatar resets the whole stored style, so avatars are handled
 * before hair and shoes. RestoreOnOpen has to run before RestoreStyleSelection, which tests the
 * flag it reads.
 */
#include "AvatarDialogs/DialogAvatarEditor.h"

#include "AvatarDialogs/DialogAvatarSizingController.h"

#include "Avatar/Avatar.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/ScreenPlacement.h"
#include "Dialogs/TitleBar.h"
#include "Files/AvatarSetFile.h"
#include "GuiResources.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Views/View2D.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace {

constexpr int kWidth = 614;
constexpr int kHeight = 693;
constexpr int kListSpacing = 10;
const QSize kAvatarPictureSize(140, 90);
const QSize kAccessoryPictureSize(90, 90);

const char* const kArea = "AvatarEditor";
const char* const kStyleGroup = "AvatarStyle";
// Stands for "no file" in the stored paths and in the avatar's model record. It equals no row's
// file, so after a reset OnClose sees any selected row as not yet loaded.
const char* const kNone = "NULL";
const char* const kSetFolderKey = "LastAVTFilePath";
const char* const kDefaultSetFolder = "Model/Avatar/Accessory/AVT/";
const char* const kSetFilter = "AVT File (*.avt)";
// The shoe rows name the left shoe only; OnSelectShoes derives the right one by swapping these
// endings.
const char* const kRightShoeSuffix = "r.dae";
const char* const kLeftShoeSuffix = "l.dae";

using AccessoryFiles = std::array<QString, 3>;

// One picture row: the folder of its pictures under ":/AvatarEditor/", the
// normal picture (whose "O_" and "C_" twins are the active and selected
// ones unless the row has the normal one only), the category and the file
// relative to the application folder (none for a row without a model).
struct StyleRow {
    const char* folder;
    const char* picture;
    bool normalOnly;
    // Compared as a whole string with the avatar's category, so a hair or shoe row shows only on
    // an exact match.
    const char* category;
    const char* file;
};

// Row numbers matter twice: they index kAvatarCategories, which must keep the same order and
// length, and they are stored as "TD_Avatar_Index". Inserting or moving a row changes what an
// index stored earlier points to.
const StyleRow kAvatarRows[] = {
    {"Avatar/Resources/Avatar_Editor/avatar/", "D_A_W_East.png", false, "woman",
        "Model/Avatar/AVT/woman_east_V0_1_9.avt"},
    {"Avatar/Resources/Avatar_Editor/avatar/", "D_A_W_West.png", false, "woman",
        "Model/Avatar/AVT/woman_west_V0_2_4.avt"},
    {"Avatar/Resources/Avatar_Editor/avatar/", "D_A_C_East.png", false, "kid", "Model/Avatar/AVT/kid_V0_1_2.avt"},
    {"Avatar/Resources/Avatar_Editor/avatar/", "D_A_M_East.png", false, "man", "Model/Avatar/AVT/man_east_V0_1_6.avt"},
    {"Avatar/Resources/Avatar_Editor/avatar/", "D_A_M_West.png", false, "man", "Model/Avatar/AVT/man_west_V0_1_4.avt"},
    {"Avatar/Resources/Avatar_Editor/avatar/", "table.png", true, "etc",
        "Model/Avatar/Accessory/Body/Table_and_Box_for_Making_Bag/Table_and_Box_for_Making_Bag.obj"},
};

// The last two rows have no file, and their category "woman_" equals no avatar category, so any
// filtering by avatar hides them.
const StyleRow kHairRows[] = {
    {"Woman_hair/Resources/Avatar_Editor/Woman_hair/", "D_W_West_hair.png", false, "woman",
        "Model/Avatar/Accessory/Hair/Woman_hair/woman_west_base_hair/woman_west_base_hair.dae"},
    {"Woman_hair/Resources/Avatar_Editor/Woman_hair/", "D_W_West_dresshair.png", false, "woman",
        "Model/Avatar/Accessory/Hair/Woman_hair/woman_west_dress_hair/woman_west_dress.dae"},
    {"Woman_hair/Resources/Avatar_Editor/Woman_hair/", "D_W_East_hair.png", false, "woman",
        "Model/Avatar/Accessory/Hair/Woman_hair/woman_east_base_hair/woman_east_base_hair.dae"},
    {"Woman_hair/Resources/Avatar_Editor/Woman_hair/", "D_W_East_hair_cut.png", false, "woman",
        "Model/Avatar/Accessory/Hair/Woman_hair/woman_east_bobbed_hair/woman_east_bobbed_hair.dae"},
    {"Man_hair/Resources/Avatar_Editor/Man_hair/", "D_M_East_hair.png", false, "man",
        "Model/Avatar/Accessory/Hair/Man_hair/man_east_hair/man_east_hair.dae"},
    {"Woman_hair/Resources/Avatar_Editor/Woman_hair/", "h5.png", true, "woman_", ""},
    {"Woman_hair/Resources/Avatar_Editor/Woman_hair/", "h6.png", true, "woman_", ""},
};

const StyleRow kShoesRows[] = {
    {"Man_shoes/Resources/Avatar_Editor/Man_shoes/", "D_M_shoes.png", false, "man",
        "Model/Avatar/Accessory/Shoes/Man_shoes/man_shoes_base/man_shoes_l.dae"},
    {"Man_shoes/Resources/Avatar_Editor/Man_shoes/", "D_M_shoes_sports.png", false, "man",
        "Model/Avatar/Accessory/Shoes/Man_shoes/man_sports_shoes/man_sports_shoes_l.dae"},
    {"Woman_shoes/Resources/Avatar_Editor/Woman_shoes/", "D_W_shoes.png", false, "woman",
        "Model/Avatar/Accessory/Shoes/Woman_shoes/woman_shoes_base/shoes_l.dae"},
};

// The category of an avatar row follows its number, not its status tip.
const char* const kAvatarCategories[] = {"woman", "woman", "kid", "man", "man", "etc"};

// The helpers outside the class have no tr() of their own; naming the context here keeps their
// texts together with the dialog's.
QString Translated(const char* text)
{
    return QCoreApplication::translate("DialogAvatarEditor", text);
}

QString DaeWarning()
{
    return Translated("Failed to load the DAE file. Please check out the DAE file. Or send us the file at")
        + QLatin1Char(' ') + Tandrel::SupportEmailAddress();
}

// The twins are found by replacing the first two characters: "D_A_W_East.png" gives
// "O_A_W_East.png" and "C_A_W_East.png". A picture without such a prefix must be marked
// normalOnly, since "table.png" would turn into "O_ble.png".
QIcon RowIcon(const StyleRow& row)
{
    const QString folder = QStringLiteral(":/AvatarEditor/") + QLatin1String(row.folder);
    const QString normal = QLatin1String(row.picture);
    QIcon icon;
    icon.addFile(folder + normal, QSize(), QIcon::Normal);
    if (!row.normalOnly) {
        QString active = normal;
        QString selected = normal;
        active.replace(0, 2, QStringLiteral("O_"));
        selected.replace(0, 2, QStringLiteral("C_"));
        icon.addFile(folder + active, QSize(), QIcon::Active);
        icon.addFile(folder + selected, QSize(), QIcon::Selected);
    }
    return icon;
}

// The callers pass no parent: the list gets one when Scrolled puts it into its scroll area.
QListWidget* MakeList(QWidget* parent, const char* name, const QSize& pictureSize)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setSpacing(kListSpacing);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(pictureSize);
    return list;
}

template <size_t N> void FillList(QListWidget* list, const StyleRow (&rows)[N])
{
    for (const StyleRow& row : rows) {
        // Constructing the item with the list appends it and gives the list ownership, so an
        // item's row equals its index in the table.
        auto* item = new QListWidgetItem(RowIcon(row), QString(), list);
        item->setStatusTip(QLatin1String(row.category));
        item->setWhatsThis(QLatin1String(row.file));
    }
}

// A list in a resizable scroll area of its own.
QScrollArea* Scrolled(QWidget* parent, QWidget* content)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    // The scroll area becomes the owner of the content here.
    area->setWidget(content);
    return area;
}

QString ApplicationPath(const QString& file)
{
    // Nothing is put between the two parts: the files in the tables have no leading slash, so the
    // folder has to end with one.
    return Tandrel::GetApplicationDirPath() + file;
}

// The row's file under the application folder; empty, after the warning of
// a row without a file or (when it must exist) "File not found.", for none.
QString FileOfRow(const QListWidgetItem& item, bool mustExist)
{
    if (item.whatsThis().isEmpty()) {
        Tandrel::ShowMessageBox(DaeWarning(), Tandrel::MessageBoxWarning);
        return QString();
    }
    const QString path = ApplicationPath(item.whatsThis());
    // A folder of that name counts as missing too. The shoes pass mustExist as false and skip this
    // look.
    if (mustExist && !QFileInfo(path).isFile()) {
        Tandrel::ShowMessage(Translated("File not found."));
        return QString();
    }
    return path;
}

// The files of the accessories on the avatar: hair, left and right shoe.
AccessoryFiles LoadedAccessories()
{
    using Tandrel::g_Library;
    // Callers take this before and after a load and compare the two, which is how they learn
    // whether an accessory was really replaced.
    return {g_Library.GetFileRecord(Tandrel::SceneFileAccessory0).FilePath(),
        g_Library.GetFileRecord(Tandrel::SceneFileAccessory1).FilePath(),
        g_Library.GetFileRecord(Tandrel::SceneFileAccessory2).FilePath()};
}

// Stores each selected row of the list and its file under the two keys of
// "AvatarStyle" (the last selected row stays); returns the rows.
std::vector<int> RememberSelectedRows(const QListWidget& list, const char* indexKey, const char* pathKey)
{
    // The lists allow a single selection, so the result holds one row or none. With nothing
    // selected, both keys keep their former values.
    Tandrel::SettingsArea settings(kArea);
    Tandrel::SettingsGroupScope group(settings, {kStyleGroup});
    std::vector<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (!list.item(row)->isSelected())
            continue;
        settings.setValue(QLatin1String(indexKey), row);
        settings.setValue(QLatin1String(pathKey), list.item(row)->whatsThis());
        rows.push_back(row);
    }
    return rows;
}

} // namespace

DialogAvatarEditor::DialogAvatarEditor(QWidget* parent)
    : AvatarSizePage(parent)
{
    // Comes before the pages are built, because the row icons are looked up under
    // ":/AvatarEditor/" while the lists are filled.
    Tandrel::InitGuiResources();
    setObjectName(QStringLiteral("DialogAvatarEditor"));
    setWindowTitle(Translated("Avatar Editor"));
    resize(kWidth, kHeight);
    setSizeGripEnabled(true);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    avatarEditor = new QTabWidget(this);
    avatarEditor->setObjectName(QStringLiteral("avatarEditor"));
    avatarEditor->setTabsClosable(false);
    avatarEditor->setMovable(false);
    BuildStylePage();
    // The tabs are told apart by position: the order of these two addTab calls must agree with
    // kStylePage and kSizePage, which IsSizePageShown and OnOpenSizeWindow compare against.
    avatarEditor->addTab(avatarStyle, Translated("Avatar Style"));
    avatarEditor->addTab(BuildSizeTab(), Translated("Avatar Size"));
    avatarEditor->setTabToolTip(kSizePage, Translated("Double-click to open the sizes in a window of their own"));
    avatarEditor->setCurrentIndex(kStylePage);
    layout->addWidget(avatarEditor);

    DefaultSettingCheckBox = new QCheckBox(Translated("Do you want to keep the current setting at start-up?"), this);
    DefaultSettingCheckBox->setObjectName(QStringLiteral("DefaultSettingCheckBox"));
    DefaultSettingCheckBox->setEnabled(false);
    layout->addWidget(DefaultSettingCheckBox);
    DialogOpenCheckBox = new QCheckBox(Translated("Don't show again"), this);
    DialogOpenCheckBox->setObjectName(QStringLiteral("DialogOpenCheckBox"));
    layout->addWidget(DialogOpenCheckBox);
    auto* buttons = new QHBoxLayout();
    // Four equally expanding spacers around the three buttons spread them evenly over the width.
    const auto spacer = [] { return new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };
    saveButton = new QPushButton(Translated("Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    openButton = new QPushButton(Translated("Open"), this);
    openButton->setObjectName(QStringLiteral("openButton"));
    openButton->setAutoDefault(true);
    okButton = new QPushButton(Translated("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    buttons->addItem(spacer());
    buttons->addWidget(saveButton);
    buttons->addItem(spacer());
    buttons->addWidget(openButton);
    buttons->addItem(spacer());
    buttons->addWidget(okButton);
    buttons->addItem(spacer());
    layout->addLayout(buttons);
    m_TitleBar = Tandrel::InstallTitleBar(this);

    // The Tab key goes from OK to Open to Save, against the order in which the buttons stand.
    setTabOrder(okButton, openButton);
    setTabOrder(openButton, saveButton);
    // Hidden and disabled, the box still counts: RestoreOnOpen takes its state as the default for
    // a missing setting, so the style is not kept unless the settings say so.
    DefaultSettingCheckBox->hide();
    // A double click loads at once. A single click on an avatar only filters the other lists, and
    // a row that is merely selected waits for OnClose. The signals are connected after the tabs
    // are complete, so that no slot runs on widgets that do not exist yet.
    connect(avatarListWidget, &QListWidget::itemDoubleClicked, this, &DialogAvatarEditor::OnSelectAvatar);
    connect(hairListWidget, &QListWidget::itemDoubleClicked, this, &DialogAvatarEditor::OnSelectHair);
    connect(shoesListWidget, &QListWidget::itemDoubleClicked, this, &DialogAvatarEditor::OnSelectShoes);
    connect(avatarListWidget, &QListWidget::itemClicked, this, &DialogAvatarEditor::OnChoiceAvatar);
    connect(avatarEditor, &QTabWidget::currentChanged, this, &DialogAvatarEditor::OnCurrentIndexChanged);
    connect(saveButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnSave);
    connect(okButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnClose);
    connect(openButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnLoad);
    connect(avatarSizeOpenButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnAvatarSizeLoad);
    connect(avatarSizeSaveButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnAvatarSizeSave);
    connect(avatarEditor, &QTabWidget::tabBarDoubleClicked, this, &DialogAvatarEditor::OnOpenSizeWindow);
    ConnectSizeWidgets();
}

DialogAvatarEditor::~DialogAvatarEditor() = default;

void DialogAvatarEditor::BuildStylePage()
{
    // The page has no parent until the constructor adds it as a tab; the inner widgets likewise
    // get theirs from the layouts, tabs and scroll areas that take them in.
    avatarStyle = new QWidget();
    avatarStyle->setObjectName(QStringLiteral("avatarStyle"));
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    auto* avatars = new QGroupBox(Translated("Avatar"), content);
    avatars->setObjectName(QStringLiteral("groupBox_100"));
    avatarListWidget = MakeList(nullptr, "avatarListWidget", kAvatarPictureSize);
    FillList(avatarListWidget, kAvatarRows);
    auto* avatarsLayout = new QVBoxLayout(avatars);
    avatarsLayout->setContentsMargins(kGroupMargin, kGroupTitleRoom, kGroupMargin, kGroupMargin);
    avatarsLayout->addWidget(Scrolled(avatars, avatarListWidget));
    column->addWidget(avatars, 1);

    AccessoryTabWidget = new QTabWidget(content);
    AccessoryTabWidget->setObjectName(QStringLiteral("AccessoryTabWidget"));
    const auto addAccessoryPage = [this](const char* name, const char* caption, QListWidget* list) {
        auto* page = new QWidget();
        page->setObjectName(QLatin1String(name));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(Scrolled(page, list));
        AccessoryTabWidget->addTab(page, Translated(caption));
    };
    hairListWidget = MakeList(nullptr, "hairListWidget", kAccessoryPictureSize);
    FillList(hairListWidget, kHairRows);
    shoesListWidget = MakeList(nullptr, "shoesListWidget", kAccessoryPictureSize);
    FillList(shoesListWidget, kShoesRows);
    addAccessoryPage("Hair", "Hair", hairListWidget);
    addAccessoryPage("Shoes", "Shoes", shoesListWidget);
    AccessoryTabWidget->setCurrentIndex(0);
    column->addWidget(AccessoryTabWidget, 1);

    auto* pageLayout = new QVBoxLayout(avatarStyle);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(Scrolled(avatarStyle, content));
}

QWidget* DialogAvatarEditor::BuildSizeTab()
{
    avatarSize = new QWidget();
    avatarSize->setObjectName(QStringLiteral("avatarSize"));
    auto* content = new QWidget();
    // The base class creates the measurement widgets inside content and hands back their layout.
    // The file group is appended as its last row before content takes that layout over.
    QLayout* page = SetupSizePage(content, kEditorStyle);
    auto* files = new QGroupBox(Translated("Avatar Size File"), content);
    files->setObjectName(QStringLiteral("groupBoxAvatarSizeFile"));
    auto* fileRow = new QHBoxLayout(files);
    avatarSizeSaveButton = new QPushButton(Translated("Save"), files);
    avatarSizeSaveButton->setObjectName(QStringLiteral("avatarSizeSaveButton"));
    avatarSizeOpenButton = new QPushButton(Translated("Open"), files);
    avatarSizeOpenButton->setObjectName(QStringLiteral("avatarSizeOpenButton"));
    fileRow->addStretch();
    fileRow->addWidget(avatarSizeSaveButton);
    fileRow->addWidget(avatarSizeOpenButton);
    page->addWidget(files);
    content->setLayout(page);
    auto* tabLayout = new QVBoxLayout(avatarSize);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(Scrolled(avatarSize, content));
    return avatarSize;
}

// ---- keyboard, pages and closing ----

void DialogAvatarEditor::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler is never called, so Enter does not trigger its default button and
    // Escape does not reject the dialog. Escape merely hides it: unlike OnClose, it neither stores
    // the check box nor loads rows that are only selected.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On to the parent: no button of the dialog is pressed.
        event->ignore();
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        break;
    }
}

bool DialogAvatarEditor::IsSizePageShown() const
{
    // The visibility test matters as well as the tab, because the current tab can change, or a set
    // can be loaded, while the dialog is hidden.
    return avatarEditor->currentIndex() == kSizePage && isVisible();
}

void DialogAvatarEditor::OnCurrentIndexChanged(int)
{
    // Changing tabs sends the dialog no show event, so the handler that refreshes the size page is
    // called by hand. On the style tab it has no effect, since IsSizePageShown is false there.
    showEvent(nullptr);
}

void DialogAvatarEditor::OnOpenSizeWindow(int index)
{
    // The size window is looked up among the main window's direct children at each double click,
    // so no pointer to it is kept. If there is none, or another tab was hit, nothing happens.
    QWidget* mainWindow = parentWidget();
    auto* window = mainWindow
        ? mainWindow->findChild<DialogAvatarSizingController*>(QString(), Qt::FindDirectChildrenOnly)
        : nullptr;
    if (index != kSizePage || !window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void DialogAvatarEditor::OnClose()
{
    Tandrel::SettingsArea settings(kArea);
    m_HideAtStart = DialogOpenCheckBox->isChecked();
    settings.setValue(QStringLiteral("dialogOpenCheckBox"), m_HideAtStart);
    hide();
    // Rows only clicked are loaded now; each list reads its key after the
    // one before may have reset it.
    const auto loadSelected = [&settings](QListWidget* list, const char* key, auto load) {
        // The load functions write through settings objects of their own, so the key is read
        // afresh for each list. Suppose a hair is loaded and selected and the user now selects
        // another avatar: loading the avatar resets "TD_Current_Hair_Path" to "NULL", the hair
        // row's file differs from that, and the hair is loaded again onto the new avatar. Read
        // once up front, the path would match and the hair would be left out.
        settings.sync();
        settings.beginGroup(QLatin1String(kStyleGroup));
        const QString current = settings.value(QLatin1String(key)).toString();
        settings.endGroup();
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // A row whose file is already the stored one is skipped, so pressing OK without a new
            // choice loads nothing.
            if (item->isSelected() && item->whatsThis() != current)
                load(item);
        }
    };
    // The avatar must come first: its load clears the stored hair and shoes, and both of those
    // loaders refuse to work unless exactly one avatar is there.
    loadSelected(avatarListWidget, "TD_Current_Avatar_Path", [this](QListWidgetItem* item) { OnSelectAvatar(item); });
    loadSelected(hairListWidget, "TD_Current_Hair_Path", [this](QListWidgetItem* item) { OnSelectHair(item); });
    loadSelected(shoesListWidget, "TD_Current_Shoes_Path", [this](QListWidgetItem* item) { OnSelectShoes(item); });
}

// ---- what the main window calls ----

void DialogAvatarEditor::RestoreOnOpen()
{
    Tandrel::MainFrameBase* mainFrame = GetMainFrame();
    // The callback interface is no widget type itself, so the widget behind it is found by a cast
    // across; where that fails, the dialog keeps its place.
    auto* mainWindow = dynamic_cast<QWidget*>(mainFrame);
    if (mainWindow) {
        const QWidget* window = mainWindow->window();
        const Tandrel::View3DBase* view3D = mainFrame->GetView3D();
        const auto* view2D = dynamic_cast<const View2D*>(mainFrame->GetView2D());
        const int width3D = view3D ? view3D->GetViewWidth() : 0;
        const int width2D = view2D ? view2D->GetViewWidth() : 0;
        // Centres the dialog over the 2D view, taken to lie right of the 3D view; a missing view
        // counts as width 0. With the window at x 100, views 800 and 600 wide and the dialog 614
        // wide, x becomes 100 + 800 + 300 - 307 = 893.
        move(window->x() + width3D + width2D / 2 - width() / 2, window->y() + mainWindow->height() / 2 - height() / 2);
        // Over a window near a screen's edge that place may be partly off
        // the screen, and its buttons with it.
        Tandrel::KeepOnScreen(*this);
    }
    Tandrel::SettingsArea settings(kArea);
    if (settings.value(QLatin1String(kSetFolderKey)).toString().isEmpty())
        settings.setValue(QLatin1String(kSetFolderKey), ApplicationPath(QLatin1String(kDefaultSetFolder)));
    // A setting that was never stored falls back to the present state of its check box, so the box
    // then stays as it is.
    m_KeepStyleAtStart
        = settings.value(QStringLiteral("defaultSettingCheckBox"), DefaultSettingCheckBox->isChecked()).toBool();
    m_HideAtStart = settings.value(QStringLiteral("dialogOpenCheckBox"), DialogOpenCheckBox->isChecked()).toBool();
    DefaultSettingCheckBox->setChecked(m_KeepStyleAtStart);
    DialogOpenCheckBox->setChecked(m_HideAtStart);
}

void DialogAvatarEditor::RestoreStyleSelection()
{
    // With the flag off both records are cleared, the stored one and the visible one. Otherwise
    // OnClose could load a leftover selection.
    if (!m_KeepStyleAtStart) {
        ResetAvatarStyleSettings();
        ClearListSelection();
        return;
    }
    Tandrel::SettingsArea settings(kArea);
    Tandrel::SettingsGroupScope group(settings, {kStyleGroup});
    // A stored row at or past the end of its list counts as none.
    const auto storedRow = [&settings](const char* key, const QListWidget* list) {
        // A missing key reads as 0 and so means the first row, while a stored -1 passes the test
        // and stays -1. With six avatar rows a stored 9 becomes -1.
        const int row = settings.value(QLatin1String(key), 0).toInt();
        return row < list->count() ? row : -1;
    };
    const int avatar = storedRow("TD_Avatar_Index", avatarListWidget);
    QString category;
    if (avatar >= 0) {
        category = avatarListWidget->item(avatar)->statusTip();
        // Selecting from code sends no itemClicked, so the filter has to be called here. This only
        // marks rows; no model is loaded.
        avatarListWidget->item(avatar)->setSelected(true);
        FilterListsByAvatarType(avatar);
    }
    for (const auto& [key, list] : {std::pair {"TD_Hair_Index", hairListWidget}, {"TD_Shoes_Index", shoesListWidget}}) {
        const int row = storedRow(key, list);
        // The row must fit the avatar's category, or a hidden row would be selected. With avatar
        // row 3 ("man") stored, hair row 0 ("woman") is left unselected.
        if (row >= 0 && !category.isEmpty() && list->item(row)->statusTip() == category)
            list->item(row)->setSelected(true);
    }
}

// Hair and shoes are hidden as well, since without a chosen avatar there is no category to show
// them for; FilterListsByAvatarType brings them back. The avatar rows stay visible.
void DialogAvatarEditor::ClearListSelection()
{
    for (int row = 0; row < avatarListWidget->count(); ++row)
        avatarListWidget->item(row)->setSelected(false);
    for (QListWidget* list : {hairListWidget, shoesListWidget}) {
        for (int row = 0; row < list->count(); ++row) {
            list->item(row)->setSelected(false);
            list->item(row)->setHidden(true);
        }
    }
}

void DialogAvatarEditor::FilterListsByAvatarType(int avatarRow)
{
    // A row outside the category table leaves both lists as they are.
    if (avatarRow < 0 || static_cast<size_t>(avatarRow) >= std::size(kAvatarCategories))
        return;
    // Avatar row 3 gives "man", which shows hair row 4 and shoe rows 0 and 1 and hides the rest.
    // The "kid" and "etc" rows match no hair or shoes, so both lists appear empty for them.
    const QString category = QLatin1String(kAvatarCategories[avatarRow]);
    for (QListWidget* list : {hairListWidget, shoesListWidget}) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setHidden(list->item(row)->statusTip() != category);
    }
}

// ---- the style lists ----

bool DialogAvatarEditor::HasOneAvatar() const
{
    // Each child of the skin root counts as one avatar. Hair and shoes are loaded only for exactly
    // one; with none or several their slots return without a message.
    const Tandrel::Transformer3D* root = Tandrel::g_Library.GetAvatar().GetSkinRoot();
    return root && root->GetChildren().Size() == 1;
}

void DialogAvatarEditor::AfterLoad(bool changed)
{
    Tandrel::MainFrameBase* mainFrame = GetMainFrame();
    if (!mainFrame)
        return;
    // Only a real change marks the scene, but the outline and the trees are refreshed either way.
    if (changed)
        mainFrame->MarkSceneChanged(Tandrel::MainFrameBase::SceneChangeAvatar);
    mainFrame->UpdateAvatarOutline();
    mainFrame->RebuildAllTrees(nullptr);
}

void DialogAvatarEditor::OnChoiceAvatar(QListWidgetItem*)
{
    // The row is taken from the selection, not from the clicked item. Nothing is stored or loaded
    // here.
    for (int row = 0; row < avatarListWidget->count(); ++row) {
        if (avatarListWidget->item(row)->isSelected())
            FilterListsByAvatarType(row);
    }
}

void DialogAvatarEditor::OnSelectAvatar(QListWidgetItem* item)
{
    // Has to come before RememberSelectedRows, or it would wipe the row just stored. It also voids
    // the stored hair and shoes, which makes OnClose load the selected ones again for the new
    // avatar. A null item or a missing file therefore still leaves the stored style reset.
    ResetAvatarStyleSettings();
    const QString path = item ? FileOfRow(*item, true) : QString();
    if (path.isEmpty())
        return;
    for (int row : RememberSelectedRows(*avatarListWidget, "TD_Avatar_Index", "TD_Current_Avatar_Path"))
        FilterListsByAvatarType(row);
    Tandrel::MainFrameBase* mainFrame = GetMainFrame();
    Tandrel::View3DBase* scene = mainFrame ? mainFrame->GetView3D() : nullptr;
    if (!scene)
        return;
    // A picture always loads its set. The avatar's model record would
    // refuse it ("No Avatar!!!") as already loaded when the scene's model
    // has the same name, size and time as the set's, as a project's copy of
    // a shipped model does; the record is set aside for the load (a model
    // that replaces the avatar renews every record) and comes back when
    // nothing was loaded.
    Tandrel::TDFileInfo& model = Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileAvatarModel);
    // This is a copy, while model refers to the library's own record: the assignment after a
    // failed load puts the old contents back in place.
    const Tandrel::TDFileInfo loadedModel = model;
    model.SetFile(QLatin1String(kNone));
    const bool loaded = scene->LoadAvatar(path, 1.0f, false, 0, 1, 2, false, false, false, false);
    if (!loaded)
        model = loadedModel;
    // An avatar file names itself; a model loaded as the avatar becomes the
    // set the avatar came from.
    Tandrel::TDFileInfo& set = Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileAvatar);
    // True when the row's file was itself read as the model, as with the table's ".obj". After an
    // ".avt" the model record names the model inside the set, so the paths differ and the set's
    // record is left alone.
    if (Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileAvatarModel).FilePath() == path)
        set.SetFile(path);
    AfterLoad(loaded);
}

void DialogAvatarEditor::OnSelectHair(QListWidgetItem* item)
{
    if (!item || !HasOneAvatar())
        return;
    const QString path = FileOfRow(*item, true);
    if (path.isEmpty())
        return;
    RememberSelectedRows(*hairListWidget, "TD_Hair_Index", "TD_Current_Hair_Path");
    Tandrel::MainFrameBase* mainFrame = GetMainFrame();
    if (Tandrel::View3DBase* scene = mainFrame ? mainFrame->GetView3D() : nullptr) {
        // The loader's own result is not used; whether the hair changed is judged by the accessory
        // records. Choosing the file that is already on record leaves them equal, and the scene is
        // not marked as changed.
        const AccessoryFiles before = LoadedAccessories();
        scene->LoadAccessory(path, Tandrel::ModelParameters());
        AfterLoad(LoadedAccessories() != before);
    }
}

void DialogAvatarEditor::OnSelectShoes(QListWidgetItem* item)
{
    if (!item || !HasOneAvatar())
        return;
    // There is no look for the files here: a missing one is the loader's to
    // report.
    const QString left = FileOfRow(*item, false);
    if (left.isEmpty())
        return;
    QString right = left;
    // "man_shoes_l.dae" becomes "man_shoes_r.dae". A shoe row whose file lacks "l.dae" would keep
    // its name here and be loaded twice.
    right.replace(QLatin1String(kLeftShoeSuffix), QLatin1String(kRightShoeSuffix), Qt::CaseInsensitive);
    RememberSelectedRows(*shoesListWidget, "TD_Shoes_Index", "TD_Current_Shoes_Path");
    Tandrel::MainFrameBase* mainFrame = GetMainFrame();
    Tandrel::View3DBase* scene = mainFrame ? mainFrame->GetView3D() : nullptr;
    if (!scene)
        return;
    // Taken once, before either shoe: the check after the right shoe still sees a change made by
    // the left one, so the scene is marked even if only the left was replaced.
    const AccessoryFiles before = LoadedAccessories();
    for (const QString& path : {left, right}) {
        scene->LoadAccessory(path, Tandrel::ModelParameters());
        AfterLoad(LoadedAccessories() != before);
    }
}

// ---- avatar sets ----

void DialogAvatarEditor::OnLoad()
{
    Tandrel::MainFrameBase* mainFrame = GetMainFrame();
    if (mainFrame)
        mainFrame->RefreshViewsAndStopTimer();
    const QString path = Tandrel::RunFileChooserIn(
        this, Translated("Load File"), kArea, kSetFolderKey, QLatin1String(kSetFilter), false);
    // The set is loaded while the view timer is still stopped; it starts again afterwards, also
    // when the chooser was cancelled.
    if (!path.isEmpty())
        LoadAvtFile(path);
    if (mainFrame)
        mainFrame->RefreshViewsAndStartTimer();
}

void DialogAvatarEditor::OnSave()
{
    // Without a skin root there is nothing to save. The test stands before the timer is stopped,
    // so this return cannot leave it stopped.
    if (!Tandrel::g_Library.GetAvatar().GetSkinRoot())
        return;
    Tandrel::MainFrameBase* mainFrame = GetMainFrame();
    if (mainFrame)
        mainFrame->RefreshViewsAndStopTimer();
    const QString path = Tandrel::RunFileChooserIn(
        this, Translated("Save File"), kArea, kSetFolderKey, QLatin1String(kSetFilter), true);
    if (!path.isEmpty())
        Tandrel::SaveAvatarSetFile(path);
    if (mainFrame)
        mainFrame->RefreshViewsAndStartTimer();
}

int DialogAvatarEditor::RowOfFileName(const QListWidget& list, const QString& fileName)
{
    // Only the name is compared, without the folder and with case, so a copy of a shipped model
    // elsewhere still finds its picture. Rows without a file are skipped because their empty name
    // would match an empty fileName. The first match wins; -1 means none.
    for (int row = 0; row < list.count(); ++row) {
        if (!list.item(row)->whatsThis().isEmpty() && QFileInfo(list.item(row)->whatsThis()).fileName() == fileName)
            return row;
    }
    return -1;
}

void DialogAvatarEditor::LoadAvtFile(const QString& path)
{
    Tandrel::MainFrameBase* mainFrame = GetMainFrame();
    Tandrel::View3DBase* scene = mainFrame ? mainFrame->GetView3D() : nullptr;
    if (!scene)
        return;
    Tandrel::AvatarSetLoad loaded;
    // A failed load returns before anything is cleared, so the lists and the stored style stay as
    // they were.
    if (!scene->LoadAvatarSet(path, loaded))
        return;
    ClearListSelection();
    Tandrel::SettingsArea settings(kArea);
    // Selects the picture that belongs to a file of the set and stores it. The path stored is the
    // row's own, relative to the application folder, and not the set's: OnClose compares it with
    // the row's text, and any other form would make it load the same model again.
    const auto selectRow
        = [this, &settings](QListWidget* list, const QString& file, const char* indexKey, const char* pathKey) {
              const int row = RowOfFileName(*list, QFileInfo(file).fileName());
              if (row < 0)
                  return row;
              list->item(row)->setSelected(true);
              Tandrel::SettingsGroupScope group(settings, {kStyleGroup});
              settings.setValue(QLatin1String(indexKey), row);
              settings.setValue(QLatin1String(pathKey), list->item(row)->whatsThis());
              return row;
          };
    const int avatarRow = RowOfFileName(*avatarListWidget, QFileInfo(loaded.model).fileName());
    if (avatarRow >= 0) {
        // The reset goes ahead of the selections below, since afterwards it would erase them. It
        // is left out when the avatar has no picture, and the stored avatar entry then stays.
        ResetAvatarStyleSettings();
        selectRow(avatarListWidget, loaded.model, "TD_Avatar_Index", "TD_Current_Avatar_Path");
        FilterListsByAvatarType(avatarRow);
    }
    if (!loaded.hair.isEmpty())
        selectRow(hairListWidget, loaded.hair, "TD_Hair_Index", "TD_Current_Hair_Path");
    if (!loaded.leftShoe.isEmpty())
        selectRow(shoesListWidget, loaded.leftShoe, "TD_Shoes_Index", "TD_Current_Shoes_Path");
    if (loaded.sizeLoaded) {
        // The show handler does nothing unless the size tab can be seen, so the full refresh is
        // called as well to bring the hidden controls in line with the loaded sizes.
        showEvent(nullptr);
        UpdateSizeTable();
    }
    AfterLoad(true);
}

// ---- the size page's file buttons ----

void DialogAvatarEditor::OnAvatarSizeSave()
{
    // This button pair handles the measurements alone; the Save and Open buttons at the foot of
    // the dialog handle whole avatar sets.
    SaveSizeFile();
}

void DialogAvatarEditor::OnAvatarSizeLoad()
{
    LoadSizeFile();
}

void ResetAvatarStyleSettings()
{
    Tandrel::SettingsArea settings(kArea);
    Tandrel::SettingsGroupScope group(settings, {kStyleGroup});
    const QString none = QLatin1String(kNone);
    // "None" is written out as -1 and not by removing the key, because RestoreStyleSelection reads
    // a missing index as 0 and would select the first row.
    settings.setValue(QStringLiteral("TD_Avatar_Index"), -1);
    settings.setValue(QStringLiteral("TD_Current_Avatar_Path"), none);
    settings.setValue(QStringLiteral("TD_Hair_Index"), -1);
    settings.setValue(QStringLiteral("TD_Current_Hair_Path"), none);
    settings.setValue(QStringLiteral("TD_Shoes_Index"), -1);
    settings.setValue(QStringLiteral("TD_Current_Shoes_Path"), none);
    // These keys have an index only, with no path beside it.
    for (const char* key : {"TD_Glasses_Index", "TD_BraceletOrWatch_Index", "TD_Neckless_Index", "TD_Earring_Index",
             "TD_Miscellaneous_Index"})
        settings.setValue(QLatin1String(key), -1);
}
