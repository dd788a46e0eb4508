#include "PatternEditor/Seams/SeamLinePairList.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Seams/SeamLineFixtures.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using Tandrel::Pattern;
using Tandrel::SeamLine;
using Tandrel::SeamLinePair;
using Tandrel::SeamLinePairList;
using TandrelTest::BuildOutline;

namespace {

constexpr float TOLERANCE = 1.0f;

// Three pairs with their first seam lines on a 10 x 10 square: "A" on
// [0, 0.5], "B" on [0.25, 0.75] (overlapping A on line 1), "C" on
// [0.75, 1]. The second seam lines lie on another square. The menu is
// replaced by one that records what it was shown and answers m_Answer.
class SeamLinePickingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildOutline(m_Square, TandrelTest::SQUARE, true);
        BuildOutline(m_Other, TandrelTest::SQUARE, true);
        const float runs[3][2] = {{0.0f, 0.5f}, {0.25f, 0.75f}, {0.75f, 1.0f}};
        const char* names[3] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            m_Pairs[i].GetFirst() = Run(m_Square, runs[i][0], runs[i][1], vec3(0.2f * static_cast<float>(i), 1, 0));
            m_Pairs[i].GetSecond() = Run(m_Other, runs[i][0], runs[i][1], vec3(0, 0, 1));
            m_Pairs[i].SetName(names[i]);
            m_List.PushBack(&m_Pairs[i]);
        }
        SeamLinePairList::SetPickMenu(
            [this](const std::vector<SeamLinePairList::PickMenuEntry>& entries, const QPoint&) {
                m_Shown.push_back(entries);
                return m_Answer;
            });
    }
    void TearDown() override { SeamLinePairList::SetPickMenu({}); }

    static SeamLine Run(Pattern& pattern, float a, float b, const vec3& colour)
    {
        return TandrelTest::SeamRun(pattern, a, b, true, colour);
    }

    // A pick at outline position x, far from every seam end.
    bool PickAt(float x)
    {
        return m_List.PickSeamLine(&m_Square, m_Square.GetLineList().PointAtOutlineParameter(x), x, TOLERANCE, {});
    }

    SeamLine* First(int i) { return &m_Pairs[i].GetFirst(); }

    Pattern m_Square;
    Pattern m_Other;
    SeamLinePair m_Pairs[3];
    SeamLinePairList m_List;
    std::vector<std::vector<SeamLinePairList::PickMenuEntry>> m_Shown;
    int m_Answer = -1;
};

} // namespace

TEST_F(SeamLinePickingFixture, SingleSeamLineIsPickedWithItsHitKind)
{
    struct Case {
        const char* what;
        vec2 point;
        float x;
        int pair;
        std::int32_t hit;
    };
    const Case cases[] = {
        {"inside A", {5, 0}, 0.125f, 0, SeamLine::SELECT_ALL},
        {"at the end of A", {10.3f, 10}, 0.125f, 0, SeamLine::SELECT_END},
        {"at the start of B", {10, 0.2f}, 0.625f, 1, SeamLine::SELECT_START},
        {"inside C", {0, 5}, 0.875f, 2, SeamLine::SELECT_ALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_List.PickSeamLine(&m_Square, c.point, c.x, TOLERANCE, {}));
        EXPECT_EQ(m_List.GetPickedPair(), &m_Pairs[c.pair]);
        EXPECT_EQ(m_List.GetPickedSeamLine(), First(c.pair));
        EXPECT_EQ(m_List.GetPickResult(), c.hit);
    }
    EXPECT_TRUE(m_Shown.empty());

    // A hidden pair's seam line picks nothing, and the old pick is gone.
    m_Pairs[2].SetVisible(false);
    EXPECT_FALSE(PickAt(0.875f));
    EXPECT_EQ(m_List.GetPickedPair(), nullptr);
    EXPECT_EQ(m_List.GetPickedSeamLine(), nullptr);
    EXPECT_EQ(m_List.GetPickResult(), 0);
}

TEST_F(SeamLinePickingFixture, OverlapAsksOnceAndThenReturnsTheChosenSeamLine)
{
    m_Answer = 1;
    ASSERT_TRUE(PickAt(0.375f));
    ASSERT_EQ(m_Shown.size(), 1u);
    ASSERT_EQ(m_Shown[0].size(), 2u);
    EXPECT_EQ(m_Shown[0][0].text, QStringLiteral("A"));
    EXPECT_EQ(m_Shown[0][1].text, QStringLiteral("B"));
    EXPECT_EQ(m_Shown[0][1].colour.x, First(1)->GetColour().x);
    EXPECT_EQ(m_List.GetPickedSeamLine(), First(1));
    EXPECT_TRUE(First(1)->GetPickFlag());
    EXPECT_FALSE(First(0)->GetPickFlag());

    ASSERT_TRUE(PickAt(0.4f));
    EXPECT_EQ(m_Shown.size(), 1u);
    EXPECT_EQ(m_List.GetPickedPair(), &m_Pairs[1]);
    EXPECT_EQ(m_List.GetPickedSeamLine(), First(1));
    EXPECT_EQ(m_List.GetPickResult(), SeamLine::SELECT_ALL);
}

TEST_F(SeamLinePickingFixture, DismissedMenuPicksNothing)
{
    m_Answer = -1;
    EXPECT_FALSE(PickAt(0.375f));
    EXPECT_EQ(m_Shown.size(), 1u);
    EXPECT_EQ(m_List.GetPickedPair(), nullptr);
    EXPECT_EQ(m_List.GetPickedSeamLine(), nullptr);
}

TEST_F(SeamLinePickingFixture, OverlapAfterAPickElsewhereAsksRatherThanReportingAPickOfNothing)
{
    ASSERT_TRUE(PickAt(0.875f));
    m_Answer = 0;
    ASSERT_TRUE(PickAt(0.375f));
    EXPECT_EQ(m_Shown.size(), 1u);
    EXPECT_EQ(m_List.GetPickedSeamLine(), First(0));

    // A pick from a single candidate sets no pick flag: the next overlap
    // asks again.
    ASSERT_TRUE(PickAt(0.125f));
    m_Answer = 1;
    First(0)->SetPickFlag(false);
    ASSERT_TRUE(PickAt(0.375f));
    EXPECT_EQ(m_Shown.size(), 2u);
    EXPECT_EQ(m_List.GetPickedSeamLine(), First(1));
}

TEST_F(SeamLinePickingFixture, ChoiceFlagsEverySeamLineOfThatNameAndPicksTheLast)
{
    // Pair B sews the square to itself: both its seam lines are candidates.
    m_Pairs[1].GetSecond() = Run(m_Square, 0.3f, 0.45f, vec3(0, 0, 1));
    m_Answer = 1;
    ASSERT_TRUE(PickAt(0.375f));
    ASSERT_EQ(m_Shown[0].size(), 3u);
    EXPECT_TRUE(First(1)->GetPickFlag());
    EXPECT_TRUE(m_Pairs[1].GetSecond().GetPickFlag());
    EXPECT_EQ(m_List.GetPickedSeamLine(), &m_Pairs[1].GetSecond());
}

TEST_F(SeamLinePickingFixture, RectangleCollectsSeamLinesOfVisiblePairsWithBothEndsInside)
{
    struct Case {
        const char* what;
        vec2 a;
        vec2 b;
        std::vector<const SeamLine*> expected;
    };
    // A runs (0, 0) to (10, 10), B (10, 0) to (0, 10), C (0, 10) to (0, 0);
    // the other square's seam lines are the same places.
    const Case cases[] = {
        {"everything, corners swapped", {10, 10}, {0, 0},
            {First(0), &m_Pairs[0].GetSecond(), First(1), &m_Pairs[1].GetSecond(), First(2), &m_Pairs[2].GetSecond()}},
        {"the left edge only", {0, 0}, {0, 10}, {First(2), &m_Pairs[2].GetSecond()}},
        {"nothing whole", {1, 1}, {9, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SeamLine*> collected;
        EXPECT_EQ(m_List.CollectSeamLinesInRect(c.a, c.b, collected), !c.expected.empty());
        EXPECT_EQ(std::vector<const SeamLine*>(collected.begin(), collected.end()), c.expected);
    }
    m_Pairs[2].SetVisible(false);
    std::vector<SeamLine*> collected;
    EXPECT_FALSE(m_List.CollectSeamLinesInRect({0, 0}, {0, 10}, collected));
}

TEST_F(SeamLinePickingFixture, SelectionSetsOrTogglesTheStates)
{
    First(0)->SetSelectionState(SeamLine::SELECT_ALL);
    First(1)->SetSelectionState(SeamLine::SELECT_NONE);
    m_List.SelectSeamLines({First(0), First(1)}, true, false);
    EXPECT_EQ(First(0)->GetSelectionState(), SeamLine::SELECT_NONE);
    EXPECT_EQ(First(1)->GetSelectionState(), SeamLine::SELECT_ALL);

    First(2)->SetSelectionState(SeamLine::SELECT_START);
    m_List.SelectSeamLines({First(0), First(2)}, false, false);
    EXPECT_EQ(First(0)->GetSelectionState(), SeamLine::SELECT_ALL);
    EXPECT_EQ(First(2)->GetSelectionState(), SeamLine::SELECT_ALL);
}
