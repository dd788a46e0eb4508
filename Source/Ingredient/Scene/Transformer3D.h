// A node of the 3D scene tree (the scene root's root node, joints, cameras,
// lights, pans, scene props): a local and a cached world matrix, the scene
// objects drawn in its frame and the controllers attached to it. Both lists
// do not own their entries by default; the node counts itself in their
// reference counts and releases them when it goes.
#pragma once

#include "Ingredient/Scene/ControllerLibrary.h"
#include "Ingredient/Scene/SceneObjectVector.h"
#include "Ingredient/Scene/Transformer.h"

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace Tandrel {

class MatShape;
class SkinController;

// Element ids of the joints drawn with the highlight marker; filled when an
// avatar is loaded.
extern std::vector<int> g_HighlightedNodeIds;

class Transformer3D : public Transformer {
public:
    Transformer3D();
    explicit Transformer3D(const QString& name);
    // A copy would release the attached objects twice and share the display
    // list: the hierarchy copies build fresh nodes instead.
    Transformer3D(const Transformer3D&) = delete;
    Transformer3D& operator=(const Transformer3D&) = delete;
    ~Transformer3D() override;

    Element* Find(int id) override;
    // Moves, rotates and scales in world axes. A degenerate parent frame has
    // no inverse: the node is left unchanged then.
    void Translate(const vec3& offset) override;
    void Scale(float factor, const mat3& frame, int axis) override;
    // Radians, about the node's world position; the pivot is not used.
    void Rotate(const vec3& axis, float angle, const vec3& pivot) override;
    vec3 GetPosition() const override;
    vec3 GetAxis(int axis) const override;
    vec3 TransformDirection(const vec3& direction) const override;
    mat4 GetWorldMatrix() override;
    void CollectSelected(std::vector<Element*>& selected) override;
    void SaveSelectionState(std::vector<ObjectSelectionState>& states) override;
    void Draw(unsigned mode, cwc::glShader* shader) override;
    void DrawOverlay() override;
    void DrawForPicking() override;
    void DeselectAll() override;
    bool IsMatrixChanged() const override;
    void ResetMatrixChanged() override;
    void UpdateWorldMatrix() override;

    // Storing the same matrix clears the changed flag; a different one sets
    // it. The world matrix is not updated here.
    virtual void SetLocalMatrix(const mat4& local);
    virtual void DrawObjects(unsigned mode, cwc::glShader* shader, bool forPicking);

    void Init(int type, const char* name, const mat4& local);
    void SetGizmoMode(bool jointMarker) { m_JointMarker = jointMarker; }
    bool IsGizmoMode() const { return m_JointMarker; }
    bool IsSkipped() const { return m_Skip; }
    void SetSkip(bool skip) { m_Skip = skip; }

    const mat4& GetLocalMatrix() const { return m_LocalMatrix; }
    const mat4& WorldMatrix() const { return m_WorldMatrix; }
    // Places the node without touching its local matrix (the sizing sets
    // the local matrices from these afterwards).
    void SetWorldMatrix(const mat4& world) { m_WorldMatrix = world; }
    mat4 GetParentWorldMatrix() const;
    void UpdateWorldMatrices(const mat4& parentWorld);
    void ComputeWorldMatrixFromRoot();
    bool IsSubtreeMatrixChanged() const;
    void ClearSubtreeMatrixChanged();

    // Per-frame animated matrices: any number of offers, arbitrated by
    // priority and weight, then one ApplyAnimatedMatrix.
    void SetAnimatedMatrix(unsigned layer, const mat4& matrix, bool isOverride, unsigned priority, float weight);
    // The accepted matrix (override or product of the layers); restarts the
    // arbitration for the next frame.
    mat4 ComposeAnimatedMatrix();
    void ApplyAnimatedMatrix();
    // One matrix per transform element of a node read from a scene file,
    // in document order; their product is the local matrix. An animation
    // channel replaces one entry.
    void AppendTransformStackEntry(const mat4& matrix) { m_AnimationStack.push_back(matrix); }
    const std::vector<mat4>& GetTransformStack() const { return m_AnimationStack; }

    // Attach links the object to this node and counts the node as a holder;
    // neither checks for duplicates. Remove unlinks and releases the first
    // occurrence; an absent object changes nothing.
    void AddSceneObject(SceneObject* object);
    void AddController(Controller* controller);
    void RemoveSceneObject(SceneObject* object);
    void RemoveController(Controller* controller);
    // Releases every attached object and controller (deleting them when the
    // list owns them) and empties both lists.
    void ReleaseObjects();
    // Deletes the whole subtree below this node, deepest nodes first.
    void DeleteChildrenRecursive();

    SceneObjectVector<SceneObject*>& GetSceneObjects() { return m_SceneObjects; }
    ControllerLibrary& GetControllers() { return m_Controllers; }

    // Collections over the subtree, pre-order; only 3D nodes are visited.
    void CollectMatShapes(std::map<int, MatShape*>& shapes);
    void CollectSkinControllersInto(std::vector<SkinController*>& controllers, std::set<SkinController*>& seen);
    // Each skin controller once, in first-encounter order.
    void CollectSkinControllers(std::vector<SkinController*>& controllers);
    void SetSkinControllersEnabled(bool enabled);
    // Nodes whose skip flag is clear; a skipped node's children still count.
    void CollectUnskippedNodes(std::vector<Transformer3D*>& nodes);

    // A bare copy of this node's tree (names, local matrices, source ids):
    // nothing when *out is already set. Skipped subtrees below the root are
    // left out.
    void CloneHierarchy(Transformer3D** out);
    // Gives a copy CloneHierarchy made of this tree the tree's present local
    // matrices, node by node, without allocating; false, with the copy
    // partly updated, when the tree's shape or source ids no longer match it.
    bool UpdateClonedHierarchy(Transformer3D& copy) const;
    // Appends, pre-order over the unskipped nodes, whether a listed node lies
    // strictly above each one; key is the own id or the source id.
    void MarkSubtreesById(std::vector<bool>& out, const std::vector<int>& ids, bool inherited, bool byOwnId);
    void MarkSubtreeById(std::vector<bool>& out, int id, bool inherited, bool byOwnId);

    // Compiles the node's own drawing into a display list, used from then on
    // by Draw (modes 0 and 2 only) and DrawForPicking.
    void BuildDisplayList();

private:
    void DrawJointMarker(cwc::glShader* shader);
    // Stores a user-level transform result unless it is non-finite.
    void ApplyWorldTransform(const mat4& newWorld, bool throughParent);
    std::vector<Transformer3D*> Children3D() const;

    bool m_MatrixChanged = true;
    mat4 m_WorldMatrix;
    std::vector<mat4> m_AnimationStack;
    mat4 m_OverrideMatrix;
    bool m_UseOverride = true;
    bool m_AnimationPending = false;
    unsigned m_AnimationPriority = 0;
    float m_AnimationWeight;
    unsigned m_DisplayList = 0;
    bool m_JointMarker = false;
    // Accessory nodes: left out of copies, marks and joint lists.
    bool m_Skip = false;
    SceneObjectVector<SceneObject*> m_SceneObjects;
    ControllerLibrary m_Controllers;
    mat4 m_LocalMatrix;
};

// Every node of the subtree under a key of its name in the local 8-bit code
// read back as Latin-1; a later node of the same key replaces the earlier.
void CollectTransformersByName(Transformer3D* node, std::map<QString, Transformer3D*>& nodes);
void CollectTransformers(Transformer3D* node, std::vector<Transformer3D*>& nodes);
// Appends a bare copy of the source's unskipped subtree to the new parent.
void CopySubtreeAsTransformers(Transformer3D* source, Transformer3D* newParent);

} // namespace Tandrel
