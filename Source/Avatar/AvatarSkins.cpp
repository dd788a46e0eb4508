// The avatar's operations on all of its skins at once: the collision
// properties the cloth sees, re-skinning, the display and X-ray modes, the
// rest skeleton copy and the look-ups of one skin.
#include "Avatar/Avatar.h"

#include "Avatar/SkinController.h"
#include "Common/TDGL.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"

namespace Tandrel {

// Compares each skin with the first one, exactly and without a tolerance. With no skins the loop
// doesn't run and the answer is true.
template <typename Get> bool Avatar::IsUniform(Get get) const
{
    std::vector<SkinController*> skins;
    CollectSkinControllers(skins);
    for (const SkinController* skin : skins) {
        if (get(*skin) != get(*skins.front()))
            return false;
    }
    return true;
}

// Speaks for all skins only while they agree, which the matching IsUniform query tells. Without
// skins the result is 0, which can also be a real value.
template <typename Get> float Avatar::FirstSkinValue(Get get) const
{
    std::vector<SkinController*> skins;
    CollectSkinControllers(skins);
    return skins.empty() ? 0.0f : get(*skins.front());
}

// Every render shape of the skin root's subtree whose shape is bound to a
// skin, in id order, with that skin.
template <typename Visit> void Avatar::ForEachSkinShape(Visit visit) const
{
    // The map sorts by id, which makes the visiting order, and so the first match of the look-ups
    // below, independent of how the tree is walked. A visitor returns true to stop.
    std::map<int, MatShape*> shapes;
    VisitSkinRoot(shapes);
    for (const auto& [id, shape] : shapes) {
        Shape* geometry = shape->GetShape();
        // Shapes without geometry, or whose owner is some other kind of controller, are passed
        // over.
        auto* skin = geometry ? dynamic_cast<SkinController*>(geometry->GetOwnerController()) : nullptr;
        if (skin && visit(*shape, *skin))
            return;
    }
}

void Avatar::SetSkinOffset(float offset)
{
    // Negative offsets are ignored and every skin keeps its value; 0 is accepted. The friction
    // setters follow the same rule.
    if (offset < 0.0f)
        return;
    ForEachSkin([offset](SkinController* skin) { skin->SetSkinOffset(offset); });
}

float Avatar::GetSkinOffset() const
{
    return FirstSkinValue([](const SkinController& skin) { return skin.GetSkinOffset(); });
}

bool Avatar::IsSkinOffsetUniform() const
{
    return IsUniform([](const SkinController& skin) { return skin.GetSkinOffset(); });
}

void Avatar::SetStaticFriction(float friction)
{
    if (friction < 0.0f)
        return;
    ForEachSkin([friction](SkinController* skin) { skin->m_StaticFriction = friction; });
}

float Avatar::GetStaticFriction() const
{
    return FirstSkinValue([](const SkinController& skin) { return skin.m_StaticFriction; });
}

bool Avatar::IsStaticFrictionUniform() const
{
    return IsUniform([](const SkinController& skin) { return skin.m_StaticFriction; });
}

void Avatar::SetKineticFriction(float friction)
{
    if (friction < 0.0f)
        return;
    ForEachSkin([friction](SkinController* skin) { skin->m_KineticFriction = friction; });
}

float Avatar::GetKineticFriction() const
{
    return FirstSkinValue([](const SkinController& skin) { return skin.m_KineticFriction; });
}

bool Avatar::IsKineticFrictionUniform() const
{
    return IsUniform([](const SkinController& skin) { return skin.m_KineticFriction; });
}

void Avatar::UpdateSkins(bool force)
{
    // The forced skinning comes first, so that the motion update after it works on the new
    // positions.
    ForEachSkin([force](SkinController* skin) {
        if (force)
            skin->ForceUpdateSkinning();
        skin->UpdateMotion(true, SkinMesh::ResetTimeStep);
    });
}

void Avatar::SetDisplayMode(int mode)
{
    // Stored even without a skin root, so the choice isn't lost while no model is loaded.
    m_DisplayMode = mode;
    if (!m_SkinRoot)
        return;
    std::map<int, MatShape*> shapes;
    VisitSkinRoot(shapes);
    for (const auto& [id, shape] : shapes) {
        // Textured fills with textures, solid fills without them, and any other mode draws lines
        // without textures.
        shape->SetPolygonMode(mode == DisplayTextured || mode == DisplaySolid ? GL_FILL : GL_LINE);
        shape->SetUseTextures(mode == DisplayTextured);
    }
}

void Avatar::SetXRay(bool on)
{
    if (!m_SkinRoot)
        return;
    m_SkinRoot->SetGizmoMode(on);
    ForEachSkin([on](SkinController* skin) { skin->SetJointsVisible(on ? 1 : 0); });
    std::map<int, MatShape*> shapes;
    VisitSkinRoot(shapes);
    for (const auto& [id, shape] : shapes) {
        for (MatMesh* mesh : shape->Meshes()) {
            Material* material = mesh->GetMaterial();
            if (!material)
                continue;
            // Switching off resets only materials that are still unpickable, so one given another
            // mode in the meantime keeps it.
            if (on)
                material->SetDisplayMode(MaterialDisplayUnpickable);
            else if (material->GetDisplayMode() == MaterialDisplayUnpickable)
                material->SetDisplayMode(MaterialDisplayNormal);
        }
    }
}

// Appending adds a copy of tree to the rest skeleton. Otherwise the rest skeleton is replaced by a
// copy of the skin root, and tree isn't used.
void Avatar::AttachModelCopy(Transformer3D* tree, bool append)
{
    if (append) {
        Transformer3D* copy = nullptr;
        if (tree)
            tree->CloneHierarchy(&copy);
        if (!copy)
            return;
        // Nothing would own the copy without a rest skeleton, so it is deleted here.
        if (!m_RestSkeleton) {
            delete copy;
            return;
        }
        m_RestSkeleton->AddChild(copy);
        // Updated after AddChild, because the world matrices depend on the new parent.
        copy->UpdateAll();
        copy->UpdateWorldMatrix();
        return;
    }
    if (m_RestSkeleton) {
        m_RestSkeleton->DeleteChildrenRecursive();
        // Detached before the delete, so that no parent keeps a pointer to a freed node. Clearing
        // the member then covers the case without a skin root, where no new copy follows.
        m_RestSkeleton->DetachFromParent();
        delete m_RestSkeleton;
        m_RestSkeleton = nullptr;
    }
    if (m_SkinRoot)
        m_SkinRoot->CloneHierarchy(&m_RestSkeleton);
}

// Several skins can have the same number of vertices; the one with the lowest shape id wins.
// FindSkinController also compares the name to tell them apart.
SkinController* Avatar::FindSkinControllerByVertexCount(int count) const
{
    SkinController* found = nullptr;
    ForEachSkinShape([&](MatShape&, SkinController& skin) {
        // Widening to 64 bits keeps the comparison signed, so a count of -1 matches no skin
        // instead of turning into a huge unsigned number.
        if (static_cast<int64_t>(skin.GetVertexCount()) != count)
            return false;
        found = &skin;
        return true;
    });
    return found;
}

SkinController* Avatar::FindSkinController(int count, const QString& name) const
{
    SkinController* found = nullptr;
    // The name the records store: the render shape's (GetSkinControllerName).
    ForEachSkinShape([&](MatShape& shape, SkinController& skin) {
        if (static_cast<int64_t>(skin.GetVertexCount()) != count || shape.GetName() != name)
            return false;
        found = &skin;
        return true;
    });
    return found;
}

QString Avatar::GetSkinControllerName(const InteractiveMesh* mesh) const
{
    QString name;
    if (!mesh)
        return name;
    ForEachSkinShape([&](MatShape& shape, SkinController& skin) {
        // Compares by identity, not content. A null mesh, or one that isn't a skin of this avatar,
        // gives an empty name.
        if (static_cast<const InteractiveMesh*>(&skin) != mesh)
            return false;
        name = shape.GetName();
        return true;
    });
    return name;
}

} // namespace Tandrel
