// The cloth build of the pattern editor: the chain from seam preparation to
// the triangulated patterns, and the outline check within it.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Editor/EdgeNeighbours.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentEdge.h"
#include "PatternEditor/Geometry/UBPList.h"

#include <QCoreApplication>

#include <cfloat>
#include <cmath>

namespace Tandrel {

namespace {

// Outline check distances, pattern units.
constexpr float EDGE_BOX_MARGIN = 0.50001f;
// A free vertex no farther than this from an edge may be joined to it, and a corner must lie
// within the same distance to be taken instead of a point along the edge.
constexpr float SNAP_DISTANCE = 0.5f;
// Serves twice: an outline vertex this near a foreign outline edge fails the check, and a nearest
// distance below it skips the corner ratio, which divides by that distance.
constexpr float TOUCH_DISTANCE = 1e-5f;
// The second edge of a corner must be at least this many times farther away than the nearest edge
// before the corner is passed over.
constexpr float CORNER_RATIO = 2.0f;
// A crossing this close to a vertex already on the edge reuses that vertex, so crossings near one
// another do not leave tiny edges.
constexpr float CROSSING_MERGE_RADIUS = 0.1f;

QString Translate(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

// The name is filled into the suffix before the two strings are joined, so a place marker inside
// the translated text is never replaced.
QString OutlineMessage(const char* text, const Pattern& pattern)
{
    return Translate(text) + QStringLiteral("Pattern Name : %1").arg(pattern.GetName());
}

// Edges between consecutive entries of every segment of the shape, each
// linked to its neighbours; the ends link up on a closed outline.
void AppendShapeEdges(std::vector<SegmentEdge>& edges, Shape2D& shape, bool outline)
{
    // The total is needed before the first edge is made, because on a closed outline that edge
    // already names the last one as its previous. A segment with n entries gives n - 1 edges, and
    // one with fewer than two gives none.
    std::size_t count = 0;
    for (const Segment* segment : shape.GetSegments())
        count += segment->GetEntries().Size() > 1 ? segment->GetEntries().Size() - 1 : 0;
    if (count == 0)
        return;
    const bool closed = !shape.GetLineList().IsEmpty() && shape.GetLineList().IsClosed();
    // Ids are indexes into the vector that all shapes of the pattern share. With 10 edges present
    // and 4 to come, first is 10 and last is 13; when closed, edge 10 has 13 as its previous and
    // 13 has 10 as its next, and when open both links are -1.
    const auto first = static_cast<std::int32_t>(edges.size());
    const auto last = first + static_cast<std::int32_t>(count) - 1;
    for (Segment* segment : shape.GetSegments()) {
        UBPOnSegmentList& entries = segment->GetEntries();
        for (std::size_t i = 0; i + 1 < entries.Size(); ++i) {
            // Read before the append, so the id equals the position the edge is about to take. The
            // neighbour lookups index the vector by these ids, so edges must not be reordered or
            // removed later.
            const auto id = static_cast<std::int32_t>(edges.size());
            const std::int32_t previous = id == first ? (closed ? last : -1) : id - 1;
            const std::int32_t next = id == last ? (closed ? first : -1) : id + 1;
            // The tag is 1 for an edge of the outline and 0 for one of an inner shape; both checks
            // below choose between refusing and joining by it.
            edges.emplace_back(entries[i], entries[i + 1], segment, id, previous, next, outline ? 1 : 0);
        }
    }
}

// Holds the inner shapes' edges as well as the outline's, all in one vector, so one grid can find
// contacts between either kind.
std::vector<SegmentEdge> BuildOutlineEdges(Pattern& pattern)
{
    std::vector<SegmentEdge> edges;
    ForEachShapeInEdgeOrder(pattern, [&](Shape2D& shape, bool outline) { AppendShapeEdges(edges, shape, outline); });
    return edges;
}

// The box is stored as min x, min y, max x, max y, and a point on its border counts as inside.
bool InBox(const float* box, const vec2& p)
{
    return p.x >= box[0] && p.x <= box[2] && p.y >= box[1] && p.y <= box[3];
}

// Boxes that only touch count as overlapping, so a contact exactly on the border still reaches the
// exact intersection test.
bool BoxesOverlap(const float* a, const float* b)
{
    return !(a[0] > b[2] || b[0] > a[2] || a[1] > b[3] || b[1] > a[3]);
}

// An edge near the vertex being checked: the closest point on it, its index in the edge vector,
// and whether that index is lower than the one of the vertex's own edge.
struct Candidate {
    vec2 closest;
    std::size_t edge;
    bool below;
};

// One vertex pass step for one end of edge o; false with the message when
// an outline vertex touches another outline edge.
bool CheckEdgeEnd(Pattern& pattern, std::vector<SegmentEdge>& edges, const EdgeVoxel& grid, std::size_t o,
    bool atStart, QString& message)
{
    SegmentEdge& edge = edges[o];
    // Vertices that were merged share one root, so flags and positions are taken from the root and
    // not from the entry on this segment.
    UBP* root = (atStart ? edge.GetStartEntry() : edge.GetEndEntry())->GetRootUBP();
    // The end of one edge is usually the start of the next, so the same root comes up more than
    // once; the linked flag lets only the first visit do the work.
    if (root->IsLinked())
        return true;
    root->SetLinked(true);
    const vec2 p = root->GetPosition();
    const UBP* before = SegmentEdgeStartUBP(edges, o, atStart);
    const UBP* after = SegmentEdgeEndUBP(edges, o, atStart);
    // Callers pass roots of other vertices here. Either neighbour may be null, and a null argument
    // never counts as a neighbour.
    const auto isNeighbour = [&](const UBP* vertex) { return vertex && (vertex == before || vertex == after); };
    const bool outlineO = edge.GetTag() != 0;

    std::vector<Candidate> candidates;
    for (const std::size_t v : EdgesAtPoint(grid, p)) {
        const SegmentEdge& other = edges[v];
        const vec2 a = other.GetStart();
        const vec2 b = other.GetEnd();
        // Two outline edges are never joined: they either pass or end the whole check. Edges that
        // share this vertex are skipped first, since their distance to it would be zero.
        if (outlineO && other.GetTag() != 0) {
            if (SegmentEdgesShareUBP(edges, v, o, atStart))
                continue;
            if (DistancePointSegment2D(a, b, p) <= TOUCH_DISTANCE) {
                message = OutlineMessage("Outer lines are too close. Please move them apart. ", pattern);
                return false;
            }
            continue;
        }
        // Cheap rejections come before the distance. An edge that already holds this vertex or
        // shares it needs no further joining.
        if (!InBox(other.GetBox(), p) || SegmentEdgesShareUBP(edges, v, o, atStart) || other.ContainsUBP(root))
            continue;
        if (DistancePointSegment2D(a, b, p) > SNAP_DISTANCE)
            continue;
        vec2 c;
        float t = 0.0f;
        ClosestPointOnSegment2D(c, a, b, p, t);
        const auto previous = other.GetPreviousEdge();
        const auto next = other.GetNextEdge();
        // The vertex lies by the start corner of the other edge. If its own neighbour is the
        // edge's far end, or the vertex before that corner, joining here would lay two edges over
        // each other between the same two vertices, so the edge is skipped. The previous id is -1
        // at an open end and must be tested before it is used as an index.
        if (t < 0.5f && Distance2D(c, a) <= SNAP_DISTANCE) {
            if (isNeighbour(other.GetEndEntry()->GetRootUBP())
                || (previous >= 0 && isNeighbour(edges[static_cast<std::size_t>(previous)].GetStartEntry()->GetRootUBP())))
                continue;
        } else if (t >= 0.5f && Distance2D(c, b) <= SNAP_DISTANCE) {
            // The same rule for the end corner, with the edge's start and the vertex that follows
            // the corner as the two to avoid.
            if (isNeighbour(other.GetStartEntry()->GetRootUBP())
                || (next >= 0 && isNeighbour(edges[static_cast<std::size_t>(next)].GetEndEntry()->GetRootUBP())))
                continue;
        }
        // Collecting goes on after a hit, since both the choice of the nearest edge and the corner
        // test below need the full list.
        candidates.push_back({c, v, v < o});
    }
    if (candidates.empty())
        return true;

    std::size_t nearest = 0;
    float d = FLT_MAX;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const float di = Distance2D(candidates[i].closest, p);
        // The strict comparison keeps the first candidate when two are equally near, so the result
        // follows the order in which the grid returns edges.
        if (di < d) {
            d = di;
            nearest = i;
        }
    }
    const Candidate& n = candidates[nearest];
    const SegmentEdge& nEdge = edges[n.edge];
    // The vertex may sit in the angle between two adjacent edges. The loop looks for a partner
    // that meets the nearest edge in a point within snapping distance, and the first one found
    // settles it.
    bool corner = false;
    vec2 s;
    float e = 0.0f;
    for (std::size_t i = 0; i < candidates.size() && !corner; ++i) {
        if (i == nearest || !nEdge.IsAdjacent(edges[candidates[i].edge]))
            continue;
        const SegmentEdge& partner = edges[candidates[i].edge];
        const vec2 shared = nEdge.SharedPointPosition(partner);
        const bool sharedAtStart
            = nEdge.GetStartVertex() == partner.GetStartVertex() || nEdge.GetStartVertex() == partner.GetEndVertex();
        if (SegmentEdgeEndDistanceCheck(edges, n.edge, sharedAtStart, p) && Distance2D(shared, p) <= SNAP_DISTANCE) {
            corner = true;
            s = shared;
            // The distance to the partner edge. It cannot be smaller than d, which belongs to the
            // nearest candidate, so the ratio below is at least 1.
            e = Distance2D(p, candidates[i].closest);
        }
    }
    // With d = 0.1 and e = 0.15 the ratio is 1.5 and the vertex goes to the corner; with e = 0.3
    // it is 3 and the point on the nearest edge is used. The test of d stands before the division
    // so that a zero distance never reaches it.
    const bool atClosest = !corner || d < TOUCH_DISTANCE || e / d >= CORNER_RATIO;
    BuildUBPOnSegmentLists(&pattern, atClosest ? n.closest : s, SNAP_DISTANCE, edges, n.edge, o, atStart, n.below,
        outlineO);
    return true;
}

// The vertex of the edge at x: an existing one within the merge radius or
// a new one on the edge's segment.
UBP* CrossingVertex(Pattern& pattern, SegmentEdge& edge, const vec2& x)
{
    if (UBP* existing = edge.NearestUBP(x, CROSSING_MERGE_RADIUS))
        return existing;
    // The new vertex is owned by the pattern's vertices, attached to the segment, and also
    // recorded on the edge, where a later crossing near the same spot can find it.
    UBP* vertex = pattern.GetPatternVertices().CreateUBP(x, edge.GetSegment()->GetShape());
    vertex->AttachToSegment(*edge.GetSegment());
    edge.AddUBP(vertex);
    return vertex;
}

bool CheckCrossings(Pattern& pattern, std::vector<SegmentEdge>& edges, const EdgeVoxel& grid, QString& message)
{
    for (SegmentEdge& edge : edges)
        edge.ResetVisit();
    bool ok = true;
    // The grid visitor cannot end the walk itself, so after a failure the flag turns its remaining
    // calls into no-ops and then stops this loop.
    for (std::size_t i = 0; i < edges.size() && ok; ++i) {
        const float* box = edges[i].GetBox();
        grid.ForEachEdgeInBox(edges, vec2(box[0], box[1]), vec2(box[2], box[3]), static_cast<std::int32_t>(i),
            [&](std::uint32_t j) {
                // Taking only higher indexes handles each pair once and keeps an edge from being
                // tested against itself.
                if (!ok || j <= i)
                    return;
                SegmentEdge& a = edges[i];
                SegmentEdge& b = edges[j];
                vec2 x;
                if (a.GetTag() != 0 && b.GetTag() != 0) {
                    // Adjacent outline edges meet at their common vertex, which is no crossing, so
                    // they are left out.
                    if (!a.IsAdjacent(b) && IntersectSegments2D(a.GetStart(), a.GetEnd(), b.GetStart(), b.GetEnd(), x)) {
                        message = OutlineMessage("Outer lines are crossed. Please decrease the Particle Distance. ",
                            pattern);
                        ok = false;
                    }
                    return;
                }
                // Edges that already share a vertex, for instance from the vertex pass or an
                // earlier crossing, are joined there and get no second vertex.
                if (!BoxesOverlap(a.GetBox(), b.GetBox()) || a.IsAdjacent(b) || a.SharesUBP(b))
                    return;
                if (!IntersectSegments2D(a.GetStart(), a.GetEnd(), b.GetStart(), b.GetEnd(), x))
                    return;
                UBP* va = CrossingVertex(pattern, a, x);
                UBP* vb = CrossingVertex(pattern, b, x);
                if (a.GetTag() != 0) {
                    va->SetMerged(true);
                    vb->SetMerged(true);
                }
                // Comparing roots first avoids merging a group into itself when both vertices are
                // already joined. The group of b goes under the root of a.
                if (va->FindRoot() != vb->FindRoot())
                    vb->FindRoot()->MergeInto(va->FindRoot());
            });
    }
    return ok;
}

} // namespace

// Changes the patterns while it checks: near vertices are snapped and crossings get merged
// vertices. A false result can therefore leave part of this work done, and only then is the
// message set.
bool PatternEditor::CheckOutlines(QString& message)
{
    for (Pattern* pattern : m_PatternList) {
        std::vector<SegmentEdge> edges = BuildOutlineEdges(*pattern);
        // Without edges the grid would have no cells.
        if (edges.empty())
            continue;
        // The grid hands out indexes into the edge vector, so the vector must keep its size and
        // order while the grid is in use.
        EdgeVoxel grid;
        grid.Setup(edges, EDGE_BOX_MARGIN);
        // The vertex pass runs over every edge before crossings are looked for, so contacts it has
        // joined are already visible to the crossing pass.
        for (std::size_t o = 0; o < edges.size(); ++o) {
            if (!CheckEdgeEnd(*pattern, edges, grid, o, true, message)
                || !CheckEdgeEnd(*pattern, edges, grid, o, false, message))
                return false;
        }
        if (!CheckCrossings(*pattern, edges, grid, message))
            return false;
    }
    return true;
}

void PatternEditor::CreateSharedSeamLinePairs(SeamLinePairList& out)
{
    for (Pattern* pattern : m_PatternList) {
        // The maps are new for each pattern and are filled from the outline and all inner shapes
        // before any pair is made. Pairs can thus link an outline with an inner shape, but never
        // two patterns.
        Shape2D::SharedVertexMap vertices;
        Shape2D::PointSegmentMap segments;
        pattern->CollectSharedVertices(vertices, segments);
        for (Shape2D* shape : pattern->GetInternalShapes())
            shape->CollectSharedVertices(vertices, segments);
        pattern->CreateSeamLinePairs(vertices, segments, &out);
        for (Shape2D* shape : pattern->GetInternalShapes())
            shape->CreateSeamLinePairs(vertices, segments, &out);
    }
}

void PatternEditor::CollectShownPatterns(std::vector<Pattern*>& out, std::vector<bool>& hiddenFlags) const
{
    // The patterns hidden in 3D, each with the visibility its new render
    // mesh takes: they stay hidden, and every other pattern keeps the
    // visible mesh it is built with.
    for (Pattern* pattern : m_PatternList) {
        if (!pattern->IsHidden())
            continue;
        // The two vectors grow together, so entry i of one belongs to entry i of the other.
        // Neither is cleared here.
        out.push_back(pattern);
        hiddenFlags.push_back(false);
    }
}

void PatternEditor::UpdateSeamLinesForCloth(SeamLinePairList& pairs, bool cached)
{
    // Segment positions of all patterns are brought up to date first, because a pair may join two
    // patterns and the seam lines refresh their cached positions after it.
    for (Pattern* pattern : m_PatternList) {
        pattern->UpdateMeshOutlineLength();
        pattern->ComputeSegmentPositions();
    }
    for (SeamLinePair* pair : pairs) {
        if (!pair->IsValid(cached))
            continue;
        pair->GetFirst().UpdateCachedPositions();
        pair->GetSecond().UpdateCachedPositions();
    }
}

void PatternEditor::CheckSegmentCounts(const SeamLinePairList& pairs)
{
    for (const SeamLinePair* pair : pairs) {
        if (!pair->IsValid(true))
            continue;
        const std::vector<Segment*>& a = pair->GetFirst().GetSegments();
        const std::vector<Segment*>& b = pair->GetSecond().GetSegments();
        TD_CHECK(a.size() == b.size());
        // The bound takes both sizes into account, so lists of different length are not read past
        // the shorter one even if the check above lets execution continue.
        for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
            TD_CHECK(a[k]->GetEntries().Size() == b[k]->GetEntries().Size());
    }
}

void PatternEditor::ClearSegmentSetList()
{
    // Segments drop their pointers before the list is cleared, since clearing an owning list
    // deletes the sets they point to.
    for (Pattern* pattern : m_PatternList) {
        for (Segment* segment : pattern->GetSegments())
            segment->SetSet(nullptr);
        for (Shape2D* shape : pattern->GetInternalShapes()) {
            for (Segment* segment : shape->GetSegments())
                segment->SetSet(nullptr);
        }
    }
    m_SegmentSetList.Clear(m_SegmentSetList.Owns());
}

void PatternEditor::CollectSewnSegments(SeamLinePair& pair, bool cached)
{
    SeamLine& first = pair.GetFirst();
    SeamLine& second = pair.GetSecond();
    // The tests stop at the first failure, which may come after one side was filled, so both sides
    // are emptied. A pair keeps segments on both sides or on neither.
    if (!pair.IsValid(cached) || !first.CollectSegments(cached) || !second.CollectSegments(cached)) {
        first.GetSegments().clear();
        second.GetSegments().clear();
        return;
    }
    const bool matched = AreSidesMatched(pair);
    if (!matched) {
        // Sides that do not match take the pair out of the sewing, but the build itself goes on.
        pair.SetExcluded(true);
        first.GetSegments().clear();
        second.GetSegments().clear();
    }
}

namespace {

// An abandoned build leaves no segments: every shape's are deleted, and no
// line or seam line keeps a pointer to one.
void ClearBuildSegments(PatternList& patterns, SeamLinePairList& pairs)
{
    // Lines let go of their segments first, because ClearSegments deletes what they point to.
    const auto unlink = [](Shape2D& shape) {
        for (Line* line : shape.GetLineList())
            line->GetSegments().clear();
    };
    for (Pattern* pattern : patterns) {
        unlink(*pattern);
        for (Shape2D* shape : pattern->GetInternalShapes())
            unlink(*shape);
        pattern->ClearSegments();
    }
    for (SeamLinePair* pair : pairs) {
        pair->GetFirst().GetSegments().clear();
        pair->GetSecond().GetSegments().clear();
    }
}

} // namespace

bool PatternEditor::BuildClothMeshes(bool keepParticlePositions, bool resetPlacement)
{
    // This check and the size limit come before anything is changed, so a refusal here leaves
    // segments and seams as they were. Every failing exit of the build also turns m_AutoSync off.
    if (HasCloseSuccessivePoints()) {
        m_AutoSync = false;
        return false;
    }
    for (const Pattern* pattern : m_PatternList) {
        const double triangles = pattern->EstimateMeshTriangleCount();
        if (triangles > Pattern::MAX_MESH_TRIANGLES) {
            m_AutoSync = false;
            ShowMessage(QCoreApplication::translate("PatternEditor",
                "The pattern \"%1\" is too large to be meshed with a particle distance of %2 mm: it would take "
                "about %3 triangles, more than %4. Make the pattern smaller or its particle distance larger.")
                            .arg(pattern->GetName())
                            .arg(static_cast<double>(pattern->GetClampedMeshResolution()), 0, 'g', 4)
                            .arg(triangles, 0, 'f', 0)
                            .arg(Pattern::MAX_MESH_TRIANGLES, 0, 'f', 0));
            return false;
        }
    }
    m_SeamLinePairList.SnapAllSeamEnds(SEAM_END_SNAP);
    // The flag decides ownership: generated keeps the pairs made for this build, while all only
    // refers to pairs held by other lists, so nothing is deleted twice.
    SeamLinePairList generated(true);
    SeamLinePairList all(false);
    if (!PrepareSeamSegments(false, generated, all)) {
        ClearSegmentSetList();
        ClearBuildSegments(m_PatternList, m_SeamLinePairList);
        m_AutoSync = false;
        return false;
    }
    UpdateMeshPointCounts();
    for (Pattern* pattern : m_PatternList)
        pattern->BuildSegmentVertices();
    // A generated pair whose sides cannot be built together is excluded, and the others continue.
    for (SeamLinePair* pair : generated) {
        if (pair->IsValid(false) && !pair->GetFirst().BuildSewingWith(pair->GetSecond()))
            pair->SetExcluded(true);
    }
    for (Pattern* pattern : m_PatternList) {
        pattern->RelinkAllLineAttachments();
        for (VirtualSeamPointPair* link : pattern->GetVirtualSeamPointPairs())
            link->MergeUBPs();
        pattern->GetVirtualSeamPointPairs().Clear(true);
    }
    QString message;
    // Runs once linked points are merged, as it compares vertices by their roots, and before
    // MergeSegmentVertices, which has to see the vertices it adds.
    if (!CheckOutlines(message)) {
        ClearSegmentSetList();
        ClearBuildSegments(m_PatternList, m_SeamLinePairList);
        m_AutoSync = false;
        ShowMessage(message);
        return false;
    }
    for (Pattern* pattern : m_PatternList)
        pattern->MergeSegmentVertices();
    for (SeamLinePair* pair : all) {
        if (pair->IsValid(false)) {
            pair->GetFirst().CollectSegments(false);
            pair->GetSecond().CollectSegments(false);
        } else {
            pair->GetFirst().GetSegments().clear();
            pair->GetSecond().GetSegments().clear();
        }
    }
    UpdateSeamLinesForCloth(all, false);
    SeamLinePairList shared(true);
    CreateSharedSeamLinePairs(shared);
    for (SeamLinePair* pair : shared)
        all.PushBack(pair);
    // Must precede the loop below, which asks for validity and segments in the other mode, with
    // true instead of false.
    for (SeamLinePair* pair : generated) {
        pair->GetFirst().SetBuilt(true);
        pair->GetSecond().SetBuilt(true);
    }
    for (SeamLinePair* pair : all) {
        if (!pair->IsValid(true)) {
            pair->GetFirst().GetSegments().clear();
            pair->GetSecond().GetSegments().clear();
            continue;
        }
        for (SeamLine* seamLine : {&pair->GetFirst(), &pair->GetSecond()}) {
            seamLine->CollectSegments(true);
            for (Segment* segment : seamLine->GetSegments()) {
                // Points on sewn lines are fixed before the segments are split, on both sides of
                // each valid pair.
                for (UBPOnSegment* point : segment->GetEntries())
                    point->SetFixed(true);
            }
        }
    }
    for (Pattern* pattern : m_PatternList)
        pattern->SplitSegmentsAtVertices();
    // The split has changed the segments, so the sets are rebuilt before matching.
    RebuildSegmentSets();
    if (!MatchSeamSegments(all, m_SeamLinePairList, generated, false, true)) {
        m_AutoSync = false;
        return false;
    }
    for (Pattern* pattern : m_PatternList) {
        pattern->ClassifyInternalSegments();
        // A chain left with a single vertex cannot be meshed.
        if (!pattern->CheckSegmentChains()) {
            m_AutoSync = false;
            return false;
        }
    }
    // Segments are collected anew because splitting and matching came after the last collection;
    // the count check below relies on these fresh lists.
    for (SeamLinePair* pair : all)
        CollectSewnSegments(*pair, true);
    UpdateSeamLinesForCloth(all, true);
    CheckSegmentCounts(all);
    for (Pattern* pattern : m_PatternList) {
        const auto setCounts = [](Shape2D& shape) {
            // Counts the entries between the two ends: 5 entries give 3 and 2 give 0. The cast
            // comes before the subtraction so that the arithmetic is signed and cannot wrap.
            for (Segment* segment : shape.GetSegments())
                segment->SetDivisionCount(static_cast<std::int32_t>(segment->GetEntries().Size()) - 2);
        };
        setCounts(*pattern);
        for (Shape2D* shape : pattern->GetInternalShapes())
            setCounts(*shape);
    }
    for (Pattern* pattern : m_PatternList)
        pattern->BuildMesh(keepParticlePositions, resetPlacement);
    // Reached only after every mesh is built, so a failed build keeps its change flags.
    ClearChangeFlags();
    return true;
}

} // namespace Tandrel
