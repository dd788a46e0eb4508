/*
 * Manages the avatar's node trees and the state derived from them: root joint, main skin, size
 * presets, measurements and morph values. Most queries start at m_SkinRoot and yield nothing
 * without it. Clear takes everything down in dependency order and ends in the same defaults the
 * constructor sets.
 */
#include "Avatar/Avatar.h"

#include "Avatar/MeasurementVector.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/Units.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"

#include <iterator>

namespace Tandrel {

namespace {

// The scene root's records of the avatar's files, in the order Clear
// resets them: avatar set, model, size, pose, hair, left shoe, right shoe.
constexpr SceneFile kAvatarFiles[] = {SceneFileAvatar, SceneFileAvatarModel, SceneFileAvatarSize, SceneFilePose,
    SceneFileAccessory0, SceneFileAccessory1, SceneFileAccessory2};

// Takes the pointer by reference so that the caller's member is null afterwards; an already null
// one is harmless.
void DeleteNodeTree(Transformer3D*& node)
{
    DeleteTransformerChildren(node);
    node = nullptr;
}

} // namespace

// Deletes the node itself as well as its descendants. It is detached first so that its parent
// keeps no pointer to freed memory.
void DeleteTransformerChildren(Transformer3D* node)
{
    if (!node)
        return;
    node->DeleteChildrenRecursive();
    node->DetachFromParent();
    delete node;
}

Avatar::Avatar()
{
    InitDefaults();
}

Avatar::~Avatar() = default;

// Only overwrites the pointers and frees nothing, so Clear must delete the trees before calling
// it.
void Avatar::InitDefaults()
{
    m_SkinRoot = nullptr;
    m_RootJoint = nullptr;
    m_RestSkeleton = nullptr;
    m_DisplayMode = DisplayTextured;
    m_MainSkinController = nullptr;
    m_TargetHeight = 1800.0f;
    m_TargetWaist = 700.0f;
    m_RootJointIds.clear();
    m_ModelRootIds.clear();
    m_LengthMeasurements = DefaultLengthMeasurements();
    m_GirthMeasurements = DefaultGirthMeasurements();
    m_MorphProgress = 0.0f;
    m_MorphFrameCount = 1.0f;
    m_MorphActive = false;
}

// Without a skin root nothing is reset, the file records included.
void Avatar::Clear()
{
    if (!m_SkinRoot)
        return;
    // The skins must leave the cloth controller while they still exist; after the tree is deleted
    // it would hold dangling colliders.
    if (ClothController* cloth = g_Library.GetClothController()) {
        ForEachSkin([cloth](SkinController* skin) { cloth->RemoveCollider(skin); });
    }
    // The skins a change of body moves go with the tree.
    m_BodyChange.clear();
    DeleteNodeTree(m_SkinRoot);
    DeleteNodeTree(m_RestSkeleton);
    // Runs after both trees are gone, since assets they used can only then count as unreferenced.
    g_Library.DeleteUnreferencedAssets();
    m_MainSkinController = nullptr;
    m_SizePresets.clear();
    m_BodySegments.clear();
    m_LengthMeasurements.clear();
    m_GirthMeasurements.clear();
    InitDefaults();
    for (const SceneFile file : kAvatarFiles)
        g_Library.GetFileRecord(file).SetFile(QStringLiteral("NULL"));
}

// Null is ignored, so this cannot unset the root, and a root being replaced is not deleted here.
void Avatar::SetSkinRoot(Transformer3D* node)
{
    if (node)
        m_SkinRoot = node;
}

bool Avatar::IsSkinRoot(const Element* object) const
{
    return object && object == m_SkinRoot;
}

bool Avatar::IsXRay() const
{
    return m_SkinRoot && m_SkinRoot->IsGizmoMode();
}

vec3 Avatar::GetRootJointPosition() const
{
    return m_RootJoint ? m_RootJoint->WorldMatrix().GetTranslation() : vec3(0.0f, 0.0f, 0.0f);
}

void Avatar::CollectSkinControllers(std::vector<SkinController*>& controllers) const
{
    if (m_SkinRoot)
        m_SkinRoot->CollectSkinControllers(controllers);
}

void Avatar::VisitSkinRoot(std::map<int, MatShape*>& shapes) const
{
    if (m_SkinRoot)
        m_SkinRoot->CollectMatShapes(shapes);
}

void Avatar::VisitSkinRootAll(std::map<QString, Transformer3D*>& joints) const
{
    if (m_SkinRoot)
        CollectTransformersByName(m_SkinRoot, joints);
}

// Searches depth first, parents before children: a joint deep under the first child wins over one
// directly under the second. The shared found flag ends the search at every level.
void Avatar::FindFirstJoint(Transformer3D* node, bool& found)
{
    if (!node || found)
        return;
    if (node->GetType() == ElementTypeJoint) {
        m_RootJoint = node;
        found = true;
        return;
    }
    for (Transformer* child : node->GetChildren()) {
        // A child that is not a Transformer3D casts to null, and the call returns at once,
        // skipping its subtree.
        FindFirstJoint(dynamic_cast<Transformer3D*>(child), found);
        if (found)
            return;
    }
}

void Avatar::SelectRootJoint(Transformer3D* modelRoot)
{
    if (!m_SkinRoot)
        return;
    bool found = false;
    FindFirstJoint(modelRoot, found);
    // A model without joints uses its own root node, so the root position still follows the model.
    if (!found)
        m_RootJoint = modelRoot;
}

bool Avatar::HasSizePresets() const
{
    // The size test comes first because front() on an empty list is undefined; only the first
    // preset's length is checked.
    return m_SizePresets.size() >= 2 && m_SizePresets.front().size() >= 2 && m_MainSkinController;
}

} // namespace Tandrel
