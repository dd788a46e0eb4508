// Seam segment preparation: where lines of one pattern touch or cross they
// are cut and linked, so that the mesh shares a vertex there; then the
// segments and their sets are rebuilt and the seams matched.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Editor/EdgeNeighbours.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/Point.h"

#include <cfloat>
#include <string>

namespace Tandrel {

namespace {

// Junction distances, pattern units (arc length where a tolerance is
// passed to a line edge).
constexpr float TOUCH_DISTANCE = 0.5f;
constexpr float EDGE_BOX_MARGIN = 0.50001f;
constexpr float CORNER_DISTANCE = 0.70710677f;
constexpr float CROSSING_TOLERANCE = 0.70711678f;
constexpr float EXACT_DISTANCE = 0.00001f;
constexpr float CORNER_RATIO = 2.0f;

vec2 ToWorld(const mat3& m, const vec2& p)
{
    return vec2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
}

// Line parameter of the edge's segment parameter, exact at both ends.
float LineParameter(const LineEdge& edge, float t)
{
    if (t <= 0.0f)
        return edge.GetStartParameter();
    if (t >= 1.0f)
        return edge.GetEndParameter();
    return (1.0f - t) * edge.GetStartParameter() + t * edge.GetEndParameter();
}

void AppendShapeEdges(std::vector<LineEdge>& edges, Shape2D& shape, bool boundary)
{
    const mat3 world = shape.GetWorldMatrix();
    LineList& lines = shape.GetLineList();
    for (std::size_t i = 0; i < lines.Size(); ++i) {
        const Line& line = *lines[i];
        const auto index = static_cast<std::int32_t>(i);
        const auto tag = boundary ? 1 : 0;
        if (line.GetKind() == Line::STRAIGHT) {
            edges.emplace_back(&shape, line.GetStart(), line.GetEnd(), 0.0f, 1.0f, true, true, &lines, index,
                static_cast<std::int32_t>(edges.size()), world, tag);
            continue;
        }
        const std::vector<Point>& samples = line.GetSamples();
        const std::vector<float>& parameters = line.GetSampleParameters();
        if (samples.size() < 2)
            continue;
        const std::size_t last = samples.size() - 2;
        for (std::size_t k = 0; k <= last; ++k) {
            const float t0 = k < parameters.size() ? parameters[k] : 0.0f;
            const float t1 = k + 1 < parameters.size() ? parameters[k + 1] : 1.0f;
            edges.emplace_back(&shape, &samples[k], &samples[k + 1], t0, t1, k == 0, k == last, &lines, index,
                static_cast<std::int32_t>(edges.size()), world, tag);
        }
    }
}

std::vector<LineEdge> BuildJunctionEdges(Pattern& pattern)
{
    std::vector<LineEdge> edges;
    ForEachShapeInEdgeOrder(pattern, [&](Shape2D& shape, bool boundary) { AppendShapeEdges(edges, shape, boundary); });
    return edges;
}

struct Candidate {
    std::size_t edge;
    float u;
    vec2 closest;
    bool open = true;
};

// The pattern's junction links and the lines' link lists.
class JunctionSink {
public:
    explicit JunctionSink(Pattern& pattern)
        : m_Pattern(pattern)
    {
    }

    void Add(const VirtualSeamPoint& first, const VirtualSeamPoint& second, bool checkEquivalent)
    {
        auto* pair = new VirtualSeamPointPair(first, second);
        m_Pattern.GetVirtualSeamPointPairs().PushBack(pair);
        Line* a = first.GetLine();
        Line* b = second.GetLine();
        if (checkEquivalent && (a->IsLinkedTo(*pair) || b->IsLinkedTo(*pair)))
            return;
        a->GetSeamLinks().push_back(pair);
        if (b != a)
            b->GetSeamLinks().push_back(pair);
    }

private:
    Pattern& m_Pattern;
};

class JunctionFinder {
public:
    JunctionFinder(Pattern& pattern, std::vector<LineEdge>& edges, EdgeVoxel& grid)
        : m_Pattern(pattern)
        , m_Edges(edges)
        , m_Grid(grid)
        , m_Sink(pattern)
    {
    }

    void Run()
    {
        ForEachLineEnd([&](std::size_t p, bool isStart) { SplitAtTouch(p, isStart); });
        ForEachLineEnd([&](std::size_t p, bool isStart) { LinkAtTouch(p, isStart); });
        ForEachEdgePair([&](std::size_t k, std::size_t r) { Crossing(k, r); });
        ForEachEdgePair([&](std::size_t k, std::size_t r) { CurvePass(k, r); });
    }

private:
    template <typename Visit> void ForEachLineEnd(Visit visit)
    {
        for (std::size_t p = 0; p < m_Edges.size(); ++p) {
            if (m_Edges[p].IsFirstPiece())
                visit(p, true);
            if (m_Edges[p].IsLastPiece())
                visit(p, false);
        }
    }

    // Every pair of edges under one another's box once, the earlier first.
    template <typename Visit> void ForEachEdgePair(Visit visit)
    {
        for (LineEdge& edge : m_Edges)
            edge.ResetVisit();
        for (std::size_t k = 0; k < m_Edges.size(); ++k) {
            const float* box = m_Edges[k].GetBox();
            m_Grid.ForEachEdgeInBox(m_Edges, vec2(box[0], box[1]), vec2(box[2], box[3]),
                static_cast<std::int32_t>(k), [&](std::uint32_t r) {
                    if (r <= k)
                        return;
                    const LineEdge& a = m_Edges[k];
                    const LineEdge& b = m_Edges[r];
                    if ((a.IsBoundary() && b.IsBoundary()) || b.IsAdjacent(a))
                        return;
                    visit(k, r);
                });
        }
        for (LineEdge& edge : m_Edges)
            edge.ResetVisit();
    }

    // The edges near the line end X of edge p that pass the common tests;
    // withSplitSkip is the first pass's extra test.
    std::vector<Candidate> Gather(std::size_t p, bool isStart, bool firstPass) const
    {
        const LineEdge& P = m_Edges[p];
        const vec2 x = isStart ? P.GetStart() : P.GetEnd();
        std::vector<Candidate> candidates;
        for (const std::size_t n : EdgesAtPoint(m_Grid, x)) {
            const LineEdge& N = m_Edges[n];
            if (P.IsBoundary() && N.IsBoundary())
                continue;
            const float* box = N.GetBox();
            if (x.x < box[0] || x.x > box[2] || x.y < box[1] || x.y > box[3] || N.IsNeighbourAt(P, isStart))
                continue;
            if (DistancePointSegment2D(N.GetStart(), N.GetEnd(), x) > TOUCH_DISTANCE)
                continue;
            vec2 c;
            float t = 0.0f;
            ClosestPointOnSegment2D(c, N.GetStart(), N.GetEnd(), x, t);
            const float u = LineParameter(N, t);
            const bool nearStart = u < 0.5f && N.IsNearEnd(true, u, TOUCH_DISTANCE);
            const bool nearEnd = u >= 0.5f && N.IsNearEnd(false, u, TOUCH_DISTANCE);
            vec2 y = c;
            float s = 0.0f;
            if (!firstPass && N.SnapToEndOrSplit(u, TOUCH_DISTANCE, s))
                y = ToWorld(N.GetShape()->GetWorldMatrix(), N.GetLine()->PointAtParameter(s));
            if (!P.IsBeyondNeighbourEnds(isStart, y, x))
                continue;
            if (firstPass && N.IsNearEndOrSplit(u, TOUCH_DISTANCE))
                continue;
            if ((nearStart && N.CornerMatches(true, P, isStart)) || (nearEnd && N.CornerMatches(false, P, isStart)))
                continue;
            candidates.push_back({n, u, c});
        }
        return candidates;
    }

    // The nearest open candidate (the earliest of equals), or npos.
    static std::size_t Nearest(const std::vector<Candidate>& candidates, const vec2& x, float& distance)
    {
        std::size_t best = std::string::npos;
        distance = FLT_MAX;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const float d = Distance2D(candidates[i].closest, x);
            if (candidates[i].open && d < distance) {
                distance = d;
                best = i;
            }
        }
        return best;
    }

    // The first other open candidate whose line meets K's at a corner near X.
    std::size_t CornerPartner(
        const std::vector<Candidate>& candidates, std::size_t k, const LineEdge& P, bool isStart, const vec2& x) const
    {
        const LineEdge& K = m_Edges[candidates[k].edge];
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (i == k || !candidates[i].open)
                continue;
            const LineEdge& other = m_Edges[candidates[i].edge];
            if (!K.GetLine()->SharesEndPoint(*other.GetLine()))
                continue;
            const vec2 s = K.SharedEndPoint(other, candidates[k].u);
            if (P.IsBeyondNeighbourEnds(isStart, s, x) && Distance2D(s, x) <= CORNER_DISTANCE)
                return i;
        }
        return std::string::npos;
    }

    static void CloseShape(std::vector<Candidate>& candidates, std::size_t k, const std::vector<LineEdge>& edges)
    {
        const Shape2D* shape = edges[candidates[k].edge].GetShape();
        for (Candidate& candidate : candidates) {
            if (edges[candidate.edge].GetShape() == shape)
                candidate.open = false;
        }
        candidates[k].open = false;
    }

    // Pass A: one split per shape where a line end touches another line.
    void SplitAtTouch(std::size_t p, bool isStart)
    {
        const LineEdge& P = m_Edges[p];
        const vec2 x = isStart ? P.GetStart() : P.GetEnd();
        std::vector<Candidate> candidates = Gather(p, isStart, true);
        float dK = 0.0f;
        for (std::size_t k = Nearest(candidates, x, dK); k != std::string::npos; k = Nearest(candidates, x, dK)) {
            const std::size_t partner = CornerPartner(candidates, k, P, isStart, x);
            const bool split = partner == std::string::npos || dK < EXACT_DISTANCE
                || Distance2D(candidates[partner].closest, x) / dK >= CORNER_RATIO;
            if (split)
                m_Edges[candidates[k].edge].AddSplitParameter(candidates[k].u);
            CloseShape(candidates, k, m_Edges);
        }
    }

    // Pass B: junction links at those touches, onto the splits or ends.
    void LinkAtTouch(std::size_t p, bool isStart)
    {
        const LineEdge& P = m_Edges[p];
        const vec2 x = isStart ? P.GetStart() : P.GetEnd();
        const VirtualSeamPoint end(P.GetShape(), P.GetLine(), isStart ? P.GetStartParameter() : P.GetEndParameter());
        std::vector<Candidate> candidates = Gather(p, isStart, false);
        float dK = 0.0f;
        for (std::size_t k = Nearest(candidates, x, dK); k != std::string::npos; k = Nearest(candidates, x, dK)) {
            const LineEdge& K = m_Edges[candidates[k].edge];
            const float uK = candidates[k].u;
            const std::size_t partner = CornerPartner(candidates, k, P, isStart, x);
            const bool nearEnd = K.IsNearEnd(true, uK, TOUCH_DISTANCE) || K.IsNearEnd(false, uK, TOUCH_DISTANCE);
            const bool single = partner == std::string::npos
                || (!nearEnd
                    && (dK < EXACT_DISTANCE || Distance2D(candidates[partner].closest, x) / dK >= CORNER_RATIO));
            if (single) {
                // Pass A split the line here or an end is this near, so the
                // snap finds it; a line without either is left unlinked.
                float s = 0.0f;
                if (K.SnapToEndOrSplit(uK, TOUCH_DISTANCE, s))
                    m_Sink.Add(end, VirtualSeamPoint(K.GetShape(), K.GetLine(), s), true);
            } else {
                const LineEdge& other = m_Edges[candidates[partner].edge];
                m_Sink.Add(
                    end, VirtualSeamPoint(K.GetShape(), K.GetLine(), K.SharesEndOrNearer(other, uK) ? 0.0f : 1.0f), true);
                m_Sink.Add(end,
                    VirtualSeamPoint(other.GetShape(), other.GetLine(),
                        other.SharesEndOrNearer(K, candidates[partner].u) ? 0.0f : 1.0f),
                    true);
            }
            CloseShape(candidates, k, m_Edges);
        }
    }

    // Pass C: two lines that cross away from their ends and splits.
    void Crossing(std::size_t k, std::size_t r)
    {
        LineEdge& K = m_Edges[k];
        LineEdge& R = m_Edges[r];
        float s = 0.0f, t = 0.0f;
        if (!IntersectSegmentParams2D(K.GetStart(), K.GetEnd(), R.GetStart(), R.GetEnd(), s, t))
            return;
        const float uK = LineParameter(K, s);
        const float uR = LineParameter(R, t);
        if (K.IsNearEndOrSplit(uK, CROSSING_TOLERANCE) || R.IsNearEndOrSplit(uR, CROSSING_TOLERANCE))
            return;
        K.AddSplitParameter(uK);
        R.AddSplitParameter(uR);
        m_Sink.Add(VirtualSeamPoint(K.GetShape(), K.GetLine(), uK), VirtualSeamPoint(R.GetShape(), R.GetLine(), uR),
            false);
    }

    // Pass D: a curve running past a sample point of another line.
    void CurvePass(std::size_t k, std::size_t r)
    {
        const LineEdge& K = m_Edges[k];
        const LineEdge& R = m_Edges[r];
        if (K.GetLine()->GetKind() == Line::STRAIGHT && R.GetLine()->GetKind() == Line::STRAIGHT)
            return;
        if (!R.IsFirstPiece())
            SamplePoint(r, true, k, false);
        if (!R.IsLastPiece())
            SamplePoint(r, false, k, false);
        if (!K.IsFirstPiece())
            SamplePoint(k, true, r, true);
        if (!K.IsLastPiece())
            SamplePoint(k, false, r, true);
    }

    // The sample at one end of edge j, when it is the sample of its line
    // nearest to edge m, splits and links both lines. The pair lists the
    // earlier edge first.
    void SamplePoint(std::size_t j, bool atStart, std::size_t m, bool pointFirst)
    {
        LineEdge& J = m_Edges[j];
        LineEdge& M = m_Edges[m];
        const vec2 x = atStart ? J.GetStart() : J.GetEnd();
        if (DistancePointSegment2D(M.GetStart(), M.GetEnd(), x) > TOUCH_DISTANCE)
            return;
        vec2 c;
        float t = 0.0f;
        ClosestPointOnSegment2D(c, M.GetStart(), M.GetEnd(), x, t);
        const float uM = LineParameter(M, t);
        const float d = Distance2D(x, c);
        bool found = false;
        const vec2 before = PreviousConnectedEdgePoint(m_Edges, j, atStart, found);
        if (found && Distance2D(before, c) <= d)
            return;
        const vec2 after = NextConnectedEdgePoint(m_Edges, j, atStart, found);
        if (found && Distance2D(after, c) < d)
            return;
        const float uJ = atStart ? J.GetStartParameter() : J.GetEndParameter();
        const float tolerance = m_Pattern.GetClampedMeshResolution();
        if (M.IsNearEndOrSplit(uM, tolerance) || J.IsNearEndOrSplit(uJ, tolerance))
            return;
        M.AddSplitParameter(uM);
        J.AddSplitParameter(uJ);
        const VirtualSeamPoint onM(M.GetShape(), M.GetLine(), uM);
        const VirtualSeamPoint onJ(J.GetShape(), J.GetLine(), uJ);
        if (pointFirst)
            m_Sink.Add(onJ, onM, false);
        else
            m_Sink.Add(onM, onJ, false);
    }

    Pattern& m_Pattern;
    std::vector<LineEdge>& m_Edges;
    EdgeVoxel& m_Grid;
    JunctionSink m_Sink;
};

// The seam's ends become split parameters of their lines.
void AddSeamEndSplits(SeamLine& seamLine)
{
    if (seamLine.GetStartLine())
        seamLine.GetStartLine()->GetMarkPositions().push_back(seamLine.GetStartParameter());
    if (seamLine.GetEndLine())
        seamLine.GetEndLine()->GetMarkPositions().push_back(seamLine.GetEndParameter());
}

} // namespace

void PatternEditor::FindLineJunctions(SeamLinePairList& pairs)
{
    for (Pattern* pattern : m_PatternList) {
        pattern->UpdateLineCaches();
        pattern->GetVirtualSeamPointPairs().Clear(true);
    }
    for (SeamLinePair* pair : pairs) {
        AddSeamEndSplits(pair->GetFirst());
        AddSeamEndSplits(pair->GetSecond());
    }
    for (SeamLinePair* pair : pairs) {
        if (pair->GetFirst().GetShape())
            pair->GetFirst().RegisterWithLines();
        if (pair->GetSecond().GetShape())
            pair->GetSecond().RegisterWithLines();
    }
    for (Pattern* pattern : m_PatternList) {
        std::vector<LineEdge> edges = BuildJunctionEdges(*pattern);
        // A pattern without lines would size a grid of no cells.
        if (edges.empty())
            continue;
        EdgeVoxel grid;
        grid.Setup(edges, EDGE_BOX_MARGIN);
        JunctionFinder(*pattern, edges, grid).Run();
    }
}

void PatternEditor::RebuildSegmentsFromJunctions(SeamLinePairList& generated)
{
    for (Pattern* pattern : m_PatternList)
        pattern->UpdateBreakPositions();
    ClearSegmentSetList();
    for (Pattern* pattern : m_PatternList)
        pattern->BuildSegments(m_SegmentSetList);
    for (Pattern* pattern : m_PatternList)
        pattern->UpdateAllLines(generated);
    for (Pattern* pattern : m_PatternList)
        pattern->UpdateLineCaches();
}

bool PatternEditor::PrepareSeamSegments(bool, SeamLinePairList& generated, SeamLinePairList& all)
{
    FindLineJunctions(m_SeamLinePairList);
    RebuildSegmentsFromJunctions(generated);
    for (SeamLinePair* pair : m_SeamLinePairList)
        all.PushBack(pair);
    for (SeamLinePair* pair : generated)
        all.PushBack(pair);
    if (!MatchSeamSegments(all, m_SeamLinePairList, generated, false, false))
        return false;
    for (SeamLinePair* pair : all)
        CollectSewnSegments(*pair, false);
    return true;
}

} // namespace Tandrel
