// What a shape does for the cloth build once its outline is divided: the
// interior point of a hole for the triangulator, the mesh points of its
// lines from the segments' particles, and the seam line pairs between
// segments of one pattern that meet at the same two shared vertices.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Shapes/TriangulateIO.h"
#include "PatternEditor/Geometry/UBP.h"

#include <QObject>

#include <algorithm>
#include <set>

namespace Tandrel {

namespace {

// How far a point of the partner run may lie off the chord between the two
// shared vertices.
constexpr float STRAIGHT_SEAM_TOLERANCE = 0.1f;
const vec3 RECONSTRUCTED_SEAM_COLOUR {0.0f, 0.0f, 0.0f};

void FindSpan(const Segment& segment, bool meshPositions, float& lo, float& hi)
{
    const float a = meshPositions ? segment.GetEntries().Front()->GetMeshPosition() : segment.GetStart();
    const float b = meshPositions ? segment.GetEntries().Back()->GetMeshPosition() : segment.GetEnd();
    lo = std::min(a, b);
    hi = std::max(a, b);
}

constexpr int MIN_HOLE_POINTS = 3;

bool ReportNoArea(bool report)
{
    if (report)
        ShowMessage(QObject::tr("Hole shape has no area. Please remove it or move its points apart."));
    return false;
}

const std::vector<UBPOnSegment*>& PointsAt(Shape2D::SharedVertexMap& vertices, UBP* root)
{
    return vertices[root];
}

} // namespace

bool Shape2D::GetHolePoint(vec2& point, bool report) const
{
    triangulateio in;
    triangulateio out;
    InitTriangulateIO(in);
    InitTriangulateIO(out);
    int pointCount = 0;
    int segmentCount = 0;
    CountTriangulationInput(pointCount, segmentCount, true);
    // Fewer points than a triangle enclose nothing, and the triangulator
    // does not take them.
    if (pointCount < MIN_HOLE_POINTS)
        return ReportNoArea(report);
    in.pointlist = AllocateTriangulateList<double>(2 * static_cast<std::size_t>(pointCount));
    in.segmentlist = AllocateTriangulateList<int>(2 * static_cast<std::size_t>(segmentCount));
    int pointsWritten = 0;
    int segmentsWritten = 0;
    FillTriangulationInput(pointsWritten, segmentsWritten, in.pointlist, in.segmentlist, true);
    TD_CHECK(pointsWritten == pointCount && segmentsWritten == segmentCount);
    in.numberofpoints = pointCount;
    in.numberofsegments = segmentCount;
    // A hole drawn without area has no inside: the caller leaves it out
    // instead of seeding the triangulator with a point outside the hole.
    if (FindInteriorPoint(in, out, point))
        return true;
    return ReportNoArea(report);
}

void Shape2D::CollectLineMeshPoints(bool meshPositions)
{
    std::size_t next = 0;
    for (Line* line : m_LineList) {
        std::vector<std::uint32_t>& indices = line->GetParticlePath();
        std::vector<bool>& flags = line->GetParticleFlags();
        indices.clear();
        flags.clear();
        const float spanStart = meshPositions ? line->GetMeshSpanStart() : line->GetSpanStart();
        const float spanEnd = meshPositions ? line->GetMeshSpanEnd() : line->GetSpanEnd();
        bool firstOfLine = true;
        bool previousExcluded = false;
        for (; next < m_Segments.size(); ++next) {
            const Segment& segment = *m_Segments[next];
            float lo = 0.0f;
            float hi = 0.0f;
            FindSpan(segment, meshPositions, lo, hi);
            TD_CHECK(lo < hi);
            if (lo < spanStart || hi > spanEnd) {
                TD_CHECK(!firstOfLine);
                break;
            }
            if (!segment.IsExcluded()) {
                const std::vector<std::int32_t>& particles = segment.GetMeshIndices();
                for (std::size_t k = 0; k < particles.size(); ++k) {
                    // The first particle of a later segment is the last of
                    // the one before, unless that one is left out.
                    if (k == 0 && !firstOfLine && !previousExcluded)
                        continue;
                    indices.push_back(static_cast<std::uint32_t>(particles[k]));
                    flags.push_back(!(k == 0 && !firstOfLine && previousExcluded));
                }
            }
            previousExcluded = segment.IsExcluded();
            firstOfLine = false;
        }
    }
}

void Shape2D::CollectSharedVertices(SharedVertexMap& vertices, PointSegmentMap& segments) const
{
    for (Segment* segment : m_Segments) {
        for (UBPOnSegment* point : segment->GetEntries()) {
            vertices[point->GetRootUBP()].push_back(point);
            segments[point] = segment;
        }
    }
}

void Shape2D::CreateSeamLinePairs(SharedVertexMap& vertices, PointSegmentMap& segments, SeamLinePairList* output)
{
    TD_CHECK(output != nullptr);
    const std::size_t count = m_Segments.size();
    const bool closed = !m_LineList.IsEmpty() && m_LineList.IsClosed();
    for (std::size_t k = 0; k < count; ++k) {
        Segment& a = *m_Segments[k];
        const UBPOnSegmentList& entries = a.GetEntries();
        // Only a segment with nothing shared between its two ends.
        if (entries.Size() >= 3 || entries.Size() < 2)
            continue;
        const UBPOnSegment* a0 = entries.Front();
        const UBPOnSegment* a1 = entries.Back();
        UBP* vs = a0->GetRootUBP();
        UBP* ve = a1->GetRootUBP();
        // The neighbours' own ends at the same vertices are no partners.
        const UBPOnSegment* previous = nullptr;
        const UBPOnSegment* next = nullptr;
        if (k > 0 || closed)
            previous = m_Segments[(k + count - 1) % count]->GetEntries().Back();
        if (k + 1 < count || closed)
            next = m_Segments[(k + 1) % count]->GetEntries().Front();
        const std::vector<UBPOnSegment*> starts = PointsAt(vertices, vs);
        const std::vector<UBPOnSegment*> ends = PointsAt(vertices, ve);
        std::set<const UBP*> taken;
        bool made = false;
        for (const UBPOnSegment* b0 : starts) {
            if (made)
                break;
            if (b0 == previous || b0 == a0 || taken.contains(b0->GetRootUBP()))
                continue;
            Segment* segmentB0 = segments[b0];
            for (const UBPOnSegment* b1 : ends) {
                if (b1 == next || b1 == a1 || taken.contains(b1->GetRootUBP()))
                    continue;
                Segment* segmentB1 = segments[b1];
                if (!segmentB0 || !segmentB1 || segmentB0->GetShape() != segmentB1->GetShape())
                    continue;
                Shape2D* shapeB = segmentB0->GetShape();
                const bool forward = IsSameSeamDirection(a0->GetMeshPosition(), a1->GetMeshPosition(), *shapeB,
                    b0->GetMeshPosition(), b1->GetMeshPosition());
                SeamLine first;
                first.Setup(this, RECONSTRUCTED_SEAM_COLOUR, a.GetLine(), a.GetLine(), 0.0f, 1.0f, true);
                first.SetBuilt(true);
                first.SetCachedStartPosition(a0->GetMeshPosition());
                first.SetCachedEndPosition(a1->GetMeshPosition());
                SeamLine second;
                second.Setup(
                    shapeB, RECONSTRUCTED_SEAM_COLOUR, segmentB0->GetLine(), segmentB1->GetLine(), 0.0f, 1.0f, forward);
                second.SetBuilt(true);
                second.SetCachedStartPosition(b0->GetMeshPosition());
                second.SetCachedEndPosition(b1->GetMeshPosition());
                if (first.IsValid(true) && second.IsValid(true) && vs->IsStraightSeamBetween(ve, first, second)) {
                    output->PushBack(new SeamLinePair(first, second));
                    taken.insert(b0->GetRootUBP());
                    taken.insert(b1->GetRootUBP());
                    // Every start point lies at vs and every end at ve: one
                    // pair per segment.
                    made = true;
                    break;
                }
            }
        }
    }
}

bool UBP::IsStraightSeamBetween(const UBP* other, const SeamLine& first, SeamLine& second) const
{
    const UBP* a = FindRoot();
    const UBP* b = other->FindRoot();
    const vec2 pa = a->GetPosition();
    const vec2 pb = b->GetPosition();
    if (!second.CollectSegments(true))
        return false;
    const bool onOutline = first.GetShape() && IsPatternOrHole(*first.GetShape());
    for (const Segment* segment : second.GetSegments()) {
        for (const UBPOnSegment* point : segment->GetEntries()) {
            const UBP* root = point->GetRootUBP();
            if (onOutline && root != a && root != b && root->IsOnPatternOutline())
                return false;
            if (DistancePointSegment2D(pa, pb, root->GetPosition()) > STRAIGHT_SEAM_TOLERANCE)
                return false;
        }
    }
    return true;
}

} // namespace Tandrel
