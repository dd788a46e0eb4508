// The main frame's garment and project saves: the garment file, the garment
// file with its images copied beside it, the zipped package, and the
// project with its companion files.
#include "GuiBase/MainFrameBase.h"

#include "Cloth/ClothController.h"
#include "Common/AtomicSave.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Common/Units.h"
#include "Common/ZipArchive.h"
#include "Files/AvatarSetFile.h"
#include "Files/Garment/GarmentFile.h"
#include "Files/Project/ProjectFile.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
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

void FinishProgress()
{
    SetProgress(Translated("Completed"), 100);
    ShowProgressBar(false);
}

// A garment file holds no mark for a missing cloth state, so patterns are
// never written without their cloth: synchronised, and built when there is
// none yet. False when no cloth could be had.
bool EnsureCloth(MainFrameBase& frame, PatternEditor& editor)
{
    if (editor.GetPatternList().IsEmpty() || g_Library.GetClothController() != nullptr)
        return true;
    if (!editor.Synchronize(true, false))
        return false;
    if (g_Library.GetClothController() != nullptr)
        return true;
    View3DBase* view = frame.GetView3D();
    if (view == nullptr || !editor.BuildClothMeshes(true, false))
        return false;
    view->RebuildCloth(editor, false);
    return g_Library.GetClothController() != nullptr;
}

// The images of the current cloth's patterns and of the editor's.
std::set<Image*> GarmentImages(PatternEditor& editor)
{
    std::set<Image*> images;
    if (const ClothController* cloth = g_Library.GetClothController())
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

PatternEditor* MainFrameBase::GetPatternEditor()
{
    View2DBase* view = GetView2D();
    return view != nullptr ? view->GetPatternEditor() : nullptr;
}

bool MainFrameBase::WriteClothFile(const QString& path)
{
    PatternEditor* editor = GetPatternEditor();
    if (editor == nullptr || !EnsureCloth(*this, *editor))
        return false;
    ShowProgressBar(true);
    SetProgress(Translated("Saving Cloth File"), 1);
    const bool written = SaveAtomically(path, false, [&](FILE* file) {
        if (!GarmentFile::WriteHeader(file, editor->GetGarmentSaveFormat(), ClothId)
            || !editor->SaveGarment(file, path))
            return false;
        SetProgressValue(50);
        Avatar& avatar = g_Library.GetAvatar();
        const bool measured = avatar.HasSizePresets();
        if (measured)
            avatar.CollectMeasurements(UnitCentimetre);
        ClothController::WriteRecord(
            file, g_Library.GetClothController(), measured ? &avatar.GetCollectedMeasurements() : nullptr);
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

bool MainFrameBase::SavePacFile(const QString& path, bool copyImages)
{
    PatternEditor* editor = SynchronizedEditor(GetPatternEditor());
    if (editor == nullptr)
        return false;
    if (copyImages) {
        const std::set<Image*> images = GarmentImages(*editor);
        const QFileInfo info(path);
        const QString folder = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
        if (!ImageLibrary::CopyImageFilesTo(folder, std::vector<Image*>(images.begin(), images.end())))
            ShowMessage(Translated("Failed to save images"));
    }
    const bool written = WriteClothFile(path);
    if (!written)
        ShowMessage(Translated("Failed to save Pac file"));
    FinishProgress();
    return written;
}

bool MainFrameBase::SaveZpacFile(const QString& path)
{
    PatternEditor* editor = SynchronizedEditor(GetPatternEditor());
    if (editor == nullptr)
        return false;
    QString working;
    MakeTempCopyPath(path, working);
    const QString garmentPath = WithSuffix(working, QStringLiteral("pac"));
    const QString posePath = WithSuffix(working, QStringLiteral("pos"));
    // A pose left from an earlier save must not be packed when the avatar
    // writes none now.
    QFile::remove(posePath);
    if (!WriteClothFile(garmentPath)) {
        ShowMessage(Translated("Failed to save Pac file"));
        ShowProgressBar(false);
        return false;
    }
    g_Library.GetAvatar().SavePoseFile(posePath);

    QStringList files {garmentPath, posePath};
    for (const Image* image : GarmentImages(*editor)) {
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

bool MainFrameBase::SaveProject(const QString& path)
{
    const QString null = QStringLiteral("NULL");
    const ProjectCompanions companions = ProjectCompanionPaths(path);
    std::map<QString, QString> items {{QStringLiteral("LinkFile"), companions.description},
        {QStringLiteral("Avatar"), null}, {QStringLiteral("Cloth"), null}, {QStringLiteral("SceneProp"), null},
        {QStringLiteral("Animation"), null}, {QStringLiteral("PointCache"), g_Library.GetPointCacheShapeName()}};
    std::map<QString, int> flags;
    for (const char* key : {"Avatar", "Cloth", "SceneProp", "Animation"})
        flags[QLatin1String(key)] = 1;
    QStringList pack {companions.description};
    QStringList written;

    // The avatar set and the garment the scene has are named even when they
    // could not be written: the project, which cannot do without them, then
    // fails and the old one stays.
    const auto name = [&](const char* key, const QString& companion) {
        items[QLatin1String(key)] = companion;
        pack.append(companion);
        written.append(companion);
    };
    if (g_Library.GetAvatar().GetSkinRoot() != nullptr) {
        const QString avatarSet = SaveAvatarSetFile(path);
        name("Avatar", avatarSet.isEmpty() || NamesSameFile(avatarSet, path) ? companions.avatarSet : avatarSet);
    }
    PatternEditor* editor = GetPatternEditor();
    if (editor != nullptr && !editor->GetPatternList().IsEmpty()) {
        SaveZpacFile(companions.package);
        name("Cloth", companions.package);
    }
    QStringList propNames;
    for (const auto& [id, record] : g_Library.GetKeyedFileRecords()) {
        const QString& prop = record.FilePath();
        if (!QFileInfo::exists(prop))
            continue;
        pack.append(prop);
        propNames.append(QFileInfo(prop).fileName());
        if (prop.endsWith(QLatin1String(".obj"), Qt::CaseInsensitive)) {
            const QString material = prop.left(prop.size() - 4) + QStringLiteral(".mtl");
            if (QFileInfo::exists(material))
                pack.append(material);
        }
    }
    if (!propNames.isEmpty())
        items[QStringLiteral("SceneProp")] = propNames.join(QStringLiteral(", "));
    AnimationController& motion = g_Library.GetMotion();
    if (motion.GetInstanceCount() > 0 && motion.SaveAnimFile(companions.animation, true)) {
        items[QStringLiteral("Animation")] = companions.animation;
        pack.append(companions.animation);
        written.append(companions.animation);
    }

    // A project that was not saved leaves the files written beside it and
    // the records as they are.
    if (!SaveProjectFile(path, items, flags, pack))
        return false;
    for (const QString& companion : written)
        QFile::remove(companion);
    // The garment and the animation now live in the project only: their
    // records name no file, never the companions just deleted.
    if (items[QStringLiteral("Cloth")] != null)
        g_Library.GetFileRecord(SceneFileGarment).SetFile(null);
    if (items[QStringLiteral("Animation")] != null)
        g_Library.GetFileRecord(SceneFileMotion).SetFile(null);
    SettingsArea settings("Path");
    settings.setValue(QStringLiteral("CurrentProjectFilePath"), QFileInfo(path).absolutePath());
    return true;
}

} // namespace Tandrel
