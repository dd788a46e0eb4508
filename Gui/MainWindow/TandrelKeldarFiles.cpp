// The open dispatcher: every file read into the scene, by file family. The
// view timer is paused from the start to the end of a call; the folder of
// the file goes to the family's "Path" key.
#include "MainWindow/TandrelKeldar.h"

#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Common/TDFileInfo.h"
#include "Dialogs/Files/DialogImportDXF.h"
#include "Dialogs/Files/DialogImportOBJ.h"
#include "Dialogs/Files/DialogPosFileLoad.h"
#include "Dialogs/ModalDialog.h"
#include "Files/Garment/GarmentFile.h"
#include "Files/Pacx/PacxFile.h"
#include "Files/Pacx/PacxGarmentLoading.h"
#include "Files/Scene/ProjectOpen.h"
#include "Files/Scene/AnimationOpen.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/ModelParameters.h"
#include "MainWindow/FileKinds.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

using namespace Tandrel;

constexpr double kPercent = 0.01;

bool EndsWith(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The placement values of an accepted options dialog.
ModelParameters PlacementOf(const DialogImportOBJ& dialog)
{
    ModelParameters placement;
    placement.scale = static_cast<float>(dialog.scaleSpin->value() * kPercent);
    placement.autoScale = dialog.checkBoxAutoScale->isChecked();
    placement.fromX = dialog.m_AxisX;
    placement.fromY = dialog.m_AxisY;
    placement.fromZ = dialog.m_AxisZ;
    placement.invertX = dialog.checkBoxInvertX->isChecked();
    placement.invertY = dialog.checkBoxInvertY->isChecked();
    placement.invertZ = dialog.checkBoxInvertZ->isChecked();
    return placement;
}

bool LoadAvatarModel(View3D& scene, const QString& path, const ModelParameters& p, bool merge)
{
    return scene.LoadAvatar(
        path, p.scale, p.autoScale, p.fromX, p.fromY, p.fromZ, p.invertX, p.invertY, p.invertZ, merge);
}

void LoadShapeAsMorph(const QString& path, const ModelParameters& p, int frameCount)
{
    LoadAvatarShapeAsAnimation(
        path, p.scale, frameCount, p.autoScale, p.fromX, p.fromY, p.fromZ, p.invertX, p.invertY, p.invertZ);
}

// The pose file read as the avatar's motion from its present pose; a file
// that does not read changes nothing.
void LoadPoseAnimation(const QString& path, int mode)
{
    ArticulatedBodyAnimation* motion = g_Library.GetAvatar().LoadPoseFile(path, true, mode);
    if (motion == nullptr)
        return;
    PlayAsOnlyMotion(g_Library, motion);
}

// The opens that take a cloth recording out of the scene where the
// garment-replacing opens' own question has not asked: a merged garment
// replaces the cloth, the partner import the garment, and a pose, an
// animation or a morph target plays as the only animation. (An OBJ or STL
// import asks once its options say it is a morph target.)
bool DropsRecording(int kind, bool merge)
{
    switch (kind) {
    case FileKindGarment:
        return merge;
    case FileKindPartnerPattern:
    case FileKindPose:
    case FileKindAnimation:
    case FileKindMorphTarget:
        return true;
    default:
        return false;
    }
}

bool AskTransition()
{
    return ShowMessageBox(
               QCoreApplication::translate("TandrelKeldar",
                   "Do you want to create Transition Animation from the current pose to the start of the motion?"),
               MessageBoxYesNo)
        == MessageBoxYes;
}

} // namespace

QString TandrelKeldar::RunFileDialog(bool save, const QString& folder, const QString& filter)
{
    return Tandrel::RunFileChooser(this, save ? tr("Save File") : tr("Open File"), folder, filter, save);
}

void TandrelKeldar::OpenFileByKind(int kind, bool merge)
{
    View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    if (scene == nullptr)
        return;
    const FileCommandScope work(*this);
    RefreshViewsAndStopTimer();
    Tandrel::SettingsArea settings("Path");
    const bool replacesGarment
        = kind == Tandrel::FileKindGarment || kind == Tandrel::FileKindDxf || kind == Tandrel::FileKindXmlGarment;
    bool agreed = true;
    if (replacesGarment && !merge)
        agreed = AskSaveChanges() != Tandrel::MessageBoxCancel;
    else if (DropsRecording(kind, merge))
        agreed = AgreesToDropRecording();
    if (!agreed) {
        RefreshViewsAndStartTimer();
        return;
    }
    // Read after the question, so that a garment saved there is reflected.
    QString folder = Tandrel::GetApplicationDirPath();
    const Tandrel::FileKindSide side = Tandrel::OpenSideOfKind(kind);
    if (!side.filter.isEmpty()) {
        folder = settings.value(side.key).toString();
        if (folder.isEmpty())
            folder = Tandrel::DefaultOpenFolder(kind);
    }
    const QString path = RunFileDialog(false, folder, side.filter);
    QString fileFolder;
    Tandrel::GetDirectoryPath(path, fileFolder);
    if (path.isEmpty()) {
        RefreshViewsAndStartTimer();
        return;
    }
    // The dialog's event loop leaves the window compositor's context current.
    m_View3DWidget->makeCurrent();
    Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
    const bool playing = motion.IsActive();
    const unsigned motionsBefore = motion.GetInstanceListRevision();
    OpenFamily(kind, merge, path, fileFolder, settings);
    // An animation file that was read replaced every recording with its
    // own, which its file keeps.
    if (kind == Tandrel::FileKindAnimation && motion.GetInstanceListRevision() != motionsBefore)
        MarkSceneSaved(SceneChangeRecording);
    ForgetRemovedRecording();
    // In animation mode the motion controller's switch is the playback,
    // which a loader's reset turns on: only a motion opened to play starts
    // it.
    if (Tandrel::g_RunMode == 0 && !playing && kind != Tandrel::FileKindMotion)
        motion.SetEnabled(false);
    // The body may have the opened file's size now.
    RefreshSizePages();
    settings.setValue(QLatin1String(Tandrel::kLastFilePathKey), fileFolder);

    RefreshViews();
    UpdateAvatarOutline();
    RedrawBothViews();
    RefreshViewsAndStartTimer();
}

void TandrelKeldar::OpenFamily(int kind, bool merge, const QString& path, const QString& folder, QSettings& settings)
{
    using namespace Tandrel;
    View3D& scene = *m_View3DWidget->GetScene();
    const auto store = [&](const char* key) { settings.setValue(QLatin1String(key), folder); };
    switch (kind) {
    case FileKindGarment:
        OpenGarmentFamily(path, folder, merge, settings);
        return;
    case FileKindMotion:
        store("CurrentMotionFilePath");
        g_Library.GetAvatar().LoadMotionFile(path, AskTransition());
        scene.SetAnimationPlaying(true);
        RefreshSceneTree();
        return;
    case FileKindPose:
        store("CurrentPoseFilePath");
        // Mode 1: applied relative to the stored base pose, for an avatar of
        // another size.
        LoadPoseAnimation(path, 1);
        RefreshSceneTree();
        return;
    case FileKindAvatar:
    case FileKindEnvironment:
    case FileKindMorphTarget:
    case FileKindCollada:
    case FileKindObj:
    case FileKindStl:
    case FileKindBvh:
        OpenMeshFamily(kind, merge, path, folder, settings);
        return;
    case FileKindAnimation:
        store("CurrentAnimationFilePath");
        scene.LoadAnimFile(path, false);
        RefreshSceneTree();
        return;
    case FileKindArrangementSurfaces:
        store("CurrentBoardFilePath");
        g_Library.ReadPanFile(path);
        RebuildAllTrees(nullptr);
        return;
    case FileKindArrangementPoints:
        store("CurrentPlacementFilePath");
        g_Library.ReadArrangementFile(path);
        RebuildAllTrees(nullptr);
        return;
    case FileKindDxf:
    case FileKindPartnerPattern: {
        DialogImportDXF dialog(path, this);
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return;
        store("CurrentDxfFilePath");
        ImportDxf(dialog.m_FilePath, merge, dialog.m_ScaleFactor,
            static_cast<float>(dialog.doubleSpinBoxPointCountControl->value()), dialog.m_SwapLines,
            kind == FileKindDxf ? 1 : 2, false);
        RefreshSceneTree();
        return;
    }
    case FileKindBackgroundImage:
        store("LastImageFilePath");
        scene.SetBackgroundImage(path);
        RefreshSceneTree();
        return;
    case FileKindMayaCacheImport:
    case FileKindPointCache:
    case FileKindMddCache:
        OpenCacheFamily(kind, path, folder, settings);
        return;
    case FileKindProject:
        OpenProjectFamily(path, settings);
        return;
    case FileKindXmlGarment:
        OpenXmlGarmentFamily(path, folder, merge, settings);
        return;
    case FileKindTextileCoordination:
        if (PatternEditor* editor = Get2DPatternEditor())
            editor->LoadTextileCoordinationFile(path);
        store("CurrentTCOFilePath");
        RefreshSceneTree();
        return;
    default:
        return;
    }
}

void TandrelKeldar::OpenGarmentFamily(const QString& path, const QString& folder, bool merge, QSettings& settings)
{
    using namespace Tandrel;
    // A thumbnail stands for the garment saved beside it: the ".pac" when
    // there is one, else the ".zpac". Only the suffix is replaced.
    QString garment = path;
    bool zipped = EndsWith(path, ".zpac");
    if (EndsWith(path, ".png")) {
        garment = ReplaceSuffix(path, QStringLiteral("pac"));
        zipped = !QFileInfo::exists(garment);
        if (zipped)
            garment = ReplaceSuffix(path, QStringLiteral("zpac"));
    }
    if (!QFileInfo::exists(garment)) {
        ShowMessage(tr("File not found - ") + garment);
        return;
    }
    const QString poseFile = ReplaceSuffix(garment, QStringLiteral("pos"));
    const bool avatarLoaded = g_Library.GetAvatar().GetSkinRoot() != nullptr;
    const bool ask = !merge && avatarLoaded && (zipped || QFileInfo::exists(poseFile));
    bool loadPose = false;
    int poseMode = 0;
    if (ask) {
        DialogPosFileLoad question(this, 0);
        if (RunModalDialog(question) == QDialog::Accepted) {
            loadPose = true;
            poseMode = question.m_ButtonGroup->checkedId();
        }
    }
    // The loader applies the pose after sizing the avatar to the garment.
    OpenGarmentFile(garment, merge, loadPose, poseMode, zipped ? QString() : poseFile);
    m_View3DWidget->GetScene()->SetSimulating(false);
    settings.setValue(QStringLiteral("CurrentPacFilePath"), folder);
    RefreshSceneTree();
}

void TandrelKeldar::OpenMeshFamily(
    int kind, bool merge, const QString& path, const QString& folder, QSettings& settings)
{
    using namespace Tandrel;
    View3D& scene = *m_View3DWidget->GetScene();
    const auto store = [&](const char* key) { settings.setValue(QLatin1String(key), folder); };
    const auto avatarList = [&] { UpdateAvatarOutline(); };
    // An avatar the person loads is a change of the scene a project keeps.
    const auto avatarLoaded = [this](bool loaded) {
        if (loaded)
            MarkSceneChanged(SceneChangeAvatar);
    };
    if (kind == FileKindAvatar && EndsWith(path, ".avt")) {
        avatarLoaded(scene.LoadAvatarFile(path, merge));
        avatarList();
        store("CurrentAvatarFilePath");
        RebuildAllTrees(nullptr);
        return;
    }
    int mode = DialogImportOBJ::LoadObj;
    switch (kind) {
    case FileKindAvatar:
        mode = EndsWith(path, ".dae") ? DialogImportOBJ::LoadColladaAvatar : DialogImportOBJ::LoadObjAvatar;
        break;
    case FileKindEnvironment:
        mode = EndsWith(path, ".dae") ? DialogImportOBJ::LoadColladaSceneProps : DialogImportOBJ::LoadObjSceneProps;
        break;
    case FileKindMorphTarget:
        mode = DialogImportOBJ::LoadMorphTarget;
        break;
    case FileKindCollada:
        mode = DialogImportOBJ::LoadCollada;
        break;
    case FileKindStl:
        mode = DialogImportOBJ::LoadStl;
        break;
    case FileKindBvh:
        mode = DialogImportOBJ::LoadBvh;
        break;
    default:
        break;
    }
    DialogImportOBJ dialog(this, mode, nullptr);
    const bool accepted = RunModalDialog(dialog) == QDialog::Accepted;
    if (!accepted) {
        // An STL import remembers its folder even when cancelled.
        if (kind == FileKindStl) {
            store("CurrentSTLFilePath");
            RefreshSceneTree();
        }
        return;
    }
    const ModelParameters placement = PlacementOf(dialog);
    const int objectType = dialog.m_ObjectTypeGroup->checkedId();
    const int frameCount = dialog.ui_editFrameCount->value();
    switch (kind) {
    case FileKindAvatar:
        avatarLoaded(LoadAvatarModel(scene, path, placement, merge));
        avatarList();
        store("CurrentAvatarFilePath");
        if (mode == DialogImportOBJ::LoadColladaAvatar)
            RebuildAllTrees(nullptr);
        else
            RefreshSceneTree();
        return;
    case FileKindEnvironment:
        scene.LoadSceneProp(path, placement);
        store("CurrentEnvironmentFilePath");
        break;
    case FileKindMorphTarget:
        LoadShapeAsMorph(path, placement, frameCount);
        store("CurrentMorphTargetFilePath");
        break;
    case FileKindCollada:
        if (objectType == 0) {
            avatarLoaded(LoadAvatarModel(scene, path, placement, merge));
            avatarList();
        } else {
            scene.LoadSceneProp(path, placement);
        }
        store("CurrentColladaFilePath");
        break;
    case FileKindObj:
    case FileKindStl:
        if (objectType == 0) {
            avatarLoaded(LoadAvatarModel(scene, path, placement, merge));
            avatarList();
        } else if (objectType == 1) {
            scene.LoadSceneProp(path, placement);
        } else if (AgreesToDropRecording()) {
            LoadShapeAsMorph(path, placement, frameCount);
        } else {
            return;
        }
        store(kind == FileKindObj ? "CurrentOBJFilePath" : "CurrentSTLFilePath");
        break;
    case FileKindBvh:
        store("CurrentBVHFilePath");
        g_Library.GetAvatar().LoadBvhFile(path, AskTransition(), placement.scale, placement.fromX, placement.fromY,
            placement.fromZ, placement.invertX, placement.invertY, placement.invertZ);
        break;
    default:
        return;
    }
    RefreshSceneTree();
}

void TandrelKeldar::OpenCacheFamily(int kind, const QString& path, const QString& folder, QSettings& settings)
{
    using namespace Tandrel;
    View3D& scene = *m_View3DWidget->GetScene();
    const int mode = kind == FileKindMayaCacheImport ? DialogImportOBJ::ImportMayaCache
        : kind == FileKindPointCache                 ? DialogImportOBJ::ImportPointCache
                                                     : DialogImportOBJ::ImportMddCache;
    DialogImportOBJ dialog(this, mode, scene.GetRoot());
    if (RunModalDialog(dialog) == QDialog::Accepted) {
        const ModelParameters p = PlacementOf(dialog);
        MatShape* target = dialog.m_SelectedShape;
        const float timeValue = kind == FileKindPointCache ? static_cast<float>(dialog.DirectInputBox->value())
                                                           : static_cast<float>(dialog.timeScale->value() / 100.0);
        if (kind == FileKindMayaCacheImport)
            scene.LoadMayaCache(
                path, target, p.scale, p.fromX, p.fromY, p.fromZ, p.invertX, p.invertY, p.invertZ, timeValue);
        else if (kind == FileKindPointCache)
            scene.LoadPointCache2(
                path, target, p.scale, p.fromX, p.fromY, p.fromZ, p.invertX, p.invertY, p.invertZ, timeValue);
        else
            scene.LoadMdd(path, target, p.scale, p.fromX, p.fromY, p.fromZ, p.invertX, p.invertY, p.invertZ, timeValue);
        scene.SetAnimationPlaying(true);
    }
    settings.setValue(OpenSideOfKind(kind).key, folder);
}

void TandrelKeldar::OpenProjectFamily(const QString& path, QSettings& settings)
{
    using namespace Tandrel;
    // A project that does not read whole, every member its open applies
    // included, is refused before the scene is cleared: it changes nothing
    // loaded, not the project the next project save proposes either.
    View3D& scene = *m_View3DWidget->GetScene();
    ProjectOpening project;
    if (!scene.ReadProject(path, project))
        return;
    // The whole path: the start-up project and the preferences read it.
    settings.setValue(QStringLiteral("CurrentProjectFilePath"), path);
    ResetScene();
    g_Library.ClearAnimationData();
    g_Library.ClearKeyedRecords();
    g_Library.GetPans().Clear(false);
    g_Library.GetArrangements().Clear(false);
    g_Library.GetFileRecord(SceneFilePan).SetFile(QStringLiteral("NULL"));
    g_Library.GetFileRecord(SceneFileArrangement).SetFile(QStringLiteral("NULL"));
    scene.ApplyProject(project, Get2DPatternEditor(), ClothId);
    RefreshAvatarEditor(false);
    ShowProjectTitle(path);
    RebuildAllTrees(nullptr);
}

void TandrelKeldar::OpenXmlGarmentFamily(const QString& path, const QString& folder, bool merge, QSettings& settings)
{
    using namespace Tandrel;
    PatternEditor* editor = Get2DPatternEditor();
    if (!merge)
        m_PacxGids.clear();
    PacxFile document(editor, m_PacxGids, false);
    document.gidCounter = m_PacxGidCounter;
    if (!document.Read(path))
        ShowMessage(QStringLiteral("Failed to load PacX file"));
    for (const PacxPattern& pattern : document.patterns) {
        for (const PacxInstance& instance : pattern.instances)
            m_PacxGids.push_back(static_cast<std::int32_t>(instance.gid));
    }
    m_PacxGidCounter = std::max({m_PacxGidCounter, document.gidCounter, document.maxGid});
    const bool loaded = LoadPacxGarment(document, document.version, editor, path, merge);
    m_View3DWidget->GetScene()->SetSimulating(false);
    settings.setValue(QStringLiteral("CurrentPacxFilePath"), folder);
    // A document that did not load leaves the garment record and the title
    // where they were.
    if (loaded) {
        g_Library.GetFileRecord(SceneFileGarment).SetFile(path);
        ShowGarmentTitle();
    }
    RefreshSceneTree();
}
