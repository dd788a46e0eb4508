#include "PatternEditor/Geometry/Segment.h"

#include "PatternEditor/Geometry/SegmentList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::Segment;
using Tandrel::SegmentList;
using Tandrel::Shape2D;
using Tandrel::UBPList;

namespace {

// A closed 10 x 10 square: 40 units of outline, each line a quarter.
class SegmentFixture : public ::testing::Test {
protected:
    SegmentFixture() { TandrelTest::BuildOutline(m_square, TandrelTest::SQUARE, true); }

    Shape2D m_square;
    UBPList m_vertices;
};

} // namespace

TEST_F(SegmentFixture, ExtentMustBeIncreasing)
{
    EXPECT_FATAL_CHECK(Segment(0.5f, 0.5f, true, nullptr, &m_square, nullptr, false, false, 0.0f));
    EXPECT_FATAL_CHECK(Segment(0.5f, 0.25f, m_square.GetLineList()[0], true, nullptr, &m_square));
}

TEST_F(SegmentFixture, DensityGivesTheDivisionCountAndTheLastDivisionStaysInside)
{
    Segment segment(0.0f, 0.25f, true, nullptr, &m_square, nullptr, false, false, 0.35f);
    EXPECT_FLOAT_EQ(segment.GetLength(false), 10.0f);
    ASSERT_EQ(segment.GetDivisionCount(), 3);
    segment.SetLine(m_square.GetLineList()[0]);
    const vec2 last = segment.DivisionPoint(2);
    EXPECT_NEAR(last.x, 7.5f, 1e-4f);
    EXPECT_NEAR(last.y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(segment.MinSpacing(false), 2.5f);

    // A point-defined segment keeps 0 and 1 and no count.
    const Segment pointDefined(0.0f, 0.25f, true, nullptr, &m_square, nullptr, true, false, 0.35f);
    EXPECT_EQ(pointDefined.GetStart(), 0.0f);
    EXPECT_EQ(pointDefined.GetEnd(), 1.0f);
    EXPECT_EQ(pointDefined.GetDivisionCount(), 0);
}

TEST_F(SegmentFixture, MinSpacingWithoutDivisionsIsTheWholeSpan)
{
    Segment segment(0.25f, 0.75f, m_square.GetLineList()[1], true, nullptr, &m_square);
    EXPECT_FLOAT_EQ(segment.MinSpacing(false), 20.0f);
    EXPECT_FATAL_CHECK(segment.DivisionPoint(0));
}

TEST_F(SegmentFixture, PointDefinedQueriesNeedTwoEntries)
{
    Segment segment(0.0f, 0.25f, m_square.GetLineList()[0], true, nullptr, &m_square);
    segment.GetEntries().Append(m_vertices.CreateUBP(vec2(0, 0), &m_square), false);
    EXPECT_FATAL_CHECK(segment.GetStartParameter(true));
    EXPECT_FATAL_CHECK(segment.GetEndParameter(true));
    EXPECT_FATAL_CHECK(segment.MinSpacing(true));
    EXPECT_FATAL_CHECK(segment.PointAtParameter(0.0f));
    EXPECT_EQ(segment.GetStartParameter(false), 0.0f);
}

TEST_F(SegmentFixture, PointAtParameterInterpolatesTheLastContainingSpan)
{
    Segment segment(0.0f, 0.25f, m_square.GetLineList()[0], true, nullptr, &m_square);
    const float positions[] = {0.0f, 0.1f, 0.3f};
    const vec2 points[] = {{0, 0}, {4, 0}, {4, 6}};
    for (int i = 0; i < 3; ++i) {
        segment.GetEntries().Append(m_vertices.CreateUBP(points[i], &m_square), false);
        segment.GetEntries().Back()->SetMeshPosition(positions[i]);
    }
    EXPECT_EQ(segment.GetStartParameter(true), 0.0f);
    EXPECT_EQ(segment.GetEndParameter(true), 0.3f);
    EXPECT_FLOAT_EQ(segment.MinSpacing(true), 4.0f);
    const vec2 shared = segment.PointAtParameter(0.1f);
    EXPECT_FLOAT_EQ(shared.x, 4.0f);
    EXPECT_FLOAT_EQ(shared.y, 0.0f);
    const vec2 inside = segment.PointAtParameter(0.2f);
    EXPECT_FLOAT_EQ(inside.x, 4.0f);
    EXPECT_FLOAT_EQ(inside.y, 3.0f);
    EXPECT_FATAL_CHECK(segment.PointAtParameter(0.5f));
}

TEST_F(SegmentFixture, ParticleIndicesAreCheckedAndListsShareByIdentity)
{
    Segment* segment = new Segment(0.0f, 0.25f, m_square.GetLineList()[0], true, nullptr, &m_square);
    segment->GetMeshIndices() = {4, 7};
    EXPECT_EQ(segment->GetParticleIndex(1), 7);
    EXPECT_FATAL_CHECK(segment->GetParticleIndex(2));

    SegmentList owning;
    owning.PushBack(segment);
    SegmentList other(false);
    EXPECT_FALSE(owning.SharesSegment(other));
    other.PushBack(segment);
    EXPECT_TRUE(owning.SharesSegment(other));
}
