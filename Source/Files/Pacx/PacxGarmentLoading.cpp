/*
 * Brings a document that was already read into the scene. The avatar's written path is cut down to
 * a file name, looked up in two folders and handed to an installed loader; the measurements
 * follow, then the patterns go to the editor. The loader is shared state of this code and has to
 * be installed before a document can change the avatar file.
 */
#include "Files/Pacx/PacxGarmentLoading.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Files/Pacx/PacxFile.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Tandrel {

namespace {

// Created on first use, so a loader can be installed even while other static objects are still
// being built.
PacxAvatarLoader& AvatarLoader()
{
    static PacxAvatarLoader loader;
    return loader;
}

} // namespace

void SetPacxAvatarLoader(PacxAvatarLoader loader)
{
    AvatarLoader() = std::move(loader);
}

bool IsLoadableAvatarPath(const QString& path)
{
    static const QStringList suffixes {"avt", "dae", "obj", "stl"};
    const QFileInfo info(path);
    // Only the last suffix counts, in either case: "Body.AVT" passes.
    return suffixes.contains(info.suffix().toLower()) && info.isFile() && info.isReadable();
}

QString ResolveDocumentAvatarPath(const QString& written, const QString& documentPath)
{
    // Written on either system: both separators end a folder name.
    const qsizetype cut = std::max(written.lastIndexOf(QLatin1Char('/')), written.lastIndexOf(QLatin1Char('\\')));
    // Without a separator cut is -1, and mid(0) keeps the whole text.
    const QString name = written.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    QStringList folders {GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT")};
    if (!documentPath.isEmpty())
        folders.append(QFileInfo(documentPath).absolutePath());
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(name);
        if (IsLoadableAvatarPath(candidate))
            return candidate;
    }
    return QString();
}

void LoadPacxDocumentAvatar(const PacxAvatar& avatar, const QString& documentPath)
{
    // No type means no accepted Avatar element, so the measurements are left alone too.
    if (avatar.type.isEmpty())
        return;
    const QString& current = g_Library.GetFileRecord(SceneFileAvatar).FilePath();
    // A document names any path it likes: only an avatar file of its bare
    // name in the two folders is opened.
    const QString path = ResolveDocumentAvatarPath(avatar.path, documentPath);
    if (!path.isEmpty() && path != current && AvatarLoader())
        AvatarLoader()(path);
    // Comes after the loader so that the measurements reach the new avatar; if nothing was loaded,
    // they go to the current one.
    g_Library.GetAvatar().ApplyMeasurementMap(avatar);
    g_Library.UpdatePanAttachments();
}

bool LoadPacxGarment(PacxFile& document, float version, PatternEditor* editor, const QString& path, bool keepExisting)
{
    if (editor == nullptr || document.patterns.empty()) {
        ShowProgressBar(false);
        return false;
    }
    ShowProgressBar(true);
    SetProgress(QCoreApplication::translate("PacxFile", "Loading Cloth"), 1);
    LoadPacxDocumentAvatar(document.avatar, path);
    editor->LoadCloth(document, version, keepExisting);
    g_Library.GetFileRecord(SceneFileGarment).SetFile(path);
    SetProgress(QCoreApplication::translate("PacxFile", "Completed"), 100);
    ShowProgressBar(false);
    return true;
}

} // namespace Tandrel
