#include "Avatar/SkinController.h"

#include "Avatar/Avatar.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Simulation/Solver/ThreadShare.h"

namespace Tandrel {

SkinController::SkinController()
{
    InitSkinning();
}

SkinController::~SkinController()
{
    ReleaseSkinning();
}

void SkinController::InitSkinning()
{
    SetType(ElementTypeSkinController);
    m_JointNamesAreSids = true;
    m_Rebuild = true;
    ReleaseSkinning();
    m_JointCount = 0;
    m_Bound = false;
    m_BoundShape = nullptr;
    m_AnimationMode = 0;
    m_Accessory = false;
    m_AccessoryTriangles.clear();
    m_AccessoryCoordinates.clear();
    m_AccessoryBodyIds.clear();
    m_AttachNodeId = 0;
}

void SkinController::ReleaseSkinning()
{
    m_JointNames.clear();
    m_InverseBindMatrices.clear();
    m_SkinMatrices.clear();
    m_Joints.clear();
    m_RestPositions.clear();
    m_JointWeights.clear();
}

bool SkinController::BindShape(Shape* shape)
{
    m_BoundShape = shape;
    uint32_t vertexCount = 0, triangleCount = 0;
    vec3* positions = nullptr;
    uint32_t* indices = nullptr;
    if (!shape || !shape->ExtractTriangleMesh(this, vertexCount, positions, triangleCount, indices, true))
        return false;
    m_Bound = true;
    Build(vertexCount, positions, triangleCount, indices);
    m_RestPositions = m_Positions;
    m_Rebuild = true;
    delete[] positions;
    delete[] indices;
    return true;
}

void SkinController::BindRigid(MatShape* renderShape)
{
    TD_CHECK(renderShape && renderShape->GetParent());
    auto* node = dynamic_cast<Transformer3D*>(renderShape->GetParent());
    TD_CHECK(node);
    node->ComputeWorldMatrixFromRoot();
    m_BoundShape = renderShape->GetShape();
    m_RestPositions.clear();
    uint32_t vertexCount = 0, triangleCount = 0;
    vec3* positions = nullptr;
    uint32_t* indices = nullptr;
    if (!m_BoundShape
        || !m_BoundShape->ExtractTriangleMesh(this, vertexCount, positions, triangleCount, indices, true))
        return;
    const mat4 world = node->WorldMatrix();
    m_RestPositions.assign(positions, positions + vertexCount);
    delete[] positions;
    for (vec3& p : m_RestPositions)
        p = TransformPoint(world, p);
    m_Rebuild = true;
    Build(vertexCount, m_RestPositions.data(), triangleCount, indices);
    delete[] indices;

    m_SkeletonRoots.push_back(node);
    m_JointCount = 1;
    m_Joints = {node};
    m_JointNames = {node->GetName()};
    m_InverseBindMatrices = {world.Inverse()};
    JointWeight weight;
    weight.m_Count = 1;
    weight.m_JointIndices = {0};
    weight.m_Weights = {1.0f};
    m_JointWeights.assign(vertexCount, weight);
    m_Bound = true;
    m_BoundShape->SetPositionArray(m_RestPositions.data());
    m_BoundShape->ComputeNormals();
}

void SkinController::SetJointBindings(
    const std::vector<QString>& names, const std::vector<mat4>& inverseBindMatrices, bool namesAreSids)
{
    TD_CHECK(names.size() == inverseBindMatrices.size());
    m_JointCount = static_cast<uint32_t>(names.size());
    m_JointNames = names;
    m_InverseBindMatrices = inverseBindMatrices;
    m_JointNamesAreSids = namesAreSids;
    m_Joints.assign(m_JointCount, nullptr);
}

void SkinController::SetJointWeights(std::vector<JointWeight> weights)
{
    TD_CHECK(weights.size() == GetVertexCount());
    for (const JointWeight& weight : weights) {
        TD_CHECK(weight.m_JointIndices.size() == weight.m_Count && weight.m_Weights.size() == weight.m_Count);
        for (const uint32_t joint : weight.m_JointIndices)
            TD_CHECK(joint < m_JointCount);
    }
    m_JointWeights = std::move(weights);
    m_Rebuild = true;
}

void SkinController::SetJoint(uint32_t index, Transformer3D* joint)
{
    TD_CHECK(index < m_Joints.size());
    m_Joints[index] = joint;
}

void SkinController::AddSkeletonRoot(Transformer3D* root)
{
    if (root)
        m_SkeletonRoots.push_back(root);
}

void SkinController::FinishJointResolution()
{
    for (const Transformer3D* joint : m_Joints) {
        if (!joint)
            m_Bound = false;
    }
    if (m_JointWeights.size() != GetVertexCount())
        m_Bound = false;
}

bool SkinController::Update(double, void*)
{
    if (!IsActive() || !m_Bound || m_AnimationMode != 0)
        return false;
    UpdateSkinning(false);
    return true;
}

void SkinController::UpdateSkinning(bool force)
{
    if (!m_Bound)
        return;
    if (!force && !m_Accessory && !HaveJointsMoved())
        return;
    Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot();
    if (m_Accessory && skinRoot) {
        if (FollowBodySkin(skinRoot))
            CommitSkinnedPositions();
        return;
    }
    SkinByJoints();
    CommitSkinnedPositions();
}

void SkinController::SkinByJoints()
{
    for (Transformer3D* root : m_SkeletonRoots) {
        root->ComputeWorldMatrixFromRoot();
        root->UpdateWorldMatrix();
    }
    if (m_SkinMatrices.size() != m_JointCount)
        m_SkinMatrices.resize(m_JointCount);
    for (uint32_t i = 0; i < m_JointCount; ++i)
        m_SkinMatrices[i] = m_Joints[i]->WorldMatrix() * m_InverseBindMatrices[i];

    const int64_t count = static_cast<int64_t>(std::min(m_Positions.size(), m_JointWeights.size()));
    const mat4* skin = m_SkinMatrices.data();
    const JointWeight* weights = m_JointWeights.data();
    const vec3* rest = m_RestPositions.data();
    vec3* out = m_Positions.data();
    const int threads = ThreadsForElements(static_cast<size_t>(count));
    // One writer per vertex; the matrices, rest positions and weights are
    // only read.
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int64_t v = 0; v < count; ++v) {
        const JointWeight& influence = weights[v];
        vec3 sum(0.0f, 0.0f, 0.0f);
        for (uint32_t j = 0; j < influence.m_Count; ++j)
            sum += TransformPoint(skin[influence.m_JointIndices[j]], rest[v]) * influence.m_Weights[j];
        out[v] = sum;
    }
}

void SkinController::CommitSkinnedPositions()
{
    UpdateNormals();
    if (m_BoundShape)
        m_BoundShape->UpdateVertices(m_Positions.data(), m_VertexNormals.data());
    m_MovedBefore = true;
}

bool SkinController::HaveJointsMoved() const
{
    if (m_Accessory) {
        if (const Transformer3D* node = FindAttachNode(); node && node->IsSubtreeMatrixChanged())
            return true;
    }
    for (const Transformer3D* root : m_SkeletonRoots) {
        if (root->IsSubtreeMatrixChanged())
            return true;
    }
    return m_Rebuild;
}

bool SkinController::CheckJointsMoved()
{
    const bool moved = HaveJointsMoved();
    if (moved)
        m_Moved = true;
    return moved;
}

void SkinController::ResetJointsChanged()
{
    if (m_Accessory) {
        if (Transformer3D* node = FindAttachNode()) {
            node->ResetMatrixChanged();
            node->ClearSubtreeMatrixChanged();
        }
    }
    for (Transformer3D* root : m_SkeletonRoots) {
        root->ResetMatrixChanged();
        root->ClearSubtreeMatrixChanged();
    }
}

void SkinController::SetJointsVisible(int mode)
{
    for (Transformer3D* joint : m_Joints) {
        if (joint)
            joint->SetGizmoMode(mode != 0);
    }
}

void SkinController::SetSkinOffset(float offset)
{
    SkinMesh::SetSkinOffset(offset);
    m_Rebuild = true;
}

void SkinController::SetControllerValue(uint32_t matchClass, float matchDistance)
{
    m_ControllerIndex = matchClass;
    m_ControllerValue = matchDistance;
    UpdateNormals();
    if (m_BoundShape)
        m_BoundShape->UpdateVertices(m_Positions.data(), m_VertexNormals.data());
}

} // namespace Tandrel
