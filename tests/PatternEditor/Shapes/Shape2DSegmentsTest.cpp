#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::SegmentSetList;
using Tandrel::Shape2D;
using Tandrel::UBP;
using Tandrel::UBPList;

namespace {

// Builds the segments and their vertices of one shape with the given
// division count per segment.
class SegmentBuild : public ::testing::Test {
protected:
    ~SegmentBuild() override { m_shape.ClearSegments(); }

    void Build(const std::vector<vec2>& outline, bool closed, int divisions)
    {
        TandrelTest::BuildOutline(m_shape, outline, closed);
        BuildSegmentsOnly();
        for (Tandrel::Segment* segment : m_shape.GetSegments())
            segment->SetDivisionCount(divisions);
        m_shape.BuildSegmentVertices(m_vertices);
    }
    void BuildSegmentsOnly()
    {
        m_shape.UpdateBreakPositions();
        m_shape.BuildSegments(m_sets);
        m_shape.LinkSegmentsToLines();
        m_shape.RelinkLineAttachments();
    }
    Tandrel::Segment& At(std::size_t i) { return *m_shape.GetSegments()[i]; }

    Shape2D m_shape;
    UBPList m_vertices;
    SegmentSetList m_sets;
};

} // namespace

TEST_F(SegmentBuild, ClosedShapeGetsOneSegmentPerLineSharingTheirEndVertices)
{
    Build(TandrelTest::SQUARE, true, 1);
    ASSERT_EQ(m_shape.GetSegments().size(), 4u);
    EXPECT_EQ(m_sets.Size(), 4u);
    EXPECT_EQ(m_vertices.Size(), 8u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(At(k).GetLine(), m_shape.GetLineList()[k]);
        EXPECT_EQ(At(k).GetEntries().Size(), 3u);
        EXPECT_EQ(At(k).GetEntries().Back()->GetVertex(), At((k + 1) % 4).GetEntries().Front()->GetVertex());
        EXPECT_EQ(m_shape.GetLineList()[k]->GetSegments().size(), 1u);
    }
    // The vertices form a ring of neighbours.
    EXPECT_EQ(m_vertices[0]->GetPrevious(), m_vertices[7]);
    EXPECT_EQ(m_vertices[7]->GetNext(), m_vertices[0]);
    EXPECT_TRUE(m_vertices[0]->IsConnectedTo(m_vertices[1]));
    const vec2 middle = At(0).GetEntries()[1]->GetPosition();
    EXPECT_NEAR(middle.x, 5.0f, 1e-4f);
}

TEST_F(SegmentBuild, OpenLineGetsOneSegmentPerLineAndItsOwnEndVertex)
{
    Build({{0, 0}, {10, 0}, {10, 10}}, false, 0);
    ASSERT_EQ(m_shape.GetSegments().size(), 2u);
    EXPECT_EQ(m_vertices.Size(), 3u);
    EXPECT_EQ(m_vertices[0]->GetPrevious(), nullptr);
    EXPECT_EQ(m_vertices[2]->GetNext(), nullptr);
    EXPECT_EQ(m_vertices[2]->GetPosition(), vec2(10, 10));
}

TEST_F(SegmentBuild, MarksAddBreakPositionsExceptAtLineBoundaries)
{
    TandrelTest::BuildOutline(m_shape, TandrelTest::SQUARE, true);
    m_shape.GetLineList()[0]->GetMarkPositions() = {1.0f, 0.5f};
    m_shape.GetLineList()[1]->GetMarkPositions() = {0.0f};
    BuildSegmentsOnly();
    EXPECT_EQ(m_shape.GetBreakPositions(), (std::vector<float> {0.0f, 0.125f, 0.25f, 0.5f, 0.75f, 1.0f}));
    ASSERT_EQ(m_shape.GetSegments().size(), 5u);
    EXPECT_EQ(m_shape.GetLineList()[0]->GetSegments().size(), 2u);
}

TEST_F(SegmentBuild, DegenerateSegmentsEndWhateverVertexIsTheRoot)
{
    Build(TandrelTest::SQUARE, true, 0);
    // The first segment's ends in one group with its first vertex as the
    // root: detaching that vertex alone would change nothing.
    UBP* first = At(0).GetEntries()[0]->GetVertex();
    UBP* second = At(0).GetEntries()[1]->GetVertex();
    second->MergeInto(first);
    // The last segment's two entries are one vertex: it has no extent.
    UBP* last = At(3).GetEntries()[0]->GetVertex();
    At(3).GetEntries()[1]->SetVertex(last);
    for (std::size_t k = 0; k < 3; ++k) {
        for (auto* entry : At(k).GetEntries())
            entry->SetFixed(false);
    }
    m_shape.MergeSegmentVertices();
    ASSERT_EQ(m_shape.GetSegments().size(), 3u);
    EXPECT_EQ(second->FindRoot(), second);
    EXPECT_EQ(first->FindRoot(), first);
}

TEST_F(SegmentBuild, RepeatedEntriesCollapseKeepingMarkOnlyWhenAllWereMarked)
{
    Build({{0, 0}, {30, 0}}, false, 5);
    auto& entries = At(0).GetEntries();
    ASSERT_EQ(entries.Size(), 7u);
    UBP* root = entries[1]->GetVertex();
    entries[2]->SetVertex(root);
    entries[3]->SetVertex(root);
    entries[1]->SetMark(true);
    entries[3]->SetMark(true);
    // The collapsed entry stays fixed (it was marked), so the split pass
    // then cuts the segment there.
    m_shape.MergeSegmentVertices();
    ASSERT_EQ(m_shape.GetSegments().size(), 2u);
    ASSERT_EQ(At(0).GetEntries().Size(), 2u);
    ASSERT_EQ(At(1).GetEntries().Size(), 4u);
    EXPECT_EQ(At(0).GetEntries()[1]->GetVertex(), root);
    EXPECT_FALSE(At(0).GetEntries()[1]->GetMark());
    EXPECT_EQ(At(1).GetEntries()[0]->GetVertex(), root);
    EXPECT_TRUE(root->IsFixed());
}

TEST_F(SegmentBuild, FixedInnerVertexSplitsAtTheMiddleOfTheParameterRange)
{
    Build({{0, 0}, {30, 0}}, false, 3);
    for (auto* entry : At(0).GetEntries())
        entry->SetFixed(false);
    // Nothing fixed inside: the split pass leaves the list as it is.
    Tandrel::Segment* before = &At(0);
    m_shape.SplitSegmentsAtVertices();
    ASSERT_EQ(&At(0), before);

    UBP* fixed = At(0).GetEntries()[1]->GetVertex();
    fixed->SetFixed(true);
    m_shape.SplitSegmentsAtVertices();
    ASSERT_EQ(m_shape.GetSegments().size(), 2u);
    EXPECT_FLOAT_EQ(At(0).GetEnd(), 0.5f);
    EXPECT_FLOAT_EQ(At(1).GetStart(), 0.5f);
    EXPECT_EQ(At(0).GetEntries().Size(), 2u);
    EXPECT_EQ(At(1).GetEntries().Size(), 4u);
    EXPECT_EQ(At(0).GetEntries().Back()->GetVertex(), fixed);
    EXPECT_EQ(At(1).GetEntries().Front()->GetVertex(), fixed);
}

TEST_F(SegmentBuild, ChordPositionsRunOverTheWholeOutlineAndSetLineMeshSpans)
{
    Build(TandrelTest::SQUARE, true, 1);
    m_shape.MergeSegmentVertices();
    m_shape.UpdateMeshOutlineLength();
    EXPECT_FLOAT_EQ(m_shape.GetLineList().GetMeshOutlineLength(), 40.0f);
    m_shape.ComputeSegmentPositions();
    EXPECT_TRUE(m_shape.CheckSegmentChains());
    EXPECT_FLOAT_EQ(At(1).GetStartParameter(true), 0.25f);
    EXPECT_FLOAT_EQ(At(3).GetEndParameter(true), 1.0f);
    EXPECT_EQ(m_shape.GetLineList()[0]->GetMeshSpanStart(), 0.0f);
    EXPECT_FLOAT_EQ(m_shape.GetLineList()[0]->GetMeshSpanEnd(), 0.25f);
    EXPECT_FLOAT_EQ(m_shape.GetLineList()[3]->GetMeshSpanEnd(), 1.0f);
    EXPECT_FLOAT_EQ(m_shape.GetLineList()[2]->GetMeshSpanStart(), 0.5f);

    m_shape.ClearSegmentVertexLists();
    EXPECT_FALSE(m_shape.CheckSegmentChains());
}

TEST(SegmentLifetime, ShapesFreeTheirSegmentsWhenTheyGo)
{
    // Created and deleted again and again without clearing the segments
    // first: the leak checker at the end of the run reports every segment
    // a shape left behind.
    for (int round = 0; round < 200; ++round) {
        auto pattern = std::make_unique<Tandrel::Pattern>();
        TandrelTest::BuildOutline(*pattern, {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true);
        auto* hole = new Shape2D();
        hole->SetHole(true);
        TandrelTest::BuildOutline(*hole, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true);
        pattern->AddChild(hole);
        pattern->GetInternalShapes().PushBack(hole);
        pattern->GetInternalShapeOwners().PushBack(hole);
        pattern->GetInternalShapeOwners().SetOwns(true);
        Tandrel::SegmentSetList sets;
        pattern->UpdateBreakPositions();
        pattern->BuildSegments(sets);
        ASSERT_EQ(pattern->GetSegments().size(), 4u);
        ASSERT_EQ(hole->GetSegments().size(), 4u);
    }
}
