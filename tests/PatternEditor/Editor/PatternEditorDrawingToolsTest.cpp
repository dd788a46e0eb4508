#include "PatternEditor/Editor/PatternEditor.h"

#include "PatternEditor/Editor/EditorFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::PatternEditor;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {
struct PolygonTool : EditorInHeadlessWindow {
    PolygonTool()
    {
        TandrelTest::MessageBoxes().Clear();
        m_Editor.SetMode(PatternEditor::MODE_POLYGON);
    }
    void Clicks(std::initializer_list<vec2> points, int modifiers = 0)
    {
        for (const vec2 p : points) {
            m_Mouse.Press(p, TandrelTest::LEFT_BUTTON, modifiers);
            m_Mouse.Release(p, modifiers);
        }
    }
};
} // namespace

TEST(PolygonTool, ThreeClicksAndOneNearTheFirstMakeATriangle)
{
    PolygonTool tool;
    tool.Clicks({vec2(0, 0), vec2(100, 0), vec2(100, 2), vec2(50, 80), vec2(2, 1)});
    ASSERT_EQ(tool.m_Editor.GetPatternList().Size(), 1u);
    EXPECT_EQ(tool.m_Editor.GetPatternList()[0]->GetPointList().Size(), 3u) << "the click near the last was ignored";
    EXPECT_EQ(tool.m_Editor.GetUndoCount(), 1u);
    EXPECT_TRUE(tool.m_Editor.GetClickPoints().empty());
}

TEST(PolygonTool, DeleteTakesBackTheLastClickOnly)
{
    PolygonTool tool;
    tool.Clicks({vec2(0, 0), vec2(100, 0), vec2(500, 500)});
    tool.m_Editor.DeleteSelection();
    EXPECT_EQ(tool.m_Editor.GetClickPoints(), (std::vector<vec2> {vec2(0, 0), vec2(100, 0)}));
    EXPECT_EQ(tool.m_Editor.GetUndoCount(), 0u);
    tool.Clicks({vec2(50, 80), vec2(1, 1)});
    ASSERT_EQ(tool.m_Editor.GetPatternList().Size(), 1u);
    EXPECT_EQ(tool.m_Editor.GetPatternList()[0]->GetPointList().Size(), 3u);
}

TEST(PolygonTool, ADuplicateSecondPointIsRefusedWhenClosing)
{
    PolygonTool tool;
    tool.Clicks({vec2(0, 0), vec2(0, 0), vec2(100, 0), vec2(50, 80), vec2(1, 1)});
    EXPECT_TRUE(tool.m_Editor.GetPatternList().IsEmpty());
    ASSERT_FALSE(TandrelTest::MessageBoxes().Messages().empty());
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text,
        QStringLiteral("Two close succesive points. Please remove or move a point."));
    EXPECT_EQ(tool.m_Editor.GetUndoCount(), 0u);
}

TEST(PolygonTool, CtrlClicksBecomeOneCurve)
{
    PolygonTool tool;
    tool.Clicks({vec2(0, 0)});
    tool.m_Editor.KeyDown(Qt::Key_Control);
    tool.Clicks({vec2(100, 20), vec2(120, 80)}, TandrelTest::CTRL_KEY);
    tool.m_Editor.KeyUp(Qt::Key_Control);
    tool.Clicks({vec2(0, 100), vec2(1, 1)});
    ASSERT_EQ(tool.m_Editor.GetPatternList().Size(), 1u);
    int curves = 0;
    for (const Line* line : tool.m_Editor.GetPatternList()[0]->GetLineList())
        curves += line->GetKind() == Line::CUBIC_CURVE ? 1 : 0;
    EXPECT_EQ(curves, 1);
}

TEST(DrawingTools, InnerRectangleAndCircleOutsideEveryPatternAreRefused)
{
    for (const int mode : {PatternEditor::MODE_INNER_RECTANGLE, PatternEditor::MODE_INNER_CIRCLE}) {
        SCOPED_TRACE(mode);
        EditorInHeadlessWindow window;
        window.AddPattern(Rectangle(vec2(0, 0), vec2(100, 100)));
        TandrelTest::MessageBoxes().Clear();
        window.m_Editor.SetMode(mode);
        EXPECT_FALSE(window.m_Mouse.Press(vec2(300, 300)));
        ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
        EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text, QStringLiteral("Please click inside of Pattern."));
        EXPECT_TRUE(window.m_Editor.GetClickPoints().empty());
        window.m_Mouse.Release(vec2(300, 300));
        EXPECT_TRUE(window.m_Mouse.Press(vec2(50, 50)));
    }
}

TEST(DrawingTools, RectangleDragKeepsFourCornersAndDartDragTwoPoints)
{
    EditorInHeadlessWindow window;
    window.m_Editor.SetMode(PatternEditor::MODE_RECTANGLE);
    window.m_Mouse.Press(vec2(10, 10));
    window.m_Mouse.Move(vec2(20, 30));
    window.m_Mouse.Move(vec2(40, 60));
    window.m_Mouse.Release(vec2(40, 60));
    const std::vector<vec2> expected = {vec2(10, 10), vec2(10, 60), vec2(40, 60), vec2(40, 10)};
    EXPECT_EQ(window.m_Editor.GetClickPoints(), expected);
    window.m_Editor.StartOverOperation();
    window.m_Editor.SetMode(PatternEditor::MODE_DART);
    window.m_Mouse.Press(vec2(0, 0));
    window.m_Mouse.Move(vec2(5, 10));
    window.m_Mouse.Move(vec2(10, 20));
    window.m_Mouse.Release(vec2(10, 20));
    const std::vector<vec2> dart = {vec2(0, 0), vec2(10, 20)};
    EXPECT_EQ(window.m_Editor.GetClickPoints(), dart);
}

TEST(TraceTool, DoubleClickOnALoopMakesAPatternOutsideAndAnInnerShapeInside)
{
    EditorInHeadlessWindow window;
    Tandrel::Pattern& host = window.AddPattern(Rectangle(vec2(0, 0), vec2(200, 200)));
    PatternEditor& editor = window.m_Editor;
    // Free lines, the editor's to delete.
    const auto triangle = [&](vec2 o) {
        const vec2 p[3] = {o, o + vec2(40, 0), o + vec2(20, 30)};
        for (int i = 0; i < 3; ++i) {
            editor.GetBaseShapeList().PushBack(
                new Tandrel::Shape2D(std::vector<vec2> {p[i], p[(i + 1) % 3]}, nullptr, &editor, false, false));
        }
    };
    triangle(vec2(500, 500));
    triangle(vec2(50, 50));
    editor.SetMode(PatternEditor::MODE_TRACE);
    window.m_Mouse.Press(vec2(520, 500), TandrelTest::LEFT_BUTTON, 0, true);
    window.m_Mouse.Release(vec2(520, 500));
    ASSERT_EQ(editor.GetPatternList().Size(), 2u);
    EXPECT_EQ(editor.GetPatternList()[1]->GetPointList().Size(), 3u);

    window.m_Mouse.Press(vec2(70, 50), TandrelTest::LEFT_BUTTON, 0, true);
    window.m_Mouse.Release(vec2(70, 50));
    ASSERT_EQ(host.GetInternalShapes().Size(), 1u);
    EXPECT_EQ(host.GetInternalShapes()[0]->GetPointList().Size(), 3u);
    editor.SetMode(PatternEditor::MODE_EDIT_PATTERN);
}
