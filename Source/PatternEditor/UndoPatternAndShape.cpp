#include "PatternEditor/UndoPatternAndShape.h"

#include "PatternEditor/Pattern.h"

namespace Tandrel {

namespace {
void CopyReferences(const Shape2DList& from, Shape2DList& to, bool owns)
{
    to.SetOwns(false);
    to.Clear();
    for (Shape2D* shape : from)
        to.PushBack(shape);
    to.SetOwns(owns);
}

bool GoesAsWhole(Shape2D* shape)
{
    return shape->IsFullySelected(false) || (shape->HasSelection() && shape->DeleteLeavesTooFewPoints());
}

// A shape that loses only part of its outline.
void AppendPartialOutlineCopy(Shape2D* shape, std::vector<ShapeOutlineCopy>& outlineCopies)
{
    if (!shape->HasSelection() || GoesAsWhole(shape))
        return;
    outlineCopies.emplace_back(shape);
}
} // namespace

UndoPatternAndShape::UndoPatternAndShape(const UndoPatternAndShape& other)
    : m_Pattern(other.m_Pattern)
{
    CopyReferences(other.m_ShapesBefore, m_ShapesBefore, other.m_ShapesBefore.Owns());
    CopyReferences(other.m_ShapesToRemove, m_ShapesToRemove, other.m_ShapesToRemove.Owns());
}

void SnapshotSelectionForDelete(
    Pattern* pattern, std::vector<UndoPatternAndShape>& snapshots, std::vector<ShapeOutlineCopy>& outlineCopies)
{
    UndoPatternAndShape snapshot;
    snapshot.m_Pattern = pattern;
    Shape2DList& shapes = pattern->GetInternalShapes();
    for (Shape2D* shape : shapes) {
        if (GoesAsWhole(shape))
            snapshot.m_ShapesToRemove.PushBack(shape);
    }
    if (snapshot.m_ShapesToRemove.Size() > 0)
        CopyReferences(shapes, snapshot.m_ShapesBefore, shapes.Owns());
    if (snapshot.m_ShapesBefore.Size() > 0)
        snapshots.push_back(snapshot);

    AppendPartialOutlineCopy(pattern, outlineCopies);
    for (Shape2D* shape : shapes)
        AppendPartialOutlineCopy(shape, outlineCopies);
}

} // namespace Tandrel
