/*
 * Lays out the shared measurement page above a row of three buttons and ties the buttons to it.
 * The page's widgets, their behaviour and the file work belong to the base class, so Save and Open
 * pass straight on to SaveSizeFile and LoadSizeFile. What is decided here is how the buttons are
 * linked and unlinked, and whether this window is the one to report missing size data.
 */
#include "AvatarDialogs/DialogAvatarSizingController.h"

#include "AvatarDialogs/DialogAvatarEditor.h"
#include "AvatarDialogs/SignalLink.h"
#include "Dialogs/TitleBar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 538;
constexpr int kHeight = 756;

QString Translated(const char* text)
{
    return QCoreApplication::translate("DialogAvatarSizingController", text);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(Translated(text), parent);
    button->setObjectName(QLatin1String(name));
    // QDialog would otherwise let Enter in one of the page's fields press a button such as Save.
    button->setAutoDefault(false);
    return button;
}

} // namespace

DialogAvatarSizingController::DialogAvatarSizingController(QWidget* parent)
    : AvatarSizePage(parent)
{
    setObjectName(QStringLiteral("DialogAvatarSizingController"));
    setWindowTitle(Translated("Avatar Size Editor"));
    resize(kWidth, kHeight);
    setSizeGripEnabled(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->addLayout(SetupSizePage(this, kSizeEditorStyle));
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addStretch();
    pushButtonSave = MakeButton(this, "pushButtonSave", "Save");
    pushButtonOpen = MakeButton(this, "pushButtonOpen", "Open");
    pushButtonClose = MakeButton(this, "pushButtonClose", "Close");
    buttons->addWidget(pushButtonSave);
    buttons->addWidget(pushButtonOpen);
    buttons->addWidget(pushButtonClose);
    verticalLayout->addLayout(buttons);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    // Connected last, once the buttons that LinkFileControls uses exist.
    ConnectSizeWidgets();
    hide();
}

DialogAvatarSizingController::~DialogAvatarSizingController() = default;

// Without a parent there can be no avatar editor to report the missing data, so the answer is
// true. A direct-children search is enough, because the editor has the main window as its parent.
bool DialogAvatarSizingController::ReportsMissingSizeData() const
{
    const QWidget* mainWindow = parentWidget();
    return !mainWindow || !mainWindow->findChild<DialogAvatarEditor*>(QString(), Qt::FindDirectChildrenOnly);
}

// The same three links are made or removed, depending on the flag.
void DialogAvatarSizingController::LinkFileControls(bool on)
{
    Tandrel::LinkSignal(on, pushButtonSave, &QPushButton::clicked, this, &DialogAvatarSizingController::OnSave);
    Tandrel::LinkSignal(on, pushButtonOpen, &QPushButton::clicked, this, &DialogAvatarSizingController::OnLoad);
    Tandrel::LinkSignal(on, pushButtonClose, &QPushButton::clicked, this, &QDialog::close);
}

void DialogAvatarSizingController::OnSave()
{
    SaveSizeFile();
}

void DialogAvatarSizingController::OnLoad()
{
    LoadSizeFile();
}
