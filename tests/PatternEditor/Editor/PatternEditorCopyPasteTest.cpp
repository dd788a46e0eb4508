/*
 * Selects patterns and inner shapes, copies them into the editor's buffer and pastes them with
 * simulated mouse input. The buffer has separate lists for patterns, inner shapes and the seam
 * pairs between them, and the copies are independent of the document, so they outlast a delete or
 * a new document. Outlines are compared in world coordinates, because a copy may hold other local
 * positions than its source. A paste moves the buffer's centre to the cursor, and the expected
 * positions follow from that.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Seams/SeamLineFixtures.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::SeamLinePair;
using Tandrel::Shape2D;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;
using TandrelTest::SeamRun;
using TandrelTest::WorldPoints;

namespace {

// Three 100 x 100 panels side by side (A at x 0, B at 200, C at 400), with
// a seam from A's right edge to B's left edge and one from B to C.
struct ThreePanels : EditorInHeadlessWindow {
    // The panels are references to patterns the base owns. The base is constructed first and
    // destroyed last, so they stay valid for the whole life of this fixture.
    ThreePanels()
        : m_A(AddPattern(Rectangle(vec2(0, 0), vec2(100, 100))))
        , m_B(AddPattern(Rectangle(vec2(200, 0), vec2(300, 100))))
        , m_C(AddPattern(Rectangle(vec2(400, 0), vec2(500, 100))))
    {
        TandrelTest::MessageBoxes().Clear();
        // Outline positions: line 1 (the right edge) is [0.25, 0.5], line 3
        // (the left edge) [0.75, 1].
        m_AB = Sew(SeamRun(m_A, 0.25f, 0.5f, true), SeamRun(m_B, 0.75f, 1.0f, false));
        m_BC = Sew(SeamRun(m_B, 0.25f, 0.5f, true), SeamRun(m_C, 0.75f, 1.0f, false));
    }
    // The fixture's own reference on its pairs goes; a record that still
    // holds one keeps its pair until the editor deletes the record.
    ~ThreePanels()
    {
        // The list is emptied before the pairs are released, so it holds no pointer to a deleted
        // pair. The base destructor, which clears the editor, runs after this one.
        m_Editor.GetSeamLinePairList().Clear();
        for (SeamLinePair* pair : m_Sewn)
            Tandrel::g_Library.ReleaseSeamLinePair(pair);
    }
    ThreePanels(const ThreePanels&) = delete;
    ThreePanels& operator=(const ThreePanels&) = delete;
    SeamLinePair* Sew(const Tandrel::SeamLine& first, const Tandrel::SeamLine& second)
    {
        auto* pair = new SeamLinePair(first, second);
        m_Editor.GetSeamLinePairList().Add(pair);
        // Remembered so that the destructor can give up the fixture's reference. A plain delete
        // there could destroy a pair that an undo record still holds.
        m_Sewn.push_back(pair);
        return pair;
    }
    static void SelectWhole(Shape2D& shape) { shape.Select(); }

    Pattern& m_A;
    Pattern& m_B;
    Pattern& m_C;
    SeamLinePair* m_AB = nullptr;
    SeamLinePair* m_BC = nullptr;
    std::vector<SeamLinePair*> m_Sewn;
};

// Point-for-point comparison of two outlines in the pattern window.
void ExpectSameWorldOutline(const Shape2D& actual, const std::vector<vec2>& expected)
{
    const std::vector<vec2> points = WorldPoints(actual);
    ASSERT_EQ(points.size(), expected.size());
    // Points are matched by index, so an outline that starts at another corner or runs the other
    // way fails even if it covers the same area.
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-3f) << i;
    }
}

bool IsIdentity(const mat3& m)
{
    const mat3 identity = mat3::Identity();
    // Compared without a tolerance: the nine values must be exactly those of the identity, not
    // merely close after some calculation.
    return std::equal(&m[0], &m[0] + 9, &identity[0]);
}

// A paste click of tool 17 at the point: the move that places the buffer,
// then the press and release.
void PasteAt(EditorInHeadlessWindow& window, vec2 point, int modifiers = 0)
{
    // Set for each paste, because the editor returns to the edit tool after a click, whether the
    // paste was carried out or refused.
    window.m_Editor.SetMode(PatternEditor::MODE_PASTE);
    window.m_Mouse.Move(point, modifiers);
    window.m_Mouse.Press(point, TandrelTest::LEFT_BUTTON, modifiers);
    window.m_Mouse.Release(point, modifiers);
}

} // namespace

TEST(CopySelection, TwoSewnPatternsCopyWithTheirPairButNotTheSeamToAThird)
{
    ThreePanels f;
    f.SelectWhole(f.m_A);
    f.SelectWhole(f.m_B);
    f.m_Editor.CopySelection();

    const Tandrel::PatternList& copies = f.m_Editor.GetCopyPatternList();
    ASSERT_EQ(copies.Size(), 2u);
    EXPECT_NE(copies[0], &f.m_A);
    ExpectSameWorldOutline(*copies[0], WorldPoints(f.m_A));
    ExpectSameWorldOutline(*copies[1], WorldPoints(f.m_B));
    EXPECT_EQ(copies[0]->GetParent(), nullptr);
    EXPECT_TRUE(f.m_Editor.GetCopyShapeList().IsEmpty());
    // The seam from B to C has one side on a pattern that isn't selected, so only the pair between
    // A and B is copied.
    ASSERT_EQ(f.m_Editor.GetCopySeamLinePairList().Size(), 1u);
    const SeamLinePair& pair = *f.m_Editor.GetCopySeamLinePairList()[0];
    // The copied pair must name the copies; a pair still naming A and B would tie the buffer to
    // the document.
    EXPECT_EQ(pair.GetFirst().GetPattern(), copies[0]);
    EXPECT_EQ(pair.GetSecond().GetPattern(), copies[1]);
    EXPECT_EQ(pair.GetFirst().GetStartLineIndex(), f.m_AB->GetFirst().GetStartLineIndex());
}

TEST(CopySelection, SewnInnerShapesCopyInWorldCoordinatesWithAPairThatNamesNoPattern)
{
    ThreePanels f;
    // Inner shapes of A placed by their local matrices, and an inner shape
    // of B that is ignored because A comes first.
    Shape2D& left = f.AddInnerShape(f.m_A, Rectangle(vec2(10, 10), vec2(40, 40)), false);
    Shape2D& right = f.AddInnerShape(f.m_A, Rectangle(vec2(60, 10), vec2(90, 40)), false);
    Shape2D& other = f.AddInnerShape(f.m_B, Rectangle(vec2(210, 10), vec2(240, 40)), false);
    f.Sew(SeamRun(left, 0.25f, 0.5f, true), SeamRun(right, 0.75f, 1.0f, false));
    // Taken before the copy, as the reference for the buffer's outline.
    const std::vector<vec2> leftWorld = WorldPoints(left);
    left.Select();
    right.Select();
    other.Select();
    f.m_Editor.CopySelection();

    EXPECT_TRUE(f.m_Editor.GetCopyPatternList().IsEmpty());
    const Tandrel::Shape2DList& shapes = f.m_Editor.GetCopyShapeList();
    ASSERT_EQ(shapes.Size(), 2u);
    // With an identity matrix and no parent, the copy's point positions are themselves world
    // positions.
    EXPECT_TRUE(IsIdentity(shapes[0]->GetLocalMatrix()));
    EXPECT_EQ(shapes[0]->GetParent(), nullptr);
    ExpectSameWorldOutline(*shapes[0], leftWorld);
    ASSERT_EQ(f.m_Editor.GetCopySeamLinePairList().Size(), 1u);
    const SeamLinePair& pair = *f.m_Editor.GetCopySeamLinePairList()[0];
    // Both sides refer to the copied shapes, in the order in which the buffer lists them.
    EXPECT_EQ(pair.GetFirst().GetShape(), shapes[0]);
    EXPECT_EQ(pair.GetSecond().GetShape(), shapes[1]);
    // The buffer outlives the document: it keeps no pattern of it.
    EXPECT_EQ(pair.GetFirst().GetPattern(), nullptr);
    EXPECT_EQ(pair.GetSecond().GetPattern(), nullptr);
}

TEST(CopySelection, PatternsCopiedWithInnerShapesOfAnotherPatternKeepThePatternPairs)
{
    ThreePanels f;
    Shape2D& first = f.AddInnerShape(f.m_C, Rectangle(vec2(410, 10), vec2(440, 40)), false);
    Shape2D& second = f.AddInnerShape(f.m_C, Rectangle(vec2(460, 10), vec2(490, 40)), false);
    f.Sew(SeamRun(first, 0.25f, 0.5f, true), SeamRun(second, 0.75f, 1.0f, false));
    f.SelectWhole(f.m_A);
    f.SelectWhole(f.m_B);
    first.Select();
    second.Select();
    f.m_Editor.CopySelection();

    ASSERT_EQ(f.m_Editor.GetCopyPatternList().Size(), 2u);
    EXPECT_EQ(f.m_Editor.GetCopyShapeList().Size(), 2u);
    // Two seams lie wholly within the selection, but once patterns are copied only the pair
    // between patterns goes along; the one between C's inner shapes is left out.
    ASSERT_EQ(f.m_Editor.GetCopySeamLinePairList().Size(), 1u);
    EXPECT_EQ(f.m_Editor.GetCopySeamLinePairList()[0]->GetFirst().GetPattern(), f.m_Editor.GetCopyPatternList()[0]);

    // The paste then sews the two new patterns together.
    PasteAt(f, vec2(150, 300));
    const Tandrel::PatternList& patterns = f.m_Editor.GetPatternList();
    // The three panels keep indices 0 to 2, and the pasted copies follow at 3 and 4 in buffer
    // order.
    ASSERT_EQ(patterns.Size(), 5u);
    const SeamLinePair* pasted = f.m_Editor.GetSeamLinePairList().Back();
    EXPECT_EQ(pasted->GetFirst().GetPattern(), patterns[3]);
    EXPECT_EQ(pasted->GetSecond().GetPattern(), patterns[4]);
}

TEST(CopySelection, AnOuterOutlineWithAPartlySelectedInnerShapeCopiesNothing)
{
    ThreePanels f;
    Shape2D& inner = f.AddInnerShape(f.m_A, Rectangle(vec2(10, 10), vec2(40, 40)), false);
    // The outline is selected piece by piece, so that the inner shape is left with a single
    // selected point. The selection is then neither a whole pattern nor a whole inner shape.
    for (Tandrel::Point* point : f.m_A.GetPointList())
        point->SetSelected(true);
    for (Tandrel::Line* line : f.m_A.GetLineList())
        line->Select();
    inner.GetPointList()[0]->SetSelected(true);
    f.m_Editor.CopySelection();
    EXPECT_TRUE(f.m_Editor.GetCopyPatternList().IsEmpty());
    EXPECT_TRUE(f.m_Editor.GetCopyShapeList().IsEmpty());
}

TEST(CopyAsPattern, ClosedInnerShapesBecomePatternsInPlaceAndOpenLinesAreSkipped)
{
    ThreePanels f;
    Shape2D& closed = f.AddInnerShape(f.m_A, Rectangle(vec2(10, 10), vec2(40, 40)), true);
    // AddInnerShape makes only closed shapes, so the open line is linked by hand. The call above
    // has already made the owner list own its entries, so this shape is deleted with them.
    auto* open = new Shape2D({vec2(50, 50), vec2(90, 90)}, &f.m_A, &f.m_Editor, false, false);
    f.m_A.AddChild(open);
    f.m_A.GetInternalShapes().PushBack(open);
    f.m_A.GetInternalShapeOwners().PushBack(open);
    closed.Select();
    open->Select();
    f.m_Editor.CopyAsPattern();

    const Tandrel::PatternList& copies = f.m_Editor.GetCopyPatternList();
    ASSERT_EQ(copies.Size(), 1u);
    EXPECT_EQ(copies[0]->GetType(), Tandrel::ElementType2DPattern);
    // The source is a hole, but the pattern made from it is an ordinary outline.
    EXPECT_FALSE(copies[0]->IsHole());
    EXPECT_TRUE(IsIdentity(copies[0]->GetLocalMatrix()));
    ExpectSameWorldOutline(*copies[0], WorldPoints(closed));
    EXPECT_TRUE(f.m_Editor.GetCopySeamLinePairList().IsEmpty());
}

TEST(CopyAsInnerShape, AnOutlinePastesAsAnInnerShapeOfThePatternUnderTheClick)
{
    ThreePanels f;
    // A small panel whose outline goes inside C.
    Pattern& patch = f.AddPattern(Rectangle(vec2(0, 300), vec2(20, 320)));
    patch.Select();
    f.m_Editor.CopyAsInnerShape();
    const Tandrel::Shape2DList& shapes = f.m_Editor.GetCopyShapeList();
    ASSERT_EQ(shapes.Size(), 1u);
    EXPECT_TRUE(IsIdentity(shapes[0]->GetLocalMatrix()));
    ExpectSameWorldOutline(*shapes[0], WorldPoints(patch));

    // The offset is (450, 50) - (10, 310) = (440, -260), which takes the corner (0, 300) to (440,
    // 40), well inside C.
    PasteAt(f, vec2(450, 50));
    ASSERT_EQ(f.m_C.GetInternalShapes().Size(), 1u);
    const Shape2D& pasted = *f.m_C.GetInternalShapes()[0];
    EXPECT_EQ(pasted.GetParent(), &f.m_C);
    // The buffer's centre (10, 310) lands under the cursor.
    ExpectSameWorldOutline(pasted, Rectangle(vec2(440, 40), vec2(460, 60)));
    EXPECT_EQ(f.m_Editor.GetMode(), PatternEditor::MODE_EDIT_PATTERN);
    f.m_Editor.Undo();
    EXPECT_TRUE(f.m_C.GetInternalShapes().IsEmpty());
}

TEST(PasteTool, MirrorPasteReflectsAboutTheBufferCentreThenMovesUnderTheCursor)
{
    EditorInHeadlessWindow window;
    // A right triangle: the mirror is told apart from a plain move.
    Pattern& triangle = window.AddPattern({vec2(0, 0), vec2(100, 0), vec2(0, 50)});
    triangle.Select();
    window.m_Editor.CopySelection();
    window.m_Editor.SetMirrorPaste(true);
    PasteAt(window, vec2(1050, 25));

    ASSERT_EQ(window.m_Editor.GetPatternList().Size(), 2u);
    // The first point (0, 0) is mirrored to (100, 0) and then moved by 1000 to (1100, 0). The
    // points keep their order, so the outline now runs clockwise.
    const Pattern& pasted = *window.m_Editor.GetPatternList()[1];
    // Mirrored about x = 50, then the centre (50, 25) moved to (1050, 25).
    ExpectSameWorldOutline(pasted, {vec2(1100, 0), vec2(1000, 0), vec2(1100, 50)});
    EXPECT_EQ(window.m_Editor.GetUndoCount(), 1u);
    // The buffer is untouched and pastes again.
    EXPECT_EQ(window.m_Editor.GetCopyPatternList().Size(), 1u);
    window.m_Editor.SetMirrorPaste(false);
    // Without the mirror this is a plain move by (0, 200): the point (0, 50) lands at (0, 250).
    PasteAt(window, vec2(50, 225));
    ASSERT_EQ(window.m_Editor.GetPatternList().Size(), 3u);
    ExpectSameWorldOutline(*window.m_Editor.GetPatternList()[2], {vec2(0, 200), vec2(100, 200), vec2(0, 250)});
}

TEST(PasteTool, ShiftKeepsTheOffsetHorizontalVerticalOrDiagonal)
{
    EditorInHeadlessWindow window;
    window.AddPattern(Rectangle(vec2(0, 0), vec2(100, 100))).Select();
    window.m_Editor.CopySelection();
    window.m_Editor.SetMode(PatternEditor::MODE_PASTE);
    struct Case {
        vec2 cursor;
        vec2 direction;
    };
    // From the buffer centre (50, 50).
    const Case cases[] = {{vec2(350, 70), vec2(1, 0)}, {vec2(40, 400), vec2(0, 1)}, {vec2(250, 260), vec2(1, 1)},
        {vec2(-150, 250), vec2(-1, 1)}};
    for (const Case& c : cases) {
        window.m_Mouse.Move(c.cursor, TandrelTest::SHIFT_KEY);
        const vec2 offset = window.m_Editor.GetPasteOffset();
        // The cross product is zero when the offset is parallel to the direction, and the positive
        // dot product below rules out the opposite way.
        EXPECT_NEAR(offset.x * c.direction.y - offset.y * c.direction.x, 0.0f, 1e-2f)
            << c.cursor.x << ", " << c.cursor.y;
        EXPECT_GT(offset.x * c.direction.x + offset.y * c.direction.y, 0.0f);
    }
    // The same cursor as in the first case, now without Shift: the full offset (300, 20) returns,
    // so the constraint lasts only while the key is held.
    window.m_Mouse.Move(vec2(350, 70));
    EXPECT_NEAR(window.m_Editor.GetPasteOffset().x, 300.0f, 1e-3f);
    EXPECT_NEAR(window.m_Editor.GetPasteOffset().y, 20.0f, 1e-3f);
}

TEST(PasteTool, RefusedPastesAddNothingAndReturnToTheEditTool)
{
    ThreePanels f;
    // An empty buffer: the click only changes the tool.
    PasteAt(f, vec2(50, 50));
    EXPECT_EQ(f.m_Editor.GetMode(), PatternEditor::MODE_EDIT_PATTERN);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 0u);

    // Shapes released outside every pattern.
    Shape2D& inner = f.AddInnerShape(f.m_A, Rectangle(vec2(10, 10), vec2(90, 90)), true);
    inner.Select();
    f.m_Editor.CopySelection();
    ASSERT_EQ(f.m_Editor.GetCopyShapeList().Size(), 1u);
    TandrelTest::MessageBoxes().Clear();
    PasteAt(f, vec2(150, 500));
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Please click inside of Pattern.")});
    EXPECT_EQ(f.m_Editor.GetMode(), PatternEditor::MODE_EDIT_PATTERN);

    // An 80 x 80 hole centred on C's corner would cross its outline.
    TandrelTest::MessageBoxes().Clear();
    // The click itself is inside C, so this is refused for another reason than the last one: the
    // hole would span x 455 to 535 and y 55 to 135, while C ends at 500 and 100.
    PasteAt(f, vec2(495, 95));
    EXPECT_FALSE(TandrelTest::MessageTexts().empty());
    EXPECT_TRUE(f.m_C.GetInternalShapes().IsEmpty());
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 0u);
}

TEST(CutAndPaste, CutDeletesTheSelectionAndTheBufferPastesTwice)
{
    ThreePanels f;
    f.SelectWhole(f.m_A);
    f.m_Editor.CopySelection();
    // The buffer holds copies, so deleting the originals leaves it filled for both pastes.
    f.m_Editor.DeleteSelection();
    ASSERT_EQ(f.m_Editor.GetPatternList().Size(), 2u);
    ASSERT_EQ(f.m_Editor.GetCopyPatternList().Size(), 1u);
    PasteAt(f, vec2(50, 300));
    PasteAt(f, vec2(50, 500));
    ASSERT_EQ(f.m_Editor.GetPatternList().Size(), 4u);
    // Two panels remain after the delete, so index 3 is the second paste; its centre (50, 500)
    // puts the square between y 450 and 550.
    ExpectSameWorldOutline(*f.m_Editor.GetPatternList()[3], Rectangle(vec2(0, 450), vec2(100, 550)));
    // Three records: the delete and the two pastes.
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 3u);
}

TEST(CopyBuffer, SurvivesANewDocument)
{
    ThreePanels f;
    Shape2D& inner = f.AddInnerShape(f.m_A, Rectangle(vec2(10, 10), vec2(40, 40)), false);
    Shape2D& other = f.AddInnerShape(f.m_A, Rectangle(vec2(60, 10), vec2(90, 40)), false);
    f.Sew(SeamRun(inner, 0.25f, 0.5f, true), SeamRun(other, 0.75f, 1.0f, false));
    inner.Select();
    other.Select();
    f.m_Editor.CopySelection();
    f.m_Editor.NewDocument();
    ASSERT_EQ(f.m_Editor.GetCopyShapeList().Size(), 2u);

    // The new document has no patterns, so the shapes need a new one under the click to go into.
    Pattern& target = f.AddPattern(Rectangle(vec2(1000, 0), vec2(1200, 200)));
    PasteAt(f, vec2(1100, 100));
    ASSERT_EQ(target.GetInternalShapes().Size(), 2u);
    const SeamLinePair* pasted = f.m_Editor.GetSeamLinePairList().Back();
    // The pair in the buffer names no pattern; the paste fills in the one that receives the shapes
    // and points both sides at the new shapes, in buffer order.
    EXPECT_EQ(pasted->GetFirst().GetPattern(), &target);
    EXPECT_EQ(pasted->GetFirst().GetShape(), target.GetInternalShapes()[0]);
    EXPECT_EQ(pasted->GetSecond().GetShape(), target.GetInternalShapes()[1]);
}
