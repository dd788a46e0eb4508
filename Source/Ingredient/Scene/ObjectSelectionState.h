// One record of a selection snapshot: an element (by pointer and id)
// and, for a 2D shape, the selected flags of its outline points, lines and
// curve control points. The editors compare the snapshots taken before and
// after a step and restore them on undo; a record never keeps its object
// alive and ignores it once the element registry no longer maps the id to it.
#pragma once

#include <vector>

namespace Tandrel {

class Element;

class ObjectSelectionState {
public:
    explicit ObjectSelectionState(Element* object);
    // A 2D shape's record: one bit per outline point and per line, and one
    // bit vector per curved line (in line order) over its control points.
    ObjectSelectionState(Element* shape, std::vector<bool> pointFlags, std::vector<bool> lineFlags,
        std::vector<std::vector<bool>> controlPointFlags);

    // The recorded object while the registry still maps the recorded id to
    // that very pointer; null once it is destroyed or its id names another.
    Element* GetObject() const;
    int GetObjectId() const { return m_ObjectId; }
    const std::vector<bool>& GetPointFlags() const { return m_PointFlags; }
    const std::vector<bool>& GetLineFlags() const { return m_LineFlags; }
    const std::vector<std::vector<bool>>& GetControlPointFlags() const { return m_ControlPointFlags; }

    // Selects the object again; a 2D shape puts back the flags of its points,
    // lines and control points instead. The caller clears the current
    // selection first; a destroyed object is skipped.
    void Restore() const;

    bool operator==(const ObjectSelectionState& other) const;

private:
    Element* m_Object;
    int m_ObjectId;
    std::vector<bool> m_PointFlags;
    std::vector<bool> m_LineFlags;
    std::vector<std::vector<bool>> m_ControlPointFlags;
};

// Same length, the same live object (or both gone) and the same flags in
// every record.
bool SelectionStatesEqual(const std::vector<ObjectSelectionState>& a, const std::vector<ObjectSelectionState>& b);

// A plain record for every selected object of the list, in list order.
template <typename List> void CollectSelectedStates(const List& objects, std::vector<ObjectSelectionState>& states)
{
    for (auto* object : objects) {
        if (object->IsSelected())
            states.emplace_back(object);
    }
}

} // namespace Tandrel
