/*
 * Turns a triangle mesh with its seam and thickness pairs into the arrays a cloth step works on,
 * and sizes the collision grids and work buffers. Build runs a fixed chain: the mesh and its edge
 * records come first, then wings, springs, rest shape, wing rest data and last the masses, each
 * stage reading what the one before wrote. Indices tie the arrays together: an edge's number is
 * also its structural spring's number, and triangles and wings refer to springs by these numbers.
 * ComputeMasses fills the lumped masses, which ComputeCollisionMasses then scales by each vertex's
 * constraint. A changed topology is signalled through a version count, so the layout is rebuilt
 * later rather than here.
 */
#include "Simulation/Solver/DeforZelm.h"

#include "Common/ErrorReport.h"
#include "Simulation/Meshes/GroundTriangle.h"

#include <algorithm>
#include <cmath>
#include <omp.h>

namespace Tandrel {

namespace {

// Below these the rest triangle is degenerate and takes no part in stretch,
// shear, pressure or mass.
constexpr float MinRestArea = 1e-4f;
constexpr float MinRestDeterminant = 1e-6f;
constexpr float MinDirectionLength = 1e-5f;
// Vertices lighter than this get the unit mass, g.
constexpr float MinMass = 1e-5f;

// Room in each vertex's and edge's proximity list and in each vertex's
// contact spring list for a cloth that folds onto itself, reserved with the
// grids, so that the first contact of an element does not allocate. In a
// fold an edge lies near more edges of the other layer than a vertex near
// triangles.
constexpr size_t VertexProximityReserve = 2;
constexpr size_t EdgeProximityReserve = 4;
constexpr size_t ContactSpringReserve = 16;

// Multipliers on the lumped mass for vertices that should hardly yield in a collision. The
// products stay in float, whose limit is about 3.4e38, so with the frozen factor a mass must stay
// below about 3.4e11 g.
constexpr float FrozenMassFactor = 1e27f;
constexpr float SlidingMassFactor = 1e9f;
constexpr float StuckMassFactor = 1e13f;
constexpr float PinnedMassFactor = 1e17f;

const vec3 ZeroVector(0.0f, 0.0f, 0.0f);

} // namespace

// Looks the rest point up per corner, not per vertex, because a vertex on a seam can have a
// different pattern point in each adjacent triangle. When patternPoints is set,
// trianglePatternPoints must be set too.
vec3 DeforZelm::RestGeometry::Corner(uint32_t triangle, uint32_t corner) const
{
    const uint32_t k = 3 * triangle + corner;
    if (patternPoints) {
        const vec2& p = patternPoints[trianglePatternPoints[k]];
        return vec3(p.x, p.y, 0.0f);
    }
    return positions[triangleVertices[k]];
}

// Reads the pattern point by the vertex's own number, without the corner table that Corner goes
// through, so it needs pattern point i to belong to vertex i.
vec3 DeforZelm::RestGeometry::Vertex(uint32_t vertex) const
{
    if (patternPoints)
        return vec3(patternPoints[vertex].x, patternPoints[vertex].y, 0.0f);
    return positions[vertex];
}

DeforZelm::DeforZelm()
    : m_PhaseTimer(1)
{
}

DeforZelm::~DeforZelm() = default;

// Empties the solver's own state but not the inherited mesh or its collision records, which Build
// replaces itself. The topology version is counted on, not reset, so a number used for an earlier
// layout does not come back.
void DeforZelm::ClearState()
{
    m_Triangles.clear();
    m_Vertices.clear();
    m_Edges.clear();
    m_Wings.clear();
    m_Springs.clear();
    m_ConstraintKinds.clear();
    m_Colliders.clear();
    m_PreviousDisplacement.clear();
    m_PreviousVelocities.clear();
    m_Masses.clear();
    m_PlaneNormals.clear();
    m_VertexContactSprings.clear();
    m_RightHandSide.clear();
    m_CollisionMasses.clear();
    m_ContactSpringCount = 0;
    m_ContactSprings.clear();
    m_DiagonalBlocks.clear();
    m_Preconditioner.clear();
    for (std::vector<vec3>& vector : m_SolveVectors)
        vector.clear();
    m_Displacement.clear();
    m_Reactions.clear();
    m_Layout.Clear();
    TopologyChanged();
}

void DeforZelm::Build(uint32_t vertexCount, const vec3* positions, uint32_t, const vec2* patternPoints,
    uint32_t triangleCount, const uint32_t* triangleVertices, const uint32_t* trianglePatternPoints, uint32_t seamCount,
    const uint32_t* seamPairs, const float* seamRestLengths, uint32_t thicknessCount, const uint32_t* thicknessPairs,
    const float* thicknessRestLengths, const std::vector<Mesh*>& colliders, const DeforZelmProperties& settings)
{
    // Runs before the colliders are copied because it empties m_Colliders too; the colliders
    // argument must therefore not be this solver's own list.
    ClearState();
    m_Colliders = colliders;
    // Needs m_Colliders filled, since the ground settings are passed on to the colliders in it. It
    // also sets m_SeamStiffness, which BuildSprings reads.
    SetProperties(settings);

    ReleaseCollisionData();
    // Hands the positions over as plain floats, three to a vertex, so vec3 must be exactly three
    // packed floats and there must be at least one vertex.
    Mesh::Build(vertexCount, &positions[0].x, 3, triangleCount, triangleVertices);
    InitCollision();

    m_Vertices.assign(vertexCount, DeforZelmVertex());
    m_Edges.assign(GetEdgeCount(), DeforZelmEdge());
    BuildWings();

    // Sized after BuildWings because the wing count enters the sum. Two triangles sharing an edge,
    // with 2 seam pairs and 1 thickness pair, give 5 + 1 + 2 + 1 = 9 springs: 0 to 4 structural, 5
    // cross, 6 and 7 seam, 8 thickness.
    m_Springs.assign(GetEdgeCount() + GetWingCount() + seamCount + thicknessCount, Spring());
    m_Triangles.assign(triangleCount, DeforZelmTriangle());
    const RestGeometry rest {patternPoints, trianglePatternPoints, positions, triangleVertices};
    BuildSprings(rest, seamCount, seamPairs, seamRestLengths, thicknessCount, thicknessPairs, thicknessRestLengths);
    BuildRestShape(rest, patternPoints != nullptr);
    // Has to follow BuildRestShape, which writes the triangles' edge spring indices that
    // AssignWingEdgeSprings searches.
    for (BendingWing& wing : m_Wings) {
        AssignWingEdgeSprings(wing, false);
        ComputeWingRest(wing, rest, CornerOf(wing.m_Triangle1, wing.m_Tip1), CornerOf(wing.m_Triangle2, wing.m_Tip2));
    }

    m_ConstraintKinds.assign(vertexCount, ConstraintFree);
    m_PlaneNormals.assign(vertexCount, ZeroVector);
    // Comes last because it computes the masses, which need the rest areas.
    AllocateAllWorkArrays();
}

// The vertex must belong to the triangle. Anything else trips the check, and corner 0 is returned
// if execution goes on.
uint32_t DeforZelm::CornerOf(uint32_t triangle, uint32_t vertex) const
{
    for (uint32_t k = 0; k < 3; ++k) {
        if (m_Indices[3 * triangle + k] == vertex)
            return k;
    }
    TD_CHECK(false);
    return 0;
}

void DeforZelm::BuildWings()
{
    m_Wings.clear();
    // An edge on the cloth's border has one triangle and gets no wing. Where more than two
    // triangles meet, only the first two in the edge's list form one.
    for (const InteractiveEdge& edge : m_EdgeRecords) {
        if (edge.m_Triangles.size() < 2)
            continue;
        BendingWing wing;
        wing.m_Triangle1 = edge.m_Triangles[0];
        wing.m_Triangle2 = edge.m_Triangles[1];
        const InteractiveTriangle& first = m_TriangleRecords[wing.m_Triangle1];
        const InteractiveTriangle& second = m_TriangleRecords[wing.m_Triangle2];
        // The hinge is the first edge of triangle 1 that triangle 2 also has; the start value
        // stands only if they share none.
        uint32_t hinge = first.m_Edges[0];
        for (uint32_t candidate : first.m_Edges) {
            if (std::find(std::begin(second.m_Edges), std::end(second.m_Edges), candidate)
                != std::end(second.m_Edges)) {
                hinge = candidate;
                break;
            }
        }
        wing.m_Tip1 = GetOppositeVertex(wing.m_Triangle1, hinge);
        wing.m_Tip2 = GetOppositeVertex(wing.m_Triangle2, hinge);
        // Walking on from the tip names the hinge ends. For triangle 1 = (7, 3, 5) with tip 7,
        // hinge 2 is 3 and hinge 1 is 5. A neighbour (9, 5, 3) has 5 after its tip 9 and is not
        // flipped; (9, 3, 5) is.
        const uint32_t tipCorner = CornerOf(wing.m_Triangle1, wing.m_Tip1);
        wing.m_Hinge2 = m_Indices[3 * wing.m_Triangle1 + (tipCorner + 1) % 3];
        wing.m_Hinge1 = m_Indices[3 * wing.m_Triangle1 + (tipCorner + 2) % 3];
        // Consistently wound neighbours run along the hinge in opposite
        // directions, so the vertex after tip 2 is hinge 1.
        const uint32_t tip2Corner = CornerOf(wing.m_Triangle2, wing.m_Tip2);
        wing.m_Flipped = m_Indices[3 * wing.m_Triangle2 + (tip2Corner + 1) % 3] != wing.m_Hinge1;
        m_Wings.push_back(wing);
    }
}

void DeforZelm::BuildSprings(const RestGeometry& rest, uint32_t seamCount, const uint32_t* seamPairs,
    const float* seamRestLengths, uint32_t thicknessCount, const uint32_t* thicknessPairs,
    const float* thicknessRestLengths)
{
    const uint32_t edgeCount = GetEdgeCount();
    for (uint32_t i = 0; i < edgeCount; ++i) {
        const InteractiveEdge& edge = m_EdgeRecords[i];
        Spring& spring = m_Springs[i];
        spring.m_Type = Spring::Structural;
        spring.m_VertexA = edge.m_First;
        spring.m_VertexB = edge.m_Second;
        spring.m_Stiffness = DefaultSpringStiffness;
        spring.m_Damping = DefaultSpringDamping;
        // Mean over the adjacent triangles: across a seam each side has its
        // own pattern points.
        float sum = 0.0f;
        for (uint32_t t : edge.m_Triangles) {
            const uint32_t* corner = &m_Indices[3 * t];
            const bool firstOn = corner[0] == edge.m_First || corner[0] == edge.m_Second;
            const bool secondOn = corner[1] == edge.m_First || corner[1] == edge.m_Second;
            // Finds the corner where the edge starts in this triangle from two tests: both corners
            // 0 and 1 on it mean side 0-1, only corner 0 means side 2-0, otherwise it is side 1-2.
            // In triangle (4, 8, 6) the edge 4-6 gives start 2, so corners 2 and 0 are measured.
            const uint32_t start = firstOn ? (secondOn ? 0 : 2) : 1;
            sum += (rest.Corner(t, (start + 1) % 3) - rest.Corner(t, start)).Length();
        }
        // Relies on every edge having at least one triangle. Sides of length 10 and 12 on the two
        // patterns give a rest length of 11.
        spring.m_RestLength = sum / static_cast<float>(edge.m_Triangles.size());
    }

    const uint32_t wingCount = GetWingCount();
    for (uint32_t j = 0; j < wingCount; ++j) {
        BendingWing& wing = m_Wings[j];
        Spring& spring = m_Springs[edgeCount + j];
        spring.m_Type = Spring::BendingCross;
        spring.m_VertexA = wing.m_Tip1;
        spring.m_VertexB = wing.m_Tip2;
        spring.m_Stiffness = DefaultSpringStiffness;
        spring.m_Damping = DefaultSpringDamping;
        // The straight distance between the tips in the rest geometry, not a path over the hinge.
        // With pattern points both tips lie in the plane z = 0.
        spring.m_RestLength = (rest.Vertex(wing.m_Tip2) - rest.Vertex(wing.m_Tip1)).Length();
        wing.m_CrossSpring = edgeCount + j;
    }

    uint32_t next = edgeCount + wingCount;
    // Fills on from next, which both calls share, so the order of the two calls is what puts the
    // seam springs before the thickness springs. Both types take the seam stiffness, and their
    // rest lengths come from the caller unchanged.
    const auto addPairs = [&](int32_t type, uint32_t count, const uint32_t* pairs, const float* restLengths) {
        for (uint32_t k = 0; k < count; ++k) {
            Spring& spring = m_Springs[next++];
            spring.m_Type = type;
            spring.m_VertexA = pairs[2 * k];
            spring.m_VertexB = pairs[2 * k + 1];
            spring.m_Stiffness = m_SeamStiffness;
            spring.m_Damping = DefaultSpringDamping;
            spring.m_RestLength = restLengths[k];
        }
    };
    addPairs(Spring::Seam, seamCount, seamPairs, seamRestLengths);
    addPairs(Spring::Thickness, thicknessCount, thicknessPairs, thicknessRestLengths);
}

// Stores for each triangle the inverse of the 2x2 matrix whose columns are its two rest edges,
// column by column. Edges (10, 0) and (4, 5) give det 50, area 25 and the inverse 0.1, 0, -0.08,
// 0.2.
void DeforZelm::BuildRestShape(const RestGeometry& rest, bool patternPlane)
{
    const uint32_t triangleCount = GetTriangleCount();
    for (uint32_t t = 0; t < triangleCount; ++t) {
        DeforZelmTriangle& triangle = m_Triangles[t];
        const vec3 p0 = rest.Corner(t, 0);
        const vec3 e1 = rest.Corner(t, 1) - p0;
        const vec3 e2 = rest.Corner(t, 2) - p0;
        // The length of the cross product has no sign, so the winding shows only in det below.
        triangle.m_RestArea = 0.5f * e1.Cross(e2).Length();

        float a1 = e1.x, b1 = e1.y, a2 = e2.x, b2 = e2.y;
        if (!patternPlane) {
            // A frame in the triangle's own plane with the first edge on x.
            vec3 u = e1;
            // Normalize returns the length the edge had, which is its x extent in this frame. As
            // b2 is a length as well, det cannot be negative here, and only the pattern plane can
            // reject a triangle for its winding.
            a1 = u.Normalize();
            if (a1 < MinDirectionLength)
                u = vec3(1.0f, 0.0f, 0.0f);
            a2 = u.Dot(e2);
            b2 = (e2 - u * a2).Length();
            b1 = 0.0f;
        }
        const float det = a1 * b2 - a2 * b1;
        // A clockwise triangle in the pattern plane has a negative det and
        // is treated as degenerate too.
        if (triangle.m_RestArea < MinRestArea || det < MinRestDeterminant)
            triangle.m_RestArea = 0.0f;
        // A degenerate triangle still gets its inverse unless det is exactly 0, when the default
        // values stay. The zero area is what marks it as taking no part.
        if (det != 0.0f) {
            triangle.m_InverseRest[0] = b2 / det;
            triangle.m_InverseRest[1] = -b1 / det;
            triangle.m_InverseRest[2] = -a2 / det;
            triangle.m_InverseRest[3] = a1 / det;
        }
        // Edge numbers serve directly as spring indices because the structural springs fill the
        // front of m_Springs in edge order.
        for (int k = 0; k < 3; ++k)
            triangle.m_EdgeSprings[k] = m_TriangleRecords[t].m_Edges[k];
    }
}

uint32_t DeforZelm::FindEdgeSpring(uint32_t triangle, uint32_t a, uint32_t b, uint32_t fallback) const
{
    for (uint32_t index : m_Triangles[triangle].m_EdgeSprings) {
        const Spring& spring = m_Springs[index];
        if ((spring.m_VertexA == a && spring.m_VertexB == b) || (spring.m_VertexA == b && spring.m_VertexB == a))
            return index;
    }
    return fallback;
}

// Fills the slots in a fixed order: tip 1 to hinge 1 and to hinge 2, the hinge itself, then tip 2
// to hinge 1 and to hinge 2. The hinge is looked up in triangle 1 only. Without fallBackToFirst,
// an edge that is not found is recorded as spring 0.
void DeforZelm::AssignWingEdgeSprings(BendingWing& wing, bool fallBackToFirst) const
{
    const uint32_t fallback1 = fallBackToFirst ? m_Triangles[wing.m_Triangle1].m_EdgeSprings[0] : 0;
    const uint32_t fallback2 = fallBackToFirst ? m_Triangles[wing.m_Triangle2].m_EdgeSprings[0] : 0;
    wing.m_EdgeSprings[0] = FindEdgeSpring(wing.m_Triangle1, wing.m_Tip1, wing.m_Hinge1, fallback1);
    wing.m_EdgeSprings[1] = FindEdgeSpring(wing.m_Triangle1, wing.m_Tip1, wing.m_Hinge2, fallback1);
    wing.m_EdgeSprings[2] = FindEdgeSpring(wing.m_Triangle1, wing.m_Hinge2, wing.m_Hinge1, fallback1);
    wing.m_EdgeSprings[3] = FindEdgeSpring(wing.m_Triangle2, wing.m_Tip2, wing.m_Hinge1, fallback2);
    wing.m_EdgeSprings[4] = FindEdgeSpring(wing.m_Triangle2, wing.m_Tip2, wing.m_Hinge2, fallback2);
}

void DeforZelm::SetProperties(const DeforZelmProperties& settings)
{
    // The qualified call assigns only the settings base and leaves the mesh and all solver arrays
    // as they are.
    DeforZelmProperties::operator=(settings);
    for (Mesh* collider : m_Colliders) {
        // The cast gives null for every other kind of collider, so only the ground takes its
        // height and switch from the settings.
        if (auto* ground = dynamic_cast<GroundTriangle*>(collider)) {
            ground->SetHeight(m_GroundHeight);
            ground->SetActive(m_GroundCollision);
        }
    }
}

void DeforZelm::PrepareCollision(bool)
{
    // Doubles in 64 bits and caps the result, so a huge count cannot wrap to a negative size:
    // 1,500,000,000 becomes 2,147,483,647 instead of 3,000,000,000.
    const auto twice = [](uint32_t count) { return static_cast<int32_t>(std::min<uint64_t>(2ull * count, INT32_MAX)); };
    m_ProximityGrid.Release();
    m_ProximityGrid.Initialize(twice(GetTriangleCount()), 20);
    m_VertexGrid.Release();
    m_VertexGrid.Initialize(twice(GetVertexCount()), 40);
    m_EdgeGrid.Release();
    m_EdgeGrid.Initialize(twice(GetEdgeCount()), 40);
    // Room for the earliest contact filed in front of a later one: the
    // collider phase does not allocate when cloth first touches a collider.
    for (InteractiveVertex& vertex : m_VertexRecords)
        vertex.m_SolidContacts.reserve(SolidContactReserve);
    for (InteractiveTriangle& triangle : m_TriangleRecords)
        triangle.m_SolidContacts.reserve(SolidContactReserve);
    for (InteractiveVertex& vertex : m_VertexRecords)
        vertex.m_Proximities.reserve(VertexProximityReserve);
    for (InteractiveEdge& edge : m_EdgeRecords)
        edge.m_Proximities.reserve(EdgeProximityReserve);
    // The lists of the elements holding records can hold every element.
    m_ProximityVertices.reserve(m_VertexRecords.size());
    m_ProximityEdges.reserve(m_EdgeRecords.size());
    m_CrossedTriangles.reserve(m_TriangleRecords.size());
    m_HitVertices.reserve(m_VertexRecords.size());
    m_HitTriangles.reserve(m_TriangleRecords.size());
    m_HitEdges.reserve(m_EdgeRecords.size());
    m_ContactVertices.reserve(m_VertexRecords.size());
    // Thread k of any count takes at most count / (k + 1) + 1 elements of
    // those lists' scans.
    const size_t largest = std::max({m_VertexRecords.size(), m_EdgeRecords.size(), m_TriangleRecords.size()});
    // Thread k exists only in a team of at least k + 1 threads, so an even split leaves it no more
    // than the reserved share. With 9000 elements, thread 0 reserves 9001 and thread 2 reserves
    // 3001. The list of threads grows but never shrinks.
    const size_t processors = static_cast<size_t>(std::max(1, omp_get_num_procs()));
    if (m_ThreadIndices.size() < processors)
        m_ThreadIndices.resize(processors);
    for (size_t k = 0; k < m_ThreadIndices.size(); ++k)
        m_ThreadIndices[k].reserve(largest / (k + 1) + 1);
}

void DeforZelm::ComputeMasses()
{
    // The loop below adds to the masses, so without this a second call would count every triangle
    // twice.
    std::fill(m_Masses.begin(), m_Masses.end(), 0.0f);
    const uint32_t triangleCount = GetTriangleCount();
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const DeforZelmTriangle& triangle = m_Triangles[t];
        // Each corner carries a third of the triangle's mass. Density 0.0002 and area 30 give
        // 0.002 per corner, and a vertex shared by six such triangles gets 0.012. A degenerate
        // triangle has area 0 and adds nothing.
        const float share = triangle.m_Density * triangle.m_RestArea / 3.0f;
        for (int k = 0; k < 3; ++k)
            m_Masses[m_Indices[3 * t + k]] += share;
    }
    for (float& mass : m_Masses) {
        if (mass < MinMass)
            mass = 1.0f;
    }
}

void DeforZelm::ComputeCollisionMasses()
{
    const int64_t vertexCount = GetVertexCount();
    const ThreadChoice::Run run(m_ThreadChoices[CollisionMassRegion], StepThreadCount());
#pragma omp parallel for schedule(dynamic, VertexChunk) num_threads(run.Threads())
    // Each pass writes only its own vertex's entry, so the chunks may run in any order on any
    // thread.
    for (int64_t i = 0; i < vertexCount; ++i) {
        float factor = 1.0f;
        // Frozen outranks the constraint kind: a frozen vertex that is also pinned gets the frozen
        // factor.
        if (m_Vertices[i].m_Frozen) {
            factor = FrozenMassFactor;
        } else {
            // Compares whole values, not bits. Pinned (12) contains the bit of stuck (4) but still
            // gets its own, larger factor.
            switch (m_ConstraintKinds[i]) {
            case ConstraintSliding:
            case ConstraintReserved:
                factor = SlidingMassFactor;
                break;
            case ConstraintStuck:
                factor = StuckMassFactor;
                break;
            case ConstraintPinned:
                factor = PinnedMassFactor;
                break;
            default:
                break;
            }
        }
        // Starts from the lumped mass each time, so repeated calls do not compound the factor. The
        // result goes stale when masses, frozen flags or constraint kinds change.
        m_CollisionMasses[i] = m_Masses[i] * factor;
    }
}

void DeforZelm::ReserveContactSpring()
{
    // Tests for growth only at multiples of the chunk, so it must be called for every single
    // append. The first 5000 springs fit the chunk from AllocateWorkArrays; at count 5000 the
    // array grows to 10000. Once the count restarts, the larger array is reused. Growing may move
    // the springs, so references into the array do not survive the call.
    if (m_ContactSpringCount > 0 && m_ContactSpringCount % ContactSpringChunk == 0
        && m_ContactSpringCount >= m_ContactSprings.size())
        m_ContactSprings.resize(m_ContactSpringCount + ContactSpringChunk);
}

void DeforZelm::StoreDisplacement()
{
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < vertexCount; ++i)
        m_Displacement[i] = m_Positions[i] - m_PreviousPositions[i];
}

// Starts from the previous positions, not the present ones, so calling it twice moves nothing
// further. Whatever m_Displacement holds by then, such as a solved step, replaces the present
// positions.
void DeforZelm::ApplyDisplacement()
{
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < vertexCount; ++i)
        m_Positions[i] = m_PreviousPositions[i] + m_Displacement[i];
}

int DeforZelm::ClampThreadCount(int requested) const
{
    // With 8 processors a request for 12 gives 8, and 0 or a negative request gives 1.
    return std::max(1, std::min(requested, omp_get_num_procs()));
}

// Kept apart from AllocateWorkArrays so that the motion history is zeroed only here, and a caller
// that just needs the work arrays resized keeps it.
void DeforZelm::AllocateAllWorkArrays()
{
    m_PreviousDisplacement.assign(GetVertexCount(), ZeroVector);
    m_PreviousVelocities.assign(GetVertexCount(), ZeroVector);
    AllocateWorkArrays();
}

void DeforZelm::AllocateWorkArrays()
{
    const size_t n = GetVertexCount();
    m_Masses.assign(n, 0.0f);
    // Needs m_Masses at its new size and the triangles' rest areas and densities already in place.
    ComputeMasses();
    m_CollisionMasses.assign(n, 0.0f);
    m_RightHandSide.assign(n, ZeroVector);
    m_DiagonalBlocks.assign(n, ZeroBlock);
    m_Preconditioner.assign(n, SymmetricBlock());
    for (std::vector<vec3>& vector : m_SolveVectors)
        vector.assign(n, ZeroVector);
    m_Displacement.assign(n, ZeroVector);
    m_Reactions.assign(n, ZeroVector);
    TopologyChanged();
    // The first chunk has to exist up front, because ReserveContactSpring does nothing while the
    // count is 0.
    m_ContactSprings.assign(ContactSpringChunk, Spring());
    m_ContactSpringCount = 0;
    m_VertexContactSprings.assign(n, std::vector<uint32_t>());
    // Reserved list by list after the assign, since copying an empty vector does not carry its
    // capacity over.
    for (std::vector<uint32_t>& springs : m_VertexContactSprings)
        springs.reserve(ContactSpringReserve);
}

} // namespace Tandrel
