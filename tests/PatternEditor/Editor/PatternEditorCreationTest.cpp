#include "PatternEditor/Editor/PatternEditor.h"

#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Editor/TraceLoopResult.h"
#include "PatternEditor/Geometry/DummyShape2D.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::Line;
using Tandrel::PatternEditor;
using Tandrel::Shape2D;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

TEST(MakeCirclePolygon, PointCountFollowsTheRadiusAndThreeCornersJoinTheCurves)
{
    struct Case {
        float radius;
        std::size_t count;
    };
    for (const Case c : {Case {4.99f, 9}, Case {5.0f, 12}, Case {9.99f, 12}, Case {10.0f, 15}}) {
        SCOPED_TRACE(c.radius);
        std::vector<vec2> points;
        std::vector<std::int32_t> kinds;
        Tandrel::MakeCirclePolygon(vec2(3, 4), c.radius, points, kinds);
        ASSERT_EQ(points.size(), c.count);
        ASSERT_EQ(kinds.size(), c.count);
        EXPECT_NEAR(points[0].x, 3.0f, 1e-4f);
        EXPECT_NEAR(points[0].y, 4.0f + c.radius, 1e-4f);
        for (std::size_t i = 0; i < c.count; ++i) {
            const bool corner = i == 0 || i == c.count / 3 || i == 2 * c.count / 3;
            EXPECT_EQ(kinds[i], corner ? Line::STRAIGHT : Line::CUBIC_CURVE) << i;
            EXPECT_NEAR((points[i] - vec2(3, 4)).Length(), c.radius, 1e-3f) << i;
        }
        // Counter-clockwise: the second point lies left of the first.
        EXPECT_LT(points[1].x, points[0].x);
    }
}

TEST(PatternEditorCreation, InnerShapesNeedAPatternUnderTheProbeAndDartsAreHoles)
{
    EditorInHeadlessWindow window;
    TandrelTest::MessageBoxes().Clear();
    Tandrel::Pattern& pattern = window.AddPattern(Rectangle(vec2(0, 0), vec2(100, 100)));
    PatternEditor& editor = window.m_Editor;

    editor.CreateInnerShapes(vec2(500, 500), Rectangle(vec2(490, 490), vec2(510, 510)), {}, false);
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text, QStringLiteral("Inner shape shoud be inside of pattern."));
    EXPECT_TRUE(pattern.GetInternalShapes().IsEmpty());
    EXPECT_EQ(editor.GetUndoCount(), 0u);

    editor.CreateInnerShapes(vec2(50, 50), {vec2(50, 60), vec2(45, 50), vec2(50, 40), vec2(55, 50)}, {}, true);
    editor.CreateInnerShapes(vec2(20, 20), Rectangle(vec2(10, 10), vec2(30, 30)), {}, false);
    ASSERT_EQ(pattern.GetInternalShapes().Size(), 2u);
    EXPECT_TRUE(pattern.GetInternalShapes()[0]->IsHole());
    EXPECT_FALSE(pattern.GetInternalShapes()[1]->IsHole());
    EXPECT_EQ(editor.GetUndoCount(), 2u);

    editor.Undo();
    EXPECT_EQ(pattern.GetInternalShapes().Size(), 1u);
    editor.Redo();
    EXPECT_EQ(pattern.GetInternalShapes().Size(), 2u);
}

TEST(PatternEditorCreation, TraceChainSelectsTheWholeSquareButNotALineOneAway)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    // Four separate sides of a square and a line whose end is 1.0 away.
    // Free lines, the editor's to delete.
    std::vector<Shape2D*> sides;
    const vec2 corners[4] = {vec2(0, 0), vec2(100, 0), vec2(100, 100), vec2(0, 100)};
    for (int i = 0; i < 4; ++i) {
        sides.push_back(
            new Shape2D(std::vector<vec2> {corners[i], corners[(i + 1) % 4]}, nullptr, &editor, false, false));
        editor.GetBaseShapeList().PushBack(sides.back());
    }
    sides.push_back(new Shape2D(std::vector<vec2> {vec2(101, 0), vec2(200, 0)}, nullptr, &editor, false, false));
    editor.GetBaseShapeList().PushBack(sides.back());

    ASSERT_TRUE(sides[0]->PickLine(vec2(50, 0), 1.0f));
    editor.SelectTraceChain(sides[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(sides[static_cast<std::size_t>(i)]->GetLineList()[0]->IsSelected()) << i;
    EXPECT_FALSE(sides[4]->GetLineList()[0]->IsSelected());

    std::vector<Line*> lines;
    std::vector<mat3> matrices;
    editor.CollectChosenTraceLines(lines, matrices);
    EXPECT_EQ(lines.size(), 4u);
    Tandrel::TraceLoopResult loop;
    editor.TraceClosedLoop(lines, matrices, loop);
    EXPECT_TRUE(loop.m_Closed);
    EXPECT_EQ(loop.m_Points.size(), 4u);
    EXPECT_EQ(loop.m_Lines.size(), 4u);
}

TEST(PatternEditorCreation, AnOpenChainOfThreeLinesTakesEachLineOnce)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    std::vector<std::unique_ptr<Shape2D>> lines;
    const vec2 points[4] = {vec2(0, 0), vec2(100, 0), vec2(100, 100), vec2(0, 100)};
    std::vector<Line*> chosen;
    std::vector<mat3> matrices;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(
            std::make_unique<Shape2D>(std::vector<vec2> {points[i], points[i + 1]}, nullptr, &editor, false, false));
        chosen.push_back(lines.back()->GetLineList()[0]);
        matrices.push_back(lines.back()->GetWorldMatrix());
    }
    Tandrel::TraceLoopResult chain;
    editor.TraceClosedLoop(chosen, matrices, chain);
    EXPECT_FALSE(chain.m_Closed);
    // Three lines, four points, the last with an empty record.
    ASSERT_EQ(chain.m_Points.size(), 4u);
    EXPECT_EQ(chain.m_Lines.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR((chain.m_Points[static_cast<std::size_t>(i)] - points[i]).Length(), 0.0f, 1e-3f) << i;
}
