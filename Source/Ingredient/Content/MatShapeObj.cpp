// The OBJ text of render shapes: the vertex, normal, texture-coordinate and
// face sweeps of the OBJ export.
#include "Ingredient/Content/MatShape.h"

#include "Cloth/ClothController.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Units.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Transformer.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <algorithm>
#include <limits>

namespace Tandrel {

namespace {

// Margin (pattern units) around the flat layout of the unified texture
// coordinates.
constexpr float kLayoutMargin = 15.0f;

// Each axis argument picks which component of v goes into that column, with its own sign flag, and
// scale is applied after the pick. Normals pass a scale of 1 so that their length is kept.
void WriteTriple(FILE* file, const char* prefix, const vec3& v, float scale, int axisX, int axisY, int axisZ, bool negX,
    bool negY, bool negZ)
{
    std::fprintf(file, "%s %f %f %f\n", prefix, double(PickAxisComponent(axisX, v, negX) * scale),
        double(PickAxisComponent(axisY, v, negY) * scale), double(PickAxisComponent(axisZ, v, negZ) * scale));
}

// Corners are places in the index arrays, not vertex numbers: each one is looked up in positions,
// normals and texCoords. OBJ counts from 1, so with a vertexOffset of 100 a stored index 4 is
// written as 105. Without texture indices a corner takes the form p//n.
void WriteFace(FILE* file, const uint32_t* corners, uint32_t count, const uint32_t* positions, const uint32_t* normals,
    const uint32_t* texCoords, int32_t vertexOffset, int32_t normalOffset, int32_t textureOffset)
{
    std::fputs("f", file);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t k = corners[i];
        // The index is widened before the sum, so a large unsigned index neither wraps nor mixes
        // signs with the signed offset.
        const long long p = vertexOffset + static_cast<long long>(positions[k]) + 1;
        const long long n = normalOffset + static_cast<long long>(normals ? normals[k] : positions[k]) + 1;
        if (texCoords)
            std::fprintf(file, " %lld/%lld/%lld", p, textureOffset + static_cast<long long>(texCoords[k]) + 1, n);
        else
            std::fprintf(file, " %lld//%lld", p, n);
    }
    std::fputs("\n", file);
}

} // namespace

void WriteObjFaces(
    FILE* file, const IndexedMesh& mesh, int32_t vertexOffset, int32_t normalOffset, int32_t textureOffset)
{
    const uint32_t* positions = mesh.GetPositionIndices();
    if (!positions)
        return;
    // A mesh without normal indices writes its position indices in their
    // place (normals share the positions in every mesh the system builds).
    const uint32_t* normals = mesh.GetNormalIndices();
    // Texture set 0 is the one exported, the same set that WriteObjTexCoords takes its coordinates
    // from.
    const uint32_t* texCoords = mesh.GetTexCoordSetCount() > 0 ? mesh.GetTexCoordIndices(0) : nullptr;
    const uint32_t count = mesh.GetIndexCount();
    auto face = [&](std::initializer_list<uint32_t> corners) {
        WriteFace(file, corners.begin(), static_cast<uint32_t>(corners.size()), positions, normals, texCoords,
            vertexOffset, normalOffset, textureOffset);
    };

    const uint32_t kind = mesh.GetKind();
    if (kind == PrimitiveTriangles) {
        // The integer division drops an incomplete last triangle: 8 indices give two faces.
        for (uint32_t t = 0; t < count / 3; ++t)
            face({3 * t, 3 * t + 1, 3 * t + 2});
        return;
    }
    if (kind == PrimitiveLines) {
        for (uint32_t t = 0; t < count / 2; ++t)
            face({2 * t, 2 * t + 1});
        return;
    }
    // Runs never reach past the index count, whatever the run list says.
    uint32_t o = 0;
    const std::vector<uint32_t>& runs = mesh.RunLengths();
    // Without a run list the whole index range counts as a single run.
    const std::vector<uint32_t> whole {count};
    for (uint32_t length : runs.empty() ? whole : runs) {
        if (o >= count)
            break;
        // A run that claims too much is cut: with 8 indices and runs of 5 and 5, the second run
        // has n = 3.
        const uint32_t n = std::min(length, count - o);
        // A polygon run becomes one face with as many corners as the run has; it is not split into
        // triangles.
        if (kind == PrimitivePolygon) {
            if (n > 0) {
                std::vector<uint32_t> corners(n);
                for (uint32_t k = 0; k < n; ++k)
                    corners[k] = o + k;
                WriteFace(
                    file, corners.data(), n, positions, normals, texCoords, vertexOffset, normalOffset, textureOffset);
            }
        } else if (kind == PrimitiveLineStrip) {
            // The bound is written k + 1 < n because n is unsigned: n - 1 would wrap for an empty
            // run.
            for (uint32_t k = 0; k + 1 < n; ++k)
                face({o + k, o + k + 1});
        } else if (kind == PrimitiveTriangleFan) {
            // The triangles of a fan share the run's first corner: a run of 5 starting at 0 gives
            // 0 1 2, 0 2 3 and 0 3 4.
            for (uint32_t k = 0; k + 2 < n; ++k)
                face({o, o + k + 1, o + k + 2});
        } else {
            // Kinds not tested above are written as triangle strips. Odd triangles swap their last
            // two corners to keep the winding of the even ones: a run of 4 gives 0 1 2 and then 1
            // 3 2.
            for (uint32_t k = 0; k + 2 < n; ++k) {
                if (k % 2 == 0)
                    face({o + k, o + k + 1, o + k + 2});
                else
                    face({o + k, o + k + 2, o + k + 1});
            }
        }
        o += length;
    }
}

// The count returned must equal the "v" lines written, since the exporter builds the next shape's
// offset from it. A shape without meshes writes nothing and returns 0, which leaves the offsets as
// they were.
int32_t MatShape::WriteObjVertices(FILE* file, const vec3* overridePositions, float scale, int axisX, int axisY,
    int axisZ, bool negX, bool negY, bool negZ) const
{
    if (m_Meshes.IsEmpty() || !m_Shape)
        return 0;
    // OBJ numbers need a decimal point; under a locale with a decimal comma the columns could not
    // be read back.
    const CNumericLocaleScope numbers;
    if (const ClothController* cloth = GetClothController()) {
        const uint32_t n = cloth->GetVertexCount();
        for (uint32_t i = 0; i < n; ++i) {
            // The override, when given, must hold a position for each solver vertex of the
            // garment. The branch for other shapes below does not read it.
            const vec3& p = overridePositions ? overridePositions[i] : cloth->m_Positions[i];
            WriteTriple(file, "v", p, scale, axisX, axisY, axisZ, negX, negY, negZ);
        }
        return static_cast<int32_t>(n);
    }
    const mat4 world = GetParent() ? GetParent()->GetWorldMatrix() : mat4::Identity();
    // The arrays of a driven shape are in world coordinates already, so the parent matrix must not
    // be applied to them a second time.
    const bool driven = m_Shape->GetOwnerController() != nullptr;
    const auto* positions = reinterpret_cast<const vec3*>(m_Shape->GetPositionArray());
    const uint32_t n = positions ? m_Shape->GetVertexCount() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        const vec3 p = driven ? positions[i] : TransformPoint(world, positions[i]);
        WriteTriple(file, "v", p, scale, axisX, axisY, axisZ, negX, negY, negZ);
    }
    return static_cast<int32_t>(n);
}

int32_t MatShape::WriteObjNormals(FILE* file, int axisX, int axisY, int axisZ, bool negX, bool negY, bool negZ) const
{
    if (m_Meshes.IsEmpty() || !m_Shape)
        return 0;
    const CNumericLocaleScope numbers;
    if (const ClothController* cloth = GetClothController()) {
        // The normal list can be shorter than the vertex list, so the smaller size bounds the loop
        // and is also the count returned.
        const uint32_t n = std::min(cloth->GetVertexCount(), static_cast<uint32_t>(cloth->m_VertexNormals.size()));
        for (uint32_t i = 0; i < n; ++i)
            WriteTriple(file, "vn", cloth->m_VertexNormals[i], 1.0f, axisX, axisY, axisZ, negX, negY, negZ);
        return static_cast<int32_t>(n);
    }
    const auto* normals = reinterpret_cast<const vec3*>(m_Shape->GetNormalArray());
    const uint32_t n = normals ? m_Shape->GetNormalCount() : 0;
    for (uint32_t i = 0; i < n; ++i)
        WriteTriple(file, "vn", normals[i], 1.0f, axisX, axisY, axisZ, negX, negY, negZ);
    return static_cast<int32_t>(n);
}

// For shapes other than garments, the first mesh whose set 0 has a two-component source decides:
// that source is written whole and the sweep ends there. With no such source the result is 0.
int32_t MatShape::WriteObjTexCoords(FILE* file, bool patternLayout) const
{
    if (m_Meshes.IsEmpty() || !m_Shape)
        return 0;
    const CNumericLocaleScope numbers;
    if (const ClothController* cloth = GetClothController())
        return WriteClothTexCoords(file, *cloth, patternLayout);
    for (const MatMesh* mesh : m_Meshes) {
        const IndexedMesh* indexed = mesh->GetMesh();
        if (indexed->GetTexCoordSetCount() == 0)
            continue;
        const Source* source = m_Shape->GetSource(indexed->GetTexCoordSource(0));
        if (!source || source->GetComponents() != 2)
            continue;
        const float* data = source->GetData();
        for (uint32_t i = 0; i < source->GetCount(); ++i)
            std::fprintf(file, "vt %f %f\n", double(data[2 * i]), double(data[2 * i + 1]));
        return static_cast<int32_t>(source->GetCount());
    }
    return 0;
}

// The offsets are the line counts of the shapes written before this one, so the three other sweeps
// must have gone through the shapes in the same order. The weld, winding and degenerate options
// act on the garment branch.
void MatShape::WriteObjFaces(FILE* file, int32_t vertexOffset, int32_t normalOffset, int32_t textureOffset,
    bool weldSeams, bool reverseWinding, bool skipDegenerate) const
{
    if (m_Meshes.IsEmpty() || !m_Shape)
        return;
    std::fprintf(file, "g %s\n", GetName().toLocal8Bit().constData());
    if (const ClothController* cloth = GetClothController()) {
        WriteClothFaces(
            file, *cloth, vertexOffset, normalOffset, textureOffset, weldSeams, reverseWinding, skipDegenerate);
        return;
    }
    for (size_t i = 0; i < m_Meshes.Size(); ++i) {
        MatMesh* mesh = m_Meshes[i];
        // Smoothing groups start at 1 because "s 0" switches smoothing off in OBJ.
        std::fprintf(file, "s %d\n", static_cast<int>(i + 1));
        std::fprintf(file, "usemtl %s\n", mesh->GetMaterial()->GetName().toLocal8Bit().constData());
        // The qualified name is needed: inside this method the plain name finds the member of the
        // same name and hides the free function.
        Tandrel::WriteObjFaces(file, *mesh->GetMesh(), vertexOffset, normalOffset, textureOffset);
    }
}

// Writes one "vt" line per mesh vertex, pattern after pattern. WriteClothFaces counts on exactly
// this order and number when it advances its texture index.
int32_t MatShape::WriteClothTexCoords(FILE* file, const ClothController& cloth, bool patternLayout) const
{
    const PatternList& patterns = cloth.GetPatternList();
    // The bounds start inside out so that the first point replaces both of them.
    vec2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    vec2 high(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
    if (patternLayout) {
        for (const Pattern* pattern : patterns) {
            const vec2* points = pattern->GetMeshPoints2D();
            for (uint32_t j = 0; points && j < pattern->GetMeshVertexCount(); ++j) {
                low = vec2(std::min(low.x, points[j].x), std::min(low.y, points[j].y));
                high = vec2(std::max(high.x, points[j].x), std::max(high.y, points[j].y));
            }
        }
    }
    // The flat layout keeps its aspect inside the unit square, with a margin
    // of kLayoutMargin on every side.
    const float size = std::max(high.x - low.x, high.y - low.y) + 2.0f * kLayoutMargin;
    int32_t written = 0;
    for (const Pattern* pattern : patterns) {
        const vec2* coordinates = patternLayout ? pattern->GetMeshPoints2D() : pattern->GetTextureCoordinates();
        for (uint32_t j = 0; j < pattern->GetMeshVertexCount(); ++j) {
            // A pattern without coordinates still writes a line per vertex, as leaving them out
            // would shift the texture indices of the patterns after it.
            vec2 c = coordinates ? coordinates[j] : vec2(0.0f, 0.0f);
            // Both axes are divided by the same size. A layout of 170 by 70 starting at 0,0 has
            // size 170 + 30 = 200, so x runs from 15/200 = 0.075 to 185/200 = 0.925 and y from
            // 0.075 to 85/200 = 0.425.
            if (patternLayout)
                c = vec2((c.x - (low.x - kLayoutMargin)) / size, (c.y - (low.y - kLayoutMargin)) / size);
            std::fprintf(file, "vt %f %f\n", double(c.x), double(c.y));
        }
        written += static_cast<int32_t>(pattern->GetMeshVertexCount());
    }
    return written;
}

// A corner's three numbers come from different counts: the position from the welded solver vertex,
// the normal from the solver vertex itself, and the texture coordinate from the vertex's place
// within its pattern.
void MatShape::WriteClothFaces(FILE* file, const ClothController& cloth, int32_t vertexOffset, int32_t normalOffset,
    int32_t textureOffset, bool weldSeams, bool reverseWinding, bool skipDegenerate) const
{
    std::vector<int32_t> representatives;
    if (weldSeams)
        cloth.BuildSeamVertexMap(representatives);
    const PatternList& patterns = cloth.GetPatternList();
    // Holds the number of mesh vertices in the patterns already passed. After a first pattern of
    // 10 vertices, local vertex 3 of the second gets textureOffset + 10 + 3 + 1.
    int64_t firstTexCoord = 0;
    for (size_t p = 0; p < patterns.Size(); ++p) {
        const Pattern& pattern = *patterns[p];
        std::fprintf(file, "s %d\n", static_cast<int>(p + 1));
        // Mesh p belongs to pattern p; a pattern beyond the mesh list has no material.
        const Material* material = p < m_Meshes.Size() ? m_Meshes[p]->GetMaterial() : nullptr;
        // Patterns whose materials share a representative end up naming the same material in the
        // file.
        if (material && material->GetExportRepresentative())
            material = material->GetExportRepresentative();
        std::fprintf(file, "usemtl %s\n", material ? material->GetName().toLocal8Bit().constData() : "");
        const uint32_t* triangles = pattern.GetTriangleIndices();
        for (uint32_t t = 0; triangles && t < pattern.GetTriangleCount(); ++t) {
            int64_t positions[3];
            int64_t normals[3];
            int64_t texCoords[3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t local = triangles[3 * t + static_cast<uint32_t>(k)];
                const uint32_t vertex = cloth.SolverVertexOf(pattern, p, local);
                // A vertex beyond the seam map keeps its own number, as does each vertex when
                // welding is off.
                const int64_t welded = weldSeams && vertex < representatives.size() ? representatives[vertex] : vertex;
                positions[k] = vertexOffset + welded + 1;
                // The normal stays unwelded, so each side of a seam keeps its own normal although
                // the position is shared.
                normals[k] = normalOffset + int64_t(vertex) + 1;
                texCoords[k] = textureOffset + firstTexCoord + local + 1;
            }
            // The test has to follow the weld, which can collapse a triangle: if vertex 9 is
            // represented by 4, the corners 4, 9 and 12 become positions 5, 5 and 13.
            if (skipDegenerate
                && (positions[0] == positions[1] || positions[1] == positions[2] || positions[0] == positions[2]))
                continue;
            std::fputs("f", file);
            for (int i = 0; i < 3; ++i) {
                // Reversing writes the corners as 2, 1, 0; each corner's position, texture and
                // normal numbers move together.
                const int k = reverseWinding ? 2 - i : i;
                std::fprintf(file, " %lld/%lld/%lld", static_cast<long long>(positions[k]),
                    static_cast<long long>(texCoords[k]), static_cast<long long>(normals[k]));
            }
            std::fputs("\n", file);
        }
        // Advances even for a pattern without triangles, because its "vt" lines were written all
        // the same.
        firstTexCoord += pattern.GetMeshVertexCount();
    }
}

} // namespace Tandrel
