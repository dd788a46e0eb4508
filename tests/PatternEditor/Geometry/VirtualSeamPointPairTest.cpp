#include "PatternEditor/Geometry/VirtualSeamPointPair.h"

#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::Line;
using Tandrel::Segment;
using Tandrel::Shape2D;
using Tandrel::UBP;
using Tandrel::UBPList;
using Tandrel::VirtualSeamPoint;
using Tandrel::VirtualSeamPointPair;

namespace {

// A square hole whose first line carries two segments, [0, 0.125] and
// [0.125, 0.25], over three vertices, and an open internal line with one
// segment.
class SeamPointFixture : public ::testing::Test {
protected:
    SeamPointFixture()
    {
        m_hole.SetHole(true);
        TandrelTest::BuildOutline(m_hole, TandrelTest::SQUARE, true);
        TandrelTest::BuildOutline(m_internal, {{5, -5}, {5, 5}}, false);
        m_a = m_vertices.CreateUBP(vec2(0, 0), &m_hole);
        m_b = m_vertices.CreateUBP(vec2(5, 0), &m_hole);
        m_c = m_vertices.CreateUBP(vec2(10, 0), &m_hole);
        AddSegment(m_hole, 0.0f, 0.125f, m_a, m_b);
        AddSegment(m_hole, 0.125f, 0.25f, m_b, m_c);
        m_a->SetNext(m_b);
        m_b->SetPrevious(m_a);
        m_b->SetNext(m_c);
        m_c->SetPrevious(m_b);
        m_low = m_vertices.CreateUBP(vec2(5, -5), &m_internal);
        m_high = m_vertices.CreateUBP(vec2(5, 5), &m_internal);
        AddSegment(m_internal, 0.0f, 1.0f, m_low, m_high);
    }

    void AddSegment(Shape2D& shape, float start, float end, UBP* first, UBP* last)
    {
        Line* line = shape.GetLineList()[0];
        auto& segment = m_segments.emplace_back(std::make_unique<Segment>(start, end, line, true, nullptr, &shape));
        segment->GetEntries().Append(first, false);
        segment->GetEntries().Append(last, false);
        line->GetSegments().push_back(segment.get());
    }

    Shape2D m_hole;
    Shape2D m_internal;
    UBPList m_vertices;
    std::vector<std::unique_ptr<Segment>> m_segments;
    UBP* m_a;
    UBP* m_b;
    UBP* m_c;
    UBP* m_low;
    UBP* m_high;
};

} // namespace

TEST_F(SeamPointFixture, APointAtASharedEndFindsTheEarlierSegmentsEnd)
{
    Line* line = m_hole.GetLineList()[0];
    EXPECT_EQ(VirtualSeamPoint(&m_hole, line, 0.5f).FindUBP(), m_b);
    EXPECT_EQ(VirtualSeamPoint(&m_hole, line, 0.0f).FindUBP(), m_a);
    EXPECT_EQ(VirtualSeamPoint(&m_hole, line, 1.0f).FindUBP(), m_c);
    EXPECT_FATAL_CHECK(VirtualSeamPoint(&m_hole, line, 0.3f).FindUBP());
    EXPECT_FATAL_CHECK(VirtualSeamPoint(&m_hole, nullptr, 0.5f).FindUBP());
}

TEST_F(SeamPointFixture, MergingTheEndsOfOneSpanChangesNothing)
{
    Line* line = m_hole.GetLineList()[0];
    VirtualSeamPointPair(VirtualSeamPoint(&m_hole, line, 0.0f), VirtualSeamPoint(&m_hole, line, 0.5f)).MergeUBPs();
    EXPECT_EQ(m_a->FindRoot(), m_a);
    EXPECT_EQ(m_b->FindRoot(), m_b);
}

TEST_F(SeamPointFixture, ACrossingBecomesOneVertexOnTheOutlineSide)
{
    const VirtualSeamPointPair pair(VirtualSeamPoint(&m_internal, m_internal.GetLineList()[0], 1.0f),
        VirtualSeamPoint(&m_hole, m_hole.GetLineList()[0], 0.5f));
    EXPECT_FALSE(pair.IsUsed());
    pair.MergeUBPs();
    EXPECT_EQ(m_high->FindRoot(), m_b);
    EXPECT_TRUE(m_high->IsOnBoundary());
}
