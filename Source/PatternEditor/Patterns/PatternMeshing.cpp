// Meshing of a pattern into the triangles the cloth solver simulates: the
// shared vertices and mesh segments go to the triangulator, which keeps
// them first and in order and adds interior points only; the edge tables,
// memos, pins and the placement then follow the new mesh.
#include "PatternEditor/Patterns/Pattern.h"

#include "Cloth/ClothController.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Geometry/Memo.h"
#include "PatternEditor/Patterns/MeshLookup.h"
#include "PatternEditor/Geometry/Pin.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Shapes/TriangulateIO.h"

#include <QObject>

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Tandrel {

namespace {

constexpr std::size_t SWITCH_BUFFER_SIZE = 512;
constexpr float SIXTY_DEGREES = 1.0471976f;
// Fewer input points than this make the triangulator end the process.
constexpr std::uint32_t MIN_TRIANGULATION_POINTS = 3;
// How far in front of the avatar's root joint a new pattern is placed.
constexpr float PLACEMENT_DISTANCE = 200.0f; // millimetres
constexpr int OUTLINE_MARKER = 1;

vec3 RootJointPosition()
{
    Transformer3D* root = g_Library.GetAvatar().GetSkinRoot();
    return root != nullptr ? root->GetWorldMatrix().GetTranslation() : vec3(0.0f, 0.0f, 0.0f);
}

// The nearest mesh point; the lowest index wins a tie.
std::int32_t NearestMeshVertex(const vec2* points, std::uint32_t count, const vec2& p)
{
    float best = FLT_MAX;
    std::int32_t nearest = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const float distance = (points[i] - p).Length();
        if (distance < best) {
            best = distance;
            nearest = static_cast<std::int32_t>(i);
        }
    }
    return nearest;
}

template <typename Visit> void ForEachShape(Pattern& pattern, Visit visit)
{
    visit(static_cast<Shape2D&>(pattern));
    for (Shape2D* shape : pattern.GetInternalShapes())
        visit(*shape);
}

} // namespace

double Pattern::EstimateMeshTriangleCount() const
{
    if (m_LineList.IsEmpty() || !m_LineList.IsClosed())
        return 0.0;
    // Twice the signed area of the outline's polygon through its samples.
    double twiceArea = 0.0;
    const auto add = [&twiceArea](const vec2& a, const vec2& b) {
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    };
    for (const Line* line : m_LineList) {
        const std::vector<Point>& samples = line->GetSamples();
        if (line->GetKind() == Line::STRAIGHT || samples.size() < 2) {
            add(line->GetStart()->GetPosition(), line->GetEnd()->GetPosition());
            continue;
        }
        for (std::size_t i = 0; i + 1 < samples.size(); ++i)
            add(samples[i].GetPosition(), samples[i + 1].GetPosition());
    }
    const double resolution = GetClampedMeshResolution();
    const double areaBound = std::sin(static_cast<double>(SIXTY_DEGREES)) * 0.5 * resolution * resolution;
    return std::fabs(twiceArea) / areaBound;
}

std::string MeshingSwitches(float resolution)
{
    // Single precision, left to right, as the stored meshes were made.
    const float area = std::sin(SIXTY_DEGREES) * 0.5f * resolution * resolution;
    char switches[SWITCH_BUFFER_SIZE] = {};
    const CNumericLocaleScope numbers;
    std::snprintf(switches, sizeof switches, "pa%fzenYY", static_cast<double>(area));
    return switches;
}

void Pattern::FillTriangleInput(std::uint32_t* pointCount, std::uint32_t* segmentCount, double* points, int* segments,
    int* segmentMarkers, const int* marker, bool refillSegmentIndices)
{
    std::uint32_t written = 0;
    for (const UBP* vertex : m_PatternVertices) {
        if (!vertex->IsMeshVertex())
            continue;
        const vec2& p = vertex->GetRootPosition();
        points[2 * written] = p.x;
        points[2 * written + 1] = p.y;
        ++written;
    }
    *pointCount = written;
    int count = 0;
    ForEachShape(*this, [&](Shape2D& shape) {
        const int first = count;
        shape.FillMeshSegments(count, segments, refillSegmentIndices);
        for (int k = first; k < count; ++k)
            segmentMarkers[k] = shape.IsHole() ? -*marker : *marker;
    });
    *segmentCount = static_cast<std::uint32_t>(count);
}

void Pattern::RetainPinPositions(bool keep, bool fromController)
{
    const auto retain = [&](Pin& pin) {
        if (!keep) {
            pin.ClearStoredPosition();
            return;
        }
        // The vertex comes from a file or an earlier mesh: one outside the
        // mesh keeps no position.
        const std::int32_t vertex = pin.GetVertex();
        if (vertex < 0 || static_cast<std::uint32_t>(vertex) >= m_MeshVertexCount) {
            pin.ClearStoredPosition();
            return;
        }
        if (fromController) {
            const std::uint32_t particle = m_ParticleIndices[vertex];
            if (particle < m_ClothController->m_Positions.size())
                pin.SetStoredPosition(m_ClothController->m_Positions[particle]);
            else
                pin.ClearStoredPosition();
        } else {
            pin.SetStoredPosition(m_ParticlePositions[vertex]);
        }
    };
    for (Pin* pin : m_Pins)
        retain(*pin);
    for (Line* line : m_LineList) {
        for (Pin* pin : line->GetPins())
            retain(*pin);
    }
}

void Pattern::BuildEdgeTables()
{
    m_EdgeHash.Build(m_TriangleCount, m_TriangleIndices);
    m_EdgeTriangles.clear();
    m_EdgeTriangles.resize(m_EdgeHash.GetEntryCount());
    ElementInfo edge;
    for (std::uint32_t t = 0; t < m_TriangleCount; ++t) {
        const std::uint32_t* corner = m_TriangleIndices + 3 * static_cast<std::size_t>(t);
        for (int k = 0; k < 3; ++k) {
            const bool found = m_EdgeHash.Find(corner[k], corner[(k + 1) % 3], edge);
            TD_CHECK(found);
            EdgeTriangles& record = m_EdgeTriangles[static_cast<std::size_t>(edge.m_Value)];
            // A planar triangulation has at most two triangles on an edge.
            TD_CHECK(record.m_Count < 2);
            record.m_Triangles[record.m_Count++] = static_cast<std::int32_t>(t);
        }
    }
}

void Pattern::PlaceInFrontOfAvatar(bool resetPlacement)
{
    if (!m_PlacementPending && !resetPlacement)
        return;
    if (resetPlacement || m_Arrangement.GetBoardName().isEmpty()) {
        const vec3 root = RootJointPosition();
        const vec2 centre = GetBoundingBoxCenter();
        m_PlacementMatrix = mat4::Identity();
        m_PlacementMatrix[12] = centre.x + root.x;
        m_PlacementMatrix[13] = centre.y;
        m_PlacementMatrix[14] = root.z + PLACEMENT_DISTANCE;
        m_Arrangement.Reset();
    }
    m_PlacementPending = false;
}

void Pattern::RelocateMemos()
{
    const std::span<const vec2> points(m_MeshPoints2D, m_MeshPoints2D != nullptr ? m_MeshVertexCount : 0u);
    const std::span<const std::uint32_t> triangles(
        m_TriangleIndices, m_TriangleIndices != nullptr ? 3 * static_cast<std::size_t>(m_TriangleCount) : 0u);
    ForEachShape(*this, [&](Shape2D& shape) {
        const mat3 world = shape.GetWorldMatrix();
        for (Memo* memo : shape.GetMemos())
            memo->LocateOnMesh(points, m_TriangleCount, triangles, world);
    });
}

void Pattern::RebindPins()
{
    if (m_MeshVertexCount == 0)
        return;
    const mat3 world = GetWorldMatrix();
    for (Pin* pin : m_Pins) {
        const vec2 p = LineGeometry::Transform(world, pin->GetPosition());
        pin->SetVertex(NearestMeshVertex(m_MeshPoints2D, m_MeshVertexCount, p));
    }
    for (Line* line : m_LineList) {
        for (Pin* pin : line->GetPins()) {
            const vec2 p = LineGeometry::Transform(world, line->PointAtParameter(pin->GetParameter()));
            pin->SetVertex(NearestMeshVertex(m_MeshPoints2D, m_MeshVertexCount, p));
        }
    }
}

void Pattern::BuildMesh(bool keepPositions, bool resetPlacement)
{
    if (m_LineList.IsEmpty() || !m_LineList.IsClosed())
        return;
    const bool keep = keepPositions && m_MeshVertexCount > 0;
    const bool fromController = IsInClothController() && m_ParticleIndices != nullptr;

    RetainPinPositions(keep, fromController);

    // The current cloth and a lookup of its mesh, for the carry-over.
    std::vector<vec3> oldPositions;
    MeshLookup oldLookup;
    if (keep) {
        oldPositions.assign(m_ParticlePositions, m_ParticlePositions + m_MeshVertexCount);
        if (fromController) {
            for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
                const std::uint32_t particle = m_ParticleIndices[i];
                if (particle < m_ClothController->m_Positions.size())
                    oldPositions[i] = m_ClothController->m_Positions[particle];
            }
        }
        BuildMeshLookup(oldLookup);
    }

    // Only vertices of segments in the mesh are numbered.
    for (UBP* vertex : m_PatternVertices)
        vertex->SetInUse(false);
    ForEachShape(*this, [](Shape2D& shape) {
        for (Segment* segment : shape.GetSegments()) {
            if (segment->IsExcluded())
                continue;
            for (UBPOnSegment* entry : segment->GetEntries())
                entry->GetRootUBP()->SetInUse(true);
        }
    });
    std::uint32_t vertexCount = 0;
    for (UBP* vertex : m_PatternVertices) {
        if (vertex->IsMeshVertex())
            vertex->SetIndex(static_cast<std::int32_t>(vertexCount++));
    }
    if (vertexCount < MIN_TRIANGULATION_POINTS)
        return;
    int segmentTotal = 0;
    ForEachShape(*this, [&](Shape2D& shape) { shape.CountMeshSegments(segmentTotal); });
    const std::uint32_t segmentCount = static_cast<std::uint32_t>(segmentTotal);

    triangulateio in;
    triangulateio out;
    InitTriangulateIO(in);
    InitTriangulateIO(out);
    in.pointlist = AllocateTriangulateList<double>(2 * static_cast<std::size_t>(vertexCount));
    in.segmentlist = AllocateTriangulateList<int>(2 * static_cast<std::size_t>(segmentCount));
    std::vector<int> markers(segmentCount);
    std::uint32_t pointsWritten = 0;
    std::uint32_t segmentsWritten = 0;
    FillTriangleInput(
        &pointsWritten, &segmentsWritten, in.pointlist, in.segmentlist, markers.data(), &OUTLINE_MARKER, true);
    TD_CHECK(pointsWritten == vertexCount && segmentsWritten == segmentCount);
    in.numberofpoints = static_cast<int>(vertexCount);
    in.numberofsegments = static_cast<int>(segmentCount);
    // Two mesh vertices at one place (shapes touching where no vertex was
    // shared): the triangulator would fail on them; no mesh instead.
    if (HasRepeatedPoint(in.pointlist, in.numberofpoints)) {
        FreeTriangulateIO(in);
        return;
    }

    std::vector<vec2> seeds;
    bool holeWithoutArea = false;
    for (Shape2D* shape : m_InternalShapes) {
        if (!shape->IsHole())
            continue;
        // A hole without area encloses nothing to leave out: it is meshed
        // as cloth, and the user is told once.
        vec2 seed;
        if (shape->GetHolePointForMesh(m_PatternVertices, seed))
            seeds.push_back(seed);
        else
            holeWithoutArea = true;
    }
    if (holeWithoutArea)
        ShowMessage(QObject::tr("A hole shape of the pattern \"%1\" has no area and is not cut out of the cloth.")
                        .arg(GetName()));
    if (!seeds.empty()) {
        in.holelist = AllocateTriangulateList<double>(2 * seeds.size());
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            in.holelist[2 * i] = seeds[i].x;
            in.holelist[2 * i + 1] = seeds[i].y;
        }
        in.numberofholes = static_cast<int>(seeds.size());
    }

    // Quiet as well: the triangulator's statistics would go to standard
    // output.
    std::string switches = MeshingSwitches(GetClampedMeshResolution()) + "Q";
    {
        // The triangulator reads the area bound with the C library.
        const CNumericLocaleScope numbers;
        triangulate(switches.data(), &in, &out, nullptr);
    }
    out.holelist = nullptr;
    out.regionlist = nullptr;

    m_MeshVertexCount = static_cast<std::uint32_t>(out.numberofpoints);
    m_TriangleCount = static_cast<std::uint32_t>(out.numberoftriangles);
    delete[] m_MeshPoints2D;
    m_MeshPoints2D = new vec2[m_MeshVertexCount];
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i)
        m_MeshPoints2D[i]
            = vec2(static_cast<float>(out.pointlist[2 * i]), static_cast<float>(out.pointlist[2 * i + 1]));
    delete[] m_TriangleIndices;
    m_TriangleIndices = new std::uint32_t[3 * static_cast<std::size_t>(m_TriangleCount)];
    for (std::size_t k = 0; k < 3 * static_cast<std::size_t>(m_TriangleCount); ++k)
        m_TriangleIndices[k] = static_cast<std::uint32_t>(out.trianglelist[k]);
    FreeTriangulateIO(in);
    FreeTriangulateIO(out);
    // The controller's particle map belongs to the old mesh; the next
    // controller attaches the new one.
    delete[] m_ParticleIndices;
    m_ParticleIndices = nullptr;

    UpdateTextureCoordinates();
    BuildEdgeTables();
    CollectLineMeshPoints(true);
    for (Shape2D* shape : m_InternalShapes)
        shape->CollectLineMeshPoints(true);
    ClipPrintTextures();
    PlaceInFrontOfAvatar(resetPlacement);

    delete[] m_ParticlePositions;
    m_ParticlePositions = new vec3[m_MeshVertexCount];
    if (keep)
        CarryOverPositions(oldPositions.data(), oldLookup);
    else
        ComputeArrangedPositions();

    RelocateMemos();
    RebindPins();
}

} // namespace Tandrel
