// The undo state of one pattern's internal shapes for the pattern editor's
// delete and duplicate commands: the list as it was and the shapes the
// change removes. Holds references; a list deletes its shapes only when
// the list it copied was owning. Stored by value in the undo records.
#pragma once

#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Shapes/ShapeOutlineCopy.h"

#include <vector>

namespace Tandrel {

class Pattern;

class UndoPatternAndShape {
public:
    UndoPatternAndShape() = default;
    // The same references and owning flags.
    UndoPatternAndShape(const UndoPatternAndShape& other);
    UndoPatternAndShape& operator=(const UndoPatternAndShape&) = delete;
    virtual ~UndoPatternAndShape() = default;

    Pattern* m_Pattern = nullptr;
    Shape2DList m_ShapesBefore;
    Shape2DList m_ShapesToRemove;
};

// Records, before the editor deletes the current selection, which internal
// shapes of the pattern go as a whole (at most one snapshot appended) and a
// copy of the points and lines of every shape that only loses part of its
// outline.
void SnapshotSelectionForDelete(
    Pattern* pattern, std::vector<UndoPatternAndShape>& snapshots, std::vector<ShapeOutlineCopy>& outlineCopies);

} // namespace Tandrel
