/*
 * Builds small garments and runs the editor's cloth build on them, or single steps of it such as
 * the outline check, the seam check and the search for line junctions. Results are read from the
 * triangles, segments, marks and links left on the patterns, and refusals from the message box
 * log. That log outlives a single call, so it is cleared before a call whose messages are
 * examined. The last test needs no editor and checks the edge neighbour functions on one hand-made
 * edge.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "PatternEditor/Editor/EdgeNeighbours.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/UBPOnSegment.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::SeamLine;
using Tandrel::SeamLinePair;
using Tandrel::Segment;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;

namespace {

// Patterns, inner shapes and seam pairs of one editor; all are unlinked
// before they go. The segments the build cut are left to their shapes,
// which delete them (the leak checker sees any that stay).
class Garment {
public:
    // The editor is the last member and so is destroyed first, followed by pairs, shapes and
    // patterns. Each list that points across these members has to be emptied here, while its
    // targets are still alive.
    ~Garment()
    {
        m_Editor.GetSeamLinePairList().Clear();
        for (auto& pattern : m_Patterns) {
            pattern->ClearPatternVertices();
            pattern->GetVirtualSeamPointPairs().Clear(true);
            pattern->GetChildren().Clear();
            pattern->GetInternalShapes().Clear();
        }
        m_Editor.Clear();
    }

    // The default particle distance is far larger than the sides of the small outlines; tests that
    // depend on the mesh pass their own.
    Pattern& AddPattern(const std::vector<vec2>& outline, const char* name, float resolution = 1000.0f)
    {
        // Held through a pointer, so the returned reference stays valid when later patterns make
        // the vector grow.
        m_Patterns.push_back(std::make_unique<Pattern>());
        Pattern& pattern = *m_Patterns.back();
        BuildOutline(pattern, outline, true);
        pattern.SetName(name);
        pattern.SetMeshResolution(resolution);
        m_Editor.AddChild(&pattern);
        m_Editor.GetPatternList().PushBack(&pattern);
        return pattern;
    }

    Shape2D& AddInnerLine(Pattern& pattern, const std::vector<vec2>& points)
    {
        m_Shapes.push_back(std::make_unique<Shape2D>());
        Shape2D& shape = *m_Shapes.back();
        // Built as an open outline: two points give one line, with no closing line back to the
        // start.
        BuildOutline(shape, points, false);
        pattern.AddChild(&shape);
        pattern.GetInternalShapes().PushBack(&shape);
        return shape;
    }

    // Sews line a of pattern p (start to end) to line b of pattern q (end
    // to start); listed in the editor when asked.
    SeamLinePair& Sew(Pattern& p, std::size_t a, Pattern& q, std::size_t b, const char* name, bool listed = true)
    {
        SeamLine first;
        Line* la = p.GetLineList()[a];
        first.Setup(&p, SeamLine::DefaultColour(), la, la, 0.0f, 1.0f, true);
        SeamLine second;
        Line* lb = q.GetLineList()[b];
        // The parameters run backwards because facing edges of two counter-clockwise outlines run
        // in opposite directions. A's line from (100, 0) up to (100, 60) meets B's line from (200,
        // 60) down to (200, 0), so parameter 0 on A belongs with 1 on B, and bottom meets bottom.
        second.Setup(&q, SeamLine::DefaultColour(), lb, lb, 1.0f, 0.0f, false);
        m_Pairs.push_back(std::make_unique<SeamLinePair>(first, second));
        m_Pairs.back()->SetName(name);
        if (listed)
            m_Editor.GetSeamLinePairList().PushBack(m_Pairs.back().get());
        return *m_Pairs.back();
    }

    PatternEditor& Editor() { return m_Editor; }

private:
    std::vector<std::unique_ptr<Pattern>> m_Patterns;
    std::vector<std::unique_ptr<Shape2D>> m_Shapes;
    std::vector<std::unique_ptr<SeamLinePair>> m_Pairs;
    PatternEditor m_Editor;
};

QString OnlyMessage()
{
    const auto& messages = TandrelTest::MessageBoxes().Messages();
    // Any count other than one gives a text such as "<2 messages>", so a failed comparison shows
    // how many there were.
    return messages.size() == 1 ? messages.front().text : QStringLiteral("<%1 messages>").arg(messages.size());
}

// The two sides hold equally many segments, at least the given number; the
// k-th segments share one set and hold equally many points.
void ExpectSewn(const SeamLinePair& pair, std::size_t minimum)
{
    const std::vector<Segment*>& a = pair.GetFirst().GetSegments();
    const std::vector<Segment*>& b = pair.GetSecond().GetSegments();
    ASSERT_GE(a.size(), minimum);
    // The loop indexes both sides with the same k, so equal sizes are asserted first. A failed
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k]->GetSet(), b[k]->GetSet()) << k;
        EXPECT_EQ(a[k]->GetEntries().Size(), b[k]->GetEntries().Size()) << k;
        EXPECT_GE(a[k]->GetEntries().Size(), 2u) << k;
    }
}

} // namespace

TEST(PatternEditorClothBuild, OutlineFaultsStopTheBuildWithTheirMessage)
{
    struct Case {
        std::vector<vec2> outline;
        QString message;
    };
    // In the first outline the edge from (0, 0) to (40, 20) and the edge from (40, 0) to (0, 30)
    // meet at (24, 12), inside both.
    const Case cases[] = {
        // Two edges cross away from any vertex.
        {{{0, 0}, {40, 20}, {40, 0}, {0, 30}},
            QStringLiteral("Outer lines are crossed. Please decrease the Particle Distance. Pattern Name : P")},
        // The vertex (30, 0) lies on the bottom edge; the vertex pass runs
        // before the crossing pass.
        {{{0, 0}, {60, 0}, {60, 30}, {30, 0}, {0, 30}},
            QStringLiteral("Outer lines are too close. Please move them apart. Pattern Name : P")},
    };
    for (const Case& c : cases) {
        Garment garment;
        Pattern& pattern = garment.AddPattern(c.outline, "P");
        // Switched on beforehand, so that the check below can see the failed build switch it off.
        garment.Editor().SetAutoSync(true);
        TandrelTest::MessageBoxes().Clear();
        EXPECT_FALSE(garment.Editor().BuildClothMeshes(false, false));
        EXPECT_EQ(OnlyMessage(), c.message);
        EXPECT_FALSE(garment.Editor().IsAutoSync());
        EXPECT_EQ(pattern.GetTriangleCount(), 0u);
        EXPECT_TRUE(garment.Editor().GetSegmentSetList().IsEmpty());
        EXPECT_TRUE(pattern.GetSegments().empty()) << "the abandoned build leaves no segments";
        for (const Tandrel::Line* line : pattern.GetLineList())
            EXPECT_TRUE(line->GetSegments().empty());
    }
    TandrelTest::MessageBoxes().Clear();
}

TEST(PatternEditorClothBuild, APatternTooLargeForItsParticleDistanceIsRefusedBeforeMeshing)
{
    struct Case {
        float side; // mm
        float resolution; // mm
        bool refused;
    };
    // Twice the area over the triangle area bound: 40 m at 20 mm takes
    // about 18 million triangles, 1.5 m at 3 mm 1.15 million, 1.4 m at 3 mm
    // 1.01 million, just over the cap; 1.3 m at 3 mm 867 000 is meshed.
    const Case cases[] = {
        {40000.0f, 20.0f, true},
        {1500.0f, 3.0f, true},
        {1400.0f, 3.0f, true},
        {1300.0f, 3.0f, false},
    };
    // The estimate grows with the square of side over particle distance. 40000 / 20 is 2000 and
    // 1500 / 3 is 500, a quarter of it, so the second pattern needs a sixteenth of the triangles:
    // 18.5 million against 1.15 million.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Garment garment;
        Pattern& pattern
            = garment.AddPattern({{0, 0}, {c.side, 0}, {c.side, c.side}, {0, c.side}}, "Big", c.resolution);
        const double estimate = pattern.EstimateMeshTriangleCount();
        EXPECT_EQ(estimate > Pattern::MAX_MESH_TRIANGLES, c.refused) << estimate;
        // The accepted size is judged by its estimate alone; meshing some 867 000 triangles would
        // add nothing to the check of the limit.
        if (!c.refused)
            continue;
        garment.Editor().SetAutoSync(true);
        TandrelTest::MessageBoxes().Clear();
        EXPECT_FALSE(garment.Editor().BuildClothMeshes(false, false));
        // Only the start and the end of the text are compared; the figures between them depend on
        // the case.
        EXPECT_TRUE(OnlyMessage().startsWith(
            QStringLiteral("The pattern \"Big\" is too large to be meshed with a particle distance of ")))
            << OnlyMessage().toStdString();
        EXPECT_TRUE(OnlyMessage().endsWith(
            QStringLiteral("triangles, more than 1000000. Make the pattern smaller or its particle distance larger.")))
            << OnlyMessage().toStdString();
        EXPECT_FALSE(garment.Editor().IsAutoSync());
        EXPECT_EQ(pattern.GetTriangleCount(), 0u);
    }
    TandrelTest::MessageBoxes().Clear();
}

TEST(PatternEditorClothBuild, TwoSewnPatternsEndWithMatchingSeamSegments)
{
    // A's right side is two lines, B's left side one: the matching cuts B's
    // side where A's lines meet.
    Garment garment;
    Pattern& a = garment.AddPattern({{0, 0}, {100, 0}, {100, 30}, {100, 60}, {0, 60}}, "A", 10.0f);
    Pattern& b = garment.AddPattern({{200, 0}, {300, 0}, {300, 60}, {200, 60}}, "B", 10.0f);
    // Sew joins single lines, so at this point the pair covers only the lower half of A's right
    // side, from (100, 0) to (100, 30).
    SeamLinePair& right = garment.Sew(a, 1, b, 3, "S1");
    // The second line of A's right side runs on to B's line 3 as well.
    right.GetFirst().SetEndPoint(false, a.GetLineList()[2], 1.0f);
    TandrelTest::MessageBoxes().Clear();
    ASSERT_TRUE(garment.Editor().BuildClothMeshes(false, false));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    EXPECT_FALSE(right.IsExcluded());
    // At least one segment for each of A's two lines. They are 30 long each and B's side is 60, so
    // the cut on B falls at its middle, (200, 30).
    ExpectSewn(right, 2);
    EXPECT_GT(a.GetTriangleCount(), 0u);
    EXPECT_GT(b.GetTriangleCount(), 0u);
    // The two seam segments of each side have mesh points on them.
    for (const Segment* segment : right.GetSecond().GetSegments())
        EXPECT_EQ(segment->GetMeshIndices().size(), segment->GetEntries().Size());
    // A successful build leaves the synchronisation mark on the current undo record, so no older
    // record calls for another build.
    EXPECT_EQ(garment.Editor().GetSyncUndoIndex(), garment.Editor().GetCurrentUndoIndex());
}

TEST(PatternEditorClothBuild, OverlappingSeamsAreReportedByTheCheckAndLeftOutOfTheBuild)
{
    Garment garment;
    Pattern& a = garment.AddPattern({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, "A");
    Pattern& b = garment.AddPattern({{200, 0}, {300, 0}, {300, 60}, {200, 60}}, "B");
    SeamLinePair& first = garment.Sew(a, 1, b, 3, "Side");
    SeamLinePair& again = garment.Sew(a, 1, b, 3, "Side again");

    Tandrel::SeamLinePairList one(false);
    one.PushBack(&first);
    TandrelTest::MessageBoxes().Clear();
    // The check returns true when it has found an overlap, the opposite sense to BuildClothMeshes,
    // where true means success.
    EXPECT_FALSE(garment.Editor().CheckSeamLinePair(one));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());

    Tandrel::SeamLinePairList both(false);
    both.PushBack(&first);
    both.PushBack(&again);
    EXPECT_TRUE(garment.Editor().CheckSeamLinePair(both));
    // The pair named is the later one in the list, and the blank at the end belongs to the
    // message.
    EXPECT_EQ(OnlyMessage(), QStringLiteral("Seam is overlapped. Seam Name: Side again "));
    // Checking leaves no segment sets behind in the editor.
    EXPECT_TRUE(garment.Editor().GetSegmentSetList().IsEmpty());

    // The build disables the later pair without a message.
    TandrelTest::MessageBoxes().Clear();
    ASSERT_TRUE(garment.Editor().BuildClothMeshes(false, false));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    EXPECT_FALSE(first.IsExcluded());
    EXPECT_TRUE(again.IsExcluded());
    ExpectSewn(first, 1);
    // An excluded pair is given no segments; only the first pair holds the shared edges.
    EXPECT_TRUE(again.GetFirst().GetSegments().empty());
}

TEST(PatternEditorClothBuild, InnerLineEndTouchingTheOutlineSplitsAndLinksIt)
{
    struct Case {
        float gap;
        bool linked;
    };
    // The two gaps lie on either side of the touching distance: an end 0.3 from the outline is
    // joined to it, one at 0.6 is left alone.
    for (const Case c : {Case {0.3f, true}, Case {0.6f, false}}) {
        Garment garment;
        Pattern& pattern = garment.AddPattern({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, "P");
        Shape2D& inner = garment.AddInnerLine(pattern, {{40, c.gap}, {40, 50}});
        // With an empty seam list, the marks found come from the geometry of the lines alone.
        Tandrel::SeamLinePairList none(false);
        garment.Editor().FindLineJunctions(none);
        const std::vector<float>& splits = pattern.GetLineList()[0]->GetMarkPositions();
        ASSERT_EQ(splits.size(), c.linked ? 1u : 0u) << c.gap;
        ASSERT_EQ(pattern.GetVirtualSeamPointPairs().Size(), c.linked ? 1u : 0u) << c.gap;
        if (!c.linked)
            continue;
        // The inner end at (40, 0.3) projects to (40, 0) on the bottom edge, which runs from x 0
        // to 100, so the mark is at 40 / 100.
        EXPECT_NEAR(splits[0], 0.4f, 1e-5f);
        const Tandrel::VirtualSeamPointPair& link = *pattern.GetVirtualSeamPointPairs()[0];
        // The link goes from the inner line's touching end, its parameter 0, to the projected
        // place on the outline; the inner line also lists the link.
        EXPECT_EQ(link.GetFirst().GetLine(), inner.GetLineList()[0]);
        EXPECT_EQ(link.GetFirst().GetParameter(), 0.0f);
        EXPECT_EQ(link.GetSecond().GetLine(), pattern.GetLineList()[0]);
        EXPECT_NEAR(link.GetSecond().GetParameter(), 0.4f, 1e-5f);
        EXPECT_EQ(inner.GetLineList()[0]->GetSeamLinks().size(), 1u);
        // A second run starts from scratch.
        garment.Editor().FindLineJunctions(none);
        EXPECT_EQ(pattern.GetLineList()[0]->GetMarkPositions().size(), 1u);
        EXPECT_EQ(pattern.GetVirtualSeamPointPairs().Size(), 1u);
    }
}

TEST(PatternEditorClothBuild, CrossingInnerLinesShareASplitAndOneLink)
{
    Garment garment;
    Pattern& pattern = garment.AddPattern({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, "P");
    Shape2D& across = garment.AddInnerLine(pattern, {{20, 50}, {80, 50}});
    Shape2D& down = garment.AddInnerLine(pattern, {{50, 20}, {50, 80}});
    Tandrel::SeamLinePairList none(false);
    garment.Editor().FindLineJunctions(none);
    ASSERT_EQ(across.GetLineList()[0]->GetMarkPositions().size(), 1u);
    ASSERT_EQ(down.GetLineList()[0]->GetMarkPositions().size(), 1u);
    // The lines meet at (50, 50). Each runs from 20 to 80, so the parameter is (50 - 20) / 60 =
    // 0.5 on both.
    EXPECT_NEAR(across.GetLineList()[0]->GetMarkPositions()[0], 0.5f, 1e-5f);
    EXPECT_NEAR(down.GetLineList()[0]->GetMarkPositions()[0], 0.5f, 1e-5f);
    // The crossing is recorded once for the two lines together, not once from each side.
    EXPECT_EQ(pattern.GetVirtualSeamPointPairs().Size(), 1u);
}

TEST(PatternEditorClothBuild, PatternWithoutLinesIsSkipped)
{
    Garment garment;
    garment.AddPattern({}, "Empty");
    Tandrel::SeamLinePairList none(false);
    garment.Editor().FindLineJunctions(none);
    QString message;
    // True means that no fault was found, so a pattern with neither points nor lines passes.
    EXPECT_TRUE(garment.Editor().CheckOutlines(message));
    EXPECT_TRUE(message.isEmpty());
}

TEST(PatternEditorClothBuild, PendingSeamLengthsWithoutPairsAreZero)
{
    Garment garment;
    EXPECT_EQ(garment.Editor().SumPendingSeamLengths(true), 0.0f);
    EXPECT_EQ(garment.Editor().SumPendingSeamLengths(false), 0.0f);
}

TEST(EdgeNeighbours, EndDistanceCheckKeepsTiesAndRefusesTheNearerOtherEnd)
{
    const std::vector<Tandrel::SegmentEdge> none;
    // With no edges there is nothing to compare, and the index 0 must not be read; the answer is
    // to accept.
    EXPECT_TRUE(Tandrel::SegmentEdgeEndDistanceCheck(none, 0, true, vec2(1, 1)));

    Tandrel::UBP a(vec2(0, 0), nullptr);
    Tandrel::UBP b(vec2(10, 0), nullptr);
    Tandrel::UBPOnSegment start(&a, false);
    Tandrel::UBPOnSegment end(&b, false);
    const std::vector<Tandrel::SegmentEdge> edges {{&start, &end, nullptr, 0, -1, -1, 1}};
    struct Case {
        vec2 x;
        bool atStart;
        bool expected;
    };
    // The edge runs from (0, 0) to (10, 0). The point (5, 0) is equally far from both ends and is
    // accepted for either. The point (8, 0) is 8 from the start and 2 from the end, so it is
    // refused for the start and accepted for the end.
    const Case cases[] = {{{5, 0}, true, true}, {{5, 0}, false, true}, {{2, 1}, true, true}, {{8, 0}, true, false},
        {{8, 0}, false, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Tandrel::SegmentEdgeEndDistanceCheck(edges, 0, c.atStart, c.x), c.expected) << c.x.x << c.atStart;
    // An open chain of one edge has no neighbours on either side.
    EXPECT_EQ(Tandrel::SegmentEdgeStartUBP(edges, 0, true), nullptr);
    EXPECT_EQ(Tandrel::SegmentEdgeEndUBP(edges, 0, false), nullptr);
    // With the flag the other way round the functions stay on the edge itself and return its own
    // start and end points.
    EXPECT_EQ(Tandrel::SegmentEdgeStartUBP(edges, 0, false), &a);
    EXPECT_EQ(Tandrel::SegmentEdgeEndUBP(edges, 0, true), &b);
}
