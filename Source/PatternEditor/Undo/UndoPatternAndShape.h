// What a delete takes from one pattern besides outline points: the
// pattern's inner-shape and print-texture lists as they were and the inner
// shapes and print textures that go. Stored by value in the delete record,
// which exchanges the "before" lists with the pattern's on undo and redo.
// All its lists are views: nothing is deleted with them.
#pragma once

#include "PatternEditor/Shapes/PrintTextureList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Shapes/ShapeOutlineCopy.h"

#include <vector>

namespace Tandrel {

class Pattern;

class UndoPatternAndShape {
public:
    UndoPatternAndShape() = default;
    // Every member: the same pattern, elements and owning flags.
    UndoPatternAndShape(const UndoPatternAndShape& other);
    UndoPatternAndShape& operator=(const UndoPatternAndShape& other);
    virtual ~UndoPatternAndShape() = default;

    // Which of the pattern's lists an undo or redo exchanges is fixed by
    // what the delete removed, never by what an exchange left here.
    bool RemovesInnerShapes() const { return !m_ShapesToRemove.IsEmpty(); }
    bool RemovesPrintTextures() const { return !m_PrintTexturesToRemove.IsEmpty(); }

    Pattern* m_Pattern = nullptr;
    Shape2DList m_ShapesBefore;
    Shape2DList m_ShapesToRemove;
    PrintTextureList m_PrintTexturesBefore;
    PrintTextureList m_PrintTexturesToRemove;
};

// Records, before the selection is deleted, what it takes from the pattern
// (Pattern::RecordDeleteSnapshot): at most one snapshot of the inner shapes
// and print textures that go, and an outline copy of the pattern and of
// each inner shape that keeps some of its points.
void DuplicateSelectedPatterns(
    Pattern* pattern, std::vector<UndoPatternAndShape>& snapshots, std::vector<ShapeOutlineCopy>& outlineCopies);

} // namespace Tandrel
