#include "Common/TDGL.h"

#include "Cloth/ClothController.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/ClothShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/PrintTexMatMesh.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <span>

namespace Tandrel {

namespace {

const QString kRenderShapeName = QStringLiteral("Cloth_Shape");

// The vertex arrays of a render shape while it is built.
struct RenderVertices {
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec2> texCoords;
    std::vector<int32_t> solverIndices;

    void Resize(size_t count)
    {
        positions.resize(count);
        normals.resize(count);
        texCoords.resize(count);
        solverIndices.resize(count);
    }
};

// The per-mesh index arrays and their two counts.
struct RenderIndices {
    std::vector<std::vector<uint32_t>> arrays;
    std::vector<uint32_t> thickCounts;
    std::vector<uint32_t> plainCounts;

    std::vector<const uint32_t*> Pointers() const
    {
        std::vector<const uint32_t*> pointers;
        pointers.reserve(arrays.size());
        for (const std::vector<uint32_t>& array : arrays)
            pointers.push_back(array.data());
        return pointers;
    }
};

} // namespace

// ---- Layout of the render vertices ----

void ClothController::CollectRenderDuplicates(const Pattern& pattern, std::vector<uint32_t>& localVertices)
{
    localVertices.clear();
    for (const Shape2D* shape : pattern.GetInternalShapes()) {
        if (shape->IsHole())
            continue;
        const LineList& lines = shape->GetLineList();
        const size_t lineCount = lines.Size();
        for (size_t l = 0; l < lineCount; ++l) {
            const std::vector<uint32_t>& path = lines[l]->GetParticlePath();
            if (path.empty())
                continue;
            localVertices.insert(localVertices.end(), path.begin(), path.end() - 1);
            // The last point is left to the next line with mesh points
            // (cyclically) when that line starts with it; this is the count
            // of Shape2D::CountBoundaryMeshPoints.
            const std::vector<uint32_t>* next = nullptr;
            for (size_t step = 1; step <= lineCount && !next; ++step) {
                const std::vector<uint32_t>& candidate = lines[(l + step) % lineCount]->GetParticlePath();
                if (!candidate.empty())
                    next = &candidate;
            }
            if (!next || next->front() != path.back())
                localVertices.push_back(path.back());
        }
    }
}

uint32_t ClothController::CountRenderDuplicates(const Pattern& pattern)
{
    uint32_t count = 0;
    for (const Shape2D* shape : pattern.GetInternalShapes()) {
        if (!shape->IsHole())
            count += static_cast<uint32_t>(shape->CountBoundaryMeshPoints());
    }
    return count;
}

uint32_t ClothController::CountOutlineMeshPoints(const Pattern& pattern)
{
    uint32_t count = 0;
    for (const Line* line : pattern.GetLineList())
        count += static_cast<uint32_t>(line->GetParticlePath().size());
    return count;
}

uint32_t ClothController::CountFrontLayerVertices() const
{
    uint32_t count = 0;
    for (const Pattern* pattern : m_PatternList)
        count += pattern->GetMeshVertexCount() + CountRenderDuplicates(*pattern);
    return count;
}

uint32_t ClothController::CountAllOutlineMeshPoints() const
{
    uint32_t count = 0;
    for (const Pattern* pattern : m_PatternList)
        count += CountOutlineMeshPoints(*pattern);
    return count;
}

uint32_t ClothController::SolverVertexOf(const Pattern& pattern, size_t patternIndex, uint32_t local) const
{
    const uint32_t* particles = pattern.GetParticleIndices();
    return particles ? particles[local] : GetFirstSolverVertex(patternIndex) + local;
}

ClothShape* ClothController::GetClothShape() const
{
    return m_RenderShape ? dynamic_cast<ClothShape*>(m_RenderShape->GetShape()) : nullptr;
}

ClothShape* ClothController::GetPrintTextureClothShape() const
{
    return m_RenderShape ? dynamic_cast<ClothShape*>(m_RenderShape->GetPrintTextureShape()) : nullptr;
}

void ClothController::FillRenderHooks(ShapeSceneHooks& shapeHooks, PatternClothHooks& patternHooks)
{
    patternHooks.updateThickness = [](ClothController* controller) {
        if (controller)
            controller->UpdateThickness();
    };
    patternHooks.renderMesh = [](ClothController* controller, size_t index) -> MatMesh* {
        if (!controller || !controller->m_RenderShape || index >= controller->m_RenderShape->Meshes().Size())
            return nullptr;
        return controller->m_RenderShape->Meshes()[index];
    };
    patternHooks.isRenderMeshVisible = [](MatMesh* mesh) { return mesh && mesh->IsVisible(); };
    // The mesh selects its pattern in turn only when that one is not
    // selected yet, so the two never call each other back and forth.
    patternHooks.selectRenderMesh = [](MatMesh* mesh, bool selected) {
        if (!mesh || mesh->IsSelected() == selected)
            return;
        if (selected)
            mesh->Select();
        else
            mesh->Deselect();
    };
    shapeHooks.buildThickBorder = [](ClothController* controller) {
        if (controller)
            controller->SplitAtFoldLines(controller->GetClothShape());
    };
    SeamLinePair::SetSolverIndexOffsetSource([](const Pattern* pattern) { return pattern->ComputeSolverIndexOffset(); });
}

// ---- Building the render shape ----

MatShape* ClothController::CreateClothShape(bool splitFoldLines, const ClothControllerDisplayState& display)
{
    m_DisplayMode = display.m_DisplayMode;
    const bool thick = m_DisplayMode == DisplayThick;
    const uint32_t front = CountFrontLayerVertices();
    const uint32_t border = thick ? CountAllOutlineMeshPoints() : 0;
    const uint32_t vertexCount = thick ? 2 * front + 2 * border : front;

    RenderVertices vertices;
    vertices.Resize(vertexCount);
    const auto put = [&](uint32_t at, uint32_t solver, const vec2& uv) {
        vertices.positions[at] = m_Positions[solver];
        vertices.normals[at] = m_VertexNormals[solver];
        vertices.texCoords[at] = uv;
        vertices.solverIndices[at] = static_cast<int32_t>(solver);
    };
    const auto putLocal = [&](uint32_t at, const Pattern& pattern, size_t p, uint32_t local) {
        const vec2* uvs = pattern.GetTextureCoordinates();
        const vec2 uv = uvs ? uvs[local] : vec2(0.0f, 0.0f);
        const uint32_t solver = SolverVertexOf(pattern, p, local);
        put(at, solver, uv);
        if (thick)
            put(at + front, solver, uv);
    };

    // Front layer (and its back copy): per pattern its vertices, then the
    // duplicates along its internal shapes.
    std::vector<uint32_t> blockStarts(m_PatternList.Size());
    std::vector<uint32_t> duplicates;
    uint32_t next = 0;
    for (size_t p = 0; p < m_PatternList.Size(); ++p) {
        const Pattern& pattern = *m_PatternList[p];
        blockStarts[p] = next;
        for (uint32_t v = 0; v < pattern.GetMeshVertexCount(); ++v)
            putLocal(next++, pattern, p, v);
        CollectRenderDuplicates(pattern, duplicates);
        for (uint32_t local : duplicates)
            putLocal(next++, pattern, p, local);
    }
    TD_CHECK(next == front);
    if (thick) {
        uint32_t row = 2 * front;
        for (size_t p = 0; p < m_PatternList.Size(); ++p) {
            const Pattern& pattern = *m_PatternList[p];
            const vec2* uvs = pattern.GetTextureCoordinates();
            for (const Line* line : pattern.GetLineList()) {
                for (uint32_t local : line->GetParticlePath()) {
                    const vec2 uv = uvs ? uvs[local] : vec2(0.0f, 0.0f);
                    const uint32_t solver = SolverVertexOf(pattern, p, local);
                    put(row, solver, uv);
                    put(row + border, solver, uv);
                    ++row;
                }
            }
        }
        TD_CHECK(row == 2 * front + border);
    }

    RenderIndices indices;
    BuildRenderIndices(thick, front, border, blockStarts, indices.arrays, indices.thickCounts, indices.plainCounts);

    auto* shape = new ClothShape(vertexCount, vertices.positions.data(), vertices.normals.data(),
        vertices.texCoords.data(), vertices.solverIndices.data(), indices.thickCounts, indices.plainCounts,
        indices.Pointers());
    shape->SetOwnerController(this);
    g_Library.AddShape(shape);

    std::vector<Material*> materials;
    uint32_t overlayVertexCount = 0;
    for (Pattern* pattern : m_PatternList) {
        materials.push_back(pattern->GetMaterial());
        for (const PrintTexture* print : pattern->GetPrintTextures())
            overlayVertexCount += print->GetMeshVertexCount();
    }

    if (overlayVertexCount != 0) {
        CreatePrintTextureRenderShape(shape, materials, overlayVertexCount);
        if (splitFoldLines)
            SplitAtFoldLines(shape);
    } else {
        if (splitFoldLines)
            SplitAtFoldLines(shape);
        auto* render = new MatShape(true, shape, &materials);
        render->SetName(kRenderShapeName);
        render->RebuildMeshTextureUnits();
        g_Library.AddMatShape(render);
        m_RenderShape = render;
        UpdateThickness();
    }
    RestorePatternVisibility(display);
    return m_RenderShape;
}

void ClothController::BuildRenderIndices(bool thick, uint32_t front, uint32_t border,
    const std::vector<uint32_t>& blockStarts, std::vector<std::vector<uint32_t>>& arrays,
    std::vector<uint32_t>& thickCounts, std::vector<uint32_t>& plainCounts) const
{
    const size_t patternCount = m_PatternList.Size();
    arrays.assign(patternCount, {});
    thickCounts.assign(patternCount, 0);
    plainCounts.assign(patternCount, 0);
    uint32_t rowStart = 2 * front;
    for (size_t p = 0; p < patternCount; ++p) {
        const Pattern& pattern = *m_PatternList[p];
        const uint32_t n = pattern.GetTriangleCount();
        const uint32_t* triangles = pattern.GetTriangleIndices();
        const uint32_t s = blockStarts[p];
        std::vector<uint32_t>& array = arrays[p];
        array.reserve(thick ? 6 * size_t(n) + 6 * CountOutlineMeshPoints(pattern) : 3 * size_t(n));
        for (uint32_t i = 0; i < 3 * n; ++i)
            array.push_back(s + triangles[i]);
        plainCounts[p] = 3 * n;
        thickCounts[p] = 3 * n;
        if (!thick)
            continue;
        for (uint32_t t = 0; t < n; ++t) {
            array.push_back(s + triangles[3 * t] + front);
            array.push_back(s + triangles[3 * t + 2] + front);
            array.push_back(s + triangles[3 * t + 1] + front);
        }
        const uint32_t firstTriangle = GetFirstSolverTriangle(p);
        for (const Line* line : pattern.GetLineList()) {
            const std::vector<uint32_t>& path = line->GetParticlePath();
            const auto k = static_cast<uint32_t>(path.size());
            // A meshed outline line carries no mesh point or at least two.
            TD_CHECK(k != 1);
            if (k >= 2) {
                const bool against = IsEdgeAgainstWinding(
                    firstTriangle, n, SolverVertexOf(pattern, p, path[0]), SolverVertexOf(pattern, p, path[1]));
                const uint32_t t = rowStart;
                const uint32_t z = border;
                for (uint32_t j = 0; j + 1 < k; ++j) {
                    if (against)
                        array.insert(array.end(), {t + j + z, t + j, t + j + 1, t + j + z, t + j + 1, t + j + 1 + z});
                    else
                        array.insert(array.end(), {t + j, t + j + z, t + j + 1 + z, t + j, t + j + 1 + z, t + j + 1});
                }
            }
            rowStart += k;
        }
        thickCounts[p] = static_cast<uint32_t>(array.size());
    }
}

MatShape* ClothController::CreatePrintTextureRenderShape(
    ClothShape* shape, const std::vector<Material*>& patternMaterials, uint32_t overlayVertexCount)
{
    RenderVertices vertices;
    vertices.Resize(overlayVertexCount);
    std::vector<BoundVertex> bindings(overlayVertexCount);
    m_PrintTextureVertexOffsets.clear();

    uint32_t next = 0;
    for (size_t p = 0; p < m_PatternList.Size(); ++p) {
        const Pattern& pattern = *m_PatternList[p];
        for (const PrintTexture* print : pattern.GetPrintTextures()) {
            const uint32_t count = print->GetMeshVertexCount();
            const std::vector<PrintTextureVertex>& records = print->GetVertexRecords();
            const vec2* uvs = print->GetTextureCoordinates();
            TD_CHECK(records.size() >= count);
            for (uint32_t i = 0; i < count; ++i) {
                const PrintTextureVertex& record = records[i];
                BoundVertex& bound = bindings[next];
                bound.normalVertex = SolverVertexOf(pattern, p, record.m_NormalVertex);
                bound.triangle[0] = SolverVertexOf(pattern, p, record.m_A);
                bound.triangle[1] = SolverVertexOf(pattern, p, record.m_B);
                bound.triangle[2] = SolverVertexOf(pattern, p, record.m_C);
                bound.weights[0] = record.m_U;
                bound.weights[1] = record.m_V;
                bound.weights[2] = record.m_W;
                bound.unused = record.m_Reserved;
                vertices.positions[next] = m_Positions[bound.triangle[0]] * bound.weights[0]
                    + m_Positions[bound.triangle[1]] * bound.weights[1]
                    + m_Positions[bound.triangle[2]] * bound.weights[2];
                vertices.normals[next] = m_VertexNormals[bound.normalVertex];
                vertices.texCoords[next] = uvs ? uvs[i] : vec2(0.0f, 0.0f);
                ++next;
            }
            if (count != 0)
                m_PrintTextureVertexOffsets.push_back(static_cast<int>(next));
        }
    }
    TD_CHECK(next == overlayVertexCount);
    m_PrintTextureVertexOffsets.push_back(static_cast<int>(next));

    RenderIndices indices;
    std::vector<Material*> printMaterials;
    std::vector<uint32_t> owners;
    uint32_t base = 0;
    for (size_t p = 0; p < m_PatternList.Size(); ++p) {
        for (PrintTexture* print : m_PatternList[p]->GetPrintTextures()) {
            const uint32_t n = print->GetTriangleCount();
            const uint32_t* triangles = print->GetTriangleIndices();
            std::vector<uint32_t> array(3 * size_t(n));
            for (uint32_t i = 0; i < 3 * n; ++i)
                array[i] = base + triangles[i];
            indices.arrays.push_back(std::move(array));
            indices.thickCounts.push_back(3 * n);
            indices.plainCounts.push_back(3 * n);
            printMaterials.push_back(print->GetMaterial());
            owners.push_back(static_cast<uint32_t>(p));
            base += print->GetMeshVertexCount();
        }
    }

    auto* overlay = new ClothShape(overlayVertexCount, vertices.positions.data(), vertices.normals.data(),
        vertices.texCoords.data(), indices.thickCounts, indices.plainCounts, indices.Pointers(), bindings.data());
    overlay->SetOwnerController(this);
    g_Library.AddShape(overlay);

    auto* render = new MatShape(true, shape, &patternMaterials);
    render->SetName(kRenderShapeName);
    render->SetPrintTextureShape(overlay, &printMaterials, owners);
    render->RebuildMeshTextureUnits();
    g_Library.AddMatShape(render);
    m_RenderShape = render;
    UpdateThickness();

    for (size_t p = 0; p < m_PatternList.Size() && p < render->Meshes().Size(); ++p) {
        PrintTextureList& prints = m_PatternList[p]->GetPrintTextures();
        SuperVector<MatMesh*>& meshes = render->Meshes()[p]->PrintTextureMeshes();
        for (size_t j = 0; j < meshes.Size() && j < prints.Size(); ++j)
            prints[j]->SetRenderMesh(dynamic_cast<PrintTexMatMesh*>(meshes[j]));
    }
    return render;
}

void ClothController::RestorePatternVisibility(const ClothControllerDisplayState& display)
{
    const size_t count = std::min(display.m_HiddenPatterns.size(), display.m_HiddenPatternShownFlags.size());
    for (size_t i = 0; i < count; ++i) {
        Pattern* pattern = display.m_HiddenPatterns[i];
        if (!pattern)
            continue;
        if (MatMesh* mesh = RenderMeshOf(*pattern))
            mesh->SetVisible(display.m_HiddenPatternShownFlags[i]);
    }
}

MatMesh* ClothController::RenderMeshOf(const Pattern& pattern) const
{
    const int index = IndexOfPattern(&pattern);
    if (!m_RenderShape || index < 0 || static_cast<size_t>(index) >= m_RenderShape->Meshes().Size())
        return nullptr;
    return m_RenderShape->Meshes()[static_cast<size_t>(index)];
}

bool ClothController::IsEdgeAgainstWinding(uint32_t firstTriangle, uint32_t triangleCount, uint32_t u, uint32_t v) const
{
    const auto windsFrom = [&](uint32_t triangle, uint32_t from, uint32_t to) {
        for (int corner = 0; corner < 3; ++corner) {
            if (m_Indices[3 * triangle + corner] == from && m_Indices[3 * triangle + (corner + 1) % 3] == to)
                return true;
        }
        return false;
    };
    const auto contains = [&](uint32_t triangle, uint32_t vertex) {
        return m_Indices[3 * triangle] == vertex || m_Indices[3 * triangle + 1] == vertex
            || m_Indices[3 * triangle + 2] == vertex;
    };
    for (uint32_t vertex : {u, v}) {
        for (uint32_t triangle : m_VertexRecords[vertex].m_Triangles) {
            if (triangle < firstTriangle || triangle - firstTriangle >= triangleCount)
                continue;
            if (contains(triangle, u) && contains(triangle, v))
                return windsFrom(triangle, v, u);
        }
    }
    // Every outline edge of a meshed pattern lies on one of its triangles.
    TD_CHECK(false);
    return false;
}

// ---- Display modes and the per-step refresh ----

void ClothController::SetOffsetMode(bool on)
{
    if (ClothShape* shape = GetClothShape())
        shape->SetOffsetMode(on && shape->GetVertexOffsets());
    if (ClothShape* overlay = GetPrintTextureClothShape())
        overlay->SetOffsetMode(on && overlay->GetVertexOffsets());
    UpdateRenderData(true);
}

void ClothController::SetDisplayMode(int mode)
{
    m_DisplayMode = mode;
    if (!m_RenderShape)
        return;
    SetOffsetMode(mode == DisplayThick);
    uint32_t polygonMode = GL_FILL;
    if (mode == DisplayWireframe)
        polygonMode = GL_LINE;
    else if (mode == DisplayStressMap || mode == DisplayStrainMap)
        polygonMode = 0;
    m_RenderShape->SetPolygonMode(polygonMode);
    m_RenderShape->SetUseTextures(mode == DisplayThick || mode == DisplayTexture);
}

void ClothController::ShowSeamLines(bool show)
{
    m_ShowSeamLines = show;
    if (show && m_RenderShape)
        UpdateRenderData(true);
}

void ClothController::SetControllerValue(uint32_t matchKind, float timeDistance)
{
    m_ControllerIndex = matchKind;
    m_ControllerValue = timeDistance;
    if (m_RenderShape)
        UpdateRenderData(false);
}

void ClothController::UpdateRenderData(bool withNormals)
{
    // The headless drape steps a cloth that has no render shape.
    ClothShape* shape = GetClothShape();
    if (!shape)
        return;
    const vec3* positions = m_Positions.data();
    const vec3* normals = m_VertexNormals.data();
    shape->UpdateVertices(positions, withNormals ? normals : nullptr);
    if (ClothShape* overlay = GetPrintTextureClothShape())
        overlay->FollowBoundMesh(positions, normals, m_PrintTextureVertexOffsets, overlay->GetVertexOffsets());
    if (!m_ShowSeamLines)
        return;
    const size_t count = shape->GetVertexCount();
    const std::span<const vec3> renderPositions(reinterpret_cast<const vec3*>(shape->GetPositionArray()), count);
    const std::span<const vec3> renderNormals(reinterpret_cast<const vec3*>(shape->GetNormalArray()), count);
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (pair->HasDisplayArrays())
            pair->UpdateRibbon(renderPositions, renderNormals);
    }
}

} // namespace Tandrel
