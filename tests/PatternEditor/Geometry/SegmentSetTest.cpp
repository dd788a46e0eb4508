#include "PatternEditor/Geometry/SegmentSet.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

using Tandrel::Pattern;
using Tandrel::Segment;
using Tandrel::SegmentSet;
using Tandrel::SegmentSetList;
using Tandrel::Shape2D;
using Tandrel::UBP;
using Tandrel::UBPList;

namespace {

// Shapes of one pattern: a 10 x 10 square hole (40 units of outline) and
// two internal lines from (0, 20) to (10, 20) and from (0, 30) to (10, 30).
// Segments go into their shape's segment list, which owns them here.
class SegmentSetFixture : public ::testing::Test {
protected:
    SegmentSetFixture()
    {
        m_hole.SetHole(true);
        TandrelTest::BuildOutline(m_hole, TandrelTest::SQUARE, true);
        TandrelTest::BuildOutline(m_first, {{0, 20}, {10, 20}}, false);
        TandrelTest::BuildOutline(m_second, {{0, 30}, {10, 30}}, false);
        m_pattern.AddChild(&m_first);
        m_pattern.AddChild(&m_second);
        m_pattern.AddChild(&m_hole);
        Tandrel::SetPatternVertexListLookup(
            [this](Pattern* pattern) { return pattern == &m_pattern ? &m_vertices : nullptr; });
    }
    ~SegmentSetFixture() override
    {
        Tandrel::SetPatternVertexListLookup(nullptr);
        for (Shape2D* shape : {&m_hole, &m_first, &m_second})
            shape->ClearSegments();
    }

    Segment* AddSegment(Shape2D& shape, float start, float end, int count)
    {
        auto* segment = new Segment(start, end, true, &m_pattern, &shape, nullptr, false, false, 0.0f);
        segment->SetLine(shape.GetLineList()[0]);
        segment->SetDivisionCount(count);
        shape.GetSegments().push_back(segment);
        return segment;
    }

    // A point-defined segment over the whole line with vertices at the
    // given x positions (mesh positions x / 10, chain positions likewise).
    Segment* AddChain(Shape2D& shape, const std::vector<float>& xs)
    {
        Segment* segment = AddSegment(shape, 0.0f, 1.0f, 0);
        const float y = shape.GetLineList()[0]->GetStart()->GetPosition().y;
        for (const float x : xs) {
            segment->GetEntries().Append(m_vertices.CreateUBP(vec2(x, y), &shape), false);
            segment->GetEntries().Back()->SetMeshPosition(x / 10.0f);
            segment->GetEntries().Back()->SetChainPosition(x / 10.0f);
        }
        return segment;
    }

    Pattern m_pattern;
    Shape2D m_hole;
    Shape2D m_first;
    Shape2D m_second;
    UBPList m_vertices;
};

struct UnifyCase {
    int countA;
    int countB;
    float shortestSpan;
    int expected;
};

} // namespace

TEST_F(SegmentSetFixture, UnifyGivesTheLargestCountUnlessTheShortestMemberIsTooShort)
{
    // Span 0.5 of the hole is 20 units, span 0.1375 is 5.5 units.
    const UnifyCase cases[] = {{3, 7, 0.5f, 7}, {3, 7, 0.1375f, 5}, {0, 0, 0.5f, 0}};
    for (const UnifyCase& c : cases) {
        Segment* a = AddSegment(m_hole, 0.0f, c.shortestSpan, c.countA);
        Segment* b = AddSegment(m_hole, 0.0f, 0.75f, c.countB);
        SegmentSet set(a);
        set.insert(b);
        set.UnifyDivisionCounts();
        EXPECT_EQ(a->GetDivisionCount(), c.expected) << c.shortestSpan;
        EXPECT_EQ(b->GetDivisionCount(), c.expected) << c.shortestSpan;
        set.clear();
        EXPECT_FATAL_CHECK(set.UnifyDivisionCounts());
    }
}

TEST_F(SegmentSetFixture, MergeLinksToTheTargetsSetAndFlipsEachMovedSegmentOnce)
{
    Segment* a = AddSegment(m_first, 0.0f, 1.0f, 2);
    Segment* b = AddSegment(m_second, 0.0f, 1.0f, 2);
    Segment* c = AddSegment(m_hole, 0.0f, 0.25f, 2);
    SegmentSetList sets;
    sets.PushBack(new SegmentSet(a));
    sets.PushBack(new SegmentSet(b));
    sets.PushBack(new SegmentSet(c));
    sets[1]->insert(c);
    c->SetSet(sets[1]);

    SegmentSet::Merge(*sets[0], *sets[1], false);
    EXPECT_EQ(sets[0]->size(), 3u);
    EXPECT_EQ(*sets[1], *sets[0]);
    for (Segment* s : {a, b, c})
        EXPECT_EQ(s->GetSet(), sets[0]);
    EXPECT_TRUE(a->GetDirection());
    EXPECT_FALSE(b->GetDirection());
    EXPECT_FALSE(c->GetDirection());
    EXPECT_TRUE(sets[0]->HasOutlineSegmentOf(&m_pattern));
    EXPECT_FATAL_CHECK(SegmentSet::Merge(*sets[0], *sets[0], true));

    // Into an empty set: the moved segments link to the target itself.
    sets[2]->clear();
    SegmentSet::Merge(*sets[2], *sets[1], true);
    EXPECT_EQ(a->GetSet(), sets[2]);
    EXPECT_FALSE(b->GetDirection());
}

TEST_F(SegmentSetFixture, SplitAtAFractionCutsEveryMemberAtItsOwnMiddleAndKeepsUnifiedCounts)
{
    Segment* a = AddSegment(m_hole, 0.0f, 0.5f, 0);
    Segment* b = AddSegment(m_first, 0.2f, 0.7f, 0);
    b->SetDirection(false);
    a->SetDivisionCount(3);
    b->SetDivisionCount(9);
    SegmentSet set(a);
    set.insert(b);
    set.UnifyDivisionCounts();
    ASSERT_EQ(a->GetDivisionCount(), 5);

    SegmentSet* pieces = set.Split(0.5f, 0.0f, true, false, false, true, {}, nullptr);
    ASSERT_NE(pieces, nullptr);
    ASSERT_EQ(pieces->size(), 2u);
    EXPECT_FLOAT_EQ(a->GetEnd(), 0.25f);
    EXPECT_FLOAT_EQ(b->GetStart(), 0.45f);
    // The piece follows a forward member in its shape's list and comes
    // before a reversed one.
    ASSERT_EQ(m_hole.GetSegments().size(), 2u);
    Segment* afterA = m_hole.GetSegments()[1];
    Segment* beforeB = m_first.GetSegments()[0];
    EXPECT_FLOAT_EQ(afterA->GetStart(), 0.25f);
    EXPECT_FLOAT_EQ(afterA->GetEnd(), 0.5f);
    EXPECT_FLOAT_EQ(beforeB->GetStart(), 0.2f);
    EXPECT_FLOAT_EQ(beforeB->GetEnd(), 0.45f);
    EXPECT_EQ(pieces->count(afterA) + pieces->count(beforeB), 2u);
    EXPECT_EQ(afterA->GetSet(), nullptr);

    // Both halves of both members keep the density of the unified count.
    for (Segment* s : {a, b, afterA, beforeB})
        EXPECT_EQ(s->GetDivisionCount(), 2);
    pieces->UnifyDivisionCounts();
    SegmentSet::Merge(set, *pieces, true);
    set.UnifyDivisionCounts();
    for (Segment* s : {a, b, afterA, beforeB})
        EXPECT_EQ(s->GetDivisionCount(), 2);
    delete pieces;
}

TEST_F(SegmentSetFixture, SearchSplitPutsTheStartVertexIntoEveryMemberOfItsPattern)
{
    Segment* a = AddChain(m_first, {0, 2, 6, 10});
    Segment* b = AddChain(m_second, {0, 2, 6, 10});
    const std::vector<float> chain = {0.0f, 0.2f, 0.6f, 1.0f};
    UBP* start = m_vertices.CreateUBP(vec2(4, 25), &m_first);
    SegmentSet set(a);
    set.insert(b);

    SegmentSet* pieces = set.Split(0.4f, 0.4f, true, true, true, true, chain, start);
    ASSERT_NE(pieces, nullptr);
    for (Segment* member : {a, b}) {
        // Entries 0, 0.2, the start vertex, kept; the piece takes the split
        // vertex and the rest, with their positions.
        ASSERT_EQ(member->GetEntries().Size(), 3u);
        EXPECT_EQ(member->GetEntries()[2]->GetVertex(), start);
        EXPECT_FLOAT_EQ(member->GetEntries()[2]->GetMeshPosition(), 0.4f);
        EXPECT_FLOAT_EQ(member->GetEntries()[2]->GetChainPosition(), 0.4f);
        EXPECT_FLOAT_EQ(member->GetEntries()[1]->GetMeshPosition(), 0.2f);
    }
    EXPECT_TRUE(start->IsFixed());
    ASSERT_EQ(pieces->size(), 2u);
    for (Segment* piece : *pieces) {
        ASSERT_EQ(piece->GetEntries().Size(), 3u);
        EXPECT_EQ(piece->GetEntries()[0]->GetVertex(), start);
        EXPECT_FLOAT_EQ(piece->GetEntries()[1]->GetMeshPosition(), 0.6f);
        EXPECT_FLOAT_EQ(piece->GetEntries()[1]->GetChainPosition(), 0.6f);
        EXPECT_FLOAT_EQ(piece->GetEntries()[2]->GetMeshPosition(), 1.0f);
        EXPECT_FLOAT_EQ(piece->GetStartParameter(true), 0.4f);
    }
    delete pieces;

    // Splitting again at an existing entry keeps every position as well.
    SegmentSet* more = set.Split(0.2f, 0.2f, true, true, false, true, {0.0f, 0.2f, 0.4f}, nullptr);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(a->GetEntries().Size(), 2u);
    EXPECT_FLOAT_EQ(a->GetEndParameter(true), 0.2f);
    for (Segment* piece : *more) {
        EXPECT_FLOAT_EQ(piece->GetStartParameter(true), 0.2f);
        EXPECT_FLOAT_EQ(piece->GetEndParameter(true), 0.4f);
    }
    delete more;
}

TEST_F(SegmentSetFixture, SearchSplitWithoutStartVertexGivesEveryMemberItsOwnVertex)
{
    Segment* a = AddChain(m_first, {0, 5, 10});
    Segment* b = AddChain(m_second, {0, 5, 10});
    SegmentSet set(a);
    set.insert(b);
    const std::size_t before = m_vertices.Size();
    SegmentSet* pieces = set.Split(0.25f, 0.25f, true, true, true, true, {0.0f, 0.5f, 1.0f}, nullptr);
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(m_vertices.Size(), before + 2);
    EXPECT_NE(a->GetEntries().Back()->GetVertex(), b->GetEntries().Back()->GetVertex());
    const vec2 cut = a->GetEntries().Back()->GetPosition();
    EXPECT_FLOAT_EQ(cut.x, 2.5f);
    EXPECT_FLOAT_EQ(cut.y, 20.0f);
    delete pieces;
}

TEST_F(SegmentSetFixture, RefusedSplitLeavesEveryMemberAsItWas)
{
    // The internal member comes first or second by pointer order; the
    // refusal must not depend on it.
    Segment* internal = AddChain(m_first, {0, 5, 10});
    Segment* outline = AddSegment(m_hole, 0.0f, 1.0f, 0);
    for (const float x : {0.0f, 5.0f, 10.0f}) {
        outline->GetEntries().Append(m_vertices.CreateUBP(vec2(x, 0), &m_hole), false);
        outline->GetEntries().Back()->SetMeshPosition(x / 10.0f);
    }
    UBP* start = m_vertices.CreateUBP(vec2(2, 0), &m_hole);
    SegmentSet set(internal);
    set.insert(outline);
    const std::size_t vertices = m_vertices.Size();

    EXPECT_EQ(set.Split(0.25f, 0.25f, true, true, true, true, {0.0f, 0.5f, 1.0f}, start), nullptr);
    EXPECT_EQ(m_vertices.Size(), vertices);
    EXPECT_EQ(m_first.GetSegments().size(), 1u);
    EXPECT_EQ(m_hole.GetSegments().size(), 1u);
    EXPECT_EQ(internal->GetEntries().Size(), 3u);
    EXPECT_EQ(outline->GetEntries().Size(), 3u);
    EXPECT_FLOAT_EQ(internal->GetEndParameter(true), 1.0f);
}
