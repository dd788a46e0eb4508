#include "AvatarDialogs/DialogAvatarEditor.h"

#include "Common/SettingsStore.h"
#include "Dialogs/TitleBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 614;
constexpr int kHeight = 693;

QListWidget* MakeList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setSpacing(10);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

DialogAvatarEditor::DialogAvatarEditor(QWidget* parent)
    : QDialog(parent)
    , m_MainFrame(parent)
{
    setObjectName(QStringLiteral("DialogAvatarEditor"));
    setWindowTitle(tr("Avatar Editor"));
    resize(kWidth, kHeight);
    setSizeGripEnabled(true);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    avatarEditor = new QTabWidget(this);
    avatarEditor->setObjectName(QStringLiteral("avatarEditor"));
    auto* stylePage = new QWidget;
    stylePage->setObjectName(QStringLiteral("avatarStyle"));
    auto* styleLayout = new QVBoxLayout(stylePage);
    styleLayout->addWidget(new QLabel(tr("Avatar"), stylePage));
    avatarListWidget = MakeList(stylePage, "avatarListWidget");
    styleLayout->addWidget(avatarListWidget);
    auto* accessories = new QTabWidget(stylePage);
    accessories->setObjectName(QStringLiteral("AccessoryTabWidget"));
    hairListWidget = MakeList(accessories, "hairListWidget");
    shoesListWidget = MakeList(accessories, "shoesListWidget");
    accessories->addTab(hairListWidget, tr("Hair"));
    accessories->addTab(shoesListWidget, tr("Shoes"));
    styleLayout->addWidget(accessories);
    auto* sizePage = new QWidget;
    sizePage->setObjectName(QStringLiteral("avatarSize"));
    avatarEditor->addTab(stylePage, tr("Avatar Style"));
    avatarEditor->addTab(sizePage, tr("Avatar Size"));
    layout->addWidget(avatarEditor);
    DefaultSettingCheckBox = new QCheckBox(tr("Do you want to keep the current setting at start-up?"), this);
    DefaultSettingCheckBox->setObjectName(QStringLiteral("DefaultSettingCheckBox"));
    DefaultSettingCheckBox->setEnabled(false);
    DefaultSettingCheckBox->hide();
    layout->addWidget(DefaultSettingCheckBox);
    DialogOpenCheckBox = new QCheckBox(tr("Don't show again"), this);
    DialogOpenCheckBox->setObjectName(QStringLiteral("DialogOpenCheckBox"));
    layout->addWidget(DialogOpenCheckBox);
    auto* buttons = new QHBoxLayout();
    saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    openButton = new QPushButton(tr("Open"), this);
    openButton->setObjectName(QStringLiteral("openButton"));
    openButton->setAutoDefault(true);
    okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addStretch();
    buttons->addWidget(openButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    connect(okButton, &QPushButton::clicked, this, &DialogAvatarEditor::OnClose);
}

DialogAvatarEditor::~DialogAvatarEditor() = default;

void DialogAvatarEditor::RestoreOnOpen()
{
    if (m_MainFrame != nullptr)
        move(m_MainFrame->mapToGlobal(QPoint(m_MainFrame->width() - width(), 0)));
}

void DialogAvatarEditor::RestoreStyleSelection() { }

void DialogAvatarEditor::UpdateSizeTable() { }

void DialogAvatarEditor::ClearListSelection()
{
    avatarListWidget->clearSelection();
    hairListWidget->clearSelection();
    shoesListWidget->clearSelection();
}

void DialogAvatarEditor::OnClose()
{
    Tandrel::SettingsArea settings("AvatarEditor");
    settings.setValue(QStringLiteral("dialogOpenCheckBox"), DialogOpenCheckBox->isChecked());
    hide();
}

void ResetAvatarStyleSettings()
{
    Tandrel::SettingsArea settings("AvatarEditor");
    Tandrel::SettingsGroupScope group(settings, {"AvatarStyle"});
    for (const char* key : {"TD_Avatar_Index", "TD_Hair_Index", "TD_Shoes_Index", "TD_Glasses_Index",
             "TD_BraceletOrWatch_Index", "TD_Neckless_Index", "TD_Earring_Index", "TD_Miscellaneous_Index"})
        settings.setValue(QLatin1String(key), -1);
    for (const char* key : {"TD_Current_Avatar_Path", "TD_Current_Hair_Path", "TD_Current_Shoes_Path"})
        settings.setValue(QLatin1String(key), QStringLiteral("NULL"));
}
