#include "PatternEditor/Seams/SeamLinePairList.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Seams/SeamLineFixtures.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::SeamLine;
using Tandrel::SeamLinePair;
using Tandrel::SeamLinePairList;
using TandrelTest::BuildOutline;

namespace {

constexpr float OUTLINE = 400.0f;

// The source pattern is a 100 x 100 square (outline 400, line i spanning
// [i / 4, (i + 1) / 4]); the source seam line runs forward over its first
// two lines, 200 long. The other side is a long strip whose line lengths the
// cases choose.
class SeamLineDistributionFixture : public ::testing::Test {
protected:
    void SetUp() override { BuildOutline(m_Source, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true); }

    static SeamLine Run(Pattern& pattern, float a, float b, bool forward)
    {
        return TandrelTest::SeamRun(pattern, a, b, forward);
    }

    SeamLine SourceRun() { return Run(m_Source, 0.0f, 0.5f, true); }

    // One pair per length: its second seam line is the whole line of that
    // length on the strip (0 gives an empty, invalid seam line) with its own
    // colour; the first seam lines start empty.
    void MakePairs(const std::vector<float>& lengths)
    {
        std::vector<vec2> corners {{0, 0}};
        float x = 0.0f;
        for (const float length : lengths) {
            x += length > 0.0f ? length : 1.0f;
            corners.push_back({x, 0});
        }
        corners.push_back({x, -10});
        corners.push_back({0, -10});
        m_Pairs.Clear();
        m_Owned.clear();
        m_Strip = std::make_unique<Pattern>();
        BuildOutline(*m_Strip, corners, true);
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            auto pair = std::make_unique<SeamLinePair>();
            if (lengths[i] > 0.0f) {
                Line* line = m_Strip->GetLineList()[i];
                pair->GetSecond().Setup(
                    m_Strip.get(), vec3(0.1f * static_cast<float>(i + 1), 0.5f, 0.25f), line, line, 0.0f, 1.0f, true);
            }
            m_Pairs.PushBack(pair.get());
            m_Owned.push_back(std::move(pair));
        }
    }

    SeamLine& First(std::size_t i) { return m_Pairs[i]->GetFirst(); }

    Pattern m_Source;
    std::unique_ptr<Pattern> m_Strip;
    SeamLinePairList m_Pairs;
    std::vector<std::unique_ptr<SeamLinePair>> m_Owned;
};

} // namespace

TEST_F(SeamLineDistributionFixture, PiecesFollowTheSecondSeamLinesAndInnerBoundariesSnap)
{
    struct Case {
        const char* what;
        std::vector<float> lengths;
        float snap;
        // A seam end of another pair on the source pattern, or -1.
        float otherSeamEnd;
        float boundary;
    };
    const Case cases[] = {
        {"100 and 300 divide at a quarter", {100, 300}, 0.0f, -1.0f, 0.125f},
        {"no snapping keeps the boundary near a line end", {98, 102}, 0.0f, -1.0f, 98.0f / OUTLINE},
        {"the boundary snaps onto the line end", {98, 102}, 5.0f, -1.0f, 0.25f},
        {"another seam's end takes precedence over the line end", {98, 102}, 5.0f, 95.0f / OUTLINE, 95.0f / OUTLINE},
        {"seam lines without length cut equal pieces", {0, 0}, 0.0f, -1.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePairs(c.lengths);
        SeamLinePair other(
            c.otherSeamEnd >= 0.0f ? Run(m_Source, 0.75f, c.otherSeamEnd, true) : SeamLine(), SeamLine());
        SeamLinePairList all;
        for (SeamLinePair* pair : m_Pairs)
            all.PushBack(pair);
        all.PushBack(&other);

        const SeamLine source = SourceRun();
        m_Pairs.DistributeSeam(all, source, false, c.snap);
        EXPECT_EQ(First(0).GetShape(), &m_Source);
        EXPECT_EQ(First(0).GetStartPosition(false), 0.0f);
        EXPECT_FLOAT_EQ(First(0).GetEndPosition(false), c.boundary);
        EXPECT_FLOAT_EQ(First(1).GetStartPosition(false), c.boundary);
        EXPECT_EQ(First(1).GetEndLine(), source.GetEndLine());
        EXPECT_EQ(First(1).GetEndParameter(), source.GetEndParameter());
        EXPECT_FLOAT_EQ(First(0).GetLength(false) + First(1).GetLength(false), source.GetLength(false));
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(First(i).IsForward());
            EXPECT_EQ(First(i).GetColour().x, m_Pairs[i]->GetSecond().GetColour().x);
            EXPECT_FALSE(First(i).GetErrorMark());
        }
    }
}

TEST_F(SeamLineDistributionFixture, PieceShorterThanTheSnapDistanceMarksBothSidesOfItsPair)
{
    MakePairs({0.01f, 300.0f});
    m_Pairs.DistributeSeam(m_Pairs, SourceRun(), false, 0.1f);
    // The short piece snapped onto the source's start: no length, and no
    // whole loop either.
    EXPECT_EQ(First(0).GetLength(false), 0.0f);
    EXPECT_FALSE(First(0).GetWholeLoopFlag());
    EXPECT_TRUE(First(0).GetErrorMark());
    EXPECT_TRUE(m_Pairs[0]->GetSecond().GetErrorMark());
    EXPECT_FLOAT_EQ(First(1).GetLength(false), 200.0f);
    EXPECT_FALSE(First(1).GetErrorMark());
    EXPECT_FALSE(m_Pairs[1]->GetSecond().GetErrorMark());
}

TEST_F(SeamLineDistributionFixture, ExcludeLastLeavesTheLastPairAlone)
{
    MakePairs({100, 100, 50});
    m_Pairs.DistributeSeam(m_Pairs, SourceRun(), true, 0.0f);
    EXPECT_FLOAT_EQ(First(0).GetEndPosition(false), 0.25f);
    EXPECT_FLOAT_EQ(First(1).GetLength(false), 100.0f);
    EXPECT_EQ(First(2).GetShape(), nullptr);
}

TEST_F(SeamLineDistributionFixture, APieceOverTheWholeOutlineIsAWholeLoopOnlyFirstAndWhenTheFirstSeamWasOne)
{
    // The second pair has no length: the first takes the whole loop, and
    // the second's piece has coinciding ends.
    MakePairs({100, 0});
    const SeamLine loop = Run(m_Source, 0.0f, 0.0f, true);
    for (const bool wasLoop : {false, true}) {
        SCOPED_TRACE(testing::Message() << "first seam was a whole loop: " << wasLoop);
        First(0) = wasLoop ? loop : SeamLine();
        m_Pairs.DistributeSeam(m_Pairs, loop, false, 0.0f);
        EXPECT_EQ(First(0).GetWholeLoopFlag(), wasLoop);
        EXPECT_EQ(First(0).GetLength(false), wasLoop ? OUTLINE : 0.0f);
        EXPECT_FALSE(First(1).GetWholeLoopFlag());
        EXPECT_EQ(First(1).GetLength(false), 0.0f);
    }
}

TEST_F(SeamLineDistributionFixture, FewerThanTwoPairsOrASourceWithoutShapeAreFatal)
{
    MakePairs({100});
    EXPECT_FATAL_CHECK(m_Pairs.DistributeSeam(m_Pairs, SourceRun(), false, 0.0f));
    MakePairs({100, 100});
    EXPECT_FATAL_CHECK(m_Pairs.DistributeSeam(m_Pairs, SeamLine(), false, 0.0f));
}

TEST_F(SeamLineDistributionFixture, SeamEndWithinTheDistanceOfAnotherSeamsEndMovesExactlyOntoIt)
{
    MakePairs({100, 100});
    First(0) = Run(m_Source, 0.3f, 0.4f, true);
    First(1) = Run(m_Source, 0.40625f, 0.45f, true);
    const float target = First(0).GetEndPosition(false);
    struct Case {
        float distance;
        bool moves;
    };
    for (const Case c : {Case {1.0f, false}, Case {3.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        First(1) = Run(m_Source, 0.40625f, 0.45f, true);
        m_Pairs.SnapSeamEnds(First(1), c.distance);
        if (c.moves)
            EXPECT_EQ(First(1).GetStartPosition(false), target);
        else
            EXPECT_FLOAT_EQ(First(1).GetStartPosition(false), 0.40625f);
        // The end is farther than the distance from every other place.
        EXPECT_FLOAT_EQ(First(1).GetEndPosition(false), 0.45f);
    }
}

TEST_F(SeamLineDistributionFixture, SnappingAllEndsPrefersLineEndsAndNormalisesThem)
{
    MakePairs({100, 100});
    // 1 unit after the end of line 0 and 1 unit before the end of line 2.
    First(0) = Run(m_Source, 101.0f / OUTLINE, 299.0f / OUTLINE, true);
    First(1) = Run(m_Source, 103.0f / OUTLINE, 0.9f, true);
    m_Pairs.SnapAllSeamEnds(2.0f);
    EXPECT_EQ(First(0).GetStartLine(), m_Source.GetLineList()[1]);
    EXPECT_EQ(First(0).GetStartParameter(), 0.0f);
    EXPECT_EQ(First(0).GetEndLine(), m_Source.GetLineList()[2]);
    EXPECT_EQ(First(0).GetEndParameter(), 1.0f);
    // 3 units from the line end (and the first's start) is not within 2.
    EXPECT_FLOAT_EQ(First(1).GetStartPosition(false), 103.0f / OUTLINE);
}
