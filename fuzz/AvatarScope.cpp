/*
 * Puts a three-joint skeleton into the global library and makes it the avatar's for the object's
 * lifetime; the destructor then removes the library's motions and clears the avatar.
 */
#include "AvatarScope.h"

#include "Avatar/Avatar.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

namespace TandrelFuzz {

namespace {

Tandrel::Transformer3D* AddJoint(Tandrel::Transformer3D* parent, const char* name, float rise)
{
    auto* joint = new Tandrel::Transformer3D();
    mat4 local = mat4::Identity();
    // The rise is relative to the parent, so 900, 200 and 200 along the chain stack up to 900,
    // 1100 and 1300.
    local[13] = rise;
    joint->Init(Tandrel::ElementTypeJoint, name, local);
    parent->AddChild(joint);
    return joint;
}

} // namespace

AvatarScope::AvatarScope()
{
    m_Root = new Tandrel::Transformer3D(QStringLiteral("Avatar"));
    Tandrel::g_Library.GetRoot().AddChild(m_Root);
    Tandrel::Transformer3D* hips = AddJoint(m_Root, "Hips", 900.0f);
    Tandrel::Transformer3D* spine = AddJoint(hips, "Spine", 200.0f);
    AddJoint(spine, "Chest", 200.0f);
    // Runs once the chain is complete, before the avatar receives its root.
    m_Root->UpdateWorldMatrix();
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    avatar.SetSkinRoot(m_Root);
    avatar.SelectRootJoint(m_Root);
    avatar.AttachModelCopy(m_Root, false);
}

AvatarScope::~AvatarScope()
{
    Tandrel::g_Library.GetMotion().RemoveMotions();
    Tandrel::g_Library.GetAvatar().Clear();
}

} // namespace TandrelFuzz
