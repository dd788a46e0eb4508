#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Undo/UnReFunction.h"
#include "Support/TestEnvironment.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::PatternEditor;
using Tandrel::SeamLine;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {
struct TwoPanels : EditorInHeadlessWindow {
    TwoPanels()
        : m_Left(AddPattern(Rectangle(vec2(0, 0), vec2(100, 100))))
        , m_Right(AddPattern(Rectangle(vec2(200, 0), vec2(300, 100))))
    {
        TandrelTest::MessageBoxes().Clear();
        m_Editor.SetMode(PatternEditor::MODE_SEGMENT_SEWING);
    }
    void SewClick(vec2 p, int modifiers = 0, bool doubleClick = false)
    {
        m_Mouse.Move(p, modifiers);
        m_Mouse.Press(p, TandrelTest::LEFT_BUTTON, modifiers, doubleClick);
        m_Mouse.Release(p, modifiers);
    }
    // A double click: a click, then a second press that reports it.
    void SewDoubleClick(vec2 p)
    {
        SewClick(p);
        SewClick(p, 0, true);
    }
    Tandrel::Pattern& m_Left;
    Tandrel::Pattern& m_Right;
};
} // namespace

TEST(SegmentSewing, HoverPreviewsAWholeLineSeamFromTheNearerEnd)
{
    TwoPanels f;
    // The bottom line runs from (0, 0) to (100, 0).
    f.m_Mouse.Move(vec2(20, 0));
    ASSERT_EQ(f.m_Editor.GetNewSeamLinePairList().Size(), 1u);
    const SeamLine& preview = f.m_Editor.GetNewSeamLinePairList()[0]->GetFirst();
    EXPECT_EQ(preview.GetShape(), &f.m_Left);
    EXPECT_TRUE(preview.IsForward());
    EXPECT_FLOAT_EQ(preview.GetStartParameter(), 0.0f);
    EXPECT_FLOAT_EQ(preview.GetEndParameter(), 1.0f);
    f.m_Mouse.Move(vec2(80, 0));
    const SeamLine& reversed = f.m_Editor.GetNewSeamLinePairList()[0]->GetFirst();
    EXPECT_FALSE(reversed.IsForward());
    EXPECT_FLOAT_EQ(reversed.GetStartParameter(), 1.0f);
    f.m_Mouse.Move(vec2(150, 500));
    EXPECT_TRUE(f.m_Editor.GetNewSeamLinePairList().IsEmpty());
}

TEST(SegmentSewing, TwoClicksMakeOnePairInTheNextColourAndUndoTakesItBack)
{
    TwoPanels f;
    const int index = f.m_Editor.GetSeamColorIndex();
    const vec3 colour = Tandrel::Library::SeamColour(index % Tandrel::Library::kSeamColourCount);
    f.SewClick(vec2(100, 50));
    f.SewClick(vec2(200, 50));
    ASSERT_EQ(f.m_Editor.GetSeamLinePairList().Size(), 1u);
    const Tandrel::SeamLinePair* pair = f.m_Editor.GetSeamLinePairList()[0];
    EXPECT_EQ(pair->GetFirst().GetColour(), colour);
    EXPECT_EQ(f.m_Editor.GetSeamColorIndex(), index + 1);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_TRUE(f.m_Editor.GetNewSeamLinePairList().IsEmpty());
    f.m_Editor.Undo();
    EXPECT_TRUE(f.m_Editor.GetSeamLinePairList().IsEmpty());
    f.m_Editor.Redo();
    ASSERT_EQ(f.m_Editor.GetSeamLinePairList().Size(), 1u);
    EXPECT_EQ(f.m_Editor.GetSeamLinePairList()[0], pair);
}

TEST(SegmentSewing, DeleteWithAPairAndPointsSelectedRemovesOnlyThePair)
{
    TwoPanels f;
    f.SewClick(vec2(100, 50));
    f.SewClick(vec2(200, 50));
    ASSERT_EQ(f.m_Editor.GetSeamLinePairList().Size(), 1u);
    f.m_Editor.SetMode(PatternEditor::MODE_EDIT_PATTERN);
    Tandrel::g_Library.DeselectAll();
    f.m_Editor.GetSeamLinePairList()[0]->Select();
    f.m_Left.GetPointList()[0]->SetSelected(true);
    f.m_Editor.DeleteSelection();
    EXPECT_TRUE(f.m_Editor.GetSeamLinePairList().IsEmpty());
    EXPECT_EQ(f.m_Left.GetPointList().Size(), 4u);
    f.m_Editor.Undo();
    EXPECT_EQ(f.m_Editor.GetSeamLinePairList().Size(), 1u);
}

TEST(SeamCommands, ReverseWithNothingSelectedStillPushesATopologyRecord)
{
    TwoPanels f;
    f.m_Editor.ReverseSelectedSeamLines();
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_EQ(f.m_Editor.GetUndoRecord(0)->GetUpdateLevel(), 4);
    EXPECT_FALSE(f.m_Editor.TranslateSeamLine(vec2(0, 0)));
}

TEST(SeamCommands, HidingAndShowingArePlainRecordsThatUndo)
{
    TwoPanels f;
    f.SewClick(vec2(100, 50));
    f.SewClick(vec2(200, 50));
    ASSERT_EQ(f.m_Editor.GetSeamLinePairList().Size(), 1u);
    Tandrel::SeamLinePair& pair = *f.m_Editor.GetSeamLinePairList()[0];
    Tandrel::g_Library.DeselectAll();
    pair.Select();
    f.m_Editor.SetSeamLineVisible(false);
    EXPECT_FALSE(pair.IsVisible());
    f.m_Editor.ShowAllSeamLines();
    EXPECT_TRUE(pair.IsVisible());
    // Nothing left to show: no record.
    f.m_Editor.ShowAllSeamLines();
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 3u);
    EXPECT_EQ(f.m_Editor.GetUndoRecord(1)->GetUpdateLevel(), 0);
    EXPECT_EQ(f.m_Editor.GetUndoRecord(2)->GetUpdateLevel(), 0);
    f.m_Editor.Undo();
    EXPECT_FALSE(pair.IsVisible());
    f.m_Editor.Undo();
    EXPECT_TRUE(pair.IsVisible());
}

TEST(SeamCommands, MovesByDistanceOnAShapeWithoutOutlineLengthAreRefused)
{
    EditorInHeadlessWindow window;
    PatternEditor& editor = window.m_Editor;
    Tandrel::Pattern& point = window.AddPattern({vec2(5, 5), vec2(5, 5), vec2(5, 5)});
    ASSERT_FLOAT_EQ(point.GetOutlineLength(), 0.0f);
    editor.SetPickedShape(&point);
    EXPECT_FALSE(editor.TranslateSeamLineByDistance(vec2(5, 5), 10.0f));

    editor.SetMode(PatternEditor::MODE_FREE_SEWING);
    editor.SetPickedShape(&point);
    editor.GetPendingSeamLinePairList().PushBack(new Tandrel::SeamLinePair);
    EXPECT_FALSE(editor.ReconnectSeamLine(vec2(5, 5), 10.0f, false));
    EXPECT_TRUE(editor.GetClickPoints().empty());
    EXPECT_EQ(editor.GetUndoCount(), 0u);
}

TEST(SegmentSewing, OneToManyCutsTheFirstSideInProportionToTheOthers)
{
    TwoPanels f;
    // A third, taller panel: its left side is 300 long, B's is 100.
    f.AddPattern(Rectangle(vec2(400, 0), vec2(500, 300)));
    f.SewClick(vec2(100, 50));
    f.SewClick(vec2(200, 50), TandrelTest::SHIFT_KEY);
    f.SewClick(vec2(400, 150), TandrelTest::SHIFT_KEY);
    EXPECT_TRUE(f.m_Editor.GetSeamLinePairList().IsEmpty());
    f.m_Mouse.Key(Qt::Key_Shift, TandrelTest::SHIFT_KEY);
    ASSERT_EQ(f.m_Editor.GetSeamLinePairList().Size(), 2u);
    const Tandrel::SeamLinePair& toB = *f.m_Editor.GetSeamLinePairList()[0];
    const Tandrel::SeamLinePair& toC = *f.m_Editor.GetSeamLinePairList()[1];
    EXPECT_EQ(toB.GetFirst().GetShape(), &f.m_Left);
    EXPECT_EQ(toC.GetFirst().GetShape(), &f.m_Left);
    EXPECT_NEAR(toB.GetFirst().GetLength(false), 25.0f, 0.5f);
    EXPECT_NEAR(toC.GetFirst().GetLength(false), 75.0f, 0.5f);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);
}

TEST(FreeSewing, DoubleClicksAsSecondClicksSewWholeLoops)
{
    TwoPanels f;
    f.m_Editor.SetMode(PatternEditor::MODE_FREE_SEWING);
    f.SewDoubleClick(vec2(50, 0));
    f.SewDoubleClick(vec2(250, 0));
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    ASSERT_EQ(f.m_Editor.GetSeamLinePairList().Size(), 1u);
    const Tandrel::SeamLinePair& pair = *f.m_Editor.GetSeamLinePairList()[0];
    EXPECT_EQ(pair.GetFirst().GetShape(), &f.m_Left);
    EXPECT_EQ(pair.GetSecond().GetShape(), &f.m_Right);
    EXPECT_TRUE(pair.GetFirst().IsWholeLoop(false));
    EXPECT_TRUE(pair.GetSecond().IsWholeLoop(false));
    EXPECT_NEAR(pair.GetFirst().GetLength(false), 400.0f, 0.5f);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);
}

TEST(FreeSewing, AbnormalConnectionsAreRefusedAndTheToolStartsOver)
{
    struct Case {
        const char* name;
        std::vector<vec2> clicks;
    };
    const Case cases[] = {
        // A plain second click on the first point gives an empty side.
        {"second click on the first point", {vec2(50, 0), vec2(50, 0)}},
        // The second side starts strictly inside the first, on one shape.
        {"second side inside the first", {vec2(10, 0), vec2(90, 0), vec2(50, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPanels f;
        f.m_Editor.SetMode(PatternEditor::MODE_FREE_SEWING);
        for (const vec2& click : c.clicks)
            f.SewClick(click);
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Abnormal seam connection.")});
        EXPECT_TRUE(f.m_Editor.GetSeamLinePairList().IsEmpty());
        EXPECT_TRUE(f.m_Editor.GetClickPoints().empty());
        EXPECT_EQ(f.m_Editor.GetUndoCount(), 0u);
    }
}

TEST(SeamCommands, AMoveOfNothingOnAPickedSeamEndChangesNothing)
{
    TwoPanels f;
    f.SewClick(vec2(100, 50));
    f.SewClick(vec2(200, 50));
    ASSERT_EQ(f.m_Editor.GetSeamLinePairList().Size(), 1u);
    const Tandrel::SeamLinePair& pair = *f.m_Editor.GetSeamLinePairList()[0];
    const float start = pair.GetFirst().GetStartPosition(false);
    const float end = pair.GetFirst().GetEndPosition(false);
    f.m_Editor.SetMode(PatternEditor::MODE_EDIT_SEAM_LINE);
    // Press on the seam near its start end; a release where it began.
    f.m_Mouse.Move(vec2(100, 5));
    f.m_Mouse.Press(vec2(100, 5));
    ASSERT_NE(f.m_Editor.GetSeamLinePairList().GetPickedSeamLine(), nullptr);
    EXPECT_FALSE(f.m_Editor.TranslateSeamLine(vec2(0, 0)));
    f.m_Mouse.Release(vec2(100, 5));
    EXPECT_FLOAT_EQ(pair.GetFirst().GetStartPosition(false), start);
    EXPECT_FLOAT_EQ(pair.GetFirst().GetEndPosition(false), end);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
}
