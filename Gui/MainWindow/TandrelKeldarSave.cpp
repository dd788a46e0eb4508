// The save dispatcher: every file written from the scene, by file family.
// The view timer is paused from the start to the end of a call; the folder
// of the file goes to the family's "Path" key. A garment write moves the
// current garment record only once the file is written.
#include "MainWindow/TandrelKeldar.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Common/TDFileInfo.h"
#include "Dialogs/Files/DialogExportDxf.h"
#include "Dialogs/Files/DialogImportOBJ.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Dialogs/Files/DialogProjectSaveUi.h"
#include "Dialogs/Files/SaveOption.h"
#include "Dialogs/ModalDialog.h"
#include "Files/AvatarSetFile.h"
#include "Files/Mesh/MeshExportOptions.h"
#include "Files/Pacx/PacxFile.h"
#include "Files/Scene/ProjectSave.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/FileKinds.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRadioButton>

namespace {

using namespace Tandrel;

// The export values of an accepted options dialog.
MeshExportOptions ExportOptionsOf(const DialogImportOBJ& dialog)
{
    // Fields not set below keep their defaults. SaveCacheFamily fills in m_TimeScale and
    // m_FaceOrder itself, since only the cache formats use them here.
    MeshExportOptions options;
    // The dialog shows a percentage: 100 gives a factor of 1.0 and 10 gives 0.1.
    options.m_Scale = static_cast<float>(dialog.scaleSpin->value() * 0.01);
    options.m_Weld = dialog.ui_WeldingSelection->isChecked();
    options.m_UnifiedTexCoords = dialog.ui_MatchingUVLayOut->isChecked();
    options.m_RemoveCollapsed = dialog.ui_RemoveCollpasedClothTriangle->isChecked();
    options.m_Axes = MeshAxes(dialog.m_AxisX, dialog.m_AxisY, dialog.m_AxisZ, dialog.checkBoxInvertX->isChecked(),
        dialog.checkBoxInvertY->isChecked(), dialog.checkBoxInvertZ->isChecked());
    return options;
}

// These kinds are written by SaveGarment in SaveByKind. The XML garment is not among them and goes
// through SaveFamily.
bool IsGarmentKind(int kind)
{
    return kind == FileKindGarment || kind == FileKindGarmentWithTextures || kind == FileKindZippedGarment;
}

// The kinds whose save writes the garment, and so may build its cloth again.
bool WritesGarment(int kind)
{
    // A project contains the garment, so it needs the same consent to a rebuild although
    // SaveFamily writes it.
    return IsGarmentKind(kind) || kind == FileKindProject;
}

} // namespace

// For callers that do not need to know whether a garment was written.
void TandrelKeldar::SaveFileByKind(int kind, bool toCurrentPath)
{
    SaveByKind(kind, toCurrentPath);
}

// Runs a save from start to finish: pause the views, find the start folder, ask for the path,
// write, store the folder. The result speaks for garment kinds only: a kind that goes to
// SaveFamily returns false even when its file was written. rebuildAgreed means the caller has
// already asked the cloth question.
bool TandrelKeldar::SaveByKind(int kind, bool toCurrentPath, bool rebuildAgreed)
{
    using namespace Tandrel;
    if (m_View3DWidget == nullptr || m_View3DWidget->GetScene() == nullptr)
        return false;
    const FileCommandScope work(*this);
    // From here on each return must be preceded by RefreshViewsAndStartTimer, or the view timer
    // stays stopped.
    RefreshViewsAndStopTimer();
    SettingsArea settings("Path");
    QString folder = GetApplicationDirPath();
    const FileKindSide side = SaveSideOfKind(kind);
    // A kind without a filter has no folder key to read and starts in the application's folder.
    if (!side.filter.isEmpty()) {
        folder = settings.value(side.key).toString();
        // The textured form starts where Qt starts for an empty path.
        if (folder.isEmpty() && kind != FileKindGarmentWithTextures)
            folder = GetApplicationDirPath();
    }
    // Saving over the current file opens no chooser unless AskFormatAndSave is needed. Only
    // FileKindGarment is handled; another kind writes nothing and returns false.
    if (toCurrentPath) {
        bool written = false;
        if (kind == FileKindGarment) {
            // A copy, so the path used below stays the same even if the library's record changes
            // during the save.
            const TDFileInfo record = g_Library.GetFileRecord(SceneFileGarment);
            const QString current = record.FilePath();
            PatternEditor* editor = Get2DPatternEditor();
            // If the recorded file cannot be written over, the user is asked for a format, and
            // that leads to a nested SaveByKind with a chooser.
            if (CanSaveGarmentOver(record))
                written = SaveGarment(current, editor != nullptr ? editor->GetGarmentSaveFormat() : 0, true);
            else
                written = AskFormatAndSave();
        }
        RefreshViewsAndStartTimer();
        return written;
    }
    // A No to the cloth question costs no file chooser.
    if (WritesGarment(kind) && !rebuildAgreed && !AgreesToRebuildClothForSave()) {
        RefreshViewsAndStartTimer();
        return false;
    }
    QString path = RunFileDialog(true, folder, side.filter);
    QString fileFolder;
    GetDirectoryPath(path, fileFolder);
    // An empty path means the chooser was cancelled: no folder is stored.
    if (path.isEmpty()) {
        RefreshViewsAndStartTimer();
        return false;
    }
    bool written = false;
    if (IsGarmentKind(kind)) {
        // A picked thumbnail stands for the garment beside it.
        if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            path = ReplaceSuffix(path, kind == FileKindZippedGarment ? QStringLiteral("zpac") : QStringLiteral("pac"));
        // The path may have changed just above: shirt.png is written as shirt.pac, or as
        // shirt.zpac for the zipped kind.
        written = SaveGarment(path, kind, false, true);
        if (written) {
            g_Library.GetFileRecord(SceneFileGarment).SetFile(path);
            settings.setValue(QStringLiteral("CurrentPacFilePath"), fileFolder);
        }
    } else {
        SaveFamily(kind, path, fileFolder, settings);
    }
    // Stored after a failed write too, so the next chooser can open where the user last was. The
    // garment key above moves only on success.
    settings.setValue(QLatin1String(kLastFilePathKey), fileFolder);
    RefreshViewsAndStartTimer();
    return written;
}

// Asks the cloth question first, so that a No spares the format dialog. The Yes is handed on as
// rebuildAgreed, or SaveByKind would ask it a second time.
bool TandrelKeldar::AskFormatAndSave()
{
    if (!AgreesToRebuildClothForSave())
        return false;
    DialogPacFileSave question(this);
    if (Tandrel::RunModalDialog(question) != QDialog::Accepted)
        return false;
    return SaveByKind(GarmentKindOfSaveChoice(question.m_ButtonGroup->checkedId()), false, true);
}

// Writes the kinds that are not plain garment files. Each stores the folder under its own key,
// some before the write and some after it, so whether a cancelled dialog still changes the key
// depends on the kind. Failure is not reported to the caller.
void TandrelKeldar::SaveFamily(int kind, const QString& path, const QString& folder, QSettings& settings)
{
    using namespace Tandrel;
    View3D& scene = *m_View3DWidget->GetScene();
    const auto store = [&](const char* key) { settings.setValue(QLatin1String(key), folder); };
    switch (kind) {
    case FileKindXmlGarment: {
        PacxFile document(Get2DPatternEditor(), false);
        // The garment record moves only after a successful write; the folder is stored in either
        // case.
        if (document.Write(path, m_PacxGids))
            g_Library.GetFileRecord(SceneFileGarment).SetFile(path);
        store("CurrentPacxFilePath");
        return;
    }
    case FileKindTextileCoordination:
        // Without a 2D editor nothing is written, though the folder is still stored.
        if (PatternEditor* editor = Get2DPatternEditor())
            editor->SaveTextileCoordinationFile(path);
        store("CurrentTCOFilePath");
        return;
    case FileKindAvatar:
        store("CurrentAvatarFilePath");
        SaveAvatarSetFile(path);
        return;
    case FileKindPose:
        store("CurrentPoseFilePath");
        g_Library.GetAvatar().SavePoseFileSaying(path);
        return;
    case FileKindMotion:
        store("CurrentMotionFilePath");
        g_Library.GetAvatar().SaveMotionFile(path);
        return;
    case FileKindAnimation: {
        // The range question has only OK; however it ends, the shown choice
        // is saved.
        SaveOption range;
        RunModalDialog(range);
        // The recording counts as saved only if the write succeeded; otherwise it stays marked as
        // unsaved.
        if (scene.SaveAnimationFile(path, range.EntireRegion->isChecked()))
            MarkSceneSaved(SceneChangeRecording);
        store("CurrentAnimationFilePath");
        return;
    }
    case FileKindArrangementSurfaces:
        store("CurrentBoardFilePath");
        g_Library.WritePanFile(path);
        return;
    case FileKindArrangementPoints:
        store("CurrentPlacementFilePath");
        g_Library.WriteArrangementFile(path);
        return;
    case FileKindObj: {
        store("CurrentOBJFilePath");
        // The folder is already stored, so cancelling this dialog skips only the export. The null
        // argument stands where SaveCacheFamily passes its recorded frames.
        DialogImportOBJ dialog(this, DialogImportOBJ::ExportObj, scene.GetRoot());
        if (RunModalDialog(dialog) == QDialog::Accepted)
            ExportObjSequence(path, dialog.m_Shapes, nullptr, ExportOptionsOf(dialog));
        return;
    }
    case FileKindObjSequence:
    case FileKindMayaCache2009:
    case FileKindMayaCache2010:
    case FileKindPointCache:
    case FileKindMddCache:
        SaveCacheFamily(kind, path, folder, settings);
        return;
    case FileKindDxf: {
        DialogExportDxf dialog(this);
        // Unlike the OBJ case, a cancelled dialog leaves the stored folder alone.
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return;
        ExportDxf(path, dialog.m_SwapLines);
        store("CurrentDxfFilePath");
        return;
    }
    case FileKindScreenCapture: {
        store("CurrentScreenCaptureFilePath");
        // The flag must be on only around the grab, and off again before a message box can make
        // the view repaint.
        scene.SetSavingImage(true);
        const QImage image = m_View3DWidget->grabFramebuffer();
        scene.SetSavingImage(false);
        // QImage picks the format from the suffix, so an unknown suffix also ends in this message.
        if (!image.save(path))
            ShowMessage(tr("Failed to save the image - ") + path);
        return;
    }
    case FileKindProject:
        SaveProjectFamily(path, folder, settings);
        return;
    default:
        return;
    }
}

// Exports the recorded garment animation in five formats. The checks for data come before the
// dialog, so nobody fills in options for an empty recording.
void TandrelKeldar::SaveCacheFamily(int kind, const QString& path, const QString& folder, QSettings& settings)
{
    using namespace Tandrel;
    View3D& scene = *m_View3DWidget->GetScene();
    ClothController* cloth = g_Library.GetClothController();
    std::vector<DeformableBodyAnimation*> animations;
    AnimationController& motion = g_Library.GetMotion();
    motion.CollectClothAnimations(animations);
    // The cloth supplies the shape and the first animation its frames, so both are needed.
    if (cloth == nullptr || animations.empty() || animations.front() == nullptr) {
        ShowMessage(tr("No Animation Data"));
        return;
    }
    // One lookup serves all five kinds, each with its own key.
    settings.setValue(SaveSideOfKind(kind).key, folder);
    // Both Maya kinds fall through to the last mode; they are told apart only at the end, by
    // m_FaceOrder.
    const int mode = kind == FileKindObjSequence ? DialogImportOBJ::ExportObjAnimation
        : kind == FileKindPointCache             ? DialogImportOBJ::ExportPointCache
        : kind == FileKindMddCache               ? DialogImportOBJ::ExportMddCache
                                                 : DialogImportOBJ::ExportMayaCache;
    DialogImportOBJ dialog(this, mode, scene.GetRoot());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    MeshExportOptions options = ExportOptionsOf(dialog);
    const std::vector<MatShape*> shapes {cloth->GetRenderShape()};
    // If there are several cloth animations, only the first is exported.
    const DeformableBodyAnimation* frames = animations.front();
    // Leaves before the frame range is worked out, as this export takes none.
    if (kind == FileKindObjSequence) {
        ExportObjSequence(path, shapes, frames, options);
        return;
    }
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    if (dialog.EntireRegion->isChecked()) {
        // An animation without a stored frame has no range to write.
        if (frames->GetStoredFrameCount() == 0) {
            ShowMessage(tr("No Animation Data"));
            return;
        }
        // The range includes its last frame: 120 stored frames give 0 to 119. The test for zero
        // above keeps the unsigned subtraction from wrapping round to a huge number.
        end = frames->GetStoredFrameCount() - 1;
    } else {
        unsigned first = 0;
        unsigned last = 0;
        // False means the play region gives no usable range; the export stops before a file is
        // opened.
        if (!motion.GetClothAnimationRange(first, last)) {
            ShowMessage(tr("Invalid Play Region! Please reset the start and end time."));
            return;
        }
        start = first;
        end = last;
    }
    if (kind == FileKindPointCache) {
        ExportPointCache2(path, shapes, frames, start, end, options);
        return;
    }
    // Again a percentage: 100 gives 1.0 and 50 gives 0.5. The point cache has returned above and
    // keeps the default.
    options.m_TimeScale = static_cast<float>(dialog.timeScale->value() / 100.0);
    if (kind == FileKindMddCache) {
        ExportMdd(path, shapes, frames, start, end, options);
        return;
    }
    // The older cache readers take the vertices in the order the faces use
    // them.
    options.m_FaceOrder = kind == FileKindMayaCache2009;
    ExportMayaCache(path, shapes, frames, start, end, options);
}

// Carries the choices of the project dialog over into plain values for SaveProject, which
// therefore needs no dialog.
void TandrelKeldar::SaveProjectFamily(const QString& path, const QString& folder, QSettings& settings)
{
    using namespace Tandrel;
    DialogProjectSaveUi items(this, path);
    ProjectSaveChoices choices;
    choices.avatarSet = items.AvatarCheck->isChecked();
    choices.sceneProps = items.ChosenSceneProps();
    choices.embedded = items.m_LinkFlagMap;
    choices.emptyAnimation = true;
    choices.animationWholeRange = false;
    // Stored before the write, so the folder is remembered even if the save fails.
    settings.setValue(QStringLiteral("CurrentProjectFilePath"), folder);
    // Only a successful save clears the marks of unsaved changes and puts the new path in the
    // title; after a failure the scene still counts as changed.
    if (Tandrel::SaveProject(GarmentParts(), path, choices)) {
        MarkWrittenChangesSaved(SceneChangeAll);
        ShowProjectTitle(path);
    }
}
