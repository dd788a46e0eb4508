#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Geometry/UBP.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "PatternEditor/Geometry/UBPOnSegment.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>

using Tandrel::Shape2D;
using Tandrel::UBP;
using Tandrel::UBPList;
using Tandrel::UBPOnSegmentList;

namespace {

class UBPFixture : public ::testing::Test {
protected:
    UBPFixture() { m_hole.SetHole(true); }

    Shape2D m_hole;
    Shape2D m_otherHole;
    Shape2D m_internal;
    UBPList m_vertices;
};

} // namespace

TEST_F(UBPFixture, NewVertexIsItsOwnRootWithItsListIndex)
{
    m_vertices.CreateUBP(vec2(0, 0), &m_internal);
    UBP* v = m_vertices.CreateUBP(vec2(1, 2), &m_internal);
    EXPECT_EQ(v->FindRoot(), v);
    EXPECT_EQ(v->GetRootIndex(), 1);
    EXPECT_EQ(v->GetSeamPosition(), -1.0f);
    EXPECT_FALSE(v->IsOnBoundary());
    EXPECT_TRUE(m_vertices.CreateUBP(vec2(0, 0), &m_hole)->IsOnBoundary());
}

TEST_F(UBPFixture, InternalVertexMergesUnderOutlineVertexAndTheGroupIsBoundary)
{
    UBP* outline = m_vertices.CreateUBP(vec2(0, 0), &m_hole);
    UBP* internal = m_vertices.CreateUBP(vec2(1, 0), &m_internal);
    // Asked from either side, the outline vertex becomes the root.
    ASSERT_TRUE(outline->TryMerge(internal));
    EXPECT_EQ(internal->FindRoot(), outline);
    EXPECT_TRUE(internal->IsOnBoundary());
    EXPECT_TRUE(internal->IsSewn() && outline->IsSewn());
    EXPECT_TRUE(internal->IsFixed() && outline->IsFixed());
    EXPECT_EQ(internal->GetRootPosition(), vec2(0, 0));
    EXPECT_EQ(outline->GetConnected().count(internal), 1u);

    UBP* second = m_vertices.CreateUBP(vec2(2, 0), &m_internal);
    ASSERT_TRUE(second->TryMerge(outline));
    EXPECT_EQ(second->FindRoot(), outline);
}

TEST_F(UBPFixture, TryMergeRefusesTwoOutlineVerticesAndTheEndsOfOneSpan)
{
    UBP* a = m_vertices.CreateUBP(vec2(0, 0), &m_hole);
    UBP* b = m_vertices.CreateUBP(vec2(1, 0), &m_otherHole);
    m_otherHole.SetHole(true);
    EXPECT_FALSE(a->TryMerge(b));
    EXPECT_EQ(a->FindRoot(), a);
    EXPECT_EQ(b->FindRoot(), b);

    UBP* c = m_vertices.CreateUBP(vec2(0, 1), &m_internal);
    UBP* d = m_vertices.CreateUBP(vec2(0, 2), &m_internal);
    c->SetNext(d);
    d->SetPrevious(c);
    EXPECT_TRUE(c->IsConnectedTo(d));
    EXPECT_FALSE(d->TryMerge(c));
    EXPECT_EQ(d->FindRoot(), d);
    EXPECT_TRUE(c->TryMerge(c));
}

TEST_F(UBPFixture, AdjacencyFollowsEveryMemberOfBothGroups)
{
    UBP* outline = m_vertices.CreateUBP(vec2(0, 0), &m_hole);
    UBP* internal = m_vertices.CreateUBP(vec2(0, 0), &m_internal);
    UBP* neighbour = m_vertices.CreateUBP(vec2(5, 0), &m_internal);
    internal->SetNext(neighbour);
    ASSERT_TRUE(internal->TryMerge(outline));
    EXPECT_TRUE(outline->IsConnectedTo(neighbour));
    EXPECT_TRUE(neighbour->IsConnectedTo(outline));
}

TEST_F(UBPFixture, MergedVertexIsNoMeshVertexEvenInUse)
{
    UBP* outline = m_vertices.CreateUBP(vec2(0, 0), &m_hole);
    UBP* internal = m_vertices.CreateUBP(vec2(0, 0), &m_internal);
    ASSERT_TRUE(internal->TryMerge(outline));
    internal->SetInUse(true);
    outline->SetInUse(true);
    EXPECT_FALSE(internal->IsMeshVertex());
    EXPECT_TRUE(outline->IsMeshVertex());

    UBP* excluded = m_vertices.CreateUBP(vec2(3, 3), &m_internal);
    excluded->SetInUse(true);
    excluded->SetExcluded(true);
    EXPECT_FALSE(excluded->IsMeshVertex());
}

TEST_F(UBPFixture, LongChainsKeepTheirRootAndDetachLeavesTheRestGrouped)
{
    // Each vertex goes under the previous one: a path as long as the list
    // without compression.
    std::vector<UBP*> chain;
    for (int i = 0; i < 200; ++i)
        chain.push_back(m_vertices.CreateUBP(vec2(static_cast<float>(i), 0), &m_internal));
    for (std::size_t i = 1; i < chain.size(); ++i)
        chain[i - 1]->FindRoot()->MergeInto(chain[i]);
    UBP* root = chain.back();
    for (UBP* v : chain)
        EXPECT_EQ(v->FindRoot(), root);
    EXPECT_EQ(root->GetConnected().size(), chain.size());

    chain[100]->Detach();
    EXPECT_EQ(chain[100]->FindRoot(), chain[100]);
    EXPECT_EQ(chain[100]->GetConnected().size(), 1u);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (i != 100) {
            EXPECT_EQ(chain[i]->FindRoot(), root) << i;
        }
    }
    // A root has no group to leave.
    root->Detach();
    EXPECT_EQ(chain[0]->FindRoot(), root);
}

TEST_F(UBPFixture, FindNearestPrefersTheEntriesThenFallsBackToRoots)
{
    UBP* far = m_vertices.CreateUBP(vec2(10, 0), &m_internal);
    UBP* exact = m_vertices.CreateUBP(vec2(0, 2), &m_internal);
    UBP* tie = m_vertices.CreateUBP(vec2(0, -2), &m_internal);
    UBPOnSegmentList entries;
    entries.Append(far, false);

    UBP* found = nullptr;
    // No entry within the radius; at exactly the radius the earlier of two
    // equal roots wins.
    EXPECT_EQ(m_vertices.FindNearest(entries, vec2(0, 0), 2.0f, found), exact);
    EXPECT_EQ(found, exact);
    EXPECT_EQ(m_vertices.FindNearest(entries, vec2(0, 0), 1.9f, found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(m_vertices.FindNearest(entries, vec2(9, 0), 5.0f, found), far);

    // A merged vertex answers through its root.
    UBP* hole = m_vertices.CreateUBP(vec2(50, 50), &m_hole);
    ASSERT_TRUE(tie->TryMerge(hole));
    entries.Append(tie, false);
    EXPECT_EQ(m_vertices.FindNearest(entries, vec2(50, 49), 2.0f, found), hole);
    EXPECT_EQ(found, tie);
}

TEST_F(UBPFixture, FindNearestOverManyVerticesMatchesAScanInListOrder)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 40);
    // Integer positions make equal distances common, so ties are tested.
    for (int i = 0; i < 600; ++i) {
        m_vertices.CreateUBP(vec2(static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random))),
            i % 3 ? &m_internal : &m_hole);
        if (i % 5 == 4)
            m_vertices[static_cast<std::size_t>(i)]->TryMerge(m_vertices[static_cast<std::size_t>(i - 1)]);
    }
    const UBPOnSegmentList noEntries;
    for (int q = 0; q < 300; ++q) {
        const vec2 p(static_cast<float>(coordinate(random)) + 0.5f, static_cast<float>(coordinate(random)));
        const float radius = static_cast<float>(q % 6);
        UBP* expected = nullptr;
        float best = FLT_MAX;
        for (UBP* v : m_vertices) {
            const float d = (v->GetPosition() - p).Length();
            if (v->IsRoot() && d <= radius && d < best) {
                expected = v;
                best = d;
            }
        }
        UBP* found = nullptr;
        EXPECT_EQ(m_vertices.FindNearest(noEntries, p, radius, found), expected) << q;
        if (q % 50 == 0)
            m_vertices.CreateUBP(p, &m_internal);
    }
}
