// Two meshed square patterns in a pattern editor, sewn as the layout asks
// (sides run bottom to bottom, or from the shared corner), and the cloth
// controller built from them as the 3D view builds it. The fixture owns the
// patterns and the pair; the controller holds references on them and is
// the scene root's current cloth controller while it exists.
#pragma once

#include "Cloth/ClothController.h"
#include "Cloth/ClothHooksScope.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/MeshablePattern.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSet.h"

#include <memory>

namespace TandrelTest {

class TwoSquareGarment {
public:
    enum Layout {
        Separate, // no seam
        SewnEdge, // A's right edge to B's left edge
        SewnCorner, // A's right and top edges to B's left and top edges: two segments meeting at a joint
        SelfSewn, // A's right edge to A's bottom edge, both starting at their shared corner
        SewnEdgeAndInner, // SewnEdge, and B's right edge to A's inner line (needs a fold value)
    };

    // side: square side in mm; resolution: the mesh's particle distance;
    // foldValue: when not 0, A gets an inner line with that fold value.
    explicit TwoSquareGarment(
        Layout layout = SewnEdge, float foldValue = 0.0f, float side = 100.0f, float resolution = 20.0f)
        : m_A(Rectangle(0, 0, side, side), resolution)
        , m_B(Rectangle(2 * side, 0, 3 * side, side), resolution)
    {
        InstallHooks();
        if (foldValue != 0.0f) {
            m_FoldLine = &m_A.AddShape({{0.5f * side, 0.2f * side}, {0.5f * side, 0.8f * side}}, false, false);
            m_FoldLine->SetFoldValue(foldValue);
        }
        m_A.BuildSegments();
        m_B.BuildSegments();
        if (layout == SewnEdge || layout == SewnCorner || layout == SewnEdgeAndInner)
            Sew(A(), 1, B(), 3);
        if (layout == SewnEdgeAndInner)
            Sew(B(), 1, *m_FoldLine, 0);
        if (layout == SewnCorner)
            Sew(A(), 2, B(), 2);
        if (layout == SelfSewn)
            Sew(A(), 1, A(), 0);
        m_A.BuildVertices();
        m_B.BuildVertices();
        A().BuildMesh(false, false);
        B().BuildMesh(false, false);
        for (Tandrel::Pattern* pattern : {&A(), &B()}) {
            m_Editor.AddChild(pattern);
            m_Editor.GetPatternList().PushBack(pattern);
        }
        if (layout == SewnEdge || layout == SewnEdgeAndInner)
            AddSeam(A(), 1, 1, B(), 3, 3);
        if (layout == SewnEdgeAndInner)
            AddSeam(B(), 1, 1, *m_FoldLine, 0, 0);
        if (layout == SewnCorner)
            AddSeam(A(), 1, 2, B(), 3, 2);
        if (layout == SelfSewn)
            AddSeam(A(), 1, 1, A(), 0, 0);
    }
    TwoSquareGarment(const TwoSquareGarment&) = delete;
    TwoSquareGarment& operator=(const TwoSquareGarment&) = delete;
    ~TwoSquareGarment()
    {
        DropController();
        m_Editor.GetSeamLinePairList().Clear();
        m_Editor.GetPatternList().Clear();
        m_Editor.GetChildren().Clear();
        Tandrel::Pattern::SetClothHooks({});
        Tandrel::Shape2D::SetSceneHooks({});
    }

    // The first side runs forward from the start of line first0 to the end
    // of line first1, the second backward from the end of line second0 to
    // the start of line second1.
    Tandrel::SeamLinePair& AddSeam(Tandrel::Shape2D& first, std::size_t first0, std::size_t first1,
        Tandrel::Shape2D& second, std::size_t second0, std::size_t second1)
    {
        m_Pairs.push_back(std::make_unique<Tandrel::SeamLinePair>());
        Tandrel::SeamLinePair& pair = *m_Pairs.back();
        const Tandrel::LineList& a = first.GetLineList();
        const Tandrel::LineList& b = second.GetLineList();
        pair.GetFirst().Setup(&first, Tandrel::SeamLine::DefaultColour(), a[first0], a[first1], 0.0f, 1.0f, true);
        pair.GetSecond().Setup(
            &second, Tandrel::SeamLine::DefaultColour(), b[second0], b[second1], 1.0f, 0.0f, false);
        pair.GetFirst().CollectSegments(false);
        pair.GetSecond().CollectSegments(false);
        m_Editor.GetSeamLinePairList().PushBack(&pair);
        return pair;
    }

    // Builds the controller and makes it the scene's current one.
    Tandrel::ClothController& Build(const Tandrel::ClothControllerDisplayState& display = {})
    {
        DropController();
        m_Controller = new Tandrel::ClothController(m_Editor, {}, Tandrel::DeforZelmProperties(), display);
        Tandrel::g_Library.AddController(m_Controller);
        return *m_Controller;
    }
    void DropController()
    {
        if (!m_Controller)
            return;
        Tandrel::g_Library.RemoveClothController(m_Controller);
        m_Controller = nullptr;
    }

    Tandrel::Pattern& A() { return m_A.Get(); }
    Tandrel::Pattern& B() { return m_B.Get(); }
    Tandrel::SeamLinePair& Pair(std::size_t i = 0) { return *m_Pairs[i]; }
    Tandrel::PatternEditor& Editor() { return m_Editor; }
    Tandrel::ClothController* Controller() { return m_Controller; }
    // A's inner line, null without a fold value.
    Tandrel::Shape2D* FoldLine() { return m_FoldLine; }

private:
    // Segments of the two lines get one segment set, with the second run
    // against the first.
    static void Sew(Tandrel::Shape2D& first, std::size_t firstLine, Tandrel::Shape2D& second, std::size_t secondLine)
    {
        Tandrel::Segment* a = first.GetSegments()[firstLine];
        Tandrel::Segment* b = second.GetSegments()[secondLine];
        Tandrel::SegmentSet::Merge(*a->GetSet(), *b->GetSet(), true);
        a->GetSet()->UnifyDivisionCounts();
    }

    static void InstallHooks() { InstallClothHooks(); }

    MeshablePattern m_A;
    MeshablePattern m_B;
    Tandrel::PatternEditor m_Editor;
    std::vector<std::unique_ptr<Tandrel::SeamLinePair>> m_Pairs;
    Tandrel::ClothController* m_Controller = nullptr;
    Tandrel::Shape2D* m_FoldLine = nullptr;
};

} // namespace TandrelTest
