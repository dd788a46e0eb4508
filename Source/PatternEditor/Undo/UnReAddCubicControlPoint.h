// The undo record of a control point inserted into a line by the
// edit-curve-point tool (a line that was not a multi-point curve becomes
// one): the line's control points and curve kind from before, the new
// point and the selection before and after. Undo and redo exchange the
// stored curve with the line's. The new point belongs to the line's owner
// list while it is on the line and to the record while undone.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Undo/UnReDeleteCubicControlPoint.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class UnReAddCubicControlPoint : public UnReFunction {
public:
    // Called after the insertion.
    UnReAddCubicControlPoint(PatternEditor* editor, Shape2D* shape, const PointList& before, Point* newPoint,
        std::uint64_t lineIndex, std::int32_t kind, std::vector<ObjectSelectionState> selectionBefore,
        std::vector<ObjectSelectionState> selectionAfter);
    ~UnReAddCubicControlPoint() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override;

    Point* GetNewPoint() const { return m_NewPoint; }

private:
    void Exchange(PatternEditor* editor, const std::vector<ObjectSelectionState>& selection);

    Shape2D* m_Shape;
    StoredCurve m_Stored;
    Point* m_NewPoint;
    std::uint64_t m_LineIndex;
    bool m_OwnsPoint = false;
    std::vector<ObjectSelectionState> m_Before;
    std::vector<ObjectSelectionState> m_After;
};

} // namespace Tandrel
