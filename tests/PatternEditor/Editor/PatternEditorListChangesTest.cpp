/*
 * Drives a pattern editor in a headless window with mouse events and direct calls, and checks that
 * undo and redo bring back the same objects, compared by address. The long session notes the
 * document's object pointers after each step, then walks the undo records down and up again
 * against those notes. The shorter tests look at single list changes: patterns added together, a
 * point deleted, a pattern deleted with its pair, and the cloth rebuilt after an edit. Raw
 * pointers taken early are used again after deletions, so the tests rely on the undo records
 * keeping removed objects alive until the editor is cleared.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Undo/Lists/UnReChangePatternAndSeamList.h"
#include "PatternEditor/Undo/Lists/UnReDelete.h"
#include "Support/TestEnvironment.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::SeamLinePair;
using Tandrel::Shape2D;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {

// Which objects the document holds, in order: per pattern the pattern,
// its points, its lines and its inner shapes (each with its points and
// lines), then the pairs.
std::vector<const void*> DocumentObjects(PatternEditor& editor)
{
    // Addresses go in, not values, so two snapshots differ when undo puts an equal but new object
    // in the place of the old one. The pointers are only compared and never followed, so a
    // snapshot may outlive the objects it names.
    std::vector<const void*> objects;
    const auto addShape = [&](const Shape2D& shape) {
        objects.push_back(&shape);
        for (const Tandrel::Point* point : shape.GetPointList())
            objects.push_back(point);
        for (const Line* line : shape.GetLineList())
            objects.push_back(line);
    };
    for (Pattern* pattern : editor.GetPatternList()) {
        addShape(*pattern);
        for (Shape2D* inner : pattern->GetInternalShapes())
            addShape(*inner);
        // A null closes the run of a pattern. A plain square gives 1 + 4 + 4 + 1 = 10 entries; an
        // empty editor gives none, which is what state 0 in m_States expects.
        objects.push_back(nullptr);
    }
    for (const SeamLinePair* pair : editor.GetSeamLinePairList())
        objects.push_back(pair);
    return objects;
}

// The line of the shape whose middle lies nearest the world point.
Line* LineNear(Shape2D& shape, vec2 world)
{
    Line* best = nullptr;
    // Larger than the distances met here, so the first line is taken at once. A shape without
    // lines gives null.
    float bestDistance = 1e30f;
    const mat3 m = shape.GetWorldMatrix();
    for (Line* line : shape.GetLineList()) {
        // The point at parameter 0.5 is in the shape's own coordinates while the argument is in
        // world coordinates, so it must pass through the world matrix before the two are compared.
        const vec2 middle = Tandrel::LineGeometry::Transform(m, line->PointAtParameter(0.5f));
        const float d = (middle - world).Length();
        if (d < bestDistance) {
            bestDistance = d;
            best = line;
        }
    }
    return best;
}

// Joins the headless editor to the snapshots that the undo and redo loops replay. Step must be
// called once after each edit, or the index of a state no longer equals the number of records
// behind it.
struct Session : EditorInHeadlessWindow {
    Session()
    {
        // The message log does not belong to the session, so it is emptied first; the later checks
        // for no messages would otherwise count what an earlier test left there.
        TandrelTest::MessageBoxes().Clear();
        m_Editor.SetSnapping(false);
    }

    // Hover, then click, as the view delivers it in the sewing tools.
    void SewClick(vec2 p, int modifiers = 0)
    {
        m_Mouse.Move(p, modifiers);
        m_Mouse.Press(p, TandrelTest::LEFT_BUTTON, modifiers);
        m_Mouse.Release(p, modifiers);
    }

    // One edit step: the document afterwards and one more record.
    void Step(const char* what)
    {
        SCOPED_TRACE(what);
        // Compared before the push: m_States begins with one entry, so after the first edit both
        // numbers must be 1. An edit that writes two records or none is thus reported at its own
        // step, not only later as a shifted undo state.
        EXPECT_EQ(m_Editor.GetUndoCount(), m_States.size()) << what << ": one record per step";
        m_States.push_back(DocumentObjects(m_Editor));
    }

    // State 0 is the empty document, so state i is what the first i records lead to.
    std::vector<std::vector<const void*>> m_States {std::vector<const void*> {}};
};

} // namespace

// The test takes eleven steps, which leaves twelve states and needs eleven undos to reach the
// empty document. A new edit put in between needs its own Step call.
TEST(EditorSession, DrawSewEditDeleteThenUndoAndRedoEveryStep)
{
    Session s;
    PatternEditor& editor = s.m_Editor;

    // Tool 0: a square pattern click by click, closed on the first point.
    editor.SetMode(PatternEditor::MODE_POLYGON);
    // The fifth click lies about 1.4 units from the first point and closes the outline instead of
    // adding a point, hence four points and four lines below.
    for (const vec2 p : {vec2(0, 0), vec2(200, 0), vec2(200, 200), vec2(0, 200), vec2(1, 1)})
        s.m_Mouse.Click(p);
    ASSERT_EQ(editor.GetPatternList().Size(), 1u);
    // Kept for the whole test. This works only because undo and redo hand back the same pattern
    // and do not build a new one.
    Pattern* a = editor.GetPatternList()[0];
    EXPECT_EQ(a->GetPointList().Size(), 4u);
    EXPECT_EQ(a->GetLineList().Size(), 4u);
    s.Step("polygon");

    // Tool 1: the drag, then the view creates the rectangle.
    editor.SetMode(PatternEditor::MODE_RECTANGLE);
    s.m_Mouse.Drag(vec2(300, 0), vec2(500, 200));
    editor.CreatePatternsFromShapes(Rectangle(vec2(300, 0), vec2(500, 200)), {});
    editor.StartOverOperation();
    ASSERT_EQ(editor.GetPatternList().Size(), 2u);
    Pattern* b = editor.GetPatternList()[1];
    s.Step("rectangle");

    // A dart (a hole) and an inner circle in the square.
    editor.CreateInnerShapes(vec2(100, 150), {vec2(100, 170), vec2(90, 150), vec2(100, 130), vec2(110, 150)}, {}, true);
    // The dart is a diamond 20 wide and 40 high around (100, 150). That is inside the square and
    // far from the rectangle, which begins at x = 300, so it must land in a.
    ASSERT_EQ(a->GetInternalShapes().Size(), 1u);
    EXPECT_TRUE(a->GetInternalShapes()[0]->IsHole());
    s.Step("dart");
    std::vector<vec2> circle;
    std::vector<std::int32_t> kinds;
    // Radius 20 around (60, 60) covers 40 to 80 on both axes, clear of the dart, whose lowest x is
    // 90.
    Tandrel::MakeCirclePolygon(vec2(60, 60), 20.0f, circle, kinds);
    editor.CreateInnerShapes(vec2(60, 60), circle, kinds, false);
    ASSERT_EQ(a->GetInternalShapes().Size(), 2u);
    Shape2D* innerCircle = a->GetInternalShapes()[1];
    EXPECT_FALSE(innerCircle->IsHole());
    s.Step("inner circle");

    // Tool 5: the square's right side to the rectangle's left side.
    editor.SetMode(PatternEditor::MODE_SEGMENT_SEWING);
    // Read before the clicks, because the finished seam moves the index on by one.
    const int colourIndex = editor.GetSeamColorIndex();
    s.SewClick(vec2(200, 50));
    s.SewClick(vec2(300, 50));
    ASSERT_EQ(editor.GetSeamLinePairList().Size(), 1u);
    EXPECT_EQ(editor.GetSeamColorIndex(), colourIndex + 1);
    const SeamLinePair* plain = editor.GetSeamLinePairList()[0];
    EXPECT_EQ(plain->GetFirst().GetShape(), a);
    EXPECT_EQ(plain->GetSecond().GetShape(), b);
    s.Step("segment seam");

    // One to many: the square's top onto the rectangle's top and right.
    s.SewClick(vec2(100, 200));
    s.SewClick(vec2(400, 200), TandrelTest::SHIFT_KEY);
    s.SewClick(vec2(500, 100), TandrelTest::SHIFT_KEY);
    // Shift clicks alone do not tell that no further target will follow, so the key event comes
    // after the last one and before the pairs are counted: one earlier pair plus one per target
    // makes three.
    s.m_Mouse.Key(Qt::Key_Shift, TandrelTest::SHIFT_KEY);
    ASSERT_EQ(editor.GetSeamLinePairList().Size(), 3u);
    const SeamLinePair* toTop = editor.GetSeamLinePairList()[1];
    const SeamLinePair* toRight = editor.GetSeamLinePairList()[2];
    EXPECT_EQ(toTop->GetSecond().GetShape(), b);
    EXPECT_EQ(toRight->GetSecond().GetShape(), b);
    // The top of the square (200) is cut in proportion to 200 and 200.
    EXPECT_NEAR(toTop->GetFirst().GetLength(false), toRight->GetFirst().GetLength(false), 1.0f);
    s.Step("one-to-many seam");

    // Tool 8: a point in the middle of the square's bottom line.
    editor.SetMode(PatternEditor::MODE_ADD_POINT);
    s.m_Mouse.Click(vec2(100, 0));
    EXPECT_EQ(a->GetPointList().Size(), 5u);
    s.Step("add point");

    // Unfold the rectangle about its bottom line.
    editor.SetMode(PatternEditor::MODE_EDIT_PATTERN);
    // The middle of the bottom line is (400, 0) itself, at distance 0. The middles of the left and
    // right sides are about 141 away and that of the top is 200 away, so the choice is clear.
    editor.UnfoldOnLine(b, LineNear(*b, vec2(400, 0)), false);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    EXPECT_GT(b->GetPointList().Size(), 4u);
    s.Step("unfold");

    // The inner circle becomes a hole.
    Tandrel::g_Library.DeselectAll();
    // ConvertToHole takes no argument and works on the selection, so the circle has to be the only
    // thing selected.
    innerCircle->Select();
    editor.ConvertToHole();
    EXPECT_TRUE(innerCircle->IsHole());
    s.Step("hole");

    // Delete the added point, then the rectangle.
    Tandrel::g_Library.DeselectAll();
    Tandrel::Point* added = nullptr;
    // The world points run in the order of the point list, so one index serves both. The other
    // corners are 100 or more away from (100, 0), and a tolerance of 1 finds only the added point.
    const std::vector<vec2> corners = TandrelTest::WorldPoints(*a);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if ((corners[i] - vec2(100, 0)).Length() < 1.0f)
            added = a->GetPointList()[i];
    }
    ASSERT_NE(added, nullptr);
    added->SetSelected(true);
    editor.DeleteSelection();
    EXPECT_EQ(a->GetPointList().Size(), 4u);
    s.Step("delete point");
    Tandrel::g_Library.DeselectAll();
    b->Select();
    editor.DeleteSelection();
    ASSERT_EQ(editor.GetPatternList().Size(), 1u);
    EXPECT_EQ(editor.GetSeamLinePairList().Size(), 0u) << "the pairs on the rectangle leave the list";
    s.Step("delete pattern");

    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());

    // Undoing step i must give state i - 1, so the loop stops at i = 1 with the empty document.
    // The redo loop then climbs through the same states and ends with the rectangle deleted again.
    for (std::size_t i = s.m_States.size() - 1; i > 0; --i) {
        editor.Undo();
        EXPECT_EQ(DocumentObjects(editor), s.m_States[i - 1]) << "undo to state " << i - 1;
    }
    for (std::size_t i = 1; i < s.m_States.size(); ++i) {
        editor.Redo();
        EXPECT_EQ(DocumentObjects(editor), s.m_States[i]) << "redo to state " << i;
    }

    // Cleared with some edits undone: each record lets go of what it holds
    // once (the sanitizers watch the order).
    for (int i = 0; i < 5; ++i)
        editor.Undo();
    // The seam checks left their segments with the patterns.
    a->ClearSegments();
    // The five undos took back both deletions, so b is in the document again. Both calls have to
    // come before Clear, after which neither pointer may be used.
    b->ClearSegments();
    editor.Clear();
    EXPECT_TRUE(editor.GetPatternList().IsEmpty());
    EXPECT_TRUE(editor.GetSeamLinePairList().IsEmpty());
    EXPECT_EQ(editor.GetUndoCount(), 0u);
}

TEST(EditorSession, AutoSynchronisationRebuildsTheClothAndSewsThePair)
{
    Session s;
    PatternEditor& editor = s.m_Editor;
    editor.SetAutoSync(true);
    const auto syncSteps = [&s]() {
        // Gives the progress steps since the last call, because the list is emptied on the way
        // out. Entries with a negative value are left out.
        std::vector<QString> steps;
        for (const auto& step : s.m_Frame.GetProgress()) {
            if (step.second >= 0)
                steps.push_back(step.first);
        }
        s.m_Frame.ClearProgress();
        return steps;
    };
    // One synchronisation reports its start twice. Since the whole list is compared, a second run
    // after one edit would fail as surely as none.
    const std::vector<QString> expected = {QStringLiteral("Synchronization: Start"),
        QStringLiteral("Synchronization: Start"), QStringLiteral("Synchronization: Recreate Cloth"),
        QStringLiteral("Synchronization: Complete")};

    s.m_Frame.ClearProgress();
    editor.CreatePatternsFromShapes(Rectangle(vec2(0, 0), vec2(200, 200)), {});
    EXPECT_EQ(syncSteps(), expected);
    editor.CreatePatternsFromShapes(Rectangle(vec2(300, 0), vec2(500, 200)), {});
    EXPECT_EQ(syncSteps(), expected);
    editor.SetMode(PatternEditor::MODE_SEGMENT_SEWING);
    // The two clicks make one seam and must cause one synchronisation, so the first click alone
    // may not start any.
    s.SewClick(vec2(200, 50));
    s.SewClick(vec2(300, 50));
    EXPECT_EQ(syncSteps(), expected);
    EXPECT_TRUE(editor.IsAutoSync());
    ASSERT_EQ(editor.GetSeamLinePairList().Size(), 1u);
    ASSERT_NE(Tandrel::g_Library.GetClothController(), nullptr);
    EXPECT_FALSE(editor.GetSeamLinePairList()[0]->GetSeamSpringIndices().empty());
    // Automatic rebuilding is switched off and the cloth removed before the segments it was meshed
    // from are cleared.
    editor.SetAutoSync(false);
    Tandrel::g_Library.RemoveClothController(Tandrel::g_Library.GetClothController());
    // The meshing segments stay with the patterns until they are cleared.
    for (Pattern* pattern : editor.GetPatternList())
        pattern->ClearSegments();
}

TEST(ListChangeRecords, AddingTwoPatternsUndoesToTheSameListAndRedoesTheSameObjects)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    Pattern& existing = window.AddPattern(Rectangle(vec2(0, 0), vec2(50, 50)));
    Tandrel::PatternList added;
    // The local list keeps both pointers after the undo has emptied them out of the editor, so the
    // checks after the redo can tell the same patterns from new ones.
    added.PushBack(new Pattern(Rectangle(vec2(100, 0), vec2(150, 50)), &editor));
    added.PushBack(new Pattern(Rectangle(vec2(200, 0), vec2(250, 50)), &editor));
    editor.AddPatternsAndSeamLinePairs(added, Tandrel::SeamLinePairList());
    ASSERT_EQ(editor.GetPatternList().Size(), 3u);
    EXPECT_EQ(editor.GetUndoRecord(0)->GetUpdateLevel(), 4);
    editor.Undo();
    ASSERT_EQ(editor.GetPatternList().Size(), 1u);
    EXPECT_EQ(editor.GetPatternList()[0], &existing);
    // The undo has to take the patterns out of the editor's children as well as out of its pattern
    // list.
    EXPECT_EQ(editor.GetChildren().Size(), 1u);
    editor.Redo();
    ASSERT_EQ(editor.GetPatternList().Size(), 3u);
    EXPECT_EQ(editor.GetPatternList()[1], added[0]);
    EXPECT_EQ(editor.GetPatternList()[2], added[1]);
    EXPECT_EQ(added[1]->GetParent(), &editor);
}

TEST(ListChangeRecords, DeletingOnePointOfAClosedOutlineUndoesToTheSameObjects)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    Pattern& pentagon = window.AddPattern({vec2(0, 0), vec2(100, 0), vec2(120, 60), vec2(50, 100), vec2(-20, 60)});
    const std::vector<const void*> before = DocumentObjects(editor);
    Tandrel::g_Library.DeselectAll();
    pentagon.GetPointList()[2]->SetSelected(true);
    editor.DeleteSelection();
    ASSERT_EQ(editor.GetUndoCount(), 1u);
    EXPECT_EQ(pentagon.GetPointList().Size(), 4u);
    EXPECT_EQ(pentagon.GetLineList().Size(), 4u);
    // Holds the objects as the deletion left them. If the deletion made a line to close the gap,
    // the redo must bring back that very line.
    const std::vector<const void*> after = DocumentObjects(editor);
    editor.Undo();
    EXPECT_EQ(DocumentObjects(editor), before);
    editor.Redo();
    EXPECT_EQ(DocumentObjects(editor), after);
}

TEST(ListChangeRecords, DeletingAllButTwoPointsDeletesThePatternWholeAndItsPairGoesWithIt)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    Pattern& left = window.AddPattern(Rectangle(vec2(0, 0), vec2(100, 100)));
    Pattern& right = window.AddPattern(Rectangle(vec2(200, 0), vec2(300, 100)));
    auto* pair = new SeamLinePair;
    // The two sides run in opposite senses, 0 to 1 on the left pattern and 1 to 0 on the right
    // one.
    pair->GetFirst().Setup(&left, vec3(1, 0, 0), left.GetLineList()[1], left.GetLineList()[1], 0.0f, 1.0f, true);
    pair->GetSecond().Setup(&right, vec3(1, 0, 0), right.GetLineList()[3], right.GetLineList()[3], 1.0f, 0.0f, false);
    // Added straight to the list, so this pair has no undo record of its own and the deletion
    // below writes the first one.
    editor.GetSeamLinePairList().Add(pair);
    Tandrel::g_Library.DeselectAll();
    // Two of four points would remain, too few for an outline, so the deletion takes the whole
    // pattern.
    for (std::size_t i = 0; i < 2; ++i)
        right.GetPointList()[i]->SetSelected(true);
    editor.DeleteSelection();
    ASSERT_EQ(editor.GetPatternList().Size(), 1u);
    EXPECT_EQ(editor.GetPatternList()[0], &left);
    EXPECT_TRUE(editor.GetSeamLinePairList().IsEmpty());
    EXPECT_EQ(right.GetPointList().Size(), 4u) << "a pattern deleted whole keeps its outline";
    editor.Undo();
    ASSERT_EQ(editor.GetPatternList().Size(), 2u);
    EXPECT_EQ(editor.GetPatternList()[1], &right);
    ASSERT_EQ(editor.GetSeamLinePairList().Size(), 1u);
    EXPECT_EQ(editor.GetSeamLinePairList()[0], pair);
    // No record owns the addition of this pair, so it leaves the list by hand and is released
    // last, once Clear has dropped the deletion record that also refers to it.
    editor.GetSeamLinePairList().Clear();
    editor.Clear();
    Tandrel::g_Library.ReleaseSeamLinePair(pair);
}
