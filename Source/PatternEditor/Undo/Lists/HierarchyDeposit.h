// A snapshot of the parent and child links of a subtree of the 2D scene
// tree (the pattern editor, its patterns and their inner shapes, texture
// shapes and print textures): which node was whose child, in which order.
// Restoring it writes those links back. It records structure only, never
// owns or deletes a node, and may be restored any number of times; the
// undo record that holds it keeps the nodes alive and deletes the deposit.
#pragma once

#include <vector>

namespace Tandrel {

class Transformer;

class HierarchyDeposit {
public:
    // The snapshot of the tree under root as it is now.
    explicit HierarchyDeposit(Transformer* root);
    HierarchyDeposit(const HierarchyDeposit&) = delete;
    HierarchyDeposit& operator=(const HierarchyDeposit&) = delete;
    virtual ~HierarchyDeposit();

    // Describes node and its subtree as they are now, parents before
    // children; earlier child deposits are dropped.
    void Fill(Transformer* node);
    // Depth first, parents before children: each recorded node gets its
    // recorded children back in order, each child its parent link, and each
    // child is refreshed (geometry, then world matrix) before its own
    // children are restored. Nodes no longer recorded keep their parent
    // link and stay alive.
    void Restore();
    // Deletes the child deposit at the index with its subtree.
    void RemoveChildAt(unsigned index);

    Transformer* GetElement() const { return m_Element; }
    const std::vector<HierarchyDeposit*>& GetChildren() const { return m_Children; }

private:
    HierarchyDeposit() = default;

    Transformer* m_Element = nullptr;
    std::vector<HierarchyDeposit*> m_Children;
};

} // namespace Tandrel
