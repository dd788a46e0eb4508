/*
 * Restores the tree snapshot of the side being entered, then swaps the pattern's live
 * texture-shape list with the stored one. Undo and redo use the same exchange, so they must
 * alternate, starting with undo. Who owns the added shapes switches with the edit through
 * SetInEffect.
 */
#include "PatternEditor/Undo/Properties/UnReAddTextureShape.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"

namespace Tandrel {

UnReAddTextureShape::UnReAddTextureShape(HierarchyDeposit* before, HierarchyDeposit* after,
    Shape2DList* textureShapes, Shape2DList* textureShapeOwners, const Shape2DList& storedList,
    const Shape2DList& reselect, const Shape2DList& addedShapes)
    : m_TextureShapes(textureShapes)
    , m_DepositBefore(before)
    , m_DepositAfter(after)
{
    AssignView(m_StoredList, storedList);
    AssignView(m_Reselect, reselect);
    m_AddedShapes.Take(addedShapes.Items(), textureShapeOwners);
}

UnReAddTextureShape::~UnReAddTextureShape()
{
    TD_CHECK(m_DepositBefore != nullptr && m_DepositAfter != nullptr);
    delete m_DepositBefore;
    delete m_DepositAfter;
}

void UnReAddTextureShape::Undo(PatternEditor*)
{
    m_DepositBefore->Restore();
    // Must run before the exchange, while m_StoredList still holds the list from before the edit;
    // afterwards it holds the list with the added shapes.
    for (Shape2D* shape : m_StoredList)
        shape->DeselectAll();
    for (Shape2D* shape : m_Reselect)
        shape->SelectNode(false, false, true);
    ExchangeLists(*m_TextureShapes, m_StoredList);
    m_AddedShapes.SetInEffect(false);
}

void UnReAddTextureShape::Redo(PatternEditor*)
{
    m_DepositAfter->Restore();
    ExchangeLists(*m_TextureShapes, m_StoredList);
    m_AddedShapes.SetInEffect(true);
    const std::vector<Shape2D*>& added = m_AddedShapes.Objects();
    if (added.empty())
        return;
    // The parent is deselected first, then the added shapes are selected.
    if (Transformer* parent = added.front()->GetParent())
        parent->DeselectAll();
    for (Shape2D* shape : added)
        shape->SelectNode(false, false, true);
}

} // namespace Tandrel
