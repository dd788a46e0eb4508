/*
 * Drives the pattern editor through a headless window with synthetic mouse and key input, then
 * checks what its tools draw before an edit is committed. A typical test fixes the view, sets a
 * mode, moves the mouse to a half-finished state and captures the paint. Capture yields coloured
 * lines, points and labels as geometry, while Paint yields pixels, which the dash patterns need.
 * Previews are told apart by colour, and world positions go through ToWindow before they are
 * compared. LabelsOf reads the labels of the latest capture, so a new Capture has to come before
 * it whenever the state changes.
 */
#include "Common/TDGL.h"

#include "PatternEditor/Editor/PatternEditor.h"

#include "GuiBase/Text.h"
#include "PatternEditor/Editor/DrawingFixture.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "Support/Screenshots.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::SeamLine;
using TandrelTest::EditorDrawing;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Feedback;
using TandrelTest::FeedbackLine;
using TandrelTest::Rectangle;
using TandrelTest::Rgb255;

namespace {

// The tests pick a tool's lines out of the whole capture by these colours, so a changed drawing
// colour shows up as missing lines, not as a colour mismatch.
const vec3 kPatternPreview(0.2f, 0.2f, 0.2f);
const vec3 kInnerShapePreview(0.55f, 0.2f, 0.2f);
const vec3 kDartPreview(0.2f, 0.2f, 0.55f);
// Shared by two features: the Shift guide lines of the polygon tool and the line between the old
// and new place of a dragged point.
const vec3 kGuide = Rgb255(149, 97, 177);
const vec3 kDimensionLabel = Rgb255(120, 0, 184);
const vec3 kSewingText = Rgb255(10, 22, 190);
const vec3 kRubberBand(0.05f, 0.05f, 0.05f);

bool Near(vec2 a, vec2 b, float tolerance = 0.05f)
{
    // The comparison is strict, and the callers pass window positions, so the default tolerance is
    // a twentieth of a pixel.
    return (a - b).Length() < tolerance;
}

// Segments joining a and b in either direction.
int CountSegments(const std::vector<FeedbackLine>& lines, vec2 a, vec2 b)
{
    // A segment adds at most one however it is directed, so an expected count of 1 also fails when
    // the same edge is drawn twice.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const FeedbackLine& l) {
        return (Near(l.from.position, a) && Near(l.to.position, b))
            || (Near(l.from.position, b) && Near(l.to.position, a));
    }));
}

int CountPoints(const Feedback& feedback, const vec3& colour)
{
    // Only the colour is compared, so this gives the number of markers and says nothing of where
    // they are.
    return static_cast<int>(std::count_if(feedback.points.begin(), feedback.points.end(),
        [&](const TandrelTest::FeedbackVertex& v) { return TandrelTest::IsColour(v.colour, colour); }));
}

// An editor without the grid, seen one unit per pixel around the centre.
struct QuietWindow : EditorInHeadlessWindow {
    // Turns off the grid, whose lines would mix with the drawing being counted and sampled. The
    // scale is not set here: each test calls LookOneToOne itself.
    QuietWindow() { m_Editor.SetViewGrid(false); }
};

} // namespace

TEST_F(EditorDrawing, PolygonToolsPreviewTheOpenOutlineThroughTheClicksToTheCursor)
{
    struct Case {
        int mode;
        vec3 colour;
    };
    // Both outline tools must behave alike and differ only in colour. Each round builds its own
    // window, so no clicks carry over from one mode to the next.
    for (const Case& c : {Case {PatternEditor::MODE_POLYGON, kPatternPreview},
             Case {PatternEditor::MODE_INNER_POLYGON, kInnerShapePreview}}) {
        SCOPED_TRACE(c.mode);
        QuietWindow window;
        // The inner shape tool gets a pattern to draw in; this 300 by 240 rectangle encloses both
        // clicks and the cursor position.
        if (c.mode == PatternEditor::MODE_INNER_POLYGON)
            window.AddPattern(Rectangle(vec2(-150, -120), vec2(150, 120)));
        LookOneToOne(window.m_Editor, vec2(0, 0));
        window.m_Editor.SetMode(c.mode);
        window.m_Mouse.Click(vec2(-100, -50));
        window.m_Mouse.Click(vec2(50, -50));
        // A move without a click: the cursor becomes the loose end of the outline, not a third
        // fixed point.
        window.m_Mouse.Move(vec2(50, 60));
        const Feedback feedback = Capture(window.m_Editor);
        const std::vector<FeedbackLine> lines = LinesOf(feedback, c.colour);
        const vec2 first = ToWindow(vec2(-100, -50));
        const vec2 second = ToWindow(vec2(50, -50));
        const vec2 cursor = ToWindow(vec2(50, 60));
        EXPECT_EQ(CountSegments(lines, first, second), 1);
        EXPECT_EQ(CountSegments(lines, second, cursor), 1);
        EXPECT_EQ(CountSegments(lines, cursor, first), 0) << "the outline in progress is open";
        // Two clicked points and the cursor make three markers.
        EXPECT_EQ(CountPoints(feedback, c.colour), 3);
    }
}

TEST_F(EditorDrawing, RectangleAndDartToolsPreviewTheirClosedShapes)
{
    QuietWindow window;
    PatternEditor& editor = window.m_Editor;
    LookOneToOne(editor, vec2(0, 0));
    editor.SetMode(PatternEditor::MODE_RECTANGLE);
    window.m_Mouse.Press(vec2(-100, -50));
    // The button stays down, so the capture below sees the drag in progress and not a finished
    // pattern.
    window.m_Mouse.Move(vec2(100, 80));
    std::vector<FeedbackLine> lines = LinesOf(Capture(editor), kPatternPreview);
    const vec2 corners[4]
        = {ToWindow(vec2(-100, -50)), ToWindow(vec2(-100, 80)), ToWindow(vec2(100, 80)), ToWindow(vec2(100, -50))};
    // Exactly four lines, with each side found once below, leaves no room for a stray diagonal or
    // a doubled side.
    ASSERT_EQ(lines.size(), 4u);
    // The corners are listed in order round the outline; the modulo pairs the last with the first,
    // which checks that the shape is closed.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CountSegments(lines, corners[i], corners[(i + 1) % 4]), 1) << i;
    // One editor serves both tools, so the rectangle drag is ended and the operation started over
    // before the dart mode is set.
    window.m_Mouse.Release(vec2(100, 80));
    editor.StartOverOperation();

    // The dart: p0 the press, p1 the cursor, m their middle.
    editor.SetMode(PatternEditor::MODE_DART);
    window.m_Mouse.Press(vec2(-40, -60));
    window.m_Mouse.Move(vec2(40, 100));
    lines = LinesOf(Capture(editor), kDartPreview);
    // The middle of (-40, -60) and (40, 100) is (0, 20). The corners combine coordinates: (m.x,
    // p0.y) = (0, -60), (p0.x, m.y) = (-40, 20) and (m.x, p1.y) = (0, 100). A fourth corner at
    // (40, 20) would make it a diamond, which the count of three lines rules out.
    const vec2 triangle[3] = {ToWindow(vec2(0, -60)), ToWindow(vec2(-40, 20)), ToWindow(vec2(0, 100))};
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CountSegments(lines, triangle[i], triangle[(i + 1) % 3]), 1) << i;
}

TEST_F(EditorDrawing, TheCirclePreviewStartsStraightAboveTheCentreAndCloses)
{
    QuietWindow window;
    PatternEditor& editor = window.m_Editor;
    LookOneToOne(editor, vec2(0, 0));
    editor.SetMode(PatternEditor::MODE_CIRCLE);
    const vec2 centre(-20, 10);
    window.m_Mouse.Press(centre);
    // At the press the radius is 0: a degenerate preview, drawn without harm.
    Capture(editor);
    // An offset of (30, 40) gives a radius of 50, so the top of the circle lies at centre + (0,
    // 50), whatever direction the cursor took.
    window.m_Mouse.Move(centre + vec2(30, 40));
    const std::vector<FeedbackLine> lines = LinesOf(Capture(editor), kPatternPreview);
    ASSERT_FALSE(lines.empty());
    const vec2 top = ToWindow(centre + vec2(0, 50));
    // Front and back are the first and last segments in drawing order, so this depends on LinesOf
    // keeping that order.
    EXPECT_TRUE(Near(lines.front().from.position, top, 0.1f))
        << lines.front().from.position.x << ", " << lines.front().from.position.y;
    EXPECT_TRUE(Near(lines.back().to.position, top, 0.1f)) << "closed";
    const vec2 c = ToWindow(centre);
    // The segment starts are the vertices of the approximated circle; each may stray up to 3
    // pixels from the radius of 50.
    for (const FeedbackLine& line : lines)
        EXPECT_NEAR((line.from.position - c).Length(), 50.0f, 3.0f);
}

TEST_F(EditorDrawing, TheRubberBandIsDashedFourOnFourOffInTheBoxTools)
{
    struct Case {
        int mode;
        bool drawn;
    };
    // The same band is set in every mode, so the mode alone decides whether it is painted. The
    // last two entries are modes that must leave it out.
    const Case cases[] = {{PatternEditor::MODE_EDIT_PATTERN, true}, {PatternEditor::MODE_EDIT_SEAM_LINE, true},
        {PatternEditor::MODE_EDIT_TEXTURE, true}, {PatternEditor::MODE_TRANSFORM_SHAPE, true},
        {PatternEditor::MODE_TRACE, true}, {PatternEditor::MODE_POLYGON, false}, {PatternEditor::MODE_PASTE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QuietWindow window;
        LookOneToOne(window.m_Editor, vec2(0, 0));
        window.m_Editor.SetMode(c.mode);
        window.m_Editor.SetRubberBand(vec2(-100, -60), vec2(100, 60));
        // The capture reports each side as one whole segment in spite of the dashes: four lines
        // when drawn. The dashes themselves can only be seen in the pixels.
        EXPECT_EQ(LinesOf(Capture(window.m_Editor), kRubberBand).size(), c.drawn ? 4u : 0u);
        if (!c.drawn)
            continue;
        Paint(window.m_Editor);
        // Along the bottom edge: runs of 4 inked pixels and 4 clear ones.
        const int y = static_cast<int>(ToWindow(vec2(0, -60)).y);
        // Starts ten units inside the left corner at x = -100, so the 64 sampled pixels stay on
        // the bottom edge, clear of the vertical sides.
        const int x0 = static_cast<int>(ToWindow(vec2(-90, 0)).x);
        std::vector<bool> inked;
        for (int x = x0; x < x0 + 64; ++x)
            inked.push_back(PixelAtWindow(x, y)[0] < 100);
        int changes = 0;
        for (std::size_t i = 1; i < inked.size(); ++i)
            changes += inked[i] != inked[i - 1] ? 1 : 0;
        // 64 pixels hold eight periods of 8. Starting on a run's edge gives 16 runs and 15
        // changes; starting inside a run gives 17 runs and 16 changes. The phase does not alter
        // the inked total, which is 32 either way.
        EXPECT_GE(changes, 14);
        EXPECT_LE(changes, 16);
        EXPECT_EQ(std::count(inked.begin(), inked.end(), true), 32);
        // Three rows from the edge the background is untouched, so the band is a thin outline and
        // not a filled box.
        EXPECT_EQ(PixelAtWindow(x0, y + 3)[0], 199);
    }
}

TEST_F(EditorDrawing, ShiftInThePolygonToolDrawsDashedGuideLinesThroughTheLastClick)
{
    QuietWindow window;
    PatternEditor& editor = window.m_Editor;
    LookOneToOne(editor, vec2(0, 0));
    editor.SetMode(PatternEditor::MODE_POLYGON);
    window.m_Mouse.Click(vec2(-50, -20));
    // Shift is given twice, as a modifier of the move and as a key press, before the guide lines
    // are read.
    window.m_Mouse.Move(vec2(60, -15), TandrelTest::SHIFT_KEY);
    editor.KeyDown(Qt::Key_Shift);
    // Without this, an editor with no guide lines would pass the next comparison as 0 == 0.
    ASSERT_FALSE(editor.GetGuideLines().empty());
    const std::vector<FeedbackLine> lines = LinesOf(Capture(editor), kGuide);
    // The guide list holds two entries for each drawn line, hence the halving.
    EXPECT_EQ(lines.size(), editor.GetGuideLines().size() / 2);
    Paint(editor);
    // The horizontal guide through the click, broken into dashes.
    int inked = 0;
    const int y = static_cast<int>(ToWindow(vec2(0, -20)).y);
    for (int x = 10; x < 74; ++x) {
        const std::array<int, 3> p = PixelAtWindow(x, y);
        // The guide's red 149 and blue 177 both differ from the background's 199, so a change in
        // either channel counts as ink.
        inked += p[0] != 199 || p[2] != 199 ? 1 : 0;
    }
    // Of 64 pixels a solid line would ink all and a missing one none. The loose bounds, 17 to 47,
    // accept any dash pattern of roughly even parts.
    EXPECT_GT(inked, 16);
    EXPECT_LT(inked, 48);
    editor.KeyUp(Qt::Key_Shift);
}

TEST_F(EditorDrawing, TheSewingToolsWriteTheSummedLengthsOfTheValidSeamLinesBesideTheCursor)
{
    for (const int mode : {PatternEditor::MODE_SEGMENT_SEWING, PatternEditor::MODE_FREE_SEWING}) {
        SCOPED_TRACE(mode);
        QuietWindow window;
        PatternEditor& editor = window.m_Editor;
        Pattern& left = window.AddPattern(Rectangle(vec2(-150, -50), vec2(-50, 50)));
        Pattern& right = window.AddPattern(Rectangle(vec2(50, -30), vec2(250, 30)));
        LookOneToOne(editor, vec2(0, 0));
        editor.SetMode(mode);
        window.m_Mouse.Move(vec2(10, 120));
        Capture(editor);
        std::vector<TandrelTest::DrawnLabel> labels = LabelsOf(kSewingText);
        ASSERT_EQ(labels.size(), 1u);
        // The label is written even before any seam is pending, with both sums at zero.
        EXPECT_EQ(labels[0].text, QStringLiteral("0.0 / 0.0"));
        // 20 pixels right and 45 down, one unit a pixel.
        EXPECT_NEAR(labels[0].position.x, 30.0f, 1e-3f);
        EXPECT_NEAR(labels[0].position.y, 75.0f, 1e-3f);
        EXPECT_EQ(labels[0].pointSize, Tandrel::LENGTH_LABEL_POINT_SIZE);

        // Builds a seam line over one complete edge: the same line is both start and end, and the
        // parameters run from 0 to 1. Edge indices follow the rectangle's outline, with 0 the
        // bottom, 2 the top and 3 the left side.
        const auto whole = [](Pattern& pattern, std::size_t line) {
            SeamLine seam;
            Line* l = pattern.GetLineList()[line];
            seam.Setup(&pattern, SeamLine::DefaultColour(), l, l, 0.0f, 1.0f, true);
            return seam;
        };
        // Bottom of the left (100) and the right's left side (60); the top
        // of the left (100) with a second side not yet given.
        editor.GetPendingSeamLinePairList().PushBack(new Tandrel::SeamLinePair(whole(left, 0), whole(right, 3)));
        editor.GetPendingSeamLinePairList().PushBack(new Tandrel::SeamLinePair(whole(left, 2), SeamLine()));
        Capture(editor);
        labels = LabelsOf(kSewingText);
        ASSERT_EQ(labels.size(), 1u);
        // The first sides add up to 100 + 100 = 200. Of the second sides only the 60 counts,
        // because a default SeamLine is not valid and adds nothing.
        EXPECT_EQ(labels[0].text, QStringLiteral("200.0 / 60.0"));

        // Shift changes the pairs' display.
        const Feedback plain = Capture(editor);
        TandrelTest::HeadlessMainFrame::SetInput(0, TandrelTest::SHIFT_KEY);
        const Feedback shifted = Capture(editor);
        // The input state is set through the frame and not this window, so Shift is let go at
        // once, before the next mode's round.
        TandrelTest::HeadlessMainFrame::SetInput(0, 0);
        // The loop below compares the captures line by line, which needs equal counts: Shift may
        // recolour lines but not add or remove them.
        ASSERT_EQ(plain.lines.size(), shifted.lines.size());
        bool differs = false;
        for (std::size_t i = 0; i < plain.lines.size(); ++i)
            differs = differs
                || !TandrelTest::IsColour(plain.lines[i].from.colour,
                    vec3(shifted.lines[i].from.colour[0], shifted.lines[i].from.colour[1],
                        shifted.lines[i].from.colour[2]));
        EXPECT_TRUE(differs);
    }
}

TEST_F(EditorDrawing, DimensionLinesShowOnlyWhileSomePointsOfThePickedShapeAreDragged)
{
    QuietWindow window;
    PatternEditor& editor = window.m_Editor;
    Pattern& pattern = window.AddPattern(Rectangle(vec2(-100, -80), vec2(100, 80)));
    // With snapping off the corner lands exactly where the mouse goes, so the lengths below can be
    // worked out from the mouse positions.
    editor.SetSnapping(false);
    LookOneToOne(editor, vec2(0, 0));
    // The top right corner dragged by (30, 40), not yet released.
    window.m_Mouse.Press(vec2(100, 80));
    window.m_Mouse.Move(vec2(115, 100));
    window.m_Mouse.Move(vec2(130, 120));
    // The dimension line depends on this state: one corner of the picked rectangle is selected,
    // not all four.
    ASSERT_TRUE(editor.HasPartialPointSelection());
    Feedback feedback = Capture(editor);
    std::vector<TandrelTest::DrawnLabel> labels = LabelsOf(kDimensionLabel);
    ASSERT_EQ(labels.size(), 1u);
    // The drag of (30, 40) has length 50, and the label sits halfway between (100, 80) and (130,
    // 120), at (115, 100).
    EXPECT_EQ(labels[0].text, QStringLiteral("50.0"));
    EXPECT_NEAR(labels[0].position.x, 115.0f, 1e-3f);
    EXPECT_NEAR(labels[0].position.y, 100.0f, 1e-3f);
    EXPECT_EQ(CountSegments(LinesOf(feedback, kGuide), ToWindow(vec2(100, 80)), ToWindow(vec2(130, 120))), 1);
    // The copies' lengths as the drag leaves them: the top runs from (-100, 80) to (130, 120).
    bool copyLength = false;
    // Searches the labels of every colour, since edge lengths are not drawn in the dimension
    // colour. The top edge now spans (230, 40): the root of 54500 is about 233.45, shown as 233.5.
    for (const TandrelTest::DrawnLabel& label : m_Labels)
        copyLength = copyLength || label.text == QStringLiteral("233.5");
    EXPECT_TRUE(copyLength);
    // The paint leaves the points numbered as they were.
    for (std::size_t i = 0; i < pattern.GetPointList().Size(); ++i)
        EXPECT_EQ(pattern.GetPointList()[i]->GetIndex(), static_cast<int>(i));
    for (std::size_t i = 0; i < editor.GetSelectedShapeList()[0]->GetPointList().Size(); ++i)
        EXPECT_EQ(editor.GetSelectedShapeList()[0]->GetPointList()[i]->GetIndex(), static_cast<int>(i));
    window.m_Mouse.Release(vec2(130, 120));
    // Point 2 is the top right corner. It matches exactly, so painting in the middle of the drag
    // neither moved the point nor broke the commit.
    EXPECT_EQ(TandrelTest::WorldPoint(pattern, 2), vec2(130, 120)) << "the drag commits after the paints";

    // A whole pattern dragged: no dimension lines.
    window.m_Mouse.Press(vec2(0, 0));
    window.m_Mouse.Move(vec2(20, 10));
    window.m_Mouse.Move(vec2(40, 20));
    ASSERT_TRUE(pattern.IsFullySelected(true));
    Capture(editor);
    EXPECT_TRUE(LabelsOf(kDimensionLabel).empty());
    window.m_Mouse.Release(vec2(40, 20));
}

TEST_F(EditorDrawing, ThePastePreviewIsTheBufferMirroredAboutItsCentreThenMovedAndPatternsWin)
{
    QuietWindow window;
    PatternEditor& editor = window.m_Editor;
    LookOneToOne(editor, vec2(0, 0));
    // Right triangles: the pattern's box runs from (0, 0) to (100, 50),
    // centre x 50; the shape's from (-140, -140) to (-80, -100), centre
    // x -110.
    editor.GetCopyPatternList().PushBack(new Pattern({vec2(0, 0), vec2(100, 0), vec2(0, 50)}, &editor));
    editor.GetCopyShapeList().PushBack(
        new Tandrel::Shape2D({vec2(-140, -140), vec2(-80, -140), vec2(-140, -100)}, nullptr, &editor, true, false));
    editor.SetMode(PatternEditor::MODE_PASTE);
    // Matches either end of a line of any colour. The editor holds no patterns of its own here, so
    // the buffers are the source of the outlines being looked for.
    const auto hasVertex = [&](const Feedback& feedback, vec2 world) {
        for (const FeedbackLine& line : feedback.lines) {
            if (Near(line.from.position, ToWindow(world)) || Near(line.to.position, ToWindow(world)))
                return true;
        }
        return false;
    };
    editor.SetPasteOffset(vec2(-60, 30));
    Feedback feedback = Capture(editor);
    // Each point is moved by (-60, 30): (0, 0) to (-60, 30), (100, 0) to (40, 30) and (0, 50) to
    // (-60, 80).
    EXPECT_TRUE(hasVertex(feedback, vec2(-60, 30)));
    EXPECT_TRUE(hasVertex(feedback, vec2(40, 30)));
    EXPECT_TRUE(hasVertex(feedback, vec2(-60, 80)));
    // The first point is the shape's corner unmoved, the other two are its bottom corners after
    // the offset, so neither way of drawing it goes unnoticed.
    for (const vec2 shapePoint : {vec2(-140, -140), vec2(-200, -110), vec2(-140, -110)})
        EXPECT_FALSE(hasVertex(feedback, shapePoint)) << "with both buffers filled only the patterns show";

    editor.SetMirrorPaste(true);
    feedback = Capture(editor);
    // x -> 100 - x about the centre, then the offset.
    EXPECT_TRUE(hasVertex(feedback, vec2(40, 30)));
    EXPECT_TRUE(hasVertex(feedback, vec2(-60, 30)));
    EXPECT_TRUE(hasVertex(feedback, vec2(40, 80)));
    EXPECT_FALSE(hasVertex(feedback, vec2(-60, 80)));

    // The shape buffer alone: x -> -220 - x, then the offset.
    editor.GetCopyPatternList().Clear(true);
    editor.SetPasteOffset(vec2(60, 30));
    feedback = Capture(editor);
    // The corner (-140, -140) mirrors to (-80, -140) and moves to (-20, -110); the upper point
    // (-140, -100) ends at (-20, -70).
    EXPECT_TRUE(hasVertex(feedback, vec2(-20, -110)));
    EXPECT_TRUE(hasVertex(feedback, vec2(-80, -110)));
    EXPECT_TRUE(hasVertex(feedback, vec2(-20, -70)));
    EXPECT_FALSE(hasVertex(feedback, vec2(-80, -70)));
    editor.SetMirrorPaste(false);
    feedback = Capture(editor);
    // Switching the mirror off takes effect at the next capture with the offset kept: the upper
    // point is now at -140 + 60 = -80.
    EXPECT_TRUE(hasVertex(feedback, vec2(-80, -70)));
    EXPECT_FALSE(hasVertex(feedback, vec2(-20, -70)));
    EXPECT_FALSE(hasVertex(feedback, vec2(-140, -140)));
    editor.GetCopyShapeList().Clear(true);
}

TEST_F(EditorDrawing, SplitPreviewsMarkTheHoveredLineInTheirToolsColour)
{
    struct Case {
        int mode;
        vec3 colour;
    };
    for (const Case& c : {Case {PatternEditor::MODE_ADD_POINT, Rgb255(94, 17, 189)},
             Case {PatternEditor::MODE_EDIT_CURVE_POINT, Rgb255(202, 69, 3)}}) {
        SCOPED_TRACE(c.mode);
        QuietWindow window;
        window.AddPattern(Rectangle(vec2(-100, -80), vec2(100, 80)));
        LookOneToOne(window.m_Editor, vec2(0, 0));
        window.m_Editor.SetMode(c.mode);
        // 80 units above the top edge, too far away to hover it, so no marker of the tool's colour
        // may appear.
        window.m_Mouse.Move(vec2(30, 160));
        EXPECT_EQ(CountPoints(Capture(window.m_Editor), c.colour), 0);
        // Exactly on the top edge, whose y is 80; the marker is expected at this same point.
        window.m_Mouse.Move(vec2(30, 80));
        const Feedback feedback = Capture(window.m_Editor);
        bool marked = false;
        // Colour and place must agree in one point, since the pattern's own points may be in the
        // capture too.
        for (const TandrelTest::FeedbackVertex& point : feedback.points)
            marked = marked
                || (TandrelTest::IsColour(point.colour, c.colour) && Near(point.position, ToWindow(vec2(30, 80))));
        EXPECT_TRUE(marked);
    }
}

// Pictures of the window for a reviewer: a polygon being drawn, a seam
// being sewn between two panels, a mirrored paste preview.
TEST_F(EditorDrawing, ScreenshotsOfThePreviews)
{
    // The labels drawn with a bitmap font, as the program's start-up has them.
    Tandrel::Text font;
    font.LoadFont(Tandrel::Text::kDefaultFontFile, Tandrel::LENGTH_LABEL_POINT_SIZE);
    // The renderer holds the font by reference, so the font has to outlive every paint that uses
    // it. The point size argument is ignored because the size was fixed when the font was loaded.
    Tandrel::SetLabelRenderer([&font](const vec3& position, const QString& text, int) {
        const float at[3] = {position.x, position.y, position.z};
        font.RenderWide3D(at, reinterpret_cast<const char16_t*>(text.utf16()));
    });
    {
        EditorInHeadlessWindow window;
        window.AddPattern(Rectangle(vec2(-180, -120), vec2(-20, 100)));
        Look(window.m_Editor, vec2(0, 0), 250);
        window.m_Editor.SetMode(PatternEditor::MODE_POLYGON);
        window.m_Mouse.Click(vec2(20, -100));
        window.m_Mouse.Click(vec2(160, -90));
        window.m_Mouse.Click(vec2(180, 40));
        window.m_Mouse.Move(vec2(60, 110), TandrelTest::SHIFT_KEY);
        window.m_Editor.KeyDown(Qt::Key_Shift);
        TandrelTest::SaveScreenshot(Paint(window.m_Editor), QStringLiteral("pattern-window-tool0-polygon"));
        window.m_Editor.KeyUp(Qt::Key_Shift);
    }
    {
        EditorInHeadlessWindow window;
        window.AddPattern(Rectangle(vec2(-200, -100), vec2(-40, 100)));
        window.AddPattern(Rectangle(vec2(40, -100), vec2(200, 100)));
        Look(window.m_Editor, vec2(0, 0), 250);
        window.m_Editor.SetShow2DSeamLine(true);
        window.m_Editor.SetMode(PatternEditor::MODE_SEGMENT_SEWING);
        window.m_Mouse.Move(vec2(-40, 0));
        window.m_Mouse.Click(vec2(-40, 0));
        window.m_Mouse.Move(vec2(40, 10));
        // Stops the test if the click and the move to the second panel have not started a seam
        // pair, as the picture would then show no sewing.
        ASSERT_FALSE(window.m_Editor.GetNewSeamLinePairList().IsEmpty());
        TandrelTest::SaveScreenshot(Paint(window.m_Editor), QStringLiteral("pattern-window-tool5-sewing"));
    }
    {
        EditorInHeadlessWindow window;
        window.AddPattern(Rectangle(vec2(-200, -100), vec2(-40, 100)));
        Look(window.m_Editor, vec2(0, 0), 250);
        // Mirrored about its centre x of -120 and moved by 260, the triangle has its corners at
        // (220, -100), (60, -100) and (60, 100), to the right of the panel it resembles.
        window.m_Editor.GetCopyPatternList().PushBack(
            new Pattern({vec2(-200, -100), vec2(-40, -100), vec2(-40, 100)}, &window.m_Editor));
        window.m_Editor.SetMode(PatternEditor::MODE_PASTE);
        window.m_Editor.SetMirrorPaste(true);
        window.m_Editor.SetPasteOffset(vec2(260, 0));
        TandrelTest::SaveScreenshot(Paint(window.m_Editor), QStringLiteral("pattern-window-tool17-paste"));
        window.m_Editor.GetCopyPatternList().Clear(true);
    }
}
