/*
 * Collects an accessory path and an offset in millimetres, hands both to MakeAccessoryMapFile and
 * reports how that went. The constructor builds the form and has LoadDefaultPath fill it; OnLoad
 * then stores the chosen path, and OnMake checks it, takes over the offset and calls MakeAccFile.
 * Both path fields are disabled, so the user sets the path through the chooser alone. Without a
 * main frame as parent the dialog still works, but leaves the views and their timer alone.
 */
#include "AvatarDialogs/DialogAccFileMaker.h"

#include "Avatar/AccessoryMapMaker.h"
#include "Avatar/Avatar.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/TitleBar.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/SceneGraph.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace {

using Tandrel::AccessoryMapMaker;

const QSize kInitialSize(264, 185);
const char* const kArea = "AccFileMaker";
// LoadDefaultPath seeds this key and the chooser in OnLoad is given the same one, so the two must
// stay equal for the default folder to take effect.
const char* const kFolderKey = "LastAccessoryFilePath";
const char* const kDefaultFolder = "Model/Avatar/Accessory/";
const char* const kFilter = "Accessory File (*.dae)";
constexpr int kCompletedProgress = 100;

} // namespace

DialogAccFileMaker::DialogAccFileMaker(QWidget* parent)
    : QDialog(parent)
    , m_MainFrame(dynamic_cast<Tandrel::MainFrameBase*>(parent))
{
    setObjectName(QStringLiteral("DialogAccFileMaker"));
    setWindowTitle(tr("Accessory Map File Maker"));
    resize(kInitialSize);
    auto* layout = new QGridLayout(this);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    avatarPath = new QLineEdit(this);
    avatarPath->setObjectName(QStringLiteral("avatarPath"));
    avatarPath->setEnabled(false);
    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    accessoryPath = new QLineEdit(this);
    accessoryPath->setObjectName(QStringLiteral("accessoryPath"));
    accessoryPath->setEnabled(false);
    toolButtonFileOpen = new QToolButton(this);
    toolButtonFileOpen->setObjectName(QStringLiteral("toolButtonFileOpen"));
    toolButtonFileOpen->setText(QStringLiteral("..."));
    label_3 = new QLabel(tr("Offset"), this);
    label_3->setObjectName(QStringLiteral("label_3"));
    horizontalSlider = new QSlider(Qt::Horizontal, this);
    horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    horizontalSlider->setValue(1);
    spinBox = new QSpinBox(this);
    spinBox->setObjectName(QStringLiteral("spinBox"));
    makeButton = new QPushButton(tr("Make"), this);
    makeButton->setObjectName(QStringLiteral("makeButton"));
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(label, 0, 0, 1, 3);
    layout->addWidget(avatarPath, 1, 0, 1, 3);
    layout->addWidget(label_2, 2, 0, 1, 3);
    layout->addWidget(accessoryPath, 3, 0, 1, 2);
    layout->addWidget(toolButtonFileOpen, 3, 2);
    layout->addWidget(label_3, 4, 0, 1, 3);
    layout->addWidget(horizontalSlider, 5, 0, 1, 2);
    layout->addWidget(spinBox, 5, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(makeButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons, 6, 0, 1, 3);
    m_TitleBar = Tandrel::InstallTitleBar(this);

    label->setText(tr("Avatar Name"));
    label_2->setText(tr("COLLADA file path"));
    // Runs before the slider and the spin box are connected, which is why it sets both of them
    // itself.
    LoadDefaultPath();
    connect(toolButtonFileOpen, &QToolButton::clicked, this, &DialogAccFileMaker::OnLoad);
    connect(makeButton, &QPushButton::clicked, this, &DialogAccFileMaker::OnMake);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // The two connections form a loop that ends by itself, because Qt emits valueChanged only on a
    // real change: the slider at 40 sets the spin box to 40, which sets the slider to 40 again,
    // and nothing more is sent.
    connect(horizontalSlider, &QSlider::valueChanged, spinBox, &QSpinBox::setValue);
    connect(spinBox, &QSpinBox::valueChanged, horizontalSlider, &QSlider::setValue);
}

DialogAccFileMaker::~DialogAccFileMaker() = default;

void DialogAccFileMaker::LoadDefaultPath()
{
    Tandrel::SettingsArea settings(kArea);
    // Only an empty entry is filled, so a folder remembered from an earlier run is kept.
    if (settings.value(QLatin1String(kFolderKey)).toString().isEmpty())
        settings.setValue(QLatin1String(kFolderKey), Tandrel::GetApplicationDirPath() + QLatin1String(kDefaultFolder));
    // The name shown is that of the skin root's first child; with no avatar loaded the field is
    // left as it is.
    const Tandrel::Transformer3D* skinRoot = Tandrel::g_Library.GetAvatar().GetSkinRoot();
    if (skinRoot && !skinRoot->GetChildren().IsEmpty())
        avatarPath->setText(skinRoot->GetChildren()[0]->GetName());
    // The ranges come before the values, since setValue clamps to the range in force at that
    // moment.
    horizontalSlider->setRange(AccessoryMapMaker::kMinOffset, AccessoryMapMaker::kMaxOffset);
    spinBox->setRange(AccessoryMapMaker::kMinOffset, AccessoryMapMaker::kMaxOffset);
    m_Offset = AccessoryMapMaker::kDefaultOffset;
    horizontalSlider->setValue(m_Offset);
    spinBox->setValue(m_Offset);
}

void DialogAccFileMaker::OnLoad()
{
    // The timer is stopped while the chooser is open and started again below on both outcomes,
    // cancelling included.
    if (m_MainFrame)
        m_MainFrame->RefreshViewsAndStopTimer();
    const QString path
        = Tandrel::RunFileChooserIn(this, tr("Open File"), kArea, kFolderKey, QLatin1String(kFilter), false);
    // A cancelled chooser returns an empty path, and the earlier choice stays.
    if (!path.isEmpty()) {
        m_AccessoryPath = path;
        accessoryPath->setText(path);
    }
    if (m_MainFrame)
        m_MainFrame->RefreshViewsAndStartTimer();
}

void DialogAccFileMaker::OnMake()
{
    // A path without ".dae" would name the accessory itself as its map.
    if (m_AccessoryPath.isNull() || Tandrel::AccessoryMapPath(m_AccessoryPath).isEmpty()) {
        Tandrel::ShowMessage(tr("Invalid COLLADA file path"));
        return;
    }
    // Moving the controls does not touch m_Offset, so the value is fetched here, just before it is
    // used.
    m_Offset = spinBox->value();
    MakeAccFile(m_AccessoryPath);
}

void DialogAccFileMaker::MakeAccFile(const QString& path)
{
    Tandrel::ShowProgressBar(true);
    const QString calculate = tr("Calculate");
    const QString makeFile = tr("Make File");
    // Both callbacks capture by reference or use this dialog, so they are good only for the
    // duration of the call below.
    const auto progress = [&](Tandrel::AccessoryMapStage stage, int percent) {
        Tandrel::SetProgress(stage == Tandrel::AccessoryMapStage::Calculate ? calculate : makeFile, percent);
    };
    // The copy's skins leave the cloth and the scene root with it.
    const auto remove = [this](Tandrel::Transformer3D* copy) {
        if (Tandrel::SceneGraph* scene = m_MainFrame ? m_MainFrame->GetView3D() : nullptr) {
            Tandrel::DeleteSceneNode3D(*scene, copy);
        } else {
            // Without a 3D view the copy is taken apart by hand: its children go first, so that
            // assets only they used no longer count as referenced when the library is swept.
            Tandrel::DeleteTransformerChildren(copy);
            Tandrel::g_Library.DeleteUnreferencedAssets();
        }
    };
    const Tandrel::AccessoryMapResult result
        = Tandrel::MakeAccessoryMapFile(path, static_cast<float>(m_Offset), progress, remove);
    // This outcome ends without a message from here, and it has to hide the progress bar itself
    // because it returns before the common ending.
    if (result == Tandrel::AccessoryMapResult::NothingToMap) {
        Tandrel::ShowProgressBar(false);
        return;
    }
    Tandrel::SetProgress(tr("Completed"), kCompletedProgress);
    Tandrel::ShowProgressBar(false);
    if (result == Tandrel::AccessoryMapResult::Written)
        Tandrel::ShowMessageBox(tr("Completed."), Tandrel::MessageBoxInformation);
    else
        Tandrel::ShowMessageBox(tr("Failed to write the accessory map file %1.").arg(Tandrel::AccessoryMapPath(path)),
            Tandrel::MessageBoxWarning);
}
