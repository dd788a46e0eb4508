#include "Dialogs/Files/DialogProjectSaveUi.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Dialogs/TitleBar.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

namespace {

const QSize kInitialSize(569, 235);
const QString kNull = QStringLiteral("NULL");

bool Exists(const QString& path)
{
    return QFileInfo(path).exists();
}

} // namespace

const char* const DialogProjectSaveUi::kUntitledGarment = "untitle_clothFile.zpac";
const char* const DialogProjectSaveUi::kUntitledAnimation = "untitle_Animation.anm";

DialogProjectSaveUi::DialogProjectSaveUi(QWidget* parent, const QString& projectPath)
    : QDialog(parent)
    , m_ProjectFilePath(projectPath)
    , m_MainFrame(dynamic_cast<Tandrel::MainFrameBase*>(parent))
{
    setObjectName(QStringLiteral("ProjectFileSave"));
    setWindowTitle(tr("Save Project File"));
    resize(kInitialSize);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    auto* rows = new QGridLayout;
    rows->setObjectName(QStringLiteral("gridLayout_2"));
    layout->addLayout(rows, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("hboxLayout"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    SaveButton = new QPushButton(tr("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(SaveButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, 2, 0);
    connect(SaveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    const Row avatar = AddRow(0, "AvatarCheck", tr("Avatar"), "AvatarPath", "AvatarSaveCheck");
    AvatarCheck = avatar.include;
    AvatarPath = avatar.path;
    AvatarSaveCheck = avatar.save;
    m_Rows[QStringLiteral("Pan")]
        = AddRow(1, "PanCheck", tr("Arrangement Bounding Volume"), "PanPathLineEdit", "PanFileSave");
    m_Rows[QStringLiteral("Arrangement")]
        = AddRow(2, "ArrangementCheck", tr("Arrangement Point"), "ArrangementPathLineEdit", "ArrangementFileSave");
    m_Rows[QStringLiteral("AvatarSize")]
        = AddRow(3, "AvatarSizeCheck", tr("Avatar Size"), "AvatarSizePath", "AvatarSizeSaveCheck");
    const Row cloth = AddRow(4, "ClothCheck", tr("Garment"), "ClothPath", "ClothSaveCheck");
    ClothCheck = cloth.include;
    ClothPath = cloth.path;
    ClothSaveCheck = cloth.save;
    const Row props = AddRow(5, "ScenePropCheck", tr("Scenes/Props"), "ScenePropPath", "ScenePropSaveCheck");
    ScenePropCheck = props.include;
    ScenePropPath = props.path;
    ScenePropSaveCheck = props.save;
    const Row animation = AddRow(6, "AnimationCheck", tr("Animation"), "AnimationPath", "AnimationSaveCheck");
    AnimationCheck = animation.include;
    AnimationPath = animation.path;
    AnimationSaveCheck = animation.save;
    m_Rows[QStringLiteral("Avatar")] = avatar;
    m_Rows[QStringLiteral("Cloth")] = cloth;
    m_Rows[QStringLiteral("SceneProp")] = props;
    m_Rows[QStringLiteral("Animation")] = animation;
    m_TitleBar = Tandrel::InstallTitleBar(this);

    if (Tandrel::g_Library.GetAvatar().GetSkinRoot() != nullptr)
        m_AvatarFilePath = QString(projectPath).replace(QStringLiteral(".ZPrj"), QStringLiteral(".avt"));
    InitRows();
    DisableExcludedRows();
    m_ProjectFilePath.replace(QStringLiteral(".ZPrj"), QStringLiteral(".osw"), Qt::CaseInsensitive);
    OnSaveChangedSetting();

    connect(SaveButton, &QPushButton::clicked, this, &DialogProjectSaveUi::OnSaveChangedSetting);
    for (QCheckBox* box : {AvatarCheck, ClothCheck, ScenePropCheck, AnimationCheck})
        connect(box, &QCheckBox::stateChanged, this, &DialogProjectSaveUi::OnStateChangedFilePath);
    for (QCheckBox* box : {ClothSaveCheck, ScenePropSaveCheck, AnimationSaveCheck})
        connect(box, &QCheckBox::stateChanged, this, &DialogProjectSaveUi::OnStateChangedSaveFile);
}

DialogProjectSaveUi::~DialogProjectSaveUi() = default;

DialogProjectSaveUi::Row DialogProjectSaveUi::AddRow(
    int gridRow, const char* includeName, const QString& label, const char* pathName, const char* saveName)
{
    auto* grid = findChild<QGridLayout*>(QStringLiteral("gridLayout_2"));
    Row row;
    row.include = new QCheckBox(this);
    row.include->setObjectName(QLatin1String(includeName));
    row.include->setChecked(true);
    row.path = new QLineEdit(this);
    row.path->setObjectName(QLatin1String(pathName));
    row.path->setReadOnly(true);
    row.save = new QCheckBox(tr("Save in Project file"), this);
    row.save->setObjectName(QLatin1String(saveName));
    grid->addWidget(row.include, gridRow, 0);
    row.label = new QLabel(label, this);
    grid->addWidget(row.label, gridRow, 1);
    grid->addWidget(row.path, gridRow, 2);
    grid->addWidget(row.save, gridRow, 3);
    return row;
}

void DialogProjectSaveUi::InitRows()
{
    using Tandrel::g_Library;
    for (const char* hidden : {"Pan", "Arrangement", "AvatarSize"}) {
        const Row& row = m_Rows[QLatin1String(hidden)];
        row.include->hide();
        row.path->hide();
        row.save->hide();
        row.label->hide();
    }
    m_ClothBlocked = m_ScenePropBlocked = m_AnimationBlocked = false;
    // Nothing records how the last project stored its items: each starts
    // linked from outside.
    ClothSaveCheck->setChecked(false);
    ScenePropSaveCheck->setChecked(false);
    AnimationSaveCheck->setChecked(false);

    const QString avatarRecord = g_Library.GetFileRecord(Tandrel::SceneFileAvatar).FilePath();
    const QString garmentRecord = g_Library.GetFileRecord(Tandrel::SceneFileGarment).FilePath();
    const QString animationRecord = g_Library.GetFileRecord(Tandrel::SceneFileMotion).FilePath();
    m_ScenePropFiles.clear();
    for (const auto& [id, record] : g_Library.GetKeyedFileRecords())
        m_ScenePropFiles.append(record.FilePath());
    const QStringList& props = m_ScenePropFiles;
    AvatarPath->setText(m_AvatarFilePath);
    ClothPath->setText(garmentRecord);
    ScenePropPath->setText(props.isEmpty() ? kNull : props.join(QStringLiteral(", ")));
    AnimationPath->setText(animationRecord);

    // A loaded avatar is saved whether or not the file it came from is
    // still there: an avatar unpacked from a project or avatar file names
    // a temporary file that may be gone.
    const bool avatarLoaded = g_Library.GetAvatar().GetSkinRoot() != nullptr;
    if (!Exists(avatarRecord) && !avatarLoaded) {
        AvatarCheck->setChecked(false);
        AvatarSaveCheck->setChecked(false);
        AvatarPath->setText(kNull);
    }
    if (!Exists(garmentRecord))
        ClothCheck->setChecked(false);
    if (ScenePropPath->text() == kNull)
        ScenePropCheck->setChecked(false);
    if (!Exists(animationRecord))
        AnimationCheck->setChecked(false);

    Tandrel::PatternEditor* editor = m_MainFrame != nullptr ? m_MainFrame->GetPatternEditor() : nullptr;
    const bool modified = m_MainFrame != nullptr && m_MainFrame->IsModified();
    if ((modified || !Exists(garmentRecord)) && editor != nullptr && !editor->GetPatternList().IsEmpty()) {
        ClothCheck->setChecked(true);
        ClothPath->setText(QLatin1String(kUntitledGarment));
        ClothSaveCheck->setChecked(true);
    } else if (!Exists(garmentRecord)) {
        ClothPath->setText(kNull);
    }
    if (!Exists(animationRecord)) {
        if (g_Library.GetMotion().HasClothAnimation()) {
            AnimationCheck->setChecked(true);
            AnimationPath->setText(QLatin1String(kUntitledAnimation));
            AnimationSaveCheck->setChecked(true);
        } else {
            AnimationPath->setText(kNull);
        }
    }
}

void DialogProjectSaveUi::DisableExcludedRows()
{
    for (const auto& [key, row] : m_Rows) {
        if (row.include->isChecked())
            continue;
        row.path->setEnabled(false);
        row.save->setEnabled(false);
    }
}

QStringList DialogProjectSaveUi::ChosenSceneProps() const
{
    if (!ScenePropCheck->isChecked() || m_ScenePropFiles.isEmpty())
        return {kNull};
    return m_ScenePropFiles;
}

void DialogProjectSaveUi::OnSaveChangedSetting()
{
    const auto chosen
        = [](const QCheckBox* include, const QLineEdit* path) { return include->isChecked() ? path->text() : kNull; };
    m_FilePathMap[QStringLiteral("LinkFile")] = m_ProjectFilePath;
    m_FilePathMap[QStringLiteral("Avatar")] = chosen(AvatarCheck, AvatarPath);
    m_FilePathMap[QStringLiteral("Cloth")] = chosen(ClothCheck, ClothPath);
    m_FilePathMap[QStringLiteral("SceneProp")] = chosen(ScenePropCheck, ScenePropPath);
    m_FilePathMap[QStringLiteral("Animation")] = chosen(AnimationCheck, AnimationPath);
    m_FilePathMap[QStringLiteral("PointCache")] = Tandrel::g_Library.GetPointCacheShapeName();
    for (const char* key : {"LinkFile", "Avatar", "Cloth", "SceneProp", "Animation"})
        m_LinkFlagMap[QLatin1String(key)] = true;
    m_LinkFlagMap[QStringLiteral("PointCache")] = false;
}

void DialogProjectSaveUi::OnStateChangedFilePath(int state)
{
    const bool included = state == Qt::Checked;
    const QObject* box = sender();
    if (box == AvatarCheck) {
        AvatarPath->setEnabled(included);
        AvatarSaveCheck->setChecked(included);
        return;
    }
    for (const auto& [key, row] : m_Rows) {
        if (row.include != box)
            continue;
        row.path->setEnabled(included);
        row.save->setEnabled(included);
    }
}

void DialogProjectSaveUi::OnStateChangedSaveFile(int state)
{
    using Tandrel::g_Library;
    const bool cleared = state != Qt::Checked;
    const QObject* box = sender();
    if (box == ClothSaveCheck) {
        const QString garment = g_Library.GetFileRecord(Tandrel::SceneFileGarment).FilePath();
        const bool refused = cleared
            && (!Exists(garment) || (m_MainFrame != nullptr && m_MainFrame->IsModified())
                || QFileInfo(garment).fileName() == QLatin1String(kUntitledGarment)
                || Tandrel::IsInTempFolder(garment));
        m_ClothBlocked = refused;
        if (refused)
            Tandrel::ShowMessage(tr("Current Garment file doesn't exist in this path. You need to check on \"Save in "
                                    "Project File\""));
    } else if (box == ScenePropSaveCheck) {
        bool refused = false;
        if (cleared) {
            for (const auto& [id, record] : g_Library.GetKeyedFileRecords()) {
                if (!Exists(record.FilePath()) || Tandrel::IsInTempFolder(record.FilePath()))
                    refused = true;
            }
        }
        m_ScenePropBlocked = refused;
        if (refused)
            Tandrel::ShowMessage(tr("Current Scene & Prop file doesn't exist in this path. You need to check on "
                                    "\"Save in Project File\""));
    } else if (box == AnimationSaveCheck) {
        const QString animation = g_Library.GetFileRecord(Tandrel::SceneFileMotion).FilePath();
        const bool refused = cleared
            && ((!Exists(animation) && g_Library.GetMotion().HasClothAnimation())
                || QFileInfo(animation).fileName() == QLatin1String(kUntitledAnimation)
                || Tandrel::IsInTempFolder(animation));
        m_AnimationBlocked = refused;
        if (refused)
            Tandrel::ShowMessage(tr("Current Animation file doesn't exist in this path. You need to check on \"Save "
                                    "in Project File\""));
    }
    UpdateSaveButton();
}

void DialogProjectSaveUi::UpdateSaveButton()
{
    SaveButton->setEnabled(!m_ClothBlocked && !m_ScenePropBlocked && !m_AnimationBlocked);
}
