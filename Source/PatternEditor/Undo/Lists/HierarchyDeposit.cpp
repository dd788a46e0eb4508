#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"

#include "Ingredient/Scene/Transformer.h"

namespace Tandrel {

HierarchyDeposit::HierarchyDeposit(Transformer* root)
{
    Fill(root);
}

HierarchyDeposit::~HierarchyDeposit()
{
    const std::size_t count = m_Children.size();
    for (std::size_t i = 0; i < count; ++i)
        RemoveChildAt(0);
}

void HierarchyDeposit::Fill(Transformer* node)
{
    m_Element = node;
    const std::size_t held = m_Children.size();
    for (std::size_t i = 0; i < held; ++i)
        RemoveChildAt(0);
    if (node == nullptr)
        return;
    for (Transformer* child : node->GetChildren()) {
        auto* deposit = new HierarchyDeposit;
        deposit->Fill(child);
        m_Children.push_back(deposit);
    }
}

void HierarchyDeposit::Restore()
{
    if (m_Element == nullptr)
        return;
    SuperVector<Transformer*>& children = m_Element->GetChildren();
    // The nodes held before are neither deleted nor unlinked.
    children.Items().clear();
    for (HierarchyDeposit* deposit : m_Children) {
        Transformer* node = deposit->m_Element;
        children.PushBack(node);
        node->SetParent(m_Element);
        node->UpdateAll();
        node->UpdateWorldMatrix();
        deposit->Restore();
    }
}

void HierarchyDeposit::RemoveChildAt(unsigned index)
{
    if (index >= m_Children.size())
        return;
    delete m_Children[index];
    m_Children.erase(m_Children.begin() + index);
}

} // namespace Tandrel
