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

#include <algorithm>
#include <set>
#include <vector>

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

// The files of a package (the garment, the pose, then the garment's
// pictures by path, so that one scene's pictures take the same names at
// every save) and the names the package stores them under: a picture never
// under a name the package's reader takes for the garment or the pose.
// While it lives, the texture records of a picture stored under another
// name than its file's name that member.
class PackageMembers {
public:
    PackageMembers(const QStringList& ownFiles, const std::set<Image*>& images)
        : m_Files(ownFiles)
    {
        std::vector<Image*> pictures(images.begin(), images.end());
        std::sort(pictures.begin(), pictures.end(),
            [](const Image* a, const Image* b) { return a->GetPath() < b->GetPath(); });
        QStringList wanted(ownFiles.size());
        for (const Image* image : pictures) {
            const QString& path = image->GetPath();
            if (!path.isEmpty() && !m_Files.contains(path)) {
                m_Files.append(path);
                wanted.append(GarmentFile::PackagePictureName(QFileInfo(path).fileName()));
            }
        }
        m_Names = ArchiveMemberNames(m_Files, wanted);
        for (Image* image : pictures) {
            const qsizetype at = m_Files.indexOf(image->GetPath());
            if (at >= 0 && m_Names[at] != QFileInfo(image->GetPath()).fileName()) {
                image->SetRecordName(m_Names[at]);
                m_Renamed.push_back(image);
            }
        }
    }
    ~PackageMembers()
    {
        for (Image* image : m_Renamed)
            image->SetRecordName(QString());
    }
    PackageMembers(const PackageMembers&) = delete;
    PackageMembers& operator=(const PackageMembers&) = delete;

    const QStringList& Files() const { return m_Files; }
    const QStringList& Names() const { return m_Names; }
    // A file the package goes without (a pose not written).
    void Remove(const QString& file)
    {
        const qsizetype at = m_Files.indexOf(file);
        if (at >= 0) {
            m_Files.removeAt(at);
            m_Names.removeAt(at);
        }
    }

private:
    QStringList m_Files;
    QStringList m_Names;
    std::vector<Image*> m_Renamed;
};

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
    // Pictures of one name from different folders are stored apart, and the
    // garment names each by its member.
    PackageMembers members({garmentPath, posePath}, GarmentImages(parts.library, *editor));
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
    QStringList required {garmentPath};
    if (QFileInfo::exists(posePath))
        required.append(posePath);
    else
        members.Remove(posePath);
    QString missing;
    QStringList leftOut;
    const bool packed = ZipFilesInPlace(path, members.Files(), required, &missing, &leftOut, members.Names());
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
