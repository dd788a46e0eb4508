#include "Cloth/ClothController.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/ClothShape.h"
#include "Ingredient/Content/MatShape.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <algorithm>

namespace Tandrel {

namespace {

// Thickness springs rest at this share of the two patterns' summed visual
// thicknesses.
constexpr float kThicknessSpringShare = 0.2f;
constexpr uint32_t kNoDuplicate = UINT32_MAX;

} // namespace

float ClothController::AngleBetween2D(vec2& a, vec2& b)
{
    Normalize2D(a);
    Normalize2D(b);
    float angle = AngleDegrees(b.x, b.y) - AngleDegrees(a.x, a.y);
    if (angle < 0.0f)
        angle += 360.0f;
    return angle;
}

void ClothController::UpdateThickness()
{
    ClothShape* shape = GetClothShape();
    if (!shape)
        return;
    if (m_DisplayMode == DisplayThick) {
        const uint32_t front = CountFrontLayerVertices();
        const uint32_t border = CountAllOutlineMeshPoints();
        std::vector<float> offsets(2 * size_t(front) + 2 * size_t(border), 0.0f);
        uint32_t next = 0;
        for (const Pattern* pattern : m_PatternList) {
            const float half = 0.5f * pattern->GetVisualThickness();
            const uint32_t count = pattern->GetMeshVertexCount() + CountRenderDuplicates(*pattern);
            for (uint32_t i = 0; i < count; ++i, ++next) {
                offsets[next] = half;
                offsets[next + front] = -half;
            }
        }
        uint32_t row = 0;
        for (const Pattern* pattern : m_PatternList) {
            const float half = 0.5f * pattern->GetVisualThickness();
            for (uint32_t i = 0; i < CountOutlineMeshPoints(*pattern); ++i, ++row) {
                offsets[2 * front + row] = half;
                offsets[2 * front + border + row] = -half;
            }
        }
        if (offsets.size() == shape->GetVertexCount())
            shape->SetVertexOffsets(offsets.data());

        if (ClothShape* overlay = GetPrintTextureClothShape()) {
            std::vector<float> overlayOffsets;
            overlayOffsets.reserve(overlay->GetVertexCount());
            for (const Pattern* pattern : m_PatternList) {
                for (const PrintTexture* print : pattern->GetPrintTextures())
                    overlayOffsets.insert(
                        overlayOffsets.end(), print->GetMeshVertexCount(), 0.5f * pattern->GetVisualThickness());
            }
            if (overlayOffsets.size() == overlay->GetVertexCount())
                overlay->SetVertexOffsets(overlayOffsets.data());
        }
    }
    SetDisplayMode(m_DisplayMode);

    std::vector<float> thickness(m_Positions.size(), 0.0f);
    for (size_t p = 0; p < m_PatternList.Size(); ++p) {
        const Pattern& pattern = *m_PatternList[p];
        for (uint32_t v = 0; v < pattern.GetMeshVertexCount(); ++v) {
            const uint32_t solver = SolverVertexOf(pattern, p, v);
            if (solver < thickness.size())
                thickness[solver] = pattern.GetVisualThickness();
        }
    }
    for (Spring& spring : m_Springs) {
        if (spring.m_Type == Spring::Thickness && spring.m_VertexA < thickness.size()
            && spring.m_VertexB < thickness.size())
            spring.m_RestLength = kThicknessSpringShare * (thickness[spring.m_VertexA] + thickness[spring.m_VertexB]);
    }
}

void ClothController::SplitAtFoldLines(ClothShape* shape)
{
    if (!shape)
        return;
    const bool thick = m_DisplayMode == DisplayThick;
    const uint32_t front = CountFrontLayerVertices();
    std::vector<uint32_t> duplicates;
    std::vector<uint32_t> duplicateMap;
    std::vector<uint32_t> candidates;
    uint32_t blockStart = 0;
    for (size_t p = 0; p < m_PatternList.Size(); ++p) {
        const Pattern& pattern = *m_PatternList[p];
        const uint32_t vertexCount = pattern.GetMeshVertexCount();
        const uint32_t n = pattern.GetTriangleCount();
        const uint32_t firstTriangle = GetFirstSolverTriangle(p);
        const uint32_t* triangles = pattern.GetTriangleIndices();
        const vec2* points = pattern.GetMeshPoints2D();

        // Render index of each local vertex's duplicate; a vertex reached
        // more than once keeps the last.
        duplicateMap.assign(vertexCount, kNoDuplicate);
        CollectRenderDuplicates(pattern, duplicates);
        for (size_t d = 0; d < duplicates.size(); ++d) {
            if (duplicates[d] < vertexCount)
                duplicateMap[duplicates[d]] = blockStart + vertexCount + static_cast<uint32_t>(d);
        }
        const uint32_t o = blockStart;
        blockStart += vertexCount + static_cast<uint32_t>(duplicates.size());
        if (p >= shape->Meshes().Size() || !points || !triangles)
            continue;
        uint32_t* renderIndices = shape->Meshes()[p]->GetPositionIndices();

        const auto write = [&](uint32_t triangle, int corner, uint32_t value) {
            renderIndices[3 * triangle + corner] = value;
            if (thick) {
                static constexpr int kBackCorner[3] = {0, 2, 1};
                renderIndices[3 * (n + triangle) + kBackCorner[corner]] = value + front;
            }
        };
        const auto cornerOf = [&](uint32_t triangle, uint32_t local) {
            for (int corner = 0; corner < 3; ++corner) {
                if (triangles[3 * triangle + corner] == local)
                    return corner;
            }
            return -1;
        };

        for (const Shape2D* internal : pattern.GetInternalShapes()) {
            if (internal->IsHole())
                continue;
            const bool folded = internal->IsFolded();
            const auto target = [&](uint32_t local) {
                if (folded && duplicateMap[local] != kNoDuplicate)
                    return duplicateMap[local];
                return o + local;
            };
            const LineList& lines = internal->GetLineList();
            const bool closed = lines.IsClosed();
            uint32_t remembered = InitialFanReference(*internal, closed);
            bool run = false;
            for (size_t l = 0; l < lines.Size(); ++l) {
                const Line& line = *lines[l];
                const std::vector<uint32_t>& path = line.GetParticlePath();
                const std::vector<bool>& flags = line.GetParticleFlags();
                if (path.size() < 2) {
                    run = false;
                    continue;
                }
                for (unsigned k = 0; k + 1 < path.size(); ++k) {
                    if (k + 1 >= flags.size() || !flags[k + 1]) {
                        run = false;
                        continue;
                    }
                    uint32_t u = 0;
                    uint32_t x = 0;
                    line.GetParticleSegment(k, u, x);
                    if (u >= vertexCount || x >= vertexCount)
                        continue;

                    candidates.clear();
                    for (uint32_t end : {u, x}) {
                        const uint32_t solver = SolverVertexOf(pattern, p, end);
                        if (solver >= m_VertexRecords.size())
                            continue;
                        for (uint32_t triangle : m_VertexRecords[solver].m_Triangles) {
                            if (triangle < firstTriangle || triangle - firstTriangle >= n)
                                continue;
                            const uint32_t local = triangle - firstTriangle;
                            if (std::find(candidates.begin(), candidates.end(), local) == candidates.end())
                                candidates.push_back(local);
                        }
                    }

                    // The triangle left of the directed segment takes both ends.
                    for (uint32_t triangle : candidates) {
                        if (!pattern.TriangleHasDirectedEdge(triangle, u, x))
                            continue;
                        for (int corner = 0; corner < 3; ++corner) {
                            const uint32_t local = triangles[3 * triangle + corner];
                            if (local == u || local == x)
                                write(triangle, corner, target(local));
                        }
                    }
                    // The rest of the fan around u on the same side.
                    for (uint32_t triangle : candidates) {
                        const int corner = cornerOf(triangle, u);
                        if (corner < 0 || cornerOf(triangle, x) >= 0)
                            continue;
                        if (run && cornerOf(triangle, remembered) >= 0)
                            continue;
                        const uint32_t y = triangles[3 * triangle + (corner + 1) % 3];
                        vec2 b = points[x] - points[u];
                        vec2 c = points[y] - points[u];
                        vec2 a = (!closed && l == 0 && k == 0) ? points[u] - points[x] : points[remembered] - points[u];
                        vec2 b2 = b;
                        if (AngleBetween2D(b, a) > AngleBetween2D(b2, c))
                            write(triangle, corner, target(u));
                    }
                    remembered = u;
                    run = true;
                }
            }
        }
    }
}

uint32_t ClothController::InitialFanReference(const Shape2D& shape, bool closed)
{
    // Along a closed shape the first segment's fan is judged against the
    // mesh point before its start: the last point of the last line with
    // mesh points that differs from the first line's start.
    if (!closed)
        return 0;
    const LineList& lines = shape.GetLineList();
    const std::vector<uint32_t>* first = nullptr;
    const std::vector<uint32_t>* last = nullptr;
    for (const Line* line : lines) {
        const std::vector<uint32_t>& path = line->GetParticlePath();
        if (path.size() < 2)
            continue;
        if (!first)
            first = &path;
        last = &path;
    }
    if (!first)
        return 0;
    const uint32_t start = first->front();
    return last->back() == start ? (*last)[last->size() - 2] : last->back();
}

} // namespace Tandrel
