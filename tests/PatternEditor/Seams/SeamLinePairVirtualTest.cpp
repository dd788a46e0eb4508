#include "PatternEditor/Lines/Line.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/VirtualSeamPointPair.h"

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::SeamLinePairList;
using Tandrel::VirtualSeamPoint;
using Tandrel::VirtualSeamPointPair;

namespace {

// Pattern A's first line L runs from (0, 0) to (10, 0); pattern B lies
// below it with its first line M on the same place, in either direction.
class VirtualSeams : public ::testing::Test {
protected:
    void Build(bool sameDirection, float offsetY)
    {
        TandrelTest::BuildOutline(m_A, TandrelTest::SQUARE, true);
        const float y = offsetY;
        if (sameDirection)
            TandrelTest::BuildOutline(m_B, {{0, y}, {10, y}, {10, y - 10}, {0, y - 10}}, true);
        else
            TandrelTest::BuildOutline(m_B, {{10, y}, {0, y}, {0, y - 10}, {10, y - 10}}, true);
    }
    Line* L() { return m_A.GetLineList()[0]; }
    Line* M() { return m_B.GetLineList()[0]; }
    // A crossing at parameter t of L and u of M, listed on both lines.
    void Link(float t, float u, bool storedReversed = false)
    {
        const VirtualSeamPoint onL(&m_A, L(), t);
        const VirtualSeamPoint onM(&m_B, M(), u);
        m_Pairs.push_back(storedReversed ? VirtualSeamPointPair(onM, onL) : VirtualSeamPointPair(onL, onM));
    }
    void Publish()
    {
        for (VirtualSeamPointPair& pair : m_Pairs)
            L()->GetSeamLinks().push_back(&pair);
    }

    Pattern m_A;
    Pattern m_B;
    std::vector<VirtualSeamPointPair> m_Pairs;
    SeamLinePairList m_Output {true};
};

} // namespace

TEST_F(VirtualSeams, ConsecutiveCrossingsAlongALineBecomeConsecutiveSeams)
{
    struct Case {
        bool sameDirection;
        bool storedReversed;
    };
    for (const Case c : {Case {false, false}, Case {true, false}, Case {false, true}}) {
        SCOPED_TRACE(testing::Message() << "same " << c.sameDirection << " reversed " << c.storedReversed);
        m_Pairs.clear();
        m_Pairs.reserve(3);
        m_Output.Clear();
        m_A.ReleaseLists();
        m_B.ReleaseLists();
        Build(c.sameDirection, 0.0f);
        for (const float t : {0.9f, 0.1f, 0.5f})
            Link(t, c.sameDirection ? t : 1.0f - t, c.storedReversed);
        Publish();
        L()->CreateSeamLinePairs(m_Output);
        ASSERT_EQ(m_Output.Size(), 2u);
        EXPECT_NEAR(m_Output[0]->GetFirst().GetStartParameter(), 0.1f, 1e-6f);
        EXPECT_NEAR(m_Output[0]->GetFirst().GetEndParameter(), 0.5f, 1e-6f);
        EXPECT_NEAR(m_Output[1]->GetFirst().GetEndParameter(), 0.9f, 1e-6f);
        EXPECT_TRUE(m_Output[0]->GetFirst().IsForward());
        EXPECT_EQ(m_Output[0]->GetSecond().IsForward(), c.sameDirection);
        EXPECT_EQ(m_Output[0]->GetSecond().GetShape(), &m_B);
        for (const VirtualSeamPointPair& pair : m_Pairs)
            EXPECT_TRUE(pair.IsUsed());
        L()->GetSeamLinks().clear();
    }
}

TEST_F(VirtualSeams, RunsOfOtherLengthsOrPlacesMakeNoSeam)
{
    struct Case {
        float u1;
        float offsetY;
    };
    // Lengths 4 and 6; midpoints 0.6 apart.
    for (const Case c : {Case {0.7f, 0.0f}, Case {0.5f, 0.6f}}) {
        m_Pairs.clear();
        m_Pairs.reserve(2);
        m_Output.Clear();
        m_A.ReleaseLists();
        m_B.ReleaseLists();
        Build(true, c.offsetY);
        Link(0.1f, 0.1f);
        Link(0.5f, c.u1);
        Publish();
        L()->CreateSeamLinePairs(m_Output);
        EXPECT_EQ(m_Output.Size(), 0u);
        EXPECT_FALSE(m_Pairs[0].IsUsed());
        L()->GetSeamLinks().clear();
    }
}

// A pair with both points on the line itself, or none on it, cannot be
// sewn: it is left out with a diagnostic instead of ending the program.
TEST_F(VirtualSeams, PairsWithoutExactlyOnePointOnTheLineAreLeftOut)
{
    Build(true, 0.0f);
    m_Pairs.reserve(4);
    m_Pairs.emplace_back(VirtualSeamPoint(&m_A, L(), 0.1f), VirtualSeamPoint(&m_A, L(), 0.4f));
    m_Pairs.emplace_back(VirtualSeamPoint(&m_A, L(), 0.5f), VirtualSeamPoint(&m_A, L(), 0.9f));
    m_Pairs.emplace_back(VirtualSeamPoint(&m_B, M(), 0.2f), VirtualSeamPoint(&m_B, M(), 0.3f));
    // Coinciding first points would run the first side backward.
    Link(0.6f, 0.6f);
    Link(0.6f, 0.65f);
    Publish();
    L()->CreateSeamLinePairs(m_Output);
    EXPECT_EQ(m_Output.Size(), 0u);
    for (const VirtualSeamPointPair& pair : m_Pairs)
        EXPECT_FALSE(pair.IsUsed());
    L()->GetSeamLinks().clear();
}
