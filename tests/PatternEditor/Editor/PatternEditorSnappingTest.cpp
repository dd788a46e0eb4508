#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Editor/EditorFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::Shape2D;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {

// A 400 x 400 pattern with an inner square whose corner (200, 200) the
// tests drag towards the outline's upper-right corner.
struct InnerCornerDrag : EditorInHeadlessWindow {
    InnerCornerDrag()
        : m_Pattern(AddPattern(Rectangle({0, 0}, {400, 400})))
        , m_Inner(AddInnerShape(m_Pattern, Rectangle({100, 100}, {200, 200}), false))
    {
    }
    // Presses the corner and moves it; the preview's corner position.
    vec2 PreviewCornerAt(vec2 target)
    {
        m_Mouse.Press({200.0f, 200.0f});
        m_Mouse.Move(vec2(200.0f, 200.0f) + (target - vec2(200.0f, 200.0f)) * 0.5f);
        m_Mouse.Move(target);
        const Shape2D* copy = m_Editor.GetSelectedShapeList()[0];
        return TandrelTest::WorldPoint(*copy, 2);
    }
    Pattern& m_Pattern;
    Shape2D& m_Inner;
};

} // namespace

TEST(PatternEditorSnapping, RadiusIsFourPixelsWithinBounds)
{
    PatternEditor editor;
    Tandrel::Camera& camera = *editor.GetCamera();
    camera.SetViewport(true, 0, 0, 2000, 2000, 50.0f, false, false);
    EXPECT_FLOAT_EQ(editor.GetSnapRadius(), 0.55f);
    camera.SetViewport(true, 0, 0, 400, 400, 1500.0f, false, false);
    EXPECT_FLOAT_EQ(editor.GetSnapRadius(), 5.0f);
    camera.SetViewport(true, 0, 0, 1000, 1000, 375.0f, false, false);
    EXPECT_FLOAT_EQ(editor.GetSnapRadius(), 3.0f);
}

TEST(PatternEditorSnapping, WithoutTargetEdgesNothingSnapsOrMoves)
{
    InnerCornerDrag window;
    PatternEditor& editor = window.m_Editor;
    editor.CollectSnapEdges(nullptr, false);
    EXPECT_EQ(editor.SnapPointToEdges(0, 0, vec2(1.0f, 1.0f), true), vec2(0.0f, 0.0f));
    EXPECT_TRUE(editor.GetSelectedShapeList().IsEmpty());
}

TEST(PatternEditorSnapping, ACloseCornerWinsOverTheNearestEdgeUnderTwiceItsDistance)
{
    struct Case {
        vec2 target;
        vec2 snapped;
        const char* what;
    };
    const Case cases[] = {
        // Right edge 3 away, top edge 4: the corner is 5 away, under 6.
        {{397.0f, 396.0f}, {400.0f, 400.0f}, "corner"},
        // Right edge 2 away, corner 4.47 away, more than 4: the edge.
        {{398.0f, 396.0f}, {400.0f, 396.0f}, "edge"},
        // On the right edge already: no offset, and no corner from there.
        {{400.0f, 397.0f}, {400.0f, 397.0f}, "on the edge"},
        // Nothing within the radius.
        {{380.0f, 380.0f}, {380.0f, 380.0f}, "far"},
    };
    for (const Case& c : cases) {
        InnerCornerDrag window;
        const vec2 corner = window.PreviewCornerAt(c.target);
        EXPECT_NEAR(corner.x, c.snapped.x, 1e-3f) << c.what;
        EXPECT_NEAR(corner.y, c.snapped.y, 1e-3f) << c.what;
        window.m_Editor.StartOverOperation();
    }
}

TEST(PatternEditorSnapping, ReleaseCommitsTheSnappedOffset)
{
    InnerCornerDrag window;
    PatternEditor& editor = window.m_Editor;
    window.PreviewCornerAt({397.0f, 396.0f});
    window.m_Mouse.Release({397.0f, 396.0f});
    EXPECT_EQ(TandrelTest::WorldPoint(window.m_Inner, 2), vec2(400.0f, 400.0f));
    editor.Undo();
    EXPECT_EQ(TandrelTest::WorldPoint(window.m_Inner, 2), vec2(200.0f, 200.0f));
    editor.Redo();
    EXPECT_EQ(TandrelTest::WorldPoint(window.m_Inner, 2), vec2(400.0f, 400.0f));
}

TEST(PatternEditorSnapping, ConstrainedDragTakesTheNearestOfFourDirections)
{
    PatternEditor editor;
    TandrelTest::HeadlessMainFrame::SetInput(0, 0);
    int cursor = 0;
    editor.MouseMove(0, {3.0f, 2.9f}, {0.0f, 0.0f}, false, &cursor);
    const vec2 v = editor.ConstrainDragOffset({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(v.x, 2.95f);
    EXPECT_FLOAT_EQ(v.y, 2.95f);
    const std::vector<vec2> guides = {{10000, 0}, {-10000, 0}, {0, 10000}, {0, -10000}, {10000, 10000},
        {-10000, -10000}, {-10000, 10000}, {10000, -10000}};
    EXPECT_EQ(editor.GetGuideLines(), guides);

    editor.SetGridActive(true);
    struct Case {
        float cursorX;
        float length;
    };
    for (const Case& c : {Case {4.9f, 0.0f}, Case {5.0f, 10.0f}, Case {14.0f, 10.0f}, Case {15.0f, 20.0f}}) {
        editor.MouseMove(0, {c.cursorX, 0.0f}, {0.0f, 0.0f}, false, &cursor);
        EXPECT_FLOAT_EQ(editor.ConstrainDragOffset({0.0f, 0.0f}).x, c.length) << c.cursorX;
    }
}

TEST(PatternEditorSnapping, PointConstraintFollowsTheLinesAtThePickedPoint)
{
    EditorInHeadlessWindow window;
    // A corner where a horizontal and a steep line meet.
    window.AddPattern({{0, 0}, {300, 0}, {100, 300}});
    PatternEditor& editor = window.m_Editor;
    EXPECT_EQ(editor.ConstrainPointDrag(), vec2(1.0f, 0.0f));
    editor.SetSnapping(false);
    window.m_Mouse.Press({300.0f, 0.0f});
    window.m_Mouse.Move({250.0f, 10.0f});
    // Along the bottom line rather than the steep one.
    const vec2 v = editor.ConstrainPointDrag();
    EXPECT_NEAR(v.x, -50.0f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_EQ(editor.GetGuideLines().size(), 4u);
    editor.StartOverOperation();
}
