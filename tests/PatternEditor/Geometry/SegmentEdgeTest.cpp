#include "PatternEditor/Geometry/SegmentEdge.h"

#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/UBPList.h"

#include <gtest/gtest.h>

using Tandrel::Segment;
using Tandrel::SegmentEdge;
using Tandrel::Shape2D;
using Tandrel::UBP;
using Tandrel::UBPList;

namespace {

// A segment with vertices at x = 0, 4 and 10 and its two edges.
class SegmentEdgeFixture : public ::testing::Test {
protected:
    SegmentEdgeFixture()
        : m_segment(0.0f, 1.0f, nullptr, true, nullptr, &m_shape)
    {
        for (const float x : {0.0f, 4.0f, 10.0f})
            m_segment.GetEntries().Append(m_vertices.CreateUBP(vec2(x, 0), &m_shape), false);
    }

    SegmentEdge Edge(std::size_t i)
    {
        return SegmentEdge(m_segment.GetEntries()[i], m_segment.GetEntries()[i + 1], &m_segment,
            static_cast<std::int32_t>(i), -1, -1, 0);
    }

    Shape2D m_shape;
    UBPList m_vertices;
    Segment m_segment;
};

} // namespace

TEST_F(SegmentEdgeFixture, AdjacencyIsExactlyOneSharedEndVertex)
{
    const SegmentEdge first = Edge(0);
    const SegmentEdge second = Edge(1);
    EXPECT_FALSE(first.IsAdjacent(first));
    EXPECT_TRUE(first.IsAdjacent(second));
    EXPECT_EQ(first.SharedPointPosition(second), vec2(4, 0));
    EXPECT_TRUE(first.SharesUBP(second));
}

TEST_F(SegmentEdgeFixture, EdgesFollowMergedRootsAndTakeNewVerticesBetweenTheirEnds)
{
    SegmentEdge first = Edge(0);
    UBP* outside = m_vertices.CreateUBP(vec2(2, 3), &m_shape);
    m_vertices[1]->MergeInto(outside);
    EXPECT_EQ(first.GetEnd(), vec2(2, 3));
    first.UpdateBounds(1.0f);
    EXPECT_NEAR(first.GetBox()[3], 4.0f, 1e-4f);
    EXPECT_TRUE(first.ContainsUBP(outside));

    EXPECT_EQ(first.NearestUBP(vec2(9, 0), 2.0f), m_vertices[2]);
    EXPECT_EQ(first.NearestUBP(vec2(50, 0), 2.0f), nullptr);

    UBP* inner = m_vertices.CreateUBP(vec2(1, 1), &m_shape);
    first.AddUBP(inner);
    ASSERT_EQ(m_segment.GetEntries().Size(), 4u);
    EXPECT_EQ(m_segment.GetEntries()[1]->GetVertex(), inner);
    first.AddUBP(inner);
    EXPECT_EQ(m_segment.GetEntries().Size(), 4u);
}
