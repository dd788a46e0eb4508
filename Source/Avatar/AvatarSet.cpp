/*
 * Clears the library's avatar, then builds a new one in a fixed order. The model must hang under
 * the skin root before the size file is read, because LoadAvatarSizeFile looks for the named skin
 * in the skin root's last child. The pose comes last and is applied directly with its stored
 * matrices.
 */
#include "Avatar/AvatarSet.h"

#include "Avatar/Avatar.h"
#include "Common/Collada/ColladaLoader.h"
#include "Ingredient/Scene/Library.h"

#include <QFileInfo>

namespace Tandrel {

bool LoadAvatarFromFolder(const QString& folder, const QString& name)
{
    Avatar& avatar = g_Library.GetAvatar();
    // Runs before the load, so a missing model leaves no avatar and not the previous one.
    avatar.Clear();
    const QString stem = folder + QLatin1Char('/') + name;
    ColladaLoader loader;
    Transformer3D* model = loader.LoadFile(stem + QStringLiteral(".dae"), false, 1.0f, false);
    if (!model)
        return false;
    model->SetName(name);
    auto* skinRoot = new Transformer3D(QStringLiteral("Avatar"));
    g_Library.GetRoot().AddChild(skinRoot);
    skinRoot->AddChild(model);
    avatar.SetSkinRoot(skinRoot);
    avatar.SelectRootJoint(model);
    avatar.GetModelRootIds().push_back(model->GetId());
    if (Transformer3D* rootJoint = avatar.GetRootJoint())
        avatar.GetRootJointIds().push_back(rootJoint->GetId());
    skinRoot->UpdateWorldMatrix();
    avatar.AttachModelCopy(skinRoot, false);
    if (!avatar.LoadAvatarSizeFile(stem + QStringLiteral(".avs"), true)) {
        avatar.Clear();
        return false;
    }
    const QString pose = stem + QStringLiteral(".pos");
    if (QFileInfo::exists(pose))
        avatar.LoadPoseFile(pose, false, 0);
    return true;
}

} // namespace Tandrel
