// A node of the 2D or 3D scene tree with an ordered list of child nodes.
// The children list does not own the children unless a holder makes it so:
// node trees are torn down by Transformer3D::DeleteChildrenRecursive or by
// the editors. A node is among its parent's children exactly when its parent
// link names that parent.
#pragma once

#include "Ingredient/Scene/SceneObject.h"
#include "Ingredient/Scene/SuperVector.h"

#include <vector>

namespace Tandrel {

class Transformer : public SceneObject {
public:
    Transformer();
    // The copy lists the same child nodes (it never owns them); the nodes
    // themselves are not copied.
    Transformer(const Transformer& other) = default;
    Transformer& operator=(const Transformer& other) = default;
    ~Transformer() override = default;

    Element* Find(int id) override;
    void CollectSelected(std::vector<Element*>& selected) override;
    void SaveSelectionState(std::vector<ObjectSelectionState>& states) override;
    Pattern* GetPattern() override;
    void DetachFromParent() override;

    // Stores each child's position in its index, then recurses.
    virtual void UpdateChildIndices();
    // The child drawn last (on top) wins: children are asked last to first.
    virtual Transformer* PickTopmost(const vec2& point, float tolerance, bool option, int flags);
    // The nearest hit among the children; on equal distances the earlier
    // child wins. distance is the largest float when nothing is hit.
    virtual Transformer* PickNearest(const vec2& point, float tolerance, float* distance);
    virtual int GetPickedHandle();
    // kind 0 moves, 1 rotates, 2 and above scale about a transform-box handle.
    virtual void Transform(int kind, const float* amounts, int option, const vec2& pivot);
    virtual void SelectNode(bool withParents, bool deselectSiblings, bool deselectSubtree);
    // Deselects every node of the tree outside this node's subtree.
    virtual void DeselectOthers();
    virtual void DeselectAll();
    virtual bool IsMatrixChanged() const;
    virtual void ResetMatrixChanged();
    virtual void UpdateWorldMatrix();
    virtual void UpdateAll();
    // Pre-order listing of the subtree with each node's IsSelected value.
    virtual void CollectSelectionFlags(std::vector<Transformer*>& nodes, std::vector<bool>& selected);

    // Appends the child (null is ignored), links it and lets it refresh its
    // geometry and world matrix.
    void AddChild(Transformer* child);
    // Unlinks the first occurrence without deleting it; absent: nothing.
    void RemoveChild(Transformer* child);
    // Deletes every child of the type code, whatever the owns flag.
    void DeleteElementsOfType(int type);
    // Searched, not the stored index; fatal when the parent lacks this node.
    unsigned GetIndexInParent() const;
    // This node or a node in the subtree of one of its children.
    bool Contains(const Transformer* node) const;
    bool IsAnySelected() const;
    // The selected node deepest in the subtree (the earlier on equal
    // depths), this node when only it is selected, else null; depth is the
    // depth of the answer, counted from the depth passed in.
    Transformer* FindDeepestSelected(int& depth);
    Transformer* FindDeepestSelectedNode();

    SuperVector<Transformer*>& GetChildren() { return m_Children; }
    const SuperVector<Transformer*>& GetChildren() const { return m_Children; }
    int GetIndex() const { return m_Index; }
    void SetIndex(int index) { m_Index = index; }
    int GetSourceId() const { return m_SourceId; }
    void SetSourceId(int id) { m_SourceId = id; }

protected:
    SuperVector<Transformer*> m_Children;
    // Position among the parent's children as last stored by the parent.
    int m_Index = 0;
    // Element id of the node this one was copied from by the hierarchy copies.
    int m_SourceId = 0;
};

// Starting with the node itself, the first node up the parent links whose
// type code is that of a pattern; null when there is none.
Pattern* FindParentPattern(Transformer* node);

} // namespace Tandrel
