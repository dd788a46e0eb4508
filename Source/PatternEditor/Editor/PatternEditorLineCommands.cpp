// The editor's commands on the lines of one shape and the line pick the
// tools share.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Geometry/DummyShape2D.h"

namespace Tandrel {

Shape2D* PatternEditor::PickLineAtCursor(vec2 point)
{
    const float tolerance = PickPixels();
    for (Shape2D* shape : m_BaseShapeList) {
        if (shape->PickLine(point, tolerance))
            return shape;
    }
    m_PickedShape = PickShape(this, point, tolerance, false, Shape2D::PICK_LINES);
    if (m_PickedShape)
        return m_PickedShape;
    for (Pattern* pattern : m_PatternList) {
        for (DummyShape2D* baseLine : pattern->GetBaseLines())
            baseLine->UpdateBoundingBox(true);
    }
    for (Pattern* pattern : m_PatternList) {
        for (DummyShape2D* baseLine : pattern->GetBaseLines()) {
            if (baseLine->PickLine(point, tolerance))
                return baseLine;
        }
    }
    return nullptr;
}

bool PatternEditor::SplitLine()
{
    // The split itself (trial on a copy, the seam lines carried over, one
    // UnReSplitLine) comes with the line commands; until then nothing is
    // split.
    return false;
}

} // namespace Tandrel
