/*
 * Saves a project: SaveProjectFile gathers a description from the items, the flags and the import
 * settings in g_Library, writes it to the path under "LinkFile", packs the listed files into the
 * archive and deletes the description again. Packing reads the description from disk, so it has to
 * be written before and removed after. ProjectCompanionPaths derives the names of a save's files
 * from the project's name, and NamesSameFile keeps the description from being written over the
 * project.
 */
#include "Files/Project/ProjectFile.h"

#include "Common/AtomicSave.h"
#include "Common/ErrorReport.h"
#include "Common/ZipArchive.h"
#include "Files/Project/ProjectDescription.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Tandrel {

namespace {

const QString kNull = QStringLiteral("NULL");

// A key that is absent and one with an empty value both give "NULL", so callers have one value to
// test.
QString Item(const std::map<QString, QString>& items, const char* key)
{
    const auto found = items.find(QLatin1String(key));
    return found == items.end() || found->second.isEmpty() ? kNull : found->second;
}

// A missing key means not embedded, the same as 0.
bool Flag(const std::map<QString, int>& flags, const char* key)
{
    const auto found = flags.find(QLatin1String(key));
    return found != flags.end() && found->second != 0;
}

// Reduces "work/shirt.zpac" to "shirt.zpac"; the project reader refuses an embedded garment or
// animation whose name is not a bare file name.
QString FileNameOf(const QString& path)
{
    return path == kNull ? kNull : QFileInfo(path).fileName();
}

} // namespace

bool NamesSameFile(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    // Compares the paths as text, so it also works for files not yet made: "a/../p.zprj" and
    // "p.zprj" are equal. The canonical test needs both files to exist, because Qt returns an
    // empty canonical path for a missing one and two missing files would match.
    if (QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath()))
        return true;
    // Files that exist may be one under two names (links).
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

ProjectCompanions ProjectCompanionPaths(const QString& projectPath, const QString& folder)
{
    // Only a final ".zprj" goes; the same letters earlier in the name stay.
    const QString suffix = QStringLiteral(".zprj");
    // With folder "tmp/", "shirt.v2.ZPRJ" becomes "tmp/shirt.v2" and its description
    // "tmp/shirt.v2.osw". A name without the suffix is kept whole.
    QString base = folder + QFileInfo(projectPath).fileName();
    if (base.endsWith(suffix, Qt::CaseInsensitive))
        base.chop(suffix.size());
    ProjectCompanions companions;
    companions.description = base + QStringLiteral(".osw");
    companions.avatarSet = base + QStringLiteral("__.avt");
    companions.package = base + QStringLiteral("__.zpac");
    companions.animation = base + QStringLiteral("__.anm");
    return companions;
}

QString ProjectSaveFailureText(const QString& projectPath)
{
    return QCoreApplication::translate("ProjectFile", "Failed to save ZPrj file - ") + projectPath;
}

bool SaveProjectFile(const QString& projectPath, const std::map<QString, QString>& items,
    const std::map<QString, int>& flags, const QStringList& pack, QStringList* leftOut, const QStringList& names)
{
    const QString failure = ProjectSaveFailureText(projectPath);
    ProjectDescription description;
    description.embedded[ProjectItemAvatar] = Flag(flags, "Avatar");
    description.embedded[ProjectItemGarment] = Flag(flags, "Cloth");
    description.embedded[ProjectItemSceneProps] = Flag(flags, "SceneProp");
    description.embedded[ProjectItemAnimation] = Flag(flags, "Animation");
    description.avatarModel = FileNameOf(Item(items, "Avatar"));
    description.garment = FileNameOf(Item(items, "Cloth"));
    // Not cut to a file name, as this may be several names joined by ", ".
    description.sceneProps = Item(items, "SceneProp");
    description.animation = FileNameOf(Item(items, "Animation"));
    description.pointCacheShapeName = Item(items, "PointCache");
    description.scenePropParameters = g_Library.GetScenePropImport();
    description.animationParameters = AnimationParameters::FromScene();

    // A value the reader would cut short makes a project that does not
    // read back; so does a description written over the project itself.
    const QString descriptionPath = Item(items, "LinkFile");
    // The description is deleted after packing, so sharing the project's path would delete the
    // project as well.
    bool storable = descriptionPath != kNull && !NamesSameFile(descriptionPath, projectPath);
    for (const QString* value : {&description.avatarModel, &description.garment, &description.sceneProps,
             &description.animation, &description.pointCacheShapeName})
        storable = storable && IsStorableField(*value);
    const QByteArray text = ProjectDescriptionText(description);
    // An unstorable value ends the save before anything is written, and a short write counts as a
    // failure.
    if (!storable || !SaveAtomically(descriptionPath, true, [&text](FILE* file) {
            return std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), file)
                == static_cast<size_t>(text.size());
        })) {
        ShowMessage(failure);
        return false;
    }
    // What the description names is what a reopen looks for: it cannot be
    // left out. Another listed file (a scene prop's MTL) that cannot be read
    // is left out and named.
    QStringList named {description.avatarModel, description.garment, description.animation};
    // "hat.obj, chair.obj" adds two names, each compared with the packed files on its own.
    if (description.embedded[ProjectItemSceneProps])
        named.append(description.sceneProps.split(QStringLiteral(", ")));
    QStringList required {descriptionPath};
    for (qsizetype i = 0; i < pack.size(); ++i) {
        // The file's own name is used where names is empty or shorter than pack.
        const QString name = names.value(i, QFileInfo(pack[i]).fileName());
        // named holds "NULL" for an absent item, hence the first test. The last one keeps a path
        // from being listed twice, such as the description, which is already required.
        if (name != kNull && named.contains(name) && !required.contains(pack[i]))
            required.append(pack[i]);
    }
    QString missing;
    const bool packed = ZipFilesInPlace(projectPath, pack, required, &missing, leftOut, names);
    // Removed whether or not the packing succeeded.
    QFile::remove(descriptionPath);
    if (!packed)
        ShowMessage(SaveFailureText(failure, missing));
    return packed;
}

} // namespace Tandrel
