#include "StartupProject.h"

#include "Avatar/Avatar.h"
#include "Files/AvatarSetFile.h"
#include "Files/Project/ProjectFile.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Scene/Element.h"
#include "Ingredient/Scene/Library.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace TandrelTools {

bool MakeStartupProject(const QString& avatarFile, const QString& projectPath, QString& error)
{
    using namespace Tandrel;
    int next = Element::TakeNextId();
    if (next >= kStartupFirstId) {
        error = QStringLiteral("the element counter is past %1 already").arg(kStartupFirstId);
        return false;
    }
    while (next < kStartupFirstId - 1)
        next = Element::TakeNextId();
    // Its root is the parent of the avatar's nodes in the pose file.
    SceneGraph scene;
    scene.LoadAvatar(avatarFile, 1.0f, false, 0, 1, 2, false, false, false, false);
    Avatar& avatar = g_Library.GetAvatar();
    if (avatar.GetMainSkinController() == nullptr) {
        error = QStringLiteral("the avatar file %1 could not be loaded").arg(avatarFile);
        avatar.Clear();
        return false;
    }
    const QString null = QStringLiteral("NULL");
    const ProjectCompanions companions = ProjectCompanionPaths(projectPath);
    const QString avatarSet = SaveAvatarSetFile(projectPath);
    if (avatarSet.isEmpty()) {
        error = QStringLiteral("the avatar set for %1 could not be written").arg(projectPath);
        avatar.Clear();
        return false;
    }
    const std::map<QString, QString> items {{QStringLiteral("LinkFile"), companions.description},
        {QStringLiteral("Avatar"), avatarSet}, {QStringLiteral("Cloth"), null}, {QStringLiteral("SceneProp"), null},
        {QStringLiteral("Animation"), null}, {QStringLiteral("PointCache"), g_Library.GetPointCacheShapeName()}};
    std::map<QString, int> flags;
    for (const char* key : {"Avatar", "Cloth", "SceneProp", "Animation"})
        flags[QLatin1String(key)] = 1;
    const bool saved = SaveProjectFile(projectPath, items, flags, {companions.description, avatarSet});
    QFile::remove(avatarSet);
    avatar.Clear();
    if (!saved) {
        error = QStringLiteral("%1 could not be written").arg(projectPath);
        return false;
    }
    return true;
}

} // namespace TandrelTools
