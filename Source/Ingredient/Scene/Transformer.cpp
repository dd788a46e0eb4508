#include "Ingredient/Scene/Transformer.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <limits>

namespace Tandrel {

Transformer::Transformer()
{
    SetType(ElementTypeTransformer);
}

Element* Transformer::Find(int id)
{
    if (id == GetId())
        return this;
    for (Transformer* child : m_Children) {
        if (Element* found = child->Find(id))
            return found;
    }
    return nullptr;
}

void Transformer::CollectSelected(std::vector<Element*>& selected)
{
    if (IsSelected())
        selected.push_back(this);
    for (Transformer* child : m_Children)
        child->CollectSelected(selected);
}

void Transformer::SaveSelectionState(std::vector<ObjectSelectionState>& states)
{
    if (IsSelected())
        states.emplace_back(this);
    for (Transformer* child : m_Children)
        child->SaveSelectionState(states);
}

Pattern* Transformer::GetPattern()
{
    if (GetType() == ElementType2DPattern)
        return dynamic_cast<Pattern*>(this);
    return FindParentPattern(GetParent());
}

void Transformer::DetachFromParent()
{
    if (Transformer* parent = GetParent())
        parent->RemoveChild(this);
}

void Transformer::UpdateChildIndices()
{
    for (std::size_t i = 0; i < m_Children.Size(); ++i) {
        m_Children[i]->m_Index = static_cast<int>(i);
        m_Children[i]->UpdateChildIndices();
    }
}

Transformer* Transformer::PickTopmost(const vec2& point, float tolerance, bool option, int flags)
{
    for (std::size_t i = m_Children.Size(); i-- > 0;) {
        if (Transformer* hit = m_Children[i]->PickTopmost(point, tolerance, option, flags))
            return hit;
    }
    return nullptr;
}

Transformer* Transformer::PickNearest(const vec2& point, float tolerance, float* distance)
{
    Transformer* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Transformer* child : m_Children) {
        float childDistance = std::numeric_limits<float>::max();
        Transformer* hit = child->PickNearest(point, tolerance, &childDistance);
        if (hit && childDistance < bestDistance) {
            best = hit;
            bestDistance = childDistance;
        }
    }
    if (distance)
        *distance = bestDistance;
    return best;
}

int Transformer::GetPickedHandle()
{
    return 0;
}
void Transformer::Transform(int, const float*, int, const vec2&)
{
}

void Transformer::SelectNode(bool withParents, bool deselectSiblings, bool deselectSubtree)
{
    Transformer* parent = GetParent();
    if (deselectSiblings && parent) {
        for (Transformer* sibling : parent->m_Children) {
            if (sibling != this)
                sibling->DeselectAll();
        }
    }
    if (deselectSubtree)
        DeselectAll();
    Select();
    if (withParents && parent)
        parent->SelectNode(true, deselectSiblings, false);
}

void Transformer::DeselectOthers()
{
    Transformer* parent = GetParent();
    if (!parent)
        return;
    parent->Deselect();
    for (Transformer* sibling : parent->m_Children) {
        if (sibling != this)
            sibling->DeselectAll();
    }
    parent->DeselectOthers();
}

void Transformer::DeselectAll()
{
    Deselect();
    for (Transformer* child : m_Children)
        child->DeselectAll();
}

bool Transformer::IsMatrixChanged() const
{
    return false;
}

void Transformer::ResetMatrixChanged()
{
    if (Transformer* parent = GetParent())
        parent->ResetMatrixChanged();
}

void Transformer::UpdateWorldMatrix()
{
}

void Transformer::UpdateAll()
{
    for (Transformer* child : m_Children)
        child->UpdateAll();
}

void Transformer::CollectSelectionFlags(std::vector<Transformer*>& nodes, std::vector<bool>& selected)
{
    nodes.push_back(this);
    selected.push_back(IsSelected());
    for (Transformer* child : m_Children)
        child->CollectSelectionFlags(nodes, selected);
}

void Transformer::AddChild(Transformer* child)
{
    if (!child)
        return;
    m_Children.PushBack(child);
    child->SetParent(this);
    child->UpdateAll();
    child->UpdateWorldMatrix();
}

void Transformer::RemoveChild(Transformer* child)
{
    const int index = m_Children.IndexOf(child);
    if (index < 0)
        return;
    child->SetParent(nullptr);
    m_Children.RemoveAt(static_cast<std::size_t>(index));
}

void Transformer::DeleteElementsOfType(int type)
{
    auto& items = m_Children.Items();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->GetType() == type)
            delete items[i];
        else
            items[kept++] = items[i];
    }
    items.resize(kept);
}

unsigned Transformer::GetIndexInParent() const
{
    const Transformer* parent = GetParent();
    if (!parent)
        return 0;
    const int index = parent->m_Children.IndexOf(const_cast<Transformer*>(this));
    TD_CHECK(index >= 0);
    return index < 0 ? 0 : static_cast<unsigned>(index);
}

bool Transformer::Contains(const Transformer* node) const
{
    if (node == this)
        return true;
    for (const Transformer* child : m_Children) {
        if (child->Contains(node))
            return true;
    }
    return false;
}

bool Transformer::IsAnySelected() const
{
    if (IsSelected())
        return true;
    for (const Transformer* child : m_Children) {
        if (child->IsAnySelected())
            return true;
    }
    return false;
}

Transformer* Transformer::FindDeepestSelected(int& depth)
{
    Transformer* best = nullptr;
    int bestDepth = depth;
    for (Transformer* child : m_Children) {
        int childDepth = depth + 1;
        Transformer* found = child->FindDeepestSelected(childDepth);
        if (found && childDepth > bestDepth) {
            best = found;
            bestDepth = childDepth;
        }
    }
    if (best) {
        depth = bestDepth;
        return best;
    }
    return IsSelected() ? this : nullptr;
}

Transformer* Transformer::FindDeepestSelectedNode()
{
    int depth = 0;
    return FindDeepestSelected(depth);
}

Pattern* FindParentPattern(Transformer* node)
{
    for (; node; node = node->GetParent()) {
        if (node->GetType() == ElementType2DPattern)
            return dynamic_cast<Pattern*>(node);
    }
    return nullptr;
}

} // namespace Tandrel
