// REPLACED ON MERGE: least forms of the avatar, accessory, scene-prop and
// vertex-cache loaders and of the avatar set writer, which are built
// elsewhere. They keep the project and garment files working until then:
// a COLLADA avatar loads from its folder with its size and pose files, the
// rest loads or writes nothing.
#include "GuiBase/SceneGraph.h"

#include "Avatar/AvatarSet.h"
#include "Files/ModelParameters.h"
#include "Ingredient/Scene/Library.h"

#include <QFileInfo>

namespace Tandrel {

void SceneGraph::LoadAvatar(const QString& path, float, bool, int, int, int, bool, bool, bool, bool)
{
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("dae"), Qt::CaseInsensitive) != 0)
        return;
    if (LoadAvatarFromFolder(info.absolutePath(), info.completeBaseName()))
        g_Library.GetFileRecord(SceneFileAvatarModel).SetFile(path);
}

void SceneGraph::LoadAccessory(const QString&, const ModelParameters&) { }

Transformer3D* SceneGraph::LoadSceneProp(const QString&, const ModelParameters&)
{
    return nullptr;
}

void SceneGraph::LoadMdd(const QString&, MatShape*, float, int, int, int, bool, bool, bool, float) { }

void SceneGraph::LoadPointCache2(const QString&, MatShape*, float, int, int, int, bool, bool, bool, float) { }

void SceneGraph::LoadMayaCache(const QString&, MatShape*, float, int, int, int, bool, bool, bool, float) { }

QString SaveAvatarSetFile(const QString&)
{
    return QString();
}

} // namespace Tandrel
