#include "PatternEditor/Seams/SeamLine.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLineFixtures.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::SeamLine;
using TandrelTest::BuildOutline;
using TandrelTest::SQUARE;

namespace {

// A 10 x 10 square pattern: four lines of a quarter of the outline each,
// line i spanning [i / 4, (i + 1) / 4]. Open, it has three lines of a third.
class SeamLineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildOutline(m_Closed, SQUARE, true);
        BuildOutline(m_Open, SQUARE, false);
    }

    Line* LineOf(Pattern& pattern, std::size_t i) { return pattern.GetLineList()[i]; }

    // A seam line between two outline positions of the pattern.
    SeamLine Run(Pattern& pattern, float a, float b, bool forward)
    {
        return TandrelTest::SeamRun(pattern, a, b, forward);
    }

    Pattern m_Closed;
    Pattern m_Open;
};

} // namespace

TEST_F(SeamLineFixture, NewSeamLineTakesTheDefaultsAndTheSeamColour)
{
    SeamLine seam;
    EXPECT_FALSE(seam.IsValid(false));
    EXPECT_TRUE(seam.GetWholeLoopFlag());
    EXPECT_FALSE(seam.IsBuilt());
    EXPECT_FLOAT_EQ(seam.GetColour().x, 184.0f / 255.0f);
    EXPECT_EQ(seam.GetSpanFraction(false), 0.0f);
    EXPECT_EQ(seam.GetLength(false), 0.0f);
}

TEST_F(SeamLineFixture, CoincidingEndsAreTheWholeLoopOnlyWithTheFlagOnAClosedOutline)
{
    struct Case {
        bool closed;
        bool flag;
        bool valid;
        float span;
    };
    const Case cases[] = {
        {true, true, true, 1.0f}, {true, false, false, 0.0f}, {false, true, false, 0.0f}, {false, false, false, 0.0f}};
    for (const Case& c : cases) {
        Pattern& pattern = c.closed ? m_Closed : m_Open;
        Line* line = LineOf(pattern, 1);
        SeamLine seam;
        seam.Setup(&pattern, SeamLine::DefaultColour(), line, line, 0.2f, 0.2f, true);
        seam.SetWholeLoopFlag(c.flag);
        SCOPED_TRACE(testing::Message() << "closed " << c.closed << " flag " << c.flag);
        EXPECT_EQ(seam.IsValid(false), c.valid);
        EXPECT_EQ(seam.IsWholeLoop(false), c.valid);
        EXPECT_EQ(seam.GetSpanFraction(false), c.span);
        EXPECT_FLOAT_EQ(seam.GetLength(false), c.span * pattern.GetLineList().GetTotalLength());
        EXPECT_EQ(seam.ContainsPosition(0.77f, false, false), c.valid);
    }
}

TEST_F(SeamLineFixture, ForwardRunAcrossTheOutlineStartWrapsAndReverses)
{
    SeamLine seam = Run(m_Closed, 0.8f, 0.2f, true);
    EXPECT_NEAR(seam.GetSpanFraction(false), 0.4f, 1e-5f);
    EXPECT_TRUE(seam.ContainsPosition(0.9f, false, false));
    EXPECT_TRUE(seam.ContainsPosition(0.1f, false, false));
    EXPECT_FALSE(seam.ContainsPosition(0.5f, true, false));
    EXPECT_NEAR(seam.GetPositionAt(0.75f, false), 0.1f, 1e-5f);

    seam.Reverse();
    EXPECT_FALSE(seam.IsForward());
    EXPECT_NEAR(seam.GetStartPosition(false), 0.2f, 1e-5f);
    EXPECT_NEAR(seam.GetEndPosition(false), 0.8f, 1e-5f);
    EXPECT_NEAR(seam.GetSpanFraction(false), 0.4f, 1e-5f);
    EXPECT_TRUE(seam.ContainsPosition(0.9f, false, false));
}

TEST_F(SeamLineFixture, TheClosingPointIsContainedUnderItsOtherNameOnlyInclusively)
{
    SeamLine seam;
    seam.Setup(&m_Closed, SeamLine::DefaultColour(), LineOf(m_Closed, 2), LineOf(m_Closed, 3), 0.0f, 1.0f, true);
    EXPECT_EQ(seam.GetEndPosition(false), 1.0f);
    EXPECT_TRUE(seam.ContainsPosition(0.0f, true, false));
    EXPECT_FALSE(seam.ContainsPosition(0.0f, false, false));
}

TEST_F(SeamLineFixture, SeamLinesMeetingAtAnEndOrOnOtherShapesDoNotOverlap)
{
    const SeamLine a = Run(m_Closed, 0.1f, 0.4f, true);
    const SeamLine touching = Run(m_Closed, 0.4f, 0.6f, true);
    const SeamLine crossing = Run(m_Closed, 0.3f, 0.6f, true);
    const SeamLine inside = Run(m_Closed, 0.35f, 0.15f, false);
    Pattern other;
    BuildOutline(other, SQUARE, true);
    const SeamLine elsewhere = Run(other, 0.1f, 0.4f, true);
    EXPECT_FALSE(a.Overlaps(&touching, false));
    EXPECT_TRUE(a.Overlaps(&crossing, false));
    EXPECT_TRUE(crossing.Overlaps(&a, false));
    EXPECT_TRUE(a.Overlaps(&inside, false));
    EXPECT_FALSE(a.Overlaps(&elsewhere, false));
    EXPECT_FALSE(a.Overlaps(nullptr, false));
    EXPECT_TRUE(inside.LiesWithin(&a));
    EXPECT_FALSE(crossing.LiesWithin(&a));
}

TEST_F(SeamLineFixture, AForwardStartAtTheEndOfTheLastLineMovesOnlyOnAClosedOutline)
{
    SeamLine closed;
    closed.Setup(&m_Closed, SeamLine::DefaultColour(), LineOf(m_Closed, 3), LineOf(m_Closed, 1), 1.0f, 0.5f, true);
    EXPECT_EQ(closed.GetStartLine(), LineOf(m_Closed, 0));
    EXPECT_EQ(closed.GetStartParameter(), 0.0f);

    SeamLine open;
    open.Setup(&m_Open, SeamLine::DefaultColour(), LineOf(m_Open, 2), LineOf(m_Open, 1), 1.0f, 0.5f, true);
    EXPECT_EQ(open.GetStartLine(), LineOf(m_Open, 2));
    EXPECT_EQ(open.GetStartParameter(), 1.0f);

    // A forward end at the start of a line belongs to the line before.
    SeamLine end;
    end.Setup(&m_Closed, SeamLine::DefaultColour(), LineOf(m_Closed, 0), LineOf(m_Closed, 2), 0.5f, 0.0f, true);
    EXPECT_EQ(end.GetEndLine(), LineOf(m_Closed, 1));
    EXPECT_EQ(end.GetEndParameter(), 1.0f);
}

TEST_F(SeamLineFixture, ShiftingAnEndWrapsOnAClosedOutlineAndClampsOnAnOpenOne)
{
    SeamLine closed = Run(m_Closed, 0.1f, 0.9f, true);
    closed.ShiftEndPoints(false, true, 0.3f);
    EXPECT_NEAR(closed.GetEndPosition(false), 0.2f, 1e-5f);
    EXPECT_NEAR(closed.GetStartPosition(false), 0.1f, 1e-5f);

    SeamLine open = Run(m_Open, 0.1f, 0.9f, true);
    open.ShiftEndPoints(false, true, 0.3f);
    EXPECT_EQ(open.GetEndPosition(false), 1.0f);
}

TEST_F(SeamLineFixture, CachedPositionsStoreTheClosingPointByDirection)
{
    struct Case {
        bool closed;
        bool forward;
        float start;
        float end;
        float storedStart;
        float storedEnd;
    };
    const Case cases[] = {
        {true, true, 1.0f, 0.0f, 0.0f, 1.0f},
        {true, false, 0.0f, 1.0f, 1.0f, 0.0f},
        {true, true, 0.0f, 1.0f, 0.0f, 1.0f},
        {false, true, 1.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SeamLine seam = Run(c.closed ? m_Closed : m_Open, 0.1f, 0.3f, c.forward);
        seam.SetCachedStartPosition(c.start);
        seam.SetCachedEndPosition(c.end);
        EXPECT_EQ(seam.GetStartPosition(true), c.storedStart);
        EXPECT_EQ(seam.GetEndPosition(true), c.storedEnd);
    }
}

TEST_F(SeamLineFixture, HitTestPrefersTheStartThenTheEndThenTheRun)
{
    SeamLine seam;
    // Start (10, 0) and end (10, 1) lie within the tolerance of (10, 0.5).
    seam.Setup(&m_Closed, SeamLine::DefaultColour(), LineOf(m_Closed, 1), LineOf(m_Closed, 1), 0.0f, 0.1f, true);
    EXPECT_EQ(seam.HitTest(vec2(10.0f, 0.5f), 0.26f, 1.0f, false), SeamLine::SELECT_START);
    EXPECT_EQ(seam.HitTest(vec2(10.0f, 1.2f), 0.26f, 0.5f, false), SeamLine::SELECT_END);
    EXPECT_EQ(seam.HitTest(vec2(50.0f, 50.0f), 0.255f, 0.5f, false), SeamLine::SELECT_ALL);
    EXPECT_EQ(seam.HitTest(vec2(50.0f, 50.0f), 0.6f, 0.5f, false), SeamLine::SELECT_NONE);
}

TEST_F(SeamLineFixture, MovingAnEndToAnotherPointSetsTheWholeLoopFlagAgain)
{
    SeamLine seam;
    seam.Setup(&m_Closed, SeamLine::DefaultColour(), LineOf(m_Closed, 0), LineOf(m_Closed, 1), 0.4f, 0.2f, true);
    seam.SetWholeLoopFlag(false);
    seam.SetEndPoint(false, LineOf(m_Closed, 1), 0.2f);
    EXPECT_FALSE(seam.GetWholeLoopFlag());
    seam.SetEndPoint(false, LineOf(m_Closed, 2), 0.5f);
    EXPECT_TRUE(seam.GetWholeLoopFlag());
    EXPECT_NEAR(seam.GetEndPosition(false), 0.625f, 1e-5f);
}

// Line parameters come from garment files; one outside [0, 1] must make the
// seam line invalid, not reach the span check.
TEST_F(SeamLineFixture, ParametersOutsideTheLineMakeTheSeamLineInvalid)
{
    const float bad[] = {-0.5f, 1.5f, 7.0f, std::numeric_limits<float>::quiet_NaN()};
    for (const float t : bad) {
        SeamLine seam;
        seam.Set(&m_Closed, LineOf(m_Closed, 0), LineOf(m_Closed, 3), 0.5f, t, false);
        EXPECT_FALSE(seam.HasParametersInRange());
        EXPECT_FALSE(seam.IsValid(false));
        EXPECT_EQ(seam.GetSpanFraction(false), 0.0f);
        EXPECT_EQ(seam.GetLength(false), 0.0f);
        EXPECT_FALSE(seam.TouchesLine(&m_Closed, LineOf(m_Closed, 1)));
        TandrelTest::MessageBoxes().Clear();
        EXPECT_FALSE(seam.CheckParameters(true));
        EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    }
    EXPECT_TRUE(Run(m_Closed, 0.1f, 0.2f, true).CheckParameters(true));
}

TEST_F(SeamLineFixture, RegisteringAddsTheSeamLineToEveryLineItReaches)
{
    SeamLine seam = Run(m_Closed, 0.9f, 0.3f, true);
    seam.RegisterWithLines();
    const std::size_t expected[] = {1, 1, 0, 1};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(LineOf(m_Closed, i)->GetSeamLines().size(), expected[i]) << "line " << i;
    EXPECT_TRUE(seam.TouchesLine(&m_Closed, LineOf(m_Closed, 0)));
    EXPECT_FALSE(seam.TouchesLine(&m_Closed, LineOf(m_Closed, 2)));
    EXPECT_FALSE(seam.TouchesLine(&m_Open, LineOf(m_Open, 0)));
}

TEST_F(SeamLineFixture, CopyOntoCopiedPatternsFollowsTheLineIndices)
{
    Pattern copy;
    BuildOutline(copy, SQUARE, true);
    Tandrel::PatternList oldList;
    Tandrel::PatternList newList;
    oldList.PushBack(&m_Open);
    oldList.PushBack(&m_Closed);
    newList.PushBack(&m_Open);
    newList.PushBack(&copy);
    const SeamLine source = Run(m_Closed, 0.1f, 0.6f, false);
    const SeamLine moved(source, oldList, newList);
    EXPECT_EQ(moved.GetShape(), &copy);
    EXPECT_EQ(moved.GetPattern(), &copy);
    EXPECT_EQ(moved.GetStartLine(), LineOf(copy, 0));
    EXPECT_EQ(moved.GetEndLine(), LineOf(copy, 2));
    EXPECT_FALSE(moved.IsForward());
    EXPECT_NEAR(moved.GetSpanFraction(false), source.GetSpanFraction(false), 1e-6f);

    Pattern stranger;
    BuildOutline(stranger, SQUARE, true);
    const SeamLine lost(Run(stranger, 0.1f, 0.6f, true), oldList, newList);
    EXPECT_FALSE(lost.IsValid(false));
}
