#include "Simulation/Meshes/SkinMesh.h"

#include "Simulation/Collision/CollisionGeometry.h"
#include "Simulation/Solver/DeforZelm.h"
#include "Simulation/Collision/GridWalk.h"
#include "Simulation/Collision/MovingTriangle.h"
#include "Simulation/Solver/ThreadShare.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <omp.h>

namespace Tandrel {

namespace {

constexpr float LargestFloat = 3.4028235e38f;
constexpr float GridMargin = 0.1f;
constexpr uint32_t GridCapacityStep = 40;
// Contacts reach this far beyond the thickness, mm.
constexpr float ContactReach = 0.3f;
// A contact may sink this far into the surface and stay resting, mm.
constexpr float RestingDepth = 0.1f;
// Deeper than this below the surface a vertex is not pulled back, mm.
constexpr float MaxDepth = 5.0f;
constexpr float ProjectionSlack = 0.01f;
constexpr float DegenerateLength = 1e-6f;
constexpr float RestingVertexTime = 1e-6f;
constexpr float RestingTriangleTime = 1e-7f;
// Inside the surface at the start: filed after every crossing of the step.
constexpr float InsideTime = 1.000001f;

// (s, t) of the point in the triangle Q0 + s e1 + t e2; false for a
// degenerate triangle or a point outside the slack.
bool ProjectIntoTriangle(const vec3& q0, const vec3& q1, const vec3& q2, const vec3& point, float& s, float& t)
{
    vec3 a1 = q1 - q0;
    const float l1 = a1.Normalize();
    vec3 a2 = q2 - q0;
    const float l2 = a2.Normalize();
    const float k = a1.Dot(a2);
    const float g = 1.0f - k * k;
    if (std::fabs(g) < DegenerateLength || l1 < DegenerateLength || l2 < DegenerateLength)
        return false;
    const vec3 d = point - q0;
    s = (a1.Dot(d) - k * a2.Dot(d)) / g / l1;
    t = (a2.Dot(d) - k * a1.Dot(d)) / g / l2;
    return s >= -ProjectionSlack && t >= -ProjectionSlack && s + t <= 1.0f + ProjectionSlack;
}

bool IsDegenerate(const vec3& q0, const vec3& q1, const vec3& q2)
{
    vec3 a1 = q1 - q0;
    const float l1 = a1.Normalize();
    vec3 a2 = q2 - q0;
    const float l2 = a2.Normalize();
    const float k = a1.Dot(a2);
    return std::fabs(1.0f - k * k) < DegenerateLength || l1 < DegenerateLength || l2 < DegenerateLength;
}

// The moving point against the moving triangle over the whole step.
bool ContinuousContact(const vec3* start, const vec3* end, float& u, float& v, float& time)
{
    MovingTriangle moving;
    for (int k = 0; k < 4; ++k) {
        moving.m_Start[k] = start[k];
        moving.m_Displacement[k] = end[k] - start[k];
    }
    moving.ComputeVertexCubic();
    return moving.FindContact(0.0, 1.0, u, v, time);
}

// A point at the signed distance outside a triangle moving from
// previousCorners to corners: resting on it while in contact, else crossing
// it within the step, else ending the step shallow inside the thickness
// (time lateTime).
bool SurfaceContact(const vec3* corners, const vec3* previousCorners, const vec3& current, const vec3& previous,
    float distance, bool inContact, float thickness, float restingTime, float lateTime, float& u, float& v, float& time)
{
    if (inContact && distance >= -RestingDepth && distance < thickness + ContactReach) {
        if (IsDegenerate(corners[0], corners[1], corners[2]))
            return false;
        if (ProjectIntoTriangle(corners[0], corners[1], corners[2], current, u, v)) {
            time = restingTime;
            return true;
        }
    }
    const vec3 start[4] = {previousCorners[0], previousCorners[1], previousCorners[2], previous};
    const vec3 end[4] = {corners[0], corners[1], corners[2], current};
    if (ContinuousContact(start, end, u, v, time))
        return true;
    const float shallow = thickness - RestingDepth;
    if (!((inContact && distance >= -RestingDepth && distance < shallow)
            || (distance >= -MaxDepth && distance <= shallow)))
        return false;
    if (!ProjectIntoTriangle(corners[0], corners[1], corners[2], current, u, v))
        return false;
    time = lateTime;
    return true;
}

// A contact with the skin at the point (u, v) of a triangle.
template <typename Contact> Contact SkinContact(SkinMesh& skin, float u, float v, float time, const vec3& normal)
{
    Contact contact;
    contact.m_Weights[0] = 1.0f - u - v;
    contact.m_Weights[1] = u;
    contact.m_Weights[2] = v;
    contact.m_TimeOfImpact = time;
    contact.m_Normal = normal;
    contact.m_Collider = &skin;
    return contact;
}

// A cloth vertex against skin triangle k.
VertexSolidTriangleCollision VertexContact(SkinMesh& skin, uint32_t k, float u, float v, float time)
{
    VertexSolidTriangleCollision contact
        = SkinContact<VertexSolidTriangleCollision>(skin, u, v, time, skin.m_TriangleNormals[k]);
    contact.m_Triangle = k;
    return contact;
}

template <typename Contact> void FileEarliest(std::vector<Contact>& list, const Contact& contact)
{
    if (list.empty())
        list.push_back(contact);
    else if (list.front().m_TimeOfImpact > contact.m_TimeOfImpact)
        list.insert(list.begin(), contact);
}

// The cloth triangles are searched in runs of this many, each run by one
// thread: neighbouring triangles share their corners and grid cells.
constexpr uint32_t ClothTriangleRun = 256;

// Each run's contacts, taken from the list of the thread that searched it
// in the order of the runs, are filed as one sweep over the triangles
// files them.
template <typename Found, typename Range, typename File>
void FileInRunOrder(const std::vector<std::vector<Found>>& lists, const std::vector<Range>& runs, size_t runCount,
    size_t Range::*begin, size_t Range::*end, const File& file)
{
    for (size_t r = 0; r < runCount; ++r) {
        const Range& run = runs[r];
        const std::vector<Found>& list = lists[run.thread];
        for (size_t k = run.*begin; k < run.*end; ++k)
            file(list[k]);
    }
}

bool UpperCellNegative(const Voxel& grid, const float* box)
{
    int32_t x = 0, y = 0, z = 0;
    grid.GetCell3D(vec3(box[3], box[4], box[5]), x, y, z);
    return x < 0 || y < 0 || z < 0;
}

} // namespace

SkinMesh::~SkinMesh() = default;

void SkinMesh::Build(uint32_t vertexCount, const vec3* positions, uint32_t triangleCount, const uint32_t* indices)
{
    m_SkinOffset = DefaultSkinOffset;
    ReleaseCollisionData();
    m_Moved = false;
    m_MovedBefore = false;
    m_ControllerIndex = 0;
    m_ControllerValue = LargestFloat;
    Mesh::Build(vertexCount, vertexCount > 0 ? &positions[0].x : nullptr, 3, triangleCount, indices);
    InitCollision();
    SetThicknessAll(0.0f);
    m_OffsetPositions.assign(vertexCount, vec3(0.0f, 0.0f, 0.0f));
    ComputeOffsetPositions();
    m_PreviousOffsetPositions = m_OffsetPositions;
}

void SkinMesh::ComputeOffsetPositions()
{
    const int64_t count = static_cast<int64_t>(std::min(m_OffsetPositions.size(), m_Positions.size()));
    for (int64_t i = 0; i < count; ++i)
        m_OffsetPositions[i] = m_Positions[i] + m_VertexNormals[i] * m_SkinOffset;
}

void SkinMesh::PrepareCollision(bool force)
{
    if (m_Prepared && !force)
        return;
    m_Prepared = true;
    m_TriangleInclusion.assign(GetTriangleCount(), 1);
    m_OffsetPositions.assign(GetVertexCount(), vec3(0.0f, 0.0f, 0.0f));
    m_PreviousOffsetPositions.assign(GetVertexCount(), vec3(0.0f, 0.0f, 0.0f));
    m_VertexGrid.Release();
    m_VertexGrid.Initialize(
        static_cast<int32_t>(std::min<uint64_t>(2ull * GetTriangleCount(), INT32_MAX)), GridCapacityStep);
    UpdateMotion(true, ResetTimeStep);
}

void SkinMesh::SavePreviousState()
{
    if (!m_Moved && !m_MovedBefore)
        return;
    m_PreviousOffsetPositions = m_OffsetPositions;
    m_PreviousTriangleNormals = m_TriangleNormals;
}

void SkinMesh::AdvanceMotion(float dt)
{
    if (m_Moved)
        UpdateMotion(false, dt);
    else if (m_MovedBefore)
        UpdateMotion(true, dt);
}

void SkinMesh::UpdateMotion(bool reset, float dt)
{
    const uint32_t vertexCount = GetVertexCount();
    const uint32_t triangleCount = GetTriangleCount();
    if (!m_Prepared || m_OffsetPositions.size() != vertexCount || m_PreviousOffsetPositions.size() != vertexCount
        || m_TriangleInclusion.size() != triangleCount || m_Velocities.size() != vertexCount)
        return;
    // A step of no length gives the surface no velocity.
    const bool still = reset || !(dt > 0.0f);
    const int64_t vertices = vertexCount;
    const int64_t triangles = triangleCount;
    const ThreadChoice::Run run(m_CollisionThreads[SkinMotionRegion], ThreadLimit());
    const int threads = run.Threads();
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static)
        for (int64_t i = 0; i < vertices; ++i) {
            m_OffsetPositions[i] = m_Positions[i] + m_VertexNormals[i] * m_SkinOffset;
            m_Velocities[i]
                = still ? vec3(0.0f, 0.0f, 0.0f) : (m_OffsetPositions[i] - m_PreviousOffsetPositions[i]) / dt;
        }
#pragma omp for schedule(static)
        for (int64_t t = 0; t < triangles; ++t) {
            if (m_TriangleInclusion[t] < 0)
                continue;
            const vec3& q0 = m_OffsetPositions[m_Indices[3 * t]];
            vec3 normal
                = (m_OffsetPositions[m_Indices[3 * t + 1]] - q0).Cross(m_OffsetPositions[m_Indices[3 * t + 2]] - q0);
            normal.Normalize();
            m_TriangleNormals[t] = normal;
        }
    }
    if (reset) {
        m_PreviousOffsetPositions = m_OffsetPositions;
        m_PreviousTriangleNormals = m_TriangleNormals;
    }
    // The boxes and the grid are of the collision surface.
    m_Positions.swap(m_OffsetPositions);
    m_PreviousPositions.swap(m_PreviousOffsetPositions);
    UpdateSweptVertexBoxes(GridMargin);
    BuildCollisionGrid(Voxel::TriangleContent, m_TriangleInclusion.data());
    m_Positions.swap(m_OffsetPositions);
    m_PreviousPositions.swap(m_PreviousOffsetPositions);
}

float SkinMesh::DistanceToTriangle(uint32_t triangle, const vec3& point, float& s, float& t) const
{
    const uint32_t* corner = &m_Indices[3 * triangle];
    return PointTriangleDistance(m_OffsetPositions[corner[0]], m_OffsetPositions[corner[1]],
        m_OffsetPositions[corner[2]], m_TriangleNormals[triangle], point, s, t);
}

void SkinMesh::GetPointOnTriangle(vec3& point, uint32_t triangle, const vec3& weights, float offset) const
{
    const uint32_t* corner = &m_Indices[3 * triangle];
    point = m_OffsetPositions[corner[0]] * weights.x + m_OffsetPositions[corner[1]] * weights.y
        + m_OffsetPositions[corner[2]] * weights.z + m_TriangleNormals[triangle] * offset;
}

void SkinMesh::GetVertexPosition(uint32_t vertex, vec3& position) const
{
    position = m_OffsetPositions[vertex];
}

void SkinMesh::GetVertexDisplacement(uint32_t vertex, vec3& displacement) const
{
    displacement = m_OffsetPositions[vertex] - m_PreviousOffsetPositions[vertex];
}

void SkinMesh::ConstrainAtTriangle(vec3& v, uint32_t triangle, const vec3& weights) const
{
    const uint32_t* corner = &m_Indices[3 * triangle];
    const vec3 surface = m_Velocities[corner[0]] * weights.x + m_Velocities[corner[1]] * weights.y
        + m_Velocities[corner[2]] * weights.z;
    const vec3& n = m_TriangleNormals[triangle];
    v = surface + n * (v - surface).Dot(n);
}

void SkinMesh::ConstrainAtVertex(vec3& v, uint32_t vertex) const
{
    const vec3& surface = m_Velocities[vertex];
    const vec3& n = m_VertexNormals[vertex];
    v = surface + n * (v - surface).Dot(n);
}

bool SkinMesh::TestVertexTriangle(uint32_t triangle, const vec3& current, const vec3& previous, bool inContact,
    float thickness, float& u, float& v, float& time) const
{
    const uint32_t* corner = &m_Indices[3 * triangle];
    const vec3 q[3] = {m_OffsetPositions[corner[0]], m_OffsetPositions[corner[1]], m_OffsetPositions[corner[2]]};
    const vec3 r[3] = {m_PreviousOffsetPositions[corner[0]], m_PreviousOffsetPositions[corner[1]],
        m_PreviousOffsetPositions[corner[2]]};
    const float previousDistance = (previous - r[0]).Dot(m_PreviousTriangleNormals[triangle]);
    const float distance = (current - q[0]).Dot(m_TriangleNormals[triangle]);
    const float reach = thickness + ContactReach;
    if (previousDistance > reach && distance > reach)
        return false;
    return SurfaceContact(q, r, current, previous, distance, inContact, thickness, RestingVertexTime,
        previousDistance < 0.0f ? InsideTime : 1.0f, u, v, time);
}

bool SkinMesh::TestPointTriangle(const vec3& current, const vec3& previous, const vec3& normal, const vec3* corners,
    const vec3* previousCorners, bool inContact, float thickness, float& u, float& v, float& time)
{
    vec3 a1 = corners[1] - corners[0];
    a1.Normalize();
    vec3 a2 = corners[2] - corners[0];
    a2.Normalize();
    vec3 m = a1.Cross(a2);
    m.Normalize();
    const float f = m.Dot(current - corners[0]);
    // Positive when the cloth lies outward of the skin vertex.
    const float distance = (m * f).Dot(normal) < 0.0f ? std::fabs(f) : -std::fabs(f);
    return SurfaceContact(corners, previousCorners, current, previous, distance, inContact, thickness,
        RestingTriangleTime, 1.0f, u, v, time);
}

void SkinMesh::DetectCollisions(DeforZelm& solver, bool triangleVertex, bool vertexTriangle, bool forceContact)
{
    if (solver.GetVertexCount() == 0 || solver.GetTriangleCount() == 0 || GetVertexCount() == 0
        || GetTriangleCount() == 0 || m_ThreadStamps.empty() || m_OffsetPositions.size() != GetVertexCount()
        || m_VertexGrid.GetTableSize() == 0)
        return;
    const int64_t clothTriangles = solver.GetTriangleCount();
    const int64_t runCount = (clothTriangles + ClothTriangleRun - 1) / ClothTriangleRun;
    if (m_SearchRuns.size() < static_cast<size_t>(runCount))
        m_SearchRuns.resize(static_cast<size_t>(runCount));
    const int64_t skinTriangles = GetTriangleCount();
    const ThreadChoice::Run run(
        m_CollisionThreads[SkinContactRegion], std::min<int>(ThreadLimit(), static_cast<int>(m_ThreadStamps.size())));
    const int maxThreads = run.Threads();
    // A list for each thread the limit allows, each with room for a
    // contact per cloth vertex and per skin vertex: a cloth that comes to
    // lie on the body as it settles then needs no memory.
    const size_t lists = static_cast<size_t>(std::max(maxThreads, ThreadLimit()));
    if (m_ThreadVertexContacts.size() < lists) {
        m_ThreadVertexContacts.resize(lists);
        m_ThreadTriangleContacts.resize(lists);
        for (size_t k = 0; k < lists; ++k) {
            m_ThreadVertexContacts[k].reserve(solver.GetVertexCount());
            m_ThreadTriangleContacts[k].reserve(GetVertexCount());
        }
    }
    for (int k = 0; k < maxThreads; ++k) {
        m_ThreadVertexContacts[k].clear();
        m_ThreadTriangleContacts[k].clear();
    }
    int teamSize = 1;
#pragma omp parallel num_threads(maxThreads)
    {
        const int thread = omp_get_thread_num();
        const int threads = omp_get_num_threads();
        if (thread == 0)
            teamSize = threads;
        // Each thread clears its own marks; a mark is the cloth triangle
        // that last met the skin triangle, so runs may come in any order.
        std::vector<int32_t>& stamps = m_ThreadStamps[thread];
        std::fill(stamps.begin(), stamps.begin() + std::min<std::ptrdiff_t>(skinTriangles, stamps.size()), -1);
        auto& vertexContacts = m_ThreadVertexContacts[thread];
        auto& triangleContacts = m_ThreadTriangleContacts[thread];
#pragma omp for schedule(dynamic, 1)
        for (int64_t r = 0; r < runCount; ++r) {
            SearchRun& found = m_SearchRuns[static_cast<size_t>(r)];
            found.thread = static_cast<uint32_t>(thread);
            found.vertexBegin = vertexContacts.size();
            found.triangleBegin = triangleContacts.size();
            const int64_t last = std::min<int64_t>(clothTriangles, (r + 1) * ClothTriangleRun);
            for (int64_t c = r * ClothTriangleRun; c < last; ++c) {
                InteractiveTriangle& cloth = solver.m_TriangleRecords[c];
                if (!cloth.m_Active || UpperCellNegative(m_VertexGrid, cloth.m_Box))
                    continue;
                const uint32_t clothTriangle = static_cast<uint32_t>(c);
                const uint32_t* clothCorners = &solver.m_Indices[3 * c];
                WalkGridCells(m_VertexGrid, cloth.m_Box, [&](uint32_t k) {
                    if (stamps[k] == c)
                        return;
                    stamps[k] = static_cast<int32_t>(c);
                    const InteractiveTriangle& skin = m_TriangleRecords[k];
                    if (!BoxesOverlap(skin.m_Box, cloth.m_Box))
                        return;
                    if (triangleVertex) {
                        for (int j = 0; j < 3; ++j) {
                            const uint32_t vertex = clothCorners[j];
                            const int32_t kind = solver.m_ConstraintKinds[vertex];
                            if (!cloth.m_OwnsVertex[j] || !solver.m_Vertices[vertex].m_Active
                                || (kind & DeforZelm::ConstraintStuck) != 0
                                || !BoxesOverlap(solver.m_VertexRecords[vertex].m_Box, skin.m_Box))
                                continue;
                            float u = 0.0f, v = 0.0f, time = 0.0f;
                            if (!TestVertexTriangle(k, solver.m_Positions[vertex], solver.m_PreviousPositions[vertex],
                                    forceContact || kind != DeforZelm::ConstraintFree,
                                    solver.m_VertexRecords[vertex].m_Thickness, u, v, time))
                                continue;
                            vertexContacts.push_back({clothTriangle, vertex, VertexContact(*this, k, u, v, time)});
                        }
                    }
                    if (vertexTriangle) {
                        const uint32_t* skinCorners = &m_Indices[3 * k];
                        const vec3 corners[3] = {solver.m_Positions[clothCorners[0]],
                            solver.m_Positions[clothCorners[1]], solver.m_Positions[clothCorners[2]]};
                        const vec3 previousCorners[3] = {solver.m_PreviousPositions[clothCorners[0]],
                            solver.m_PreviousPositions[clothCorners[1]], solver.m_PreviousPositions[clothCorners[2]]};
                        for (int j = 0; j < 3; ++j) {
                            const uint32_t vertex = skinCorners[j];
                            if (!skin.m_OwnsVertex[j] || !BoxesOverlap(m_VertexRecords[vertex].m_Box, cloth.m_Box))
                                continue;
                            float u = 0.0f, v = 0.0f, time = 0.0f;
                            if (!TestPointTriangle(m_OffsetPositions[vertex], m_PreviousOffsetPositions[vertex],
                                    m_VertexNormals[vertex], corners, previousCorners,
                                    forceContact || solver.m_Triangles[c].m_Contact, cloth.m_Thickness, u, v, time))
                                continue;
                            TriangleSolidVertexCollision contact
                                = SkinContact<TriangleSolidVertexCollision>(*this, u, v, time, m_VertexNormals[vertex]);
                            contact.m_Vertex = vertex;
                            triangleContacts.push_back({clothTriangle, clothTriangle, contact});
                        }
                    }
                });
            }
            found.vertexEnd = vertexContacts.size();
            found.triangleEnd = triangleContacts.size();
        }
    }
    FileFoundContacts(solver, teamSize, static_cast<size_t>(runCount));
}

void SkinMesh::FileFoundContacts(DeforZelm& solver, int threads, size_t runCount)
{
    KeepRoomForAll(m_ThreadVertexContacts, TotalOf(m_ThreadVertexContacts, threads));
    KeepRoomForAll(m_ThreadTriangleContacts, TotalOf(m_ThreadTriangleContacts, threads));
    FileInRunOrder(m_ThreadVertexContacts, m_SearchRuns, runCount, &SearchRun::vertexBegin, &SearchRun::vertexEnd,
        [&solver](
            const auto& found) { FileEarliest(solver.m_VertexRecords[found.element].m_SolidContacts, found.contact); });
    FileInRunOrder(m_ThreadTriangleContacts, m_SearchRuns, runCount, &SearchRun::triangleBegin, &SearchRun::triangleEnd,
        [&solver](const auto& found) {
            FileEarliest(solver.m_TriangleRecords[found.element].m_SolidContacts, found.contact);
        });
}

void SkinMesh::CollideVertex(uint32_t, const vec3& current, const vec3& previous, bool inContact,
    float thickness, std::vector<VertexSolidTriangleCollision>& contacts)
{
    if (m_OffsetPositions.size() != GetVertexCount())
        return;
    float box[6];
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = std::min(current[axis], previous[axis]) - thickness;
        box[axis + 3] = std::max(current[axis], previous[axis]) + thickness;
    }
    if (UpperCellNegative(m_VertexGrid, box))
        return;
    // Each walk marks the triangles it meets with a number of its own, so
    // the marks need no reset between walks.
    if (m_VertexWalk == std::numeric_limits<int32_t>::max()) {
        for (InteractiveTriangle& triangle : m_TriangleRecords)
            triangle.m_Stamp = -1;
        m_VertexWalk = -1;
    }
    const int32_t stamp = ++m_VertexWalk;
    WalkGridCells(m_VertexGrid, box, [&](uint32_t k) {
        InteractiveTriangle& skin = m_TriangleRecords[k];
        if (skin.m_Stamp == stamp)
            return;
        skin.m_Stamp = stamp;
        if (!BoxesOverlap(skin.m_Box, box))
            return;
        float u = 0.0f, v = 0.0f, time = 0.0f;
        if (!TestVertexTriangle(k, current, previous, inContact, thickness, u, v, time))
            return;
        const VertexSolidTriangleCollision contact = VertexContact(*this, k, u, v, time);
        if (contacts.empty() || contacts.front().m_TimeOfImpact > time)
            contacts.insert(contacts.begin(), contact);
        else
            contacts.push_back(contact);
    });
}

} // namespace Tandrel
