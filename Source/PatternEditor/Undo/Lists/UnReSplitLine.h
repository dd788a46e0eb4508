// The undo record of an edit that rebuilds the outline of one shape: a
// line split into parts, or a pattern or inner shape unfolded about one of
// its lines (which also mirrors the pattern's inner shapes, print textures
// and base lines). It keeps the shape's point and line lists, and for an
// unfold the pattern's lists and the editor's seam-pair list, as they are
// on the side of the edit that is not shown; undo and redo run the same
// exchanges and differ only in the tree snapshot and selection they
// restore. Seam lines that ended on a split line are put back at the same
// outline positions on whichever lines now hold them. The objects the edit
// created belong to the shape (or its pattern) while the edit is in effect
// and to the record while it is undone.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Geometry/DummyShape2D.h"
#include "PatternEditor/Geometry/PointList.h"
#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Shapes/PrintTextureList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/Lists/CreatedObjects.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class HierarchyDeposit;
class SeamLine;

class UnReSplitLine : public UnReFunction {
public:
    // After the edit. Takes the lists given by pointer (newPoints and
    // newLines are required, the other three and both deposits may be null)
    // with every object in them, and both deposits. An empty pairsBefore
    // means the edit did not touch the seam-pair list.
    UnReSplitLine(PatternEditor* editor, Shape2D* shape, const PointList& pointsBefore, const LineList& linesBefore,
        PointList* newPoints, LineList* newLines, const std::vector<SeamLine*>& seamLines,
        const SeamLinePairList& pairsBefore, const Shape2DList& innerShapesBefore,
        const PrintTextureList& printTexturesBefore, const DummyShape2DList& baseLinesBefore,
        Shape2DList* newInnerShapes, PrintTextureList* newPrintTextures, DummyShape2DList* newBaseLines,
        HierarchyDeposit* before, HierarchyDeposit* after, std::vector<ObjectSelectionState> selectionBefore,
        std::vector<ObjectSelectionState> selectionAfter);
    ~UnReSplitLine() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override;

    Shape2D* GetShape() const { return m_Shape; }
    const std::vector<Point*>& GetNewPoints() const { return m_NewPoints.Objects(); }
    const std::vector<Line*>& GetNewLines() const { return m_NewLines.Objects(); }
    const std::vector<Shape2D*>& GetNewInnerShapes() const { return m_NewInnerShapes.Objects(); }

private:
    void Exchange(PatternEditor* editor, HierarchyDeposit* deposit, bool inEffect);
    // Takes the list's objects and deletes the list itself.
    template <typename List> static std::vector<typename List::value_type> Release(List* list);

    Shape2D* m_Shape;
    PointList m_StoredPointList;
    LineList m_StoredLineList;
    CreatedObjects<PointList> m_NewPoints;
    CreatedObjects<LineList> m_NewLines;
    std::vector<SeamLine*> m_SeamLines;
    SeamLinePairList m_StoredSeamLinePairList;
    bool m_ExchangesSeamLinePairs = false;
    Shape2DList m_StoredInnerShapeList;
    PrintTextureList m_StoredPrintTextureList;
    DummyShape2DList m_StoredBaseLineList;
    bool m_HasNewInnerShapes = false;
    bool m_HasNewPrintTextures = false;
    bool m_HasNewBaseLines = false;
    CreatedObjects<Shape2DList> m_NewInnerShapes;
    CreatedObjects<PrintTextureList> m_NewPrintTextures;
    CreatedObjects<DummyShape2DList> m_NewBaseLines;
    HierarchyDeposit* m_DepositBefore;
    HierarchyDeposit* m_DepositAfter;
    std::vector<ObjectSelectionState> m_SelectionBefore;
    std::vector<ObjectSelectionState> m_SelectionAfter;
};

} // namespace Tandrel
