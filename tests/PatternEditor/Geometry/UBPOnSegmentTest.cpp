#include "PatternEditor/Geometry/UBPOnSegment.h"

#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::Shape2D;
using Tandrel::UBP;
using Tandrel::UBPList;
using Tandrel::UBPOnSegment;
using Tandrel::UBPOnSegmentList;

namespace {

class EntryFixture : public ::testing::Test {
protected:
    UBP* Vertex(float x, float y) { return m_vertices.CreateUBP(vec2(x, y), &m_shape); }

    Shape2D m_shape;
    UBPList m_vertices;
    UBPOnSegmentList m_entries;
};

} // namespace

TEST_F(EntryFixture, UnmarkedEntryClearsItsOwnVertexButNotTheRoot)
{
    UBP* root = Vertex(0, 0);
    UBP* member = Vertex(0, 0);
    member->MergeInto(root);
    ASSERT_TRUE(root->IsFixed() && member->IsFixed());
    UBPOnSegment entry(member, false);
    EXPECT_FALSE(member->IsFixed());
    EXPECT_TRUE(entry.IsFixed());
    EXPECT_EQ(entry.GetRootUBP(), root);
    EXPECT_EQ(entry.GetChainPosition(), -1.0f);
    EXPECT_EQ(entry.GetMeshPosition(), 0.0f);

    root->SetFixed(false);
    entry.SetMark(true);
    EXPECT_TRUE(root->IsFixed());
    UBPOnSegment copy(entry);
    EXPECT_TRUE(copy.GetMark());
    EXPECT_EQ(copy.GetVertex(), member);
}

TEST_F(EntryFixture, InsertOnTwoEntriesAlwaysGoesBetweenThem)
{
    m_entries.Append(Vertex(0, 0), false);
    m_entries.Append(Vertex(10, 0), false);
    UBP* farAway = Vertex(100, 100);
    EXPECT_EQ(m_entries.InsertUBP(farAway, 0, 1), 1u);
    EXPECT_EQ(m_entries[1]->GetVertex(), farAway);
    EXPECT_TRUE(m_entries[1]->GetMark());
    m_entries.Renumber();
    EXPECT_EQ(m_entries[2]->GetListIndex(), 2);
}

TEST_F(EntryFixture, NearestSpanTakesTheLowerOfEqualSpans)
{
    for (const vec2& p : {vec2(0, 0), vec2(10, 0), vec2(10, 10), vec2(0, 10)})
        m_entries.Append(Vertex(p.x, p.y), false);
    // (5, 5) is 5 from every span.
    const UBP* centre = Vertex(5, 5);
    EXPECT_EQ(m_entries.NearestSpan(centre, 0, 3), 0u);
    EXPECT_EQ(m_entries.NearestSpan(centre, 1, 3), 1u);
    EXPECT_EQ(m_entries.NearestSpan(Vertex(1, 9), 0, 3), 2u);
    // An empty range answers the end span.
    EXPECT_EQ(m_entries.NearestSpan(centre, 2, 2), 2u);
    EXPECT_FATAL_CHECK(m_entries.NearestSpan(centre, 0, 5));
}
