#include "PatternEditor/Seams/SeamLine.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::SeamLine;
using Tandrel::Segment;
using Tandrel::UBP;
using Tandrel::UBPOnSegment;

namespace {

// A pattern with one segment per outline line, each divided into the same
// number of inner points, numbered and placed along the meshed outline as
// the cloth build leaves them.
struct DividedPattern {
    DividedPattern(const std::vector<vec2>& outline, bool closed, int divisions)
    {
        TandrelTest::BuildOutline(pattern, outline, closed);
        pattern.UpdateBreakPositions();
        pattern.BuildSegments(sets);
        pattern.LinkSegmentsToLines();
        pattern.RelinkLineAttachments();
        for (Segment* segment : pattern.GetSegments())
            segment->SetDivisionCount(divisions);
        pattern.Shape2D::BuildSegmentVertices(vertices);
        pattern.UpdateMeshOutlineLength();
        pattern.ComputeSegmentPositions();
        // The mesh numbers its vertices like the list; the segments keep
        // the numbers of their points as particles.
        for (Segment* segment : pattern.GetSegments()) {
            for (const UBPOnSegment* point : segment->GetEntries())
                segment->GetMeshIndices().push_back(point->GetIndex());
        }
    }
    ~DividedPattern() { pattern.ClearSegments(); }

    Line* LineAt(std::size_t i) { return pattern.GetLineList()[i]; }
    vec2 ParticlePosition(std::int32_t index) { return vertices[static_cast<std::size_t>(index)]->GetPosition(); }

    Pattern pattern;
    Tandrel::UBPList vertices;
    Tandrel::SegmentSetList sets;
};

// The seam line along one whole line, with the cached positions of a build.
SeamLine SeamAlong(DividedPattern& divided, std::size_t line, bool forward)
{
    SeamLine seam;
    Line* l = divided.LineAt(line);
    seam.Setup(
        &divided.pattern, SeamLine::DefaultColour(), l, l, forward ? 0.0f : 1.0f, forward ? 1.0f : 0.0f, forward);
    EXPECT_TRUE(seam.CollectSegments(false));
    seam.UpdateCachedPositions();
    return seam;
}

// The fraction sequence of the seam check on a pair.
void DivideIntoFractions(SeamLine& first, SeamLine& second)
{
    ASSERT_TRUE(first.CollectSegments(true));
    ASSERT_TRUE(second.CollectSegments(true));
    first.ComputePointFractions(false);
    first.CopyPointFractionsTo(second);
    first.InterpolateMarkedFractions();
    second.InterpolateMarkedFractions();
}

} // namespace

// Two sides of different lengths get the same number of points, and the
// k-th point of each lies at the same fraction of its seam line.
TEST(SeamLineDivision, SidesOfDifferentLengthsPairPointsAtEqualFractions)
{
    struct Case {
        int divisions;
        bool secondForward;
    };
    const Case cases[] = {{0, true}, {3, true}, {3, false}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "divisions " << c.divisions << " forward " << c.secondForward);
        DividedPattern shortSide({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, c.divisions);
        DividedPattern longSide({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, true, c.divisions);
        SeamLine first = SeamAlong(shortSide, 0, true);
        SeamLine second = SeamAlong(longSide, 0, c.secondForward);
        DivideIntoFractions(first, second);
        EXPECT_NEAR(first.GetLength(true), 10.0f, 1e-4f);
        EXPECT_NEAR(second.GetLength(true), 20.0f, 1e-4f);

        std::vector<float> firstStarts;
        std::vector<float> secondStarts;
        first.CollectSegmentStartFractions(firstStarts, true);
        second.CollectSegmentStartFractions(secondStarts, true);
        EXPECT_EQ(firstStarts, std::vector<float>({0.0f}));
        EXPECT_EQ(secondStarts, std::vector<float>({0.0f}));

        const unsigned count = static_cast<unsigned>(c.divisions) + 2;
        ASSERT_EQ(first.GetSegments().size(), 1u);
        ASSERT_EQ(second.GetSegments().front()->GetMeshIndices().size(), count);
        for (unsigned k = 0; k < count; ++k) {
            const float fraction = static_cast<float>(k) / static_cast<float>(count - 1);
            const vec2 a = shortSide.ParticlePosition(first.GetSegmentPointIndex(0, k));
            const vec2 b = longSide.ParticlePosition(second.GetSegmentPointIndex(0, k));
            EXPECT_NEAR(a.x, 10.0f * fraction, 1e-3f) << "point " << k;
            EXPECT_NEAR(b.x, c.secondForward ? 20.0f * fraction : 20.0f * (1.0f - fraction), 1e-3f) << "point " << k;
        }
        // Every point of both sides has a fraction, from 0 to 1 along the
        // walk of its seam line.
        for (const SeamLine* seam : {&first, &second}) {
            const auto& points = seam->GetSegments().front()->GetEntries();
            const float atStart
                = seam->IsForward() ? points.Front()->GetChainPosition() : points.Back()->GetChainPosition();
            const float atEnd
                = seam->IsForward() ? points.Back()->GetChainPosition() : points.Front()->GetChainPosition();
            EXPECT_EQ(atStart, 0.0f);
            EXPECT_EQ(atEnd, 1.0f);
            for (const UBPOnSegment* point : points)
                EXPECT_GE(point->GetChainPosition(), 0.0f);
        }
    }
}

TEST(SeamLineDivision, SidesWithDifferentPointCountsAreABrokenInvariant)
{
    DividedPattern shortSide({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 2);
    DividedPattern longSide({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, true, 3);
    SeamLine first = SeamAlong(shortSide, 0, true);
    SeamLine second = SeamAlong(longSide, 0, true);
    ASSERT_TRUE(first.CollectSegments(true));
    ASSERT_TRUE(second.CollectSegments(true));
    first.ComputePointFractions(false);
    EXPECT_FATAL_CHECK(first.CopyPointFractionsTo(second));
}

TEST(SeamLineDivision, AForwardWholeLoopClosesWithFractionOne)
{
    DividedPattern square({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 1);
    SeamLine loop;
    Line* line = square.LineAt(0);
    loop.Setup(&square.pattern, SeamLine::DefaultColour(), line, line, 0.0f, 0.0f, true);
    ASSERT_TRUE(loop.IsWholeLoop(false));
    ASSERT_TRUE(loop.CollectSegments(false));
    ASSERT_EQ(loop.GetSegments().size(), 4u);
    loop.UpdateCachedPositions();
    ASSERT_TRUE(loop.CollectSegments(true));
    loop.ComputePointFractions(true);
    EXPECT_EQ(loop.GetSegments().front()->GetEntries().Front()->GetChainPosition(), 0.0f);
    EXPECT_EQ(loop.GetSegments().back()->GetEntries().Back()->GetChainPosition(), 1.0f);
    EXPECT_NEAR(loop.GetSegments()[1]->GetEntries().Front()->GetChainPosition(), 0.25f, 1e-5f);
}

TEST(SeamLineDivision, BackwardRunListsSegmentsDownwardsAndStartsAtTheirLastPoint)
{
    // Five collinear lines of a fifth each: one segment per line.
    DividedPattern strip({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}}, false, 1);
    SeamLine seam;
    seam.Setup(&strip.pattern, SeamLine::DefaultColour(), strip.LineAt(2), strip.LineAt(1), 1.0f, 0.0f, false);
    std::vector<float> starts;
    seam.ComputeSegmentStartFractions(starts, false);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0], 0.0f, 1e-5f);
    EXPECT_NEAR(starts[1], 0.5f, 1e-5f);

    ASSERT_TRUE(seam.CollectSegments(false));
    ASSERT_EQ(seam.GetSegments().size(), 2u);
    Segment* upper = strip.pattern.GetSegments()[2];
    EXPECT_EQ(seam.GetSegments()[0], upper);
    EXPECT_EQ(seam.GetSegments()[1], strip.pattern.GetSegments()[1]);
    EXPECT_EQ(seam.GetSegmentPointIndex(0, 0), upper->GetMeshIndices().back());
    EXPECT_EQ(seam.GetPreviousSegment(seam.GetSegments()[1]), upper);
    EXPECT_EQ(seam.GetPreviousSegment(upper), nullptr);
    const vec2 start = strip.ParticlePosition(seam.GetSegmentPointIndex(0, 0));
    EXPECT_NEAR(start.x, 30.0f, 1e-4f);
}

TEST(SeamLineDivision, AMarkedPointTakesItsFractionByArcLength)
{
    Pattern pattern;
    TandrelTest::BuildOutline(pattern, {{0, 0}, {10, 0}}, false);
    Segment segment(0.0f, 1.0f, pattern.GetLineList()[0], true, &pattern, &pattern);
    std::vector<std::unique_ptr<UBP>> vertices;
    const float xs[] = {0.0f, 2.0f, 3.0f, 4.0f, 10.0f};
    const float fractions[] = {0.0f, 0.2f, -1.0f, 0.4f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        vertices.push_back(std::make_unique<UBP>(vec2(xs[i], 0.0f), &pattern));
        segment.GetEntries().Append(vertices.back().get(), i == 2);
        segment.GetEntries().Back()->SetChainPosition(fractions[i]);
    }
    SeamLine seam;
    seam.GetSegments().push_back(&segment);
    seam.InterpolateMarkedFractions();
    EXPECT_NEAR(segment.GetEntries()[2]->GetChainPosition(), 0.3f, 1e-6f);
}

// A seam record from a file may carry a line parameter outside [0, 1]: its
// seam line has no run to divide, and collecting its segments says so
// instead of hitting the fatal check for a missing first segment.
TEST(SeamLineDivision, ParametersOutsideTheLineCollectNoSegments)
{
    DividedPattern square({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 1);
    SeamLine seam;
    seam.Set(&square.pattern, square.LineAt(0), square.LineAt(1), 0.25f, 3.5f, true);
    EXPECT_FALSE(seam.CollectSegments(false));
    EXPECT_FALSE(seam.CollectSegments(true));
    EXPECT_TRUE(seam.GetSegments().empty());
}

TEST(SeamLineDivision, SewingMergesTheCorrespondingInnerVerticesOfTwoOutlines)
{
    DividedPattern left({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 2);
    SeamLine a = SeamAlong(left, 0, true);
    SeamLine b = SeamAlong(left, 2, false);
    // Vertices on one pattern outline are never merged: the sides stay
    // apart and are sewn by springs.
    EXPECT_FALSE(a.BuildSewingWith(b));
    // The same side against itself shares every vertex.
    SeamLine same = SeamAlong(left, 0, true);
    EXPECT_TRUE(a.BuildSewingWith(same));
}
