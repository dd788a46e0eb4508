/*
 * Commands that act on a single line of a shape are tested here: placing split positions,
 * splitting, and unfolding. The split tests share a rectangle with its bottom line already picked,
 * because the commands work on the editor's picked shape and that shape's picked line. Positions
 * are set first and then used by the split. Refusals are checked through return values or message
 * texts, together with an unchanged undo count.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::PatternEditor;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {
// A 100 x 50 rectangle whose bottom line (length 100) is picked.
struct PickedBottomLine : EditorInHeadlessWindow {
    PickedBottomLine()
        : m_Pattern(AddPattern(Rectangle(vec2(0, 0), vec2(100, 50))))
    {
        // The recorded messages are shared between tests, so earlier ones have to be removed.
        TandrelTest::MessageBoxes().Clear();
        m_Editor.SetPickedShape(&m_Pattern);
        // A fatal assertion cannot be used in a constructor, hence the non-fatal form.
        EXPECT_TRUE(m_Pattern.PickLine(vec2(30, 0), 1.0f));
        m_Line = m_Pattern.GetPickedLine();
    }
    std::vector<float> SplitXs() const { return TandrelTest::SplitXs(m_Pattern); }

    Tandrel::Pattern& m_Pattern;
    Line* m_Line = nullptr;
};

void ExpectXs(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << i;
}
} // namespace

TEST(SplitLine, EqualAndRepeatedSplitPositions)
{
    PickedBottomLine f;
    // Four equal parts of 100 units need three positions, at 25, 50 and 75; the split parameter is
    // the share of one part, 1 / 4.
    ASSERT_TRUE(f.m_Editor.SetEqualSplitPoints(4));
    ExpectXs(f.SplitXs(), {25, 50, 75});
    EXPECT_FLOAT_EQ(f.m_Pattern.GetSplitParameter(), 0.25f);
    EXPECT_FALSE(f.m_Editor.SetEqualSplitPoints(1001));
    EXPECT_FALSE(f.m_Editor.SetEqualSplitPoints(1));

    ASSERT_TRUE(f.m_Editor.SetRepeatedSplitPoints(0.3f, false));
    ExpectXs(f.SplitXs(), {30, 60, 90});
    ASSERT_TRUE(f.m_Editor.SetRepeatedSplitPoints(0.3f, true));
    // With true the steps of 30 are counted from the far end, 70, 40 and 10, and listed in
    // ascending order. The remainder of 10 then lies at the start.
    ExpectXs(f.SplitXs(), {10, 40, 70});
    // A step as long as the line or longer leaves no position inside it.
    EXPECT_FALSE(f.m_Editor.SetRepeatedSplitPoints(1.0f, false));
    EXPECT_FALSE(f.m_Editor.SetRepeatedSplitPoints(1.5f, false));
}

TEST(SplitLine, SplitIsFalseAfterASplitAndTrueForARefusalAndKeepsSeamPositions)
{
    PickedBottomLine f;
    Tandrel::Pattern& other = f.AddPattern(Rectangle(vec2(200, 0), vec2(300, 50)));
    // A seam on the bottom line from 0.2 to 0.8 of it.
    auto* pair = new Tandrel::SeamLinePair;
    // On the 100-unit line the seam runs from 20 to 80, so a split in the middle cuts through it.
    pair->GetFirst().Setup(&f.m_Pattern, vec3(1, 0, 0), f.m_Line, f.m_Line, 0.2f, 0.8f, true);
    Line* otherLine = other.GetLineList()[0];
    pair->GetSecond().Setup(&other, vec3(1, 0, 0), otherLine, otherLine, 0.2f, 0.8f, true);
    f.m_Editor.GetSeamLinePairList().Add(pair);
    const float start = pair->GetFirst().GetStartPosition(false);
    const float end = pair->GetFirst().GetEndPosition(false);

    ASSERT_TRUE(f.m_Editor.SetEqualSplitPoints(2));
    // The return value is true for a refusal, so false means that the line was split.
    EXPECT_FALSE(f.m_Editor.SplitLine());
    EXPECT_EQ(f.m_Pattern.GetLineList().Size(), 5u);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_NEAR(pair->GetFirst().GetStartPosition(false), start, 1e-4f);
    EXPECT_NEAR(pair->GetFirst().GetEndPosition(false), end, 1e-4f);
    // The seam now starts on one half and ends on the other, while its two positions stay the
    // same.
    EXPECT_NE(pair->GetFirst().GetStartLine(), pair->GetFirst().GetEndLine());

    // A split position on a corner is refused.
    f.m_Pattern.GetSplitPositions().clear();
    ASSERT_TRUE(f.m_Pattern.PickLine(vec2(80, 0), 1.0f));
    // The stored positions were cleared, so the picked position decides; 0.05 past the line's end
    // counts as its corner.
    f.m_Pattern.SetPickedPosition(f.m_Pattern.GetPickedLine()->GetEnd()->GetPosition() + vec2(0.05f, 0.0f));
    f.m_Editor.SetPickedShape(&f.m_Pattern);
    EXPECT_TRUE(f.m_Editor.SplitLine());
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);

    f.m_Editor.Undo();
    EXPECT_EQ(f.m_Pattern.GetLineList().Size(), 4u);
    // The undo must give the seam its original line object back, not an equal new one.
    EXPECT_EQ(pair->GetFirst().GetStartLine(), f.m_Line);
    EXPECT_NEAR(pair->GetFirst().GetStartPosition(false), start, 1e-4f);
    // The list has to let go of the pair before it is released, or it would keep a dangling
    // pointer.
    f.m_Editor.GetSeamLinePairList().Clear();
    Tandrel::g_Library.ReleaseSeamLinePair(pair);
}

TEST(UnfoldOnLine, CurvedLinesAndPrintTexturesAreRefusedWithTheirMessages)
{
    EditorInHeadlessWindow window;
    TandrelTest::MessageBoxes().Clear();
    std::vector<vec2> circle;
    std::vector<std::int32_t> kinds;
    Tandrel::MakeCirclePolygon(vec2(0, 0), 50.0f, circle, kinds);
    window.m_Editor.CreatePatternsFromShapes(circle, kinds);
    ASSERT_EQ(window.m_Editor.GetPatternList().Size(), 1u);
    Tandrel::Pattern* round = window.m_Editor.GetPatternList()[0];
    // Creating the pattern may have added records itself, so the refusals are measured against
    // this count.
    const std::size_t records = window.m_Editor.GetUndoCount();
    window.m_Editor.UnfoldOnLine(round, round->GetLineList()[0], false);
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text,
        QStringLiteral("It is impossible to unfold the shape on the selected line."));
    EXPECT_EQ(window.m_Editor.GetUndoCount(), records);

    // A print texture's straight edge: mirroring it is refused.
    TandrelTest::MessageBoxes().Clear();
    Tandrel::Pattern& panel = window.AddPattern(Rectangle(vec2(200, 0), vec2(300, 100)));
    auto* print = new Tandrel::PrintTexture(&window.m_Editor, &panel, 20.0f, 10.0f, 220.0f, 50.0f);
    panel.AddChild(print);
    panel.GetPrintTextures().PushBack(print);
    panel.GetPrintTextureOwners().PushBack(print);
    // The owner list takes charge of the print texture, so the test does not delete it.
    panel.GetPrintTextureOwners().SetOwns(true);
    const std::size_t printPoints = print->GetPointList().Size();
    window.m_Editor.UnfoldOnLine(print, print->GetLineList()[0], false);
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString> {QStringLiteral("It is impossible to mirror the shape on the selected line.")});
    // A refused mirror must leave the print with its points, the panel with one print, and the
    // undo list as it was.
    EXPECT_EQ(print->GetPointList().Size(), printPoints);
    EXPECT_EQ(panel.GetPrintTextures().Size(), 1u);
    EXPECT_EQ(window.m_Editor.GetUndoCount(), records);
}
