// Makes a triangle mesh follow a skeleton: a scene controller that is at
// the same time the avatar-skin collider of the cloth solver, so the
// positions it computes are the very positions the cloth collides with.
// Three bindings: a COLLADA skin (linear blend of joint transforms), a
// rigid binding to the node a mesh hangs under, and an accessory that
// follows the avatar's body skin through an accessory map (".acc"). Owned
// by the scene root's controller library; it does not own its joints, its
// skeleton roots or its bound shape.
#pragma once

#include "Ingredient/Scene/Controller.h"
#include "Simulation/Meshes/SkinMesh.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

class MatShape;
class Shape;
class Transformer3D;

class SkinController : public Controller, public SkinMesh {
public:
    // The influences of one vertex: joint indices into the joint list and
    // their weights, used as stored (not normalised).
    class JointWeight {
    public:
        JointWeight() = default;
        JointWeight(const JointWeight&) = default;
        JointWeight& operator=(const JointWeight&) = default;
        virtual ~JointWeight() = default;

        uint32_t m_Count = 0;
        std::vector<uint32_t> m_JointIndices;
        std::vector<float> m_Weights;
    };

    SkinController();
    ~SkinController() override;

    // Type 6, unbound, rebuild set, no joints, no accessory map.
    void InitSkinning();
    // Frees the per-joint and per-vertex arrays; the joint count and the
    // bound flag stay.
    void ReleaseSkinning();

    // The COLLADA skin binding: the shape's triangle soup becomes the skin
    // mesh and its rest positions; false when a mesh of the shape cannot be
    // triangulated. The caller then sets the joints and weights
    // (SetJointBindings, SetJointWeights) and resolves the joints.
    bool BindShape(Shape* shape);
    // Binds the render shape's mesh to the node it hangs under: one joint,
    // weight 1 on every vertex. The render shape must have a parent.
    void BindRigid(MatShape* renderShape);
    // Reads the accessory map of an accessory ".dae" (read from the same
    // path with ".acc") or of the path itself: one record per vertex of
    // every skin of the accessory (total in all, the skins in collection
    // order) naming the body skin's node, a triangle of that skin and
    // (u, v, offset along the normal). Keeps the count records from first
    // on, this skin's own. False, keeping the old map, with the reason: a
    // missing file ("ACC file not found." and where it was looked for), a
    // map of another count than total, a damaged record, a triangle outside
    // its body skin or a record naming no avatar skin.
    bool LoadAccMap(const QString& path, size_t first, size_t count, size_t total, QString& reason);
    // The foot of the point in the plane of this mesh's triangle as (u, v)
    // along its first and second edge, and the signed distance from the
    // plane; 3.4028235e38 with uv unchanged for a degenerate triangle.
    float ClosestPointOnTriangle(uint32_t triangle, const vec3& point, float uv[2]) const;

    // Recomputes the positions when forced, when the skeleton moved or
    // rebuild is set, and always for an accessory. Parallel over the
    // vertices; allocates nothing after the first call.
    void UpdateSkinning(bool force);
    void ForceUpdateSkinning() { UpdateSkinning(true); }
    // When enabled, bound and not driven by an animation: UpdateSkinning
    // and true.
    bool Update(double dt, void* settings) override;
    // The skeleton (or the accessory's attach node) moved since the flags
    // were last reset, or rebuild is set.
    virtual bool HaveJointsMoved() const;
    // HaveJointsMoved; when true the skin counts as moving in this step.
    virtual bool CheckJointsMoved();
    virtual void ResetJointsChanged();
    virtual void ClearRebuildFlag() { m_Rebuild = false; }
    // Non-zero shows a marker at every joint.
    void SetJointsVisible(int mode);
    // The collision surface is rebuilt at the next update.
    void SetSkinOffset(float offset) override;
    // A deformable body animation wrote the positions: stores its claim,
    // recomputes the normals and hands both to the bound shape.
    void SetControllerValue(uint32_t matchClass, float matchDistance) override;

    // The skin binding's joints as the skin lists them, with one inverse
    // bind matrix each (translations in mm); the joints are resolved next.
    void SetJointBindings(const std::vector<QString>& names, const std::vector<mat4>& inverseBindMatrices,
        bool namesAreSids);
    // One entry per mesh vertex; every joint index must be below the joint
    // count.
    void SetJointWeights(std::vector<JointWeight> weights);
    void SetJoint(uint32_t index, Transformer3D* joint);
    void AddSkeletonRoot(Transformer3D* root);
    // Unbinds when a joint stayed unresolved.
    void FinishJointResolution();
    // A skin binding refused part-way: the skin is not skinned.
    void Unbind() { m_Bound = false; }
    // The sizing rebuilds the rest shape and the bind pose in place and
    // then asks for one skinning pass.
    std::vector<vec3>& RestPositions() { return m_RestPositions; }
    void SetInverseBindMatrix(uint32_t index, const mat4& matrix) { m_InverseBindMatrices[index] = matrix; }
    void RequestRebuild() { m_Rebuild = true; }

    bool IsBound() const { return m_Bound; }
    bool IsRebuildPending() const { return m_Rebuild; }
    uint32_t GetJointCount() const { return m_JointCount; }
    Transformer3D* GetJoint(uint32_t index) const { return m_Joints[index]; }
    const QString& GetJointName(uint32_t index) const { return m_JointNames[index]; }
    bool AreJointNamesSids() const { return m_JointNamesAreSids; }
    const mat4& GetInverseBindMatrix(uint32_t index) const { return m_InverseBindMatrices[index]; }
    const std::vector<Transformer3D*>& GetSkeletonRoots() const { return m_SkeletonRoots; }
    const std::vector<vec3>& GetRestPositions() const { return m_RestPositions; }
    const std::vector<JointWeight>& GetJointWeights() const { return m_JointWeights; }
    Shape* GetBoundShape() const { return m_BoundShape; }

    bool IsAccessory() const { return m_Accessory; }
    void SetAccessory(bool accessory) { m_Accessory = accessory; }
    uint32_t GetAttachNodeId() const { return m_AttachNodeId; }
    void SetAttachNodeId(uint32_t id) { m_AttachNodeId = id; }
    const std::vector<uint32_t>& GetAccessoryTriangles() const { return m_AccessoryTriangles; }
    const std::vector<vec3>& GetAccessoryCoordinates() const { return m_AccessoryCoordinates; }
    const std::vector<int>& GetAccessoryBodyIds() const { return m_AccessoryBodyIds; }

private:
    void SkinByJoints();
    // False when the accessory cannot follow in this call.
    bool FollowBodySkin(Transformer3D* skinRoot);
    void CommitSkinnedPositions();
    // The node with the attach id below the skin root, or null.
    Transformer3D* FindAttachNode() const;

    bool m_Bound = false;
    uint32_t m_JointCount = 0;
    std::vector<Transformer3D*> m_SkeletonRoots;
    std::vector<Transformer3D*> m_Joints;
    std::vector<QString> m_JointNames;
    bool m_JointNamesAreSids = true;
    std::vector<mat4> m_InverseBindMatrices;
    // Working array: world x inverse bind per joint, kept between calls.
    std::vector<mat4> m_SkinMatrices;
    std::vector<JointWeight> m_JointWeights;
    std::vector<vec3> m_RestPositions;
    Shape* m_BoundShape = nullptr;
    bool m_Rebuild = true;
    bool m_Accessory = false;
    std::vector<uint32_t> m_AccessoryTriangles;
    std::vector<vec3> m_AccessoryCoordinates; // (u, v, offset mm)
    std::vector<int> m_AccessoryBodyIds;
    uint32_t m_AttachNodeId = 0;
};

} // namespace Tandrel
