/*
 * Ties the lines and seams of the patterns to the solver's springs and bending wings, and keeps
 * those ties valid when a weld renumbers the solver. Binding looks up pairs of neighbouring path
 * points in hash tables built from the solver's arrays and stores the found indices in the lines
 * and shapes. Elastic settings are then pushed through these stored indices, so the lists must be
 * filled or remapped before ApplyLineProperties runs. The gather functions supply flat 2D points
 * and triangles in pattern-space numbers, in which each pattern has its own block of vertices in
 * list order.
 */
#include "Cloth/ClothController.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "Simulation/Collision/HashTable.h"

namespace Tandrel {

namespace {

// Appends to the line's spring list the solver spring of every bound piece
// (j, j + 1): one whose point j + 1 has its flag set.
void BindLineSprings(Line& line, const std::uint32_t* solverVertices, const HashTable& springs, std::size_t count)
{
    // Emptied first, so binding again replaces the old indices instead of adding to them.
    std::vector<std::int32_t>& bound = line.GetSpringIndices();
    bound.clear();
    const std::vector<std::uint32_t>& path = line.GetParticlePath();
    const std::vector<bool>& flags = line.GetParticleFlags();
    for (std::size_t j = 0; j + 1 < path.size(); ++j) {
        // The flag belongs to the end point of a piece, and a missing flag counts as unset. With
        // path {4, 5, 9} and flags {1, 1, 0} only the piece 4-5 is bound; flag 0 is not consulted.
        if (j + 1 >= flags.size() || !flags[j + 1])
            continue;
        ElementInfo found;
        // Path points are pattern-local, so both ends go through solverVertices before the lookup.
        // A flagged piece without a solver spring is a broken mesh, not a case to skip.
        TD_CHECK(springs.Find(solverVertices[path[j]], solverVertices[path[j + 1]], found));
        TD_CHECK(found.m_Value >= 0 && static_cast<std::size_t>(found.m_Value) < count);
        bound.push_back(found.m_Value);
    }
}

// An index outside the map (from a damaged record) stays as it is.
// A welded seam spring maps to the next kept spring, which is one past the
// end when the seam springs came last: such an entry names no spring (-1)
// from then on, so that nothing holds an index past the array.
void RemapSpringIndices(std::vector<std::int32_t>& indices, const std::vector<std::int32_t>& map, std::size_t count)
{
    // Entries keep their position and are overwritten in place. With 3 springs kept and the map
    // {0, 1, 2, 3, 3}, index 1 stays 1 while index 4 maps to 3, which is past the end, and becomes
    // -1. A later pass skips that -1.
    for (std::int32_t& index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= map.size())
            continue;
        index = map[static_cast<std::size_t>(index)];
        if (index >= 0 && static_cast<std::size_t>(index) >= count)
            index = -1;
    }
}

// Visits the outline lines of a pattern first, then those of its internal shapes, holes included.
// Where two lines write to the same spring, the one visited later wins.
template <typename Visit> void ForEachPatternLine(const PatternList& patterns, Visit visit)
{
    for (Pattern* pattern : patterns) {
        for (Line* line : pattern->GetLineList())
            visit(*pattern, *line);
        for (Shape2D* shape : pattern->GetInternalShapes()) {
            for (Line* line : shape->GetLineList())
                visit(*pattern, *line);
        }
    }
}

} // namespace

void ClothController::MapPatternLinesToEdges()
{
    HashTable springs;
    // Sized for at least one entry, so a cloth without springs does not request an empty table.
    springs.Resize(std::max<std::uint32_t>(GetSpringCount(), 1));
    for (std::uint32_t i = 0; i < GetSpringCount(); ++i)
        springs.Insert(m_Springs[i].m_VertexA, m_Springs[i].m_VertexB, static_cast<std::int32_t>(i));
    ForEachPatternLine(m_PatternList, [&](const Pattern& pattern, Line& line) {
        BindLineSprings(line, pattern.GetParticleIndices(), springs, m_Springs.size());
    });
    ApplyLineProperties();
}

// Goes from a line piece to its solver edge, from the edge to the two triangles beside it, and
// from that triangle pair to the wing across the piece.
void ClothController::MapInternalLinesToEdges()
{
    if (m_Wings.empty())
        return;
    HashTable wings;
    wings.Resize(GetWingCount());
    for (std::uint32_t i = 0; i < GetWingCount(); ++i)
        wings.Insert(m_Wings[i].m_Triangle1, m_Wings[i].m_Triangle2, static_cast<std::int32_t>(i));
    HashTable edges;
    edges.Resize(std::max<std::uint32_t>(GetEdgeCount(), 1));
    for (std::uint32_t i = 0; i < GetEdgeCount(); ++i)
        edges.Insert(m_EdgeRecords[i].m_First, m_EdgeRecords[i].m_Second, static_cast<std::int32_t>(i));

    // Solver triangles lie in blocks in pattern list order: patterns of 100 and 40 triangles own
    // [0, 100) and [100, 140). The running start must advance for every pattern, even one without
    // internal shapes.
    std::uint32_t firstTriangle = 0;
    for (Pattern* pattern : m_PatternList) {
        const std::uint32_t endTriangle = firstTriangle + pattern->GetTriangleCount();
        const std::uint32_t* solverVertices = pattern->GetParticleIndices();
        for (Shape2D* shape : pattern->GetInternalShapes()) {
            std::vector<std::uint32_t>& bound = shape->GetBendingWingIndices();
            bound.clear();
            // Tested after the clear, so a shape that is a hole ends up with an empty list.
            if (shape->IsHole())
                continue;
            for (const Line* line : shape->GetLineList()) {
                const std::vector<std::uint32_t>& path = line->GetParticlePath();
                const std::vector<bool>& flags = line->GetParticleFlags();
                for (std::size_t c = 0; c + 1 < path.size(); ++c) {
                    if (c + 1 >= flags.size() || !flags[c + 1])
                        continue;
                    ElementInfo edge;
                    TD_CHECK(edges.Find(solverVertices[path[c]], solverVertices[path[c + 1]], edge));
                    std::uint32_t sides[2];
                    std::size_t sideCount = 0;
                    // An edge record can also name triangles of another pattern, so only those in
                    // this pattern's block count. For the block [0, 100), an edge with triangles
                    // 98 and 120 gives one side and binds no wing.
                    for (const std::uint32_t t : m_EdgeRecords[static_cast<std::size_t>(edge.m_Value)].m_Triangles) {
                        if (t >= firstTriangle && t < endTriangle && sideCount < 2)
                            sides[sideCount++] = t;
                    }
                    // A piece on the outline has one triangle of the pattern.
                    if (sideCount < 2)
                        continue;
                    ElementInfo wing;
                    TD_CHECK(wings.Find(sides[0], sides[1], wing));
                    const auto w = static_cast<std::uint32_t>(wing.m_Value);
                    bound.push_back(w);
                    // Written straight into the solver's wing; if two shapes share a piece, the
                    // later shape's values remain.
                    m_Wings[w].m_StiffnessScale = shape->GetInnerBendingScale();
                    m_Wings[w].m_RestBend = shape->GetFoldValue();
                }
            }
        }
        firstTriangle = endTriangle;
    }
}

void ClothController::ApplyLineProperties()
{
    // Every flag is cleared first, so springs of a line that is no longer a rubber band stop being
    // elastic. Their strength and ratio keep the last values written.
    for (Spring& spring : m_Springs)
        spring.m_Elastic = false;
    const std::size_t count = m_Springs.size();
    ForEachPatternLine(m_PatternList, [&](const Pattern&, Line& line) {
        if (!line.IsRubberBand())
            return;
        for (const std::int32_t index : line.GetSpringIndices()) {
            // Skips the -1 left by RemapSpringIndices and any index beyond the spring array.
            if (index < 0 || static_cast<std::size_t>(index) >= count)
                continue;
            Spring& spring = m_Springs[static_cast<std::size_t>(index)];
            spring.m_Elastic = true;
            spring.m_ElasticityStrength = line.GetRubberBandStiffness();
            spring.m_ElasticityRatio = line.GetRubberBandRatio();
        }
    });
}

void ClothController::UpdateRestShape()
{
    std::vector<std::int32_t> vertexMap;
    std::vector<std::int32_t> springMap;
    WeldSeams(vertexMap, springMap);
    // An empty vertex map ends the update: no index is remapped and no seam wing is appended.
    if (vertexMap.empty())
        return;

    for (Pattern* pattern : m_PatternList)
        pattern->RemapParticleIndices(vertexMap);
    // Read after the weld, because the remapped indices must fit the spring array as it is now.
    const std::size_t springCount = m_Springs.size();
    ForEachPatternLine(m_PatternList,
        [&](const Pattern&, Line& line) { RemapSpringIndices(line.GetSpringIndices(), springMap, springCount); });
    for (SeamLinePair* pair : m_SeamLinePairList) {
        std::vector<std::int32_t>& springs = pair->GetSeamSpringIndices();
        if (pair->IsOutlineToOutline() && pair->IsActive()) {
            // Welded: the seam is one piece of cloth now.
            springs.clear();
            continue;
        }
        RemapSpringIndices(springs, springMap, springCount);
    }
    // An unset vertex of -1 passes through unchanged.
    const auto remap = [&vertexMap](int& vertex) {
        if (vertex >= 0 && static_cast<std::size_t>(vertex) < vertexMap.size())
            vertex = vertexMap[static_cast<std::size_t>(vertex)];
    };
    remap(m_PickedVertex);
    remap(m_DraggedVertex);

    // Pattern-space numbers are not affected by the weld: two sewn points may share a solver
    // vertex yet keep separate 2D positions, which the wings across the seam need.
    std::vector<std::uint32_t> triangles;
    std::vector<vec2> coordinates;
    GatherTriangleIndices(triangles);
    GatherPatternCoordinates(coordinates);

    // Numbers the new wings before they exist, behind the present ones. With 500 wings and active
    // pairs of 12 and 8, the pairs start at 500 and 512. The loop that fills the arrays must
    // therefore visit the same pairs in the same order, and nothing may add wings in between.
    std::int32_t wingCount = 0;
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (!pair->IsActive())
            continue;
        pair->SetFirstSolverWing(wingCount + static_cast<std::int32_t>(GetWingCount()));
        wingCount += static_cast<std::int32_t>(pair->GetBendingWings().size());
    }
    std::vector<std::uint32_t> corners;
    std::vector<std::uint32_t> wingTriangles;
    std::vector<std::int32_t> tags;
    std::vector<float> folds;
    // Each wing contributes two corners and two triangles, but one tag and one fold value.
    corners.reserve(2 * static_cast<std::size_t>(wingCount));
    wingTriangles.reserve(2 * static_cast<std::size_t>(wingCount));
    for (const SeamLinePair* pair : m_SeamLinePairList) {
        if (!pair->IsActive())
            continue;
        for (const ClothBendingWing& wing : pair->GetBendingWings()) {
            corners.push_back(static_cast<std::uint32_t>(wing.m_FirstCorner));
            corners.push_back(static_cast<std::uint32_t>(wing.m_SecondCorner));
            wingTriangles.push_back(static_cast<std::uint32_t>(wing.m_FirstTriangle));
            wingTriangles.push_back(static_cast<std::uint32_t>(wing.m_SecondTriangle));
            tags.push_back(static_cast<std::int32_t>(wing.m_SecondValue));
            folds.push_back(wing.m_FoldValue);
        }
    }
    AddSeamBendingWings(GetTotalVertexCount(), coordinates.data(), triangles.data(),
        static_cast<std::uint32_t>(wingCount), corners.data(), wingTriangles.data(), tags.data(), folds.data());
    // Comes after the append, since the first-wing numbers given to the pairs above refer to wings
    // that exist only from here on.
    for (SeamLinePair* pair : m_SeamLinePairList)
        pair->ApplyBendingScale(this);
    // Elastic flags are set anew from the remapped spring lists, and the pins are applied again to
    // the renumbered vertices.
    ApplyLineProperties();
    ApplyPins();
}

void ClothController::InitBendingRest()
{
    std::vector<std::uint32_t> triangles;
    std::vector<vec2> coordinates;
    GatherTriangleIndices(triangles);
    GatherPatternCoordinates(coordinates);
    InitBendingWingRest(coordinates.data(), triangles.data());
}

void ClothController::GatherTriangleIndices(std::vector<std::uint32_t>& indices) const
{
    indices.clear();
    indices.reserve(3ull * GetTriangleCount());
    // Shifts local corners into pattern space: behind a pattern of 10 vertices, corner 2 of the
    // next pattern becomes 12.
    std::uint32_t base = 0;
    for (const Pattern* pattern : m_PatternList) {
        const std::uint32_t* local = pattern->GetTriangleIndices();
        for (std::uint32_t i = 0; i < 3 * pattern->GetTriangleCount(); ++i)
            indices.push_back(local[i] + base);
        base += pattern->GetMeshVertexCount();
    }
    // The patterns together must hold exactly the solver's triangles, otherwise triangle numbers
    // would no longer match between the two.
    TD_CHECK(indices.size() == 3ull * GetTriangleCount());
}

void ClothController::GatherPatternCoordinates(std::vector<vec2>& coordinates) const
{
    coordinates.clear();
    coordinates.reserve(GetTotalVertexCount());
    // Same pattern order as GatherTriangleIndices, so its values index this array directly.
    for (const Pattern* pattern : m_PatternList) {
        const vec2* points = pattern->GetMeshPoints2D();
        coordinates.insert(coordinates.end(), points, points + pattern->GetMeshVertexCount());
    }
}

std::uint32_t ClothController::GetTotalVertexCount() const
{
    return m_PatternList.GetTotalVertexCount();
}

} // namespace Tandrel
