// The file commands of the File, import and export menus, the new scene,
// the unsaved-changes test and question, the garment written over a path,
// the garment opened into the scene and the DXF import and export.
#include "MainWindow/TandrelKeldar.h"

#include "Avatar/Avatar.h"
#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Dialogs/ModalDialog.h"
#include "Files/Garment/GarmentFile.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/FileKinds.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>

namespace {

using namespace Tandrel;

// The garment format codes the editor keeps: the file alone, with its
// texture folder, zipped.
constexpr int kFormatPac = 0;
constexpr int kFormatPacWithTextures = 1;
constexpr int kFormatZpac = 3;
// The file version the DXF import is read as.
constexpr std::uint32_t kDxfImportVersion = 75;

const QString kNull = QStringLiteral("NULL");

// A file beside the garment: the suffix replaced, or added to a name that
// has none, so that it never names the garment itself.
QString CompanionPath(const QString& path, const QString& suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : ReplaceSuffix(path, suffix);
}

QString FileNameOf(const QString& path)
{
    QString name;
    GetFileName(path, name);
    return name;
}

void DisableMotions()
{
    AnimationController& motion = g_Library.GetMotion();
    if (motion.HasMotion())
        motion.SetMotionEnabled(false);
}

// A recording in progress or ended; allocates nothing, for the view tick.
bool SceneHasRecording()
{
    return g_Library.GetClothRecording().HasClothAnimation() || g_Library.GetMotion().HasClothAnimation();
}

} // namespace

bool TandrelKeldar::IsModified()
{
    ForgetRemovedRecording();
    if (IsMarkedModified())
        return true;
    const Tandrel::PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr)
        return false;
    const int current = editor->GetCurrentUndoIndex();
    return current >= 0 && current != editor->GetSavedUndoIndex();
}

int TandrelKeldar::AskSaveChanges()
{
    using namespace Tandrel;
    m_SaveQuestionKeptRecording = false;
    if (!IsModified())
        return MessageBoxYes;
    const int answer = ShowMessageBox(tr("File not saved. Do you want to save?"), MessageBoxYesNoCancel);
    if (answer != MessageBoxYes)
        return answer == MessageBoxNo ? MessageBoxNo : MessageBoxCancel;
    const TDFileInfo record = g_Library.GetFileRecord(SceneFileGarment);
    PatternEditor* editor = Get2DPatternEditor();
    bool saved = false;
    if (CanSaveGarmentOver(record))
        saved = SaveGarment(record.FilePath(), editor != nullptr ? editor->GetGarmentSaveFormat() : kFormatPac, true);
    else
        saved = AskFormatAndSave();
    // Unsaved work is never dropped silently: a cancelled form question or
    // a failed write stops the caller as Cancel does, and so does a cloth
    // recording still in the scene, which the garment does not hold.
    if (saved && HasUnsavedRecording()) {
        ShowMessage(tr("The garment is saved, its cloth recording is not: %1 keeps the recording.")
                        .arg(CommandPath({menu_File, menu_SaveFile}, actionSave_Project)));
        m_SaveQuestionKeptRecording = true;
        saved = false;
    }
    return saved ? MessageBoxYes : MessageBoxCancel;
}

bool TandrelKeldar::HasUnsavedRecording() const
{
    return (GetUnsavedSceneChanges() & SceneChangeRecording) != 0 && SceneHasRecording();
}

void TandrelKeldar::ForgetRemovedRecording()
{
    // Whatever took the recording out of the scene (a merge, an import, a
    // pose, a rebuilt cloth) took what was unsaved in it.
    if ((GetUnsavedSceneChanges() & SceneChangeRecording) != 0 && !SceneHasRecording())
        MarkSceneSaved(SceneChangeRecording);
}

bool TandrelKeldar::AgreesToDropRecording()
{
    return !HasUnsavedRecording() || AskSaveChanges() != Tandrel::MessageBoxCancel;
}

bool TandrelKeldar::AgreesToRebuildClothForSave()
{
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr || !SceneHasRecording() || !editor->SynchronizeRebuildsCloth())
        return true;
    // In lines of their own: the box does not wrap its text, and one line
    // would make it wider than the other questions.
    return Tandrel::ShowMessageBox(tr("The patterns changed since the cloth was built:\n"
                                      "the save builds the cloth again, and the cloth\n"
                                      "recording made on the old cloth goes.\n"
                                      "Do you want to save without the recording?\n"
                                      "No keeps the recording and the patterns, and\n"
                                      "%1 saves the recording.")
                                       .arg(CommandPath({menu_File, menu_SaveFile}, action_FileSaveAnimation)),
               Tandrel::MessageBoxYesNo)
        == Tandrel::MessageBoxYes;
}

void TandrelKeldar::MarkWrittenChangesSaved(int changes)
{
    const Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    int partway = 0;
    // A size change on its way is written as far as the body has grown, so
    // that the cloth stays on the body: the change itself is not saved.
    if ((changes & GetUnsavedSceneChanges() & SceneChangeSize) != 0 && avatar.IsSizeMorphActive())
        partway |= SceneChangeSize;
    // A change of avatar on its way: the file holds the garment where it
    // lies on the body so far, which the new avatar's own shape would come
    // through on opening. The change is not saved, whatever the file holds.
    if (avatar.IsBodyChangeActive()) {
        partway |= SceneChangeAvatar;
        MarkSceneChanged(SceneChangeAvatar);
    }
    if (partway != 0)
        ShowSavedPartway(partway);
    MarkSceneSaved(changes & ~partway);
}

bool TandrelKeldar::SaveGarment(const QString& path, int kind, bool asOver, bool rebuildAgreed)
{
    using namespace Tandrel;
    PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr)
        return false;
    if (editor->GetPatternList().IsEmpty()) {
        ShowMessage(tr("Failed to save because there are no patterns"));
        return false;
    }
    if (!rebuildAgreed && !AgreesToRebuildClothForSave())
        return false;
    int format = kFormatPac;
    if (asOver)
        format = editor->GetGarmentSaveFormat();
    else if (kind == FileKindGarmentWithTextures)
        format = kFormatPacWithTextures;
    else if (kind == FileKindZippedGarment)
        format = kFormatZpac;
    editor->SetGarmentSaveFormat(format);
    bool written = false;
    if (format == kFormatPac || format == kFormatPacWithTextures) {
        written = SavePacFile(path, format == kFormatPacWithTextures);
        if (written)
            g_Library.GetAvatar().SavePoseFileSaying(CompanionPath(path, QStringLiteral("pos")));
    } else if (format == kFormatZpac) {
        // The package carries the pose and the images.
        written = SaveZpacFile(path);
    }
    // A recording let go with the old cloth takes its mark along.
    ForgetRemovedRecording();
    if (!written)
        return false;
    // The garment holds the body's measurements.
    MarkWrittenChangesSaved(SceneChangeSize);
    Save3DScreenImage(CompanionPath(path, QStringLiteral("png")));
    SetTitleText(FileNameOf(path));
    return true;
}

void TandrelKeldar::SaveGarmentOver(const QString& path, int kind, bool asOver)
{
    SaveGarment(path, kind, asOver);
}

bool TandrelKeldar::OpenGarmentFile(
    const QString& path, bool merge, bool loadPose, int poseMode, const QString& posePath)
{
    using namespace Tandrel;
    if (m_View2DWidget == nullptr || m_View3DWidget == nullptr)
        return false;
    DisableMotions();
    const bool loaded = m_View3DWidget->GetScene()->LoadGarment(
        path, Get2DPatternEditor(), merge, ClothId, loadPose, poseMode, posePath);
    // A refused garment leaves the title as it was, which may name the
    // project the garment came with.
    if (loaded && !merge) {
        ShowGarmentTitle();
        // Its cloth, its recording gone with the old one's, and the body
        // at its size, as saved; the person was asked before.
        MarkSceneSaved(SceneChangeAll);
    }
    return loaded;
}

void TandrelKeldar::ImportDxf(
    const QString& path, bool merge, float scale, float pointCountControl, bool swapLines, int format, bool partnerSync)
{
    using namespace Tandrel;
    // The editor's outline builder keeps its own point density.
    (void)pointCountControl;
    PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr)
        return;
    ShowProgressBar(true);
    SetProgress(partnerSync ? QStringLiteral("Importing AMX") : QStringLiteral("Importing DXF"), 0);
    View3D* scene = m_View3DWidget->GetScene();
    scene->ResetPick();
    // The editor removes the cloth once the file has proved usable.
    SetProgressValue(20);
    PatternEditor::DxfImportOptions options;
    options.scale = scale;
    options.swap = swapLines ? 1 : 0;
    editor->ImportDXF(nullptr, kDxfImportVersion, merge, path, options, format, partnerSync);
    RedrawBothViews();
    if (!merge)
        ShowGarmentTitle();
    ShowProgressBar(false);
}

void TandrelKeldar::ExportDxf(const QString& path, bool swapLines)
{
    using namespace Tandrel;
    PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr)
        return;
    ShowProgressBar(true);
    SetProgress(tr("Exporting DXF"), 0);
    if (!editor->ExportDXF(path, swapLines ? 1 : 0)) {
        ShowProgressBar(false);
        return;
    }
    SetProgressValue(80);
    SetTitleText(QString::fromLocal8Bit(FileNameOf(path).toLocal8Bit()));
    ShowProgressBar(false);
}

void TandrelKeldar::ResetScene()
{
    using namespace Tandrel;
    g_Library.GetFileRecord(SceneFileGarment).SetFile(kNull);
    ShowGarmentTitle();
    if (PatternEditor* editor = Get2DPatternEditor())
        editor->NewDocument();
    if (m_View2DWidget != nullptr)
        m_View2DWidget->GetScene()->Redraw();
    if (m_View3DWidget != nullptr) {
        m_View3DWidget->GetScene()->ClearCloth();
        m_View3DWidget->GetScene()->Redraw(false);
    }
    DisableMotions();
    // A new scene: what the person agreed to leave unsaved is gone, and the
    // window is no longer marked modified.
    MarkSceneSaved(SceneChangeAll);
}

void TandrelKeldar::RefreshAvatarEditor(bool byDefaultSetting)
{
    if (m_AvatarEditor == nullptr)
        return;
    if (!byDefaultSetting || !m_AvatarEditor->DefaultSettingCheckBox->isChecked()) {
        ResetAvatarStyleSettings();
        m_AvatarEditor->ClearListSelection();
    }
    m_AvatarEditor->showEvent(nullptr);
    m_AvatarEditor->UpdateSizeTable();
}

void TandrelKeldar::RefreshSizePages()
{
    for (AvatarSizePage* page : findChildren<AvatarSizePage*>()) {
        if (page->isVisible())
            page->UpdateSizeTable();
    }
}

void TandrelKeldar::OnFileNew()
{
    NewDocument();
}

bool TandrelKeldar::NewDocument()
{
    if (m_View3DWidget == nullptr || m_View2DWidget == nullptr || Get2DPatternEditor() == nullptr)
        return true;
    const FileCommandScope work(*this);
    RefreshViewsAndStopTimer();
    Tandrel::ShowProgressBar(false);
    const bool agreed = AskSaveChanges() != Tandrel::MessageBoxCancel;
    if (agreed)
        ResetScene();
    RefreshViewsAndStartTimer();
    return agreed;
}

void TandrelKeldar::OnFileOpenProject()
{
    const FileCommandScope work(*this);
    if (m_View3DWidget != nullptr && m_View2DWidget != nullptr && Get2DPatternEditor() != nullptr) {
        RefreshViewsAndStopTimer();
        const int answer = AskSaveChanges();
        RefreshViewsAndStartTimer();
        if (answer == Tandrel::MessageBoxCancel)
            return;
    }
    OpenFileByKind(Tandrel::FileKindProject, false);
}

void TandrelKeldar::OnFileSaveCloth()
{
    const FileCommandScope work(*this);
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr || editor->GetPatternList().IsEmpty()) {
        Tandrel::ShowMessage(tr("Failed to save because there are no patterns"));
        return;
    }
    AskFormatAndSave();
}

void TandrelKeldar::OnFileSaveover()
{
    // An unmodified garment is not written again.
    if (m_View3DWidget != nullptr && Get2DPatternEditor() != nullptr && IsModified())
        SaveFileByKind(Tandrel::FileKindGarment, true);
}

void TandrelKeldar::OnFileLoadAvatar()
{
    OpenFileByKind(Tandrel::FileKindAvatar, false);
    RefreshAvatarEditor(true);
}

void TandrelKeldar::OnFileAddAvatar()
{
    OpenFileByKind(Tandrel::FileKindAvatar, true);
    RefreshAvatarEditor(true);
}

// clang-format off
void TandrelKeldar::OnFileLoadCloth() { OpenFileByKind(Tandrel::FileKindGarment, false); }
void TandrelKeldar::OnFileMergeCloth() { OpenFileByKind(Tandrel::FileKindGarment, true); }
void TandrelKeldar::OnFileLoadPACX() { OpenFileByKind(Tandrel::FileKindXmlGarment, false); }
void TandrelKeldar::OnPacxFileMergeCloth() { OpenFileByKind(Tandrel::FileKindXmlGarment, true); }
void TandrelKeldar::OnFileLoadTCO() { OpenFileByKind(Tandrel::FileKindTextileCoordination, false); }
void TandrelKeldar::OnFileLoadPose() { OpenFileByKind(Tandrel::FileKindPose, false); }
void TandrelKeldar::OnFileLoadEnvironment() { OpenFileByKind(Tandrel::FileKindEnvironment, false); }
void TandrelKeldar::OnFileLoadMorphTarget() { OpenFileByKind(Tandrel::FileKindMorphTarget, false); }
void TandrelKeldar::OnFileLoadMotion() { OpenFileByKind(Tandrel::FileKindMotion, false); }
void TandrelKeldar::OnFileLoadAnimation() { OpenFileByKind(Tandrel::FileKindAnimation, false); }
void TandrelKeldar::OnImportOBJ() { OpenFileByKind(Tandrel::FileKindObj, false); }
void TandrelKeldar::OnImportSTL() { OpenFileByKind(Tandrel::FileKindStl, false); }
void TandrelKeldar::OnImportBVH() { OpenFileByKind(Tandrel::FileKindBvh, false); }
void TandrelKeldar::OnImportDXF() { OpenFileByKind(Tandrel::FileKindDxf, false); }
void TandrelKeldar::OnMergeDXF() { OpenFileByKind(Tandrel::FileKindDxf, true); }
void TandrelKeldar::OnImportNUBRA() { OpenFileByKind(Tandrel::FileKindPartnerPattern, false); }
void TandrelKeldar::OnImportCollada() { OpenFileByKind(Tandrel::FileKindCollada, false); }
void TandrelKeldar::OnImportMayaCache() { OpenFileByKind(Tandrel::FileKindMayaCacheImport, true); }
void TandrelKeldar::OnImportPointCache() { OpenFileByKind(Tandrel::FileKindPointCache, true); }
void TandrelKeldar::OnImportMDDCache() { OpenFileByKind(Tandrel::FileKindMddCache, true); }
void TandrelKeldar::OnLoadBackgroundTexture() { OpenFileByKind(Tandrel::FileKindBackgroundImage, false); }
void TandrelKeldar::OnFileSavePACX() { SaveFileByKind(Tandrel::FileKindXmlGarment, false); }
void TandrelKeldar::OnFileSaveTCO() { SaveFileByKind(Tandrel::FileKindTextileCoordination, false); }
void TandrelKeldar::OnFileSavePose() { SaveFileByKind(Tandrel::FileKindPose, false); }
void TandrelKeldar::OnFileSaveAvatar() { SaveFileByKind(Tandrel::FileKindAvatar, false); }
void TandrelKeldar::OnFileSaveMotion() { SaveFileByKind(Tandrel::FileKindMotion, false); }
void TandrelKeldar::OnFileSaveAnimation() { SaveFileByKind(Tandrel::FileKindAnimation, false); }
void TandrelKeldar::OnFileSave3DScreen() { SaveFileByKind(Tandrel::FileKindScreenCapture, false); }
void TandrelKeldar::OnFileSaveProject() { SaveFileByKind(Tandrel::FileKindProject, false); }
void TandrelKeldar::OnExportClothOBJ() { SaveFileByKind(Tandrel::FileKindObj, false); }
void TandrelKeldar::OnExportOBJAnimation() { SaveFileByKind(Tandrel::FileKindObjSequence, false); }
void TandrelKeldar::OnExportMayaCache2009AndBelow() { SaveFileByKind(Tandrel::FileKindMayaCache2009, false); }
void TandrelKeldar::OnExportMayaCache2010AndAbove() { SaveFileByKind(Tandrel::FileKindMayaCache2010, false); }
void TandrelKeldar::OnExportPointCache() { SaveFileByKind(Tandrel::FileKindPointCache, false); }
void TandrelKeldar::OnExportMDDCache() { SaveFileByKind(Tandrel::FileKindMddCache, false); }
void TandrelKeldar::OnExportDxf() { SaveFileByKind(Tandrel::FileKindDxf, false); }
// clang-format on
