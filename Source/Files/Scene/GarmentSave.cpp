// The garment and project saves: the garment file, the garment file with
// its images copied beside it, the zipped package, and the project with its
// companion files.
#include "Files/Scene/GarmentSave.h"

#include "Cloth/ClothController.h"
#include "Common/AtomicSave.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Common/ZipArchive.h"
#include "Files/AvatarSetFile.h"
#include "Files/Garment/GarmentFile.h"
#include "Files/Project/ProjectFile.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <set>

namespace Tandrel {

namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("MainFrameBase", text);
}

// The archive's items with an embed flag, named once.
constexpr const char* kProjectItems[] = {"Avatar", "Cloth", "SceneProp", "Animation"};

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
PatternEditor* SynchronizedEditor(PatternEditor* editor)
{
    if (editor == nullptr || editor->Synchronize(true, true))
        return editor;
    ShowMessage(Translated("Failed to synchronize the pattern and cloth"));
    return nullptr;
}

} // namespace

bool WriteGarmentFile(const GarmentSaveParts& parts, const QString& path)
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
    if (!written) {
        ShowProgressBar(false);
        return false;
    }
    // Only now is the saved position the file's.
    editor->MarkSaved();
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

bool SaveGarmentPackage(const GarmentSaveParts& parts, const QString& path)
{
    PatternEditor* editor = SynchronizedEditor(parts.editor);
    if (editor == nullptr)
        return false;
    QString working;
    MakeTempCopyPath(path, working);
    const QString garmentPath = WithSuffix(working, QStringLiteral("pac"));
    // The pose is named after the whole package: in a project the avatar
    // set beside it names its own pose after the project's stem, and the
    // two must not share a name.
    const QString posePath = working + QStringLiteral(".pos");
    // A pose left from an earlier save must not be packed when the avatar
    // writes none now.
    QFile::remove(posePath);
    if (!WriteGarmentFile(parts, garmentPath)) {
        ShowMessage(Translated("Failed to save Pac file"));
        ShowProgressBar(false);
        return false;
    }
    parts.library.GetAvatar().SavePoseFile(posePath);

    QStringList files {garmentPath, posePath};
    for (const Image* image : GarmentImages(parts.library, *editor)) {
        const QString& imagePath = image->GetPath();
        if (QFileInfo::exists(imagePath) && !files.contains(imagePath))
            files.append(imagePath);
    }
    QString missing;
    const bool packed = ZipFilesInPlace(path, files, {garmentPath}, &missing);
    if (!packed)
        ShowMessage(SaveFailureText(Translated("Failed to save ZPac file"), missing));
    // Only the two working files go; an image is never deleted, whatever
    // its name.
    QFile::remove(garmentPath);
    QFile::remove(posePath);
    FinishProgress();
    return packed;
}

bool SaveProject(const GarmentSaveParts& parts, const QString& path, const ProjectSaveChoices& choices)
{
    Library& library = parts.library;
    const QString null = QStringLiteral("NULL");
    const ProjectCompanions companions = ProjectCompanionPaths(path);
    std::map<QString, QString> items {{QStringLiteral("LinkFile"), companions.description},
        {QStringLiteral("PointCache"), library.GetPointCacheShapeName()}};
    std::map<QString, int> flags;
    for (const char* key : kProjectItems) {
        items[QLatin1String(key)] = null;
        const auto flag = choices.embedded.find(QLatin1String(key));
        flags[QLatin1String(key)] = flag == choices.embedded.end() || flag->second ? 1 : 0;
    }
    const auto embedded = [&flags](const char* key) { return flags[QLatin1String(key)] != 0; };
    QStringList pack {companions.description};
    QStringList written;

    // The avatar set and the garment the scene has are named even when they
    // could not be written: the project, which cannot do without them, then
    // fails and the old one stays.
    if (choices.avatarSet) {
        const QString avatarSet = SaveAvatarSetFile(path);
        const QString named = avatarSet.isEmpty() || NamesSameFile(avatarSet, path) ? companions.avatarSet : avatarSet;
        items[QStringLiteral("Avatar")] = named;
        if (embedded("Avatar"))
            pack.append(named);
        written.append(named);
    }
    if (choices.garment) {
        SaveGarmentPackage(parts, companions.package);
        items[QStringLiteral("Cloth")] = companions.package;
        pack.append(companions.package);
        written.append(companions.package);
    }
    if (!choices.sceneProps.isEmpty())
        items[QStringLiteral("SceneProp")] = choices.sceneProps.join(QStringLiteral(", "));
    if (embedded("SceneProp")) {
        QStringList propNames;
        for (const QString& prop : choices.sceneProps) {
            if (!QFileInfo(prop).isFile())
                continue;
            pack.append(prop);
            propNames.append(QFileInfo(prop).fileName());
            const QString material = ReplaceSuffix(prop, QStringLiteral("mtl"));
            if (prop.endsWith(QLatin1String(".obj"), Qt::CaseInsensitive) && QFileInfo::exists(material))
                pack.append(material);
        }
        if (!propNames.isEmpty())
            items[QStringLiteral("SceneProp")] = propNames.join(QStringLiteral(", "));
    }
    AnimationController& motion = library.GetMotion();
    if ((choices.emptyAnimation || motion.GetInstanceCount() > 0)
        && motion.SaveAnimFile(companions.animation, choices.animationWholeRange)) {
        items[QStringLiteral("Animation")] = companions.animation;
        pack.append(companions.animation);
        written.append(companions.animation);
    }

    // A project that was not saved leaves the files written beside it and
    // the records as they are.
    if (!SaveProjectFile(path, items, flags, pack))
        return false;
    for (const QString& companion : written) {
        if (!NamesSameFile(companion, path))
            QFile::remove(companion);
    }
    // The garment and the animation now live in the project only: their
    // records name no file, never the companions just deleted.
    if (items[QStringLiteral("Cloth")] != null)
        library.GetFileRecord(SceneFileGarment).SetFile(null);
    if (items[QStringLiteral("Animation")] != null)
        library.GetFileRecord(SceneFileMotion).SetFile(null);
    return true;
}

} // namespace Tandrel
