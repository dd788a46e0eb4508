#include "Files/Pacx/PacxGarmentLoading.h"

#include "Common/ErrorReport.h"
#include "Files/Pacx/PacxFile.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Tandrel {

namespace {

PacxAvatarLoader& AvatarLoader()
{
    static PacxAvatarLoader loader;
    return loader;
}

void LoadDocumentAvatar(const PacxAvatar& avatar)
{
    if (avatar.type.isEmpty())
        return;
    const QString& current = g_Library.GetFileRecord(SceneFileAvatar).FilePath();
    // A document names any file it likes: only avatar files are opened.
    if (avatar.path != current && IsLoadableAvatarPath(avatar.path) && AvatarLoader())
        AvatarLoader()(avatar.path);
    g_Library.GetAvatar().ApplyMeasurementMap(avatar);
    g_Library.UpdatePanAttachments();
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
    return suffixes.contains(info.suffix().toLower()) && info.isFile() && info.isReadable();
}

bool LoadPacxGarment(PacxFile& document, float version, PatternEditor* editor, const QString& path, bool keepExisting)
{
    if (editor == nullptr || document.patterns.empty()) {
        ShowProgressBar(false);
        return false;
    }
    ShowProgressBar(true);
    SetProgress(QCoreApplication::translate("PacxFile", "Loading Cloth"), 1);
    LoadDocumentAvatar(document.avatar);
    editor->DeselectAll();
    if (!keepExisting)
        editor->Clear();
    SetProgressValue(30);
    editor->GetPatternList().BuildFromPacX(document.patterns, editor, version);
    SetProgressValue(90);
    g_Library.GetFileRecord(SceneFileGarment).SetFile(path);
    SetProgress(QCoreApplication::translate("PacxFile", "Completed"), 100);
    ShowProgressBar(false);
    return true;
}

} // namespace Tandrel
