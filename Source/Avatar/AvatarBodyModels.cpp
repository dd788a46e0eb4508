// The avatar's auxiliary COLLADA models (the body-segment model and the
// sizing bodies), body segments from skin weights, and the skeleton
// operations of the pose and motion loaders.
#include "Avatar/Avatar.h"

#include "Avatar/SkinController.h"
#include "Common/Collada/ColladaLoader.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace Tandrel {

namespace {

// Matched case-sensitively against the direct parent of each skin in LoadBodySegments, not against
// the skin's own name.
constexpr const char* kSegmentSkinNode = "bodyShape_skin";

QString Translated(const char* text)
{
    return QCoreApplication::translate("Avatar", text);
}

bool IsColladaPath(const QString& path)
{
    // Only the last four characters count, so "BODY.DAE" passes; a path shorter than that is
    // compared whole and fails.
    return path.right(4).compare(QLatin1String(".dae"), Qt::CaseInsensitive) == 0;
}

// A model loaded for its data only: skins made, unit scale, no accessory.
Transformer3D* LoadModel(const QString& path)
{
    ColladaLoader loader;
    return loader.LoadFile(path, true, 1.0f, false);
}

} // namespace


// Takes the first skin under the named node and ignores later ones; false means a wrong extension,
// a failed load or no such skin. The model is only a source: names, vertex indices and weights are
// copied into m_BodySegments before its tree is taken down.
bool Avatar::LoadBodySegments(const QString& path)
{
    ShowProgressBar(true);
    SetProgress(Translated("Loading Body Segment"), 10);
    if (!IsColladaPath(path)) {
        ShowProgressBar(false);
        return false;
    }
    Transformer3D* root = LoadModel(path);
    if (!root) {
        ShowProgressBar(false);
        return false;
    }
    SetProgressValue(70);
    std::vector<SkinController*> skins;
    root->CollectSkinControllers(skins);
    bool built = false;
    for (SkinController* skin : skins) {
        if (skin->GetParent() && skin->GetParent()->GetName() == QLatin1String(kSegmentSkinNode)) {
            BuildBodySegments(skin);
            built = true;
            break;
        }
    }
    DeleteTransformerChildren(root);
    g_Library.DeleteUnreferencedAssets();
    ShowProgressBar(false);
    return built;
}

// Turns the joint weights of each vertex into a vertex list for each joint. If vertex 0 has joint
// 2 at 0.7 and joint 5 at 0.3, the segment of joint 2 gets vertex 0 with 0.7 and that of joint 5
// gets vertex 0 with 0.3. m_VertexIndices and m_Weights run in parallel, and a joint that
// influences no vertex gets no segment.
void Avatar::BuildBodySegments(SkinController* skin)
{
    CheckUnexpectedError(skin != nullptr, "..\\Source\\Avatar\\Avatar", 1101);
    const std::vector<SkinController::JointWeight>& weights = skin->GetJointWeights();
    // Each influencing joint once, in the order of the joint objects.
    std::map<Transformer3D*, std::vector<std::pair<int32_t, float>>> influences;
    for (size_t v = 0; v < weights.size(); ++v) {
        const SkinController::JointWeight& weight = weights[v];
        for (uint32_t i = 0; i < weight.m_Count; ++i) {
            const uint32_t index = weight.m_JointIndices[i];
            // Indices beyond the joint count share the null key, so their vertices gather in one
            // segment with an empty name.
            Transformer3D* joint = index < skin->GetJointCount() ? skin->GetJoint(index) : nullptr;
            influences[joint].emplace_back(static_cast<int32_t>(v), weight.m_Weights[i]);
        }
    }
    for (const auto& [joint, entries] : influences) {
        BodySegment segment;
        segment.m_Name = joint ? joint->GetName() : QString();
        for (const auto& [vertex, weight] : entries) {
            segment.m_VertexIndices.push_back(vertex);
            segment.m_Weights.push_back(weight);
        }
        m_BodySegments.push_back(std::move(segment));
    }
}

// Needs a main skin controller. The loaded tree is not put on the scene here; it passes to the
// caller, with its world matrices updated.
Transformer3D* Avatar::LoadBodyForSizing(const QString& path)
{
    if (!m_MainSkinController)
        return nullptr;
    ShowProgressBar(true);
    SetProgress(Translated("Loading Body"), 10);
    if (!IsColladaPath(path))
        return nullptr;
    Transformer3D* root = LoadModel(path);
    if (!root) {
        ShowProgressBar(false);
        return nullptr;
    }
    SetProgressValue(70);
    root->UpdateWorldMatrix();
    return root;
}

// Expects pose to hold differences from a base pose and turns them into full local matrices by
// composing each with the matching rest joint. Rest offsets are kept, so bone lengths stay those
// of the rest skeleton; only joints down to and including a root joint also add the pose's
// translation. With a rest height of 100 and a difference of 5, a root joint ends at 105 and a
// joint below it stays at its rest offset.
void Avatar::CopyJointPoses(
    Transformer3D* rest, Transformer3D* pose, const std::vector<int>& rootJointIds, bool belowRoot)
{
    if (!rest || !pose)
        return;
    const mat4& restLocal = rest->GetLocalMatrix();
    mat4 local = pose->GetLocalMatrix() * restLocal;
    vec3 translation = restLocal.GetTranslation();
    // The pose node still holds its difference here, since it is overwritten only by the
    // SetLocalMatrix below.
    if (!belowRoot)
        translation = translation + pose->GetLocalMatrix().GetTranslation();
    // The product's own translation has been turned by the pose rotation, so the sum computed
    // above replaces it.
    local[12] = translation.x;
    local[13] = translation.y;
    local[14] = translation.z;
    pose->SetLocalMatrix(local);
    // The flag changes for the children only: the root joint itself still takes its translation,
    // and everything beneath it does not.
    const bool childrenBelowRoot = belowRoot
        || std::find(rootJointIds.begin(), rootJointIds.end(), pose->GetSourceId()) != rootJointIds.end();
    const size_t count = std::min(rest->GetChildren().Size(), pose->GetChildren().Size());
    for (size_t i = 0; i < count; ++i) {
        CopyJointPoses(dynamic_cast<Transformer3D*>(rest->GetChildren()[i]),
            dynamic_cast<Transformer3D*>(pose->GetChildren()[i]), rootJointIds, childrenBelowRoot);
    }
}

// Walks both trees in step. With collect set, the avatar is left alone and nodes and matrices grow
// as parallel lists; otherwise the local matrices are set at once.
void Avatar::ApplyPoseTree(Transformer3D* avatarNode, Transformer3D* poseNode, std::vector<Transformer3D*>& nodes,
    std::vector<mat4>& matrices, bool collect, bool& mismatch)
{
    if (!avatarNode || !poseNode)
        return;
    size_t unskipped = 0;
    for (Transformer* child : avatarNode->GetChildren()) {
        auto* node = dynamic_cast<Transformer3D*>(child);
        if (node && !node->IsSkipped())
            ++unskipped;
    }
    // A differing child count is only reported: the flag is never reset here, and the walk goes on
    // with the children that can be paired.
    if (unskipped != poseNode->GetChildren().Size())
        mismatch = true;
    if (collect) {
        nodes.push_back(avatarNode);
        matrices.push_back(poseNode->GetLocalMatrix());
    } else {
        avatarNode->SetLocalMatrix(poseNode->GetLocalMatrix());
    }
    // Children pair by position up to the shorter list; one that is not a Transformer3D becomes
    // null in the cast and ends its branch.
    const size_t count = std::min(avatarNode->GetChildren().Size(), poseNode->GetChildren().Size());
    for (size_t i = 0; i < count; ++i) {
        ApplyPoseTree(dynamic_cast<Transformer3D*>(avatarNode->GetChildren()[i]),
            dynamic_cast<Transformer3D*>(poseNode->GetChildren()[i]), nodes, matrices, collect, mismatch);
    }
}

} // namespace Tandrel
