#include "PatternEditor/Undo/UndoPatternAndShape.h"

#include "PatternEditor/Patterns/Pattern.h"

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
        if (shape->IsDeletedAsWhole())
            snapshot.m_ShapesToRemove.PushBack(shape);
    }
    if (snapshot.m_ShapesToRemove.Size() > 0)
        CopyReferences(shapes, snapshot.m_ShapesBefore, shapes.Owns());
    if (snapshot.m_ShapesBefore.Size() > 0)
        snapshots.push_back(snapshot);

    // Shapes that go as a whole or were not touched add nothing.
    Shape2D::AppendOutlineCopy(pattern, outlineCopies);
    for (Shape2D* shape : shapes)
        Shape2D::AppendOutlineCopy(shape, outlineCopies);
}

} // namespace Tandrel
