#include "Ingredient/Scene/ObjectSelectionState.h"

#include "Ingredient/Scene/Element.h"

#include <utility>

namespace Tandrel {

ObjectSelectionState::ObjectSelectionState(Element* object)
    : m_Object(object)
    , m_ObjectId(object ? object->GetId() : 0)
{
}

ObjectSelectionState::ObjectSelectionState(Element* shape, std::vector<bool> pointFlags, std::vector<bool> lineFlags,
    std::vector<std::vector<bool>> controlPointFlags)
    : m_Object(shape)
    , m_ObjectId(shape ? shape->GetId() : 0)
    , m_PointFlags(std::move(pointFlags))
    , m_LineFlags(std::move(lineFlags))
    , m_ControlPointFlags(std::move(controlPointFlags))
{
}

Element* ObjectSelectionState::GetObject() const
{
    // The registry entry is live; the recorded pointer may not be, so it is
    // only compared, never dereferenced.
    Element* live = m_Object ? Element::FindElement(m_ObjectId) : nullptr;
    if (!live || live != m_Object)
        return nullptr;
    return m_Object;
}

void ObjectSelectionState::Restore() const
{
    if (Element* object = GetObject())
        object->RestoreSelectionState(*this);
}

bool ObjectSelectionState::operator==(const ObjectSelectionState& other) const
{
    return GetObject() == other.GetObject() && m_PointFlags == other.m_PointFlags && m_LineFlags == other.m_LineFlags
        && m_ControlPointFlags == other.m_ControlPointFlags;
}

bool SelectionStatesEqual(const std::vector<ObjectSelectionState>& a, const std::vector<ObjectSelectionState>& b)
{
    return a == b;
}

} // namespace Tandrel
