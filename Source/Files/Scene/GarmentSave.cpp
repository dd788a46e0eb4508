// The garment saves: the garment file, the garment file with its images
// copied beside it, and the zipped package.
#include "Files/Scene/GarmentSave.h"

#include "Cloth/ClothController.h"
#include "Common/AtomicSave.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Common/ZipArchive.h"
#include "Files/Garment/GarmentFile.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>

namespace Tandrel {

namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("MainFrameBase", text);
}

void FinishProgress()
{
    SetProgress(Translated("Completed"), 100);
    ShowProgressBar(false);
}

// A garment file holds no mark for a missing cloth state, so patterns are
// never written without their cloth: synchronised, and built when there is
// none yet. False when no cloth could be had.
bool EnsureCloth(const GarmentSaveParts& parts, PatternEditor& editor)
{
    Library& library = parts.library;
    if (editor.GetPatternList().IsEmpty() || library.GetClothController() != nullptr)
        return true;
    if (!editor.Synchronize(true, false))
        return false;
    if (library.GetClothController() != nullptr)
        return true;
    if (!parts.rebuildCloth || !editor.BuildClothMeshes(true, false))
        return false;
    parts.rebuildCloth(editor);
    return library.GetClothController() != nullptr;
}

// The images of the current cloth's patterns and of the editor's.
std::set<Image*> GarmentImages(Library& library, PatternEditor& editor)
{
    std::set<Image*> images;
    if (const ClothController* cloth = library.GetClothController())
        cloth->GetPatternList().CollectTextures(images);
    editor.GetPatternList().CollectTextures(images);
    return images;
}

// The final suffix replaced, or added to a name that has none, so that two
// working files of one name never coincide.
QString WithSuffix(const QString& path, const QString& suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : ReplaceSuffix(path, suffix);
}

// The editor with its cloth synchronised; null, reported when the
// synchronisation failed, when there is none to save from.
PatternEditor* SynchronizedEditor(PatternEditor* editor, MemberSaveReport* member = nullptr)
{
    if (editor == nullptr || editor->Synchronize(true, true))
        return editor;
    ReportSaveFailure(member, Translated("Failed to synchronize the pattern and cloth"), MessageBoxInformation);
    return nullptr;
}

// The garment file, without marking the editor's position as saved.
bool WriteGarment(const GarmentSaveParts& parts, const QString& path)
{
    PatternEditor* editor = parts.editor;
    Library& library = parts.library;
    if (editor == nullptr || !EnsureCloth(parts, *editor))
        return false;
    ShowProgressBar(true);
    SetProgress(Translated("Saving Cloth File"), 1);
    const bool written = SaveAtomically(path, false, [&](FILE* file) {
        if (!GarmentFile::WriteHeader(file, editor->GetGarmentSaveFormat(), ClothId)
            || !editor->SaveGarment(file, path))
            return false;
        SetProgressValue(50);
        Avatar& avatar = library.GetAvatar();
        const bool measured = avatar.HasSizePresets();
        if (measured)
            avatar.CollectMeasurements(UnitCentimetre);
        ClothController::WriteRecord(
            file, library.GetClothController(), measured ? &avatar.GetCollectedMeasurements() : nullptr);
        return !std::ferror(file);
    });
    if (!written)
        ShowProgressBar(false);
    return written;
}

} // namespace

bool WriteGarmentFile(const GarmentSaveParts& parts, const QString& path)
{
    if (!WriteGarment(parts, path))
        return false;
    // Only now is the saved position the file's.
    parts.editor->MarkSaved();
    return true;
}

bool SaveGarmentFile(const GarmentSaveParts& parts, const QString& path, bool copyImages)
{
    PatternEditor* editor = SynchronizedEditor(parts.editor);
    if (editor == nullptr)
        return false;
    if (copyImages) {
        const std::set<Image*> images = GarmentImages(parts.library, *editor);
        const QFileInfo info(path);
        const QString folder = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
        if (!ImageLibrary::CopyImageFilesTo(folder, std::vector<Image*>(images.begin(), images.end())))
            ShowMessage(Translated("Failed to save images"));
    }
    const bool written = WriteGarmentFile(parts, path);
    if (!written)
        ShowMessage(Translated("Failed to save Pac file"));
    FinishProgress();
    return written;
}

bool SaveGarmentPackage(const GarmentSaveParts& parts, const QString& path, MemberSaveReport* member)
{
    PatternEditor* editor = SynchronizedEditor(parts.editor, member);
    if (editor == nullptr) {
        // Alone there is nothing to say: no garment, nothing to save.
        if (parts.editor == nullptr && member != nullptr)
            member->failure = WriteFailureText(Translated("Failed to save Pac file"), path);
        return false;
    }
    // The working files carry the names the package stores (the garment
    // and the pose after the package's stem), in a folder of their own:
    // the working folder holds the loaded scene's files, an avatar set's
    // pose of the same name among them.
    const QString failure = Translated("Failed to save ZPac file");
    QTemporaryDir work(GetTempFolderPath() + QStringLiteral("package-XXXXXX"));
    if (!work.isValid()) {
        ReportSaveFailure(member, TempFolderUnmadeText(), MessageBoxInformation);
        return false;
    }
    const QString working = work.filePath(QFileInfo(path).fileName());
    const QString garmentPath = WithSuffix(working, QStringLiteral("pac"));
    const QString posePath = WithSuffix(working, QStringLiteral("pos"));
    if (!WriteGarment(parts, garmentPath)) {
        ReportSaveFailure(
            member, WriteFailureText(Translated("Failed to save Pac file"), garmentPath), MessageBoxInformation);
        ShowProgressBar(false);
        return false;
    }
    if (!parts.library.GetAvatar().SavePoseFile(posePath)) {
        ReportSaveFailure(member, WriteFailureText(failure, posePath), MessageBoxInformation);
        ShowProgressBar(false);
        return false;
    }

    // The garment and the pose the cloth was draped on (none without an
    // avatar) are what the package is. A picture that cannot be read only
    // changes a look, and a user may not be able to get it back: the
    // package is saved without it and says so.
    QStringList files {garmentPath};
    if (QFileInfo::exists(posePath))
        files.append(posePath);
    const QStringList required = files;
    for (const Image* image : GarmentImages(parts.library, *editor)) {
        const QString& imagePath = image->GetPath();
        if (!imagePath.isEmpty() && !files.contains(imagePath))
            files.append(imagePath);
    }
    QString missing;
    QStringList leftOut;
    const bool packed = ZipFilesInPlace(path, files, required, &missing, &leftOut);
    if (!packed) {
        ReportSaveFailure(member,
            missing.isEmpty() ? WriteFailureText(failure, path) : SaveFailureText(failure, missing),
            MessageBoxInformation);
    }
    FinishProgress();
    if (!packed)
        return false;
    ReportLeftOut(member, leftOut);
    // A member's garment counts as saved once the whole save is.
    if (member == nullptr)
        editor->MarkSaved();
    return true;
}

} // namespace Tandrel
