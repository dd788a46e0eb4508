// The undo record of a straight line made into a curve with one control
// point (the change-to-curve tool), or of such a curve made straight again
// by deleting its control point, with the selection before and after.
//
// Ownership of the control point follows the edit: while the line holds it
// the line's owner list does, and while the record has taken it off the
// line the record does. So neither the record nor the line needs the other
// alive when it is destroyed.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class Line;
class Point;

class UnReChangeToCurve : public UnReFunction {
public:
    // Called after the edit: straightened tells that it made the line
    // straight, else it made it a curve through the control point.
    UnReChangeToCurve(PatternEditor* editor, Shape2D* shape, Line* line, Point* controlPoint, bool straightened,
        std::vector<ObjectSelectionState> before, std::vector<ObjectSelectionState> after);
    ~UnReChangeToCurve() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_OUTLINE; }
    int MarkUpdateLevel() override;

    Point* GetControlPoint() const { return m_ControlPoint; }
    bool IsStraightened() const { return m_Straightened; }

private:
    // curve: the line becomes the quadratic curve through the point, else
    // straight; then the selection is restored.
    void Apply(PatternEditor* editor, bool curve, const std::vector<ObjectSelectionState>& selection);

    Shape2D* m_Shape;
    Line* m_Line;
    Point* m_ControlPoint;
    bool m_Straightened;
    // The point is off the line and the record deletes it.
    bool m_OwnsPoint = false;
    std::vector<ObjectSelectionState> m_Before;
    std::vector<ObjectSelectionState> m_After;
};

// A point on the line's curve belongs to the line's owner list; taken off,
// it leaves that list. The owner list never holds a point twice.
void GiveControlPointToLine(Line& line, Point* point);
void TakeControlPointFromLine(Line& line, Point* point);
// Restores the snapshot and shows its first object (null when gone or
// none) in the scene tree.
void RestoreCurveSelection(PatternEditor* editor, const std::vector<ObjectSelectionState>& selection);

} // namespace Tandrel
