// An image printed on a pattern: a rectangle among the pattern's child
// shapes, drawn as a textured quad in the 2D view and, once clipped against
// the pattern's mesh, as an overlay mesh that follows the simulated cloth.
// Owned by its pattern's print-texture owner list (or by the list that took
// it off the pattern); the overlay arrays are its own.
#pragma once

#include "PatternEditor/Shapes/TextureShape2D.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class Pattern;
class PrintTexMatMesh;
class TextRecordReader;
class Voxel;
struct MeshLookupTriangle;

// Where one overlay vertex sits on the pattern mesh; 32 bytes in memory
// and in garment files.
struct PrintTextureVertex {
    // The pattern mesh vertex whose normal the overlay vertex takes.
    std::uint32_t m_NormalVertex = 0;
    // The pattern triangle holding the overlay vertex.
    std::uint32_t m_A = 0;
    std::uint32_t m_B = 0;
    std::uint32_t m_C = 0;
    // Barycentric weights of a, b and c.
    float m_U = 0.0f;
    float m_V = 0.0f;
    float m_W = 0.0f;
    // Never read; written as zeros.
    std::uint32_t m_Reserved = 0;
};
static_assert(sizeof(PrintTextureVertex) == 32);

class PrintTexture : public TextureShape2D {
public:
    static constexpr std::uint32_t RECORD_VERTEX_SIZE = 32;

    // Empty; the list reader fills it.
    PrintTexture();
    // The outline of the source; the copy keeps its own new material.
    PrintTexture(const PrintTexture& source, bool mirror, const vec2& offset);
    // A w x h rectangle under the pattern with its top-left corner at
    // (x, y): corners (x, y - h), (x + w, y - h), (x + w, y), (x, y).
    PrintTexture(PatternEditor* editor, Pattern* pattern, float width, float height, float x, float y);
    // The mirror image of the source across the line through the two world
    // points, with a copy of the source's material.
    PrintTexture(const PrintTexture& source, const vec2& axisA, const vec2& axisB, Shape2D* parent);
    PrintTexture& operator=(const PrintTexture&) = delete;
    ~PrintTexture() override;

    void Init();

    // --- Element and shape slots ---
    MatMesh* GetLinkedObject() override { return GetMatMesh(); }
    void Transform(int kind, const float* amounts, int option, const vec2& pivot) override;
    void UpdateTextureCoordinates() override;
    void UploadTextureCoordinates() override;
    // Puts the texture on the print (its render mesh when it has one) and
    // fits one repeat of the image to the rectangle. Null does nothing.
    void SetTexture(Texture* texture, int reserved) override;
    void SetTexture(Texture* texture) { SetTexture(texture, 0); }

    // The linked overlay mesh, when the print's pattern is simulated and
    // its render mesh lists the link; null otherwise.
    MatMesh* GetMatMesh() const;
    PrintTexMatMesh* GetRenderMesh() const { return m_RenderMesh; }
    // The cloth controller links the overlay's render mesh; not owned.
    void SetRenderMesh(PrintTexMatMesh* mesh) { m_RenderMesh = mesh; }
    void ScaleTextureBy(const vec2& factors);

    const std::vector<PrintTextureVertex>& GetVertexRecords() const { return m_VertexRecords; }
    const std::vector<vec2>& GetOverlayPoints() const { return m_OverlayPoints; }
    const mat3& GetClipMatrix() const { return m_ClipMatrix; }
    // Every record names mesh vertices below the count.
    bool VertexRecordsFit(std::uint32_t patternVertexCount) const;

    // --- Records (PrintTextureRecord.cpp) ---
    void WriteBinary(FILE* file);
    // One record of the garment-file version; images are looked for in the
    // folder only. False, with the print left empty, when the record is cut
    // short or holds counts or indices that do not fit.
    bool Read(FILE* file, std::uint32_t version, PatternEditor* editor, Pattern* pattern, const QString& folder,
        int bendingWingBase);

    // --- Clipping against the pattern mesh (PrintTextureClipping.cpp) ---
    // Rebuilds the overlay from the pattern's mesh (world matrix, 2D mesh
    // points in the pattern window's space, triangles, and the lookup of
    // that mesh). A mesh without triangles leaves the overlay as it was.
    void ClipToPatternMesh(const mat3& patternWorld, const vec2* meshPoints, std::uint32_t meshVertexCount,
        std::uint32_t triangleCount, const std::uint32_t* triangleIndices,
        std::vector<MeshLookupTriangle>& lookupTriangles, const Voxel& lookupGrid);
    // Half-plane tests against the clip quad of the last clip: every point
    // inside or on all four edges; some point strictly inside all four.
    bool AllPointsInsideQuad(const vec2* points, int count) const;
    bool AnyPointInsideQuad(const vec2* points, int count) const;

private:
    // Fields of a clipped point: the crossing of a triangle edge with a quad
    // edge, or a corner of either lying inside the other.
    struct ClipRecord {
        int m_Point = 0;
        int m_TriangleEdge[2] {0, 0};
        int m_QuadEdge[2] {0, 0};
        bool m_Crossing = false;
        bool m_Ordered = false;
    };

    void BuildClipQuad();
    bool StrictlyInsideQuad(const vec2& p) const;
    void OrderQuadCrossings(std::vector<ClipRecord>& records, const std::vector<vec2>& clipPoints) const;
    void ClipTriangle(const MeshLookupTriangle& triangle, const vec2* meshPoints, std::vector<vec2>& points,
        std::vector<PrintTextureVertex>& records) const;
    // The overlay arrays as a record stores them, checked before the print
    // takes them.
    struct StoredOverlay {
        vec2 m_InitialSize {1.0f, 1.0f};
        std::vector<vec2> m_TextureCoordinates;
        std::vector<std::uint32_t> m_Indices;
        std::vector<PrintTextureVertex> m_Records;
        // Indices name stored vertices, one record per vertex.
        bool Fits() const;
    };
    bool ReadMaterialRecord(FILE* file, const QString& folder, std::uint32_t version);
    bool ReadBinaryRecord(FILE* file, std::uint32_t version, PatternEditor* editor, Pattern* pattern,
        const QString& folder, int bendingWingBase, StoredOverlay& overlay);
    // Before version 50.
    bool ReadTextRecord(
        FILE* file, std::uint32_t version, PatternEditor* editor, const QString& folder, StoredOverlay& overlay);
    bool ReadTextOverlay(TextRecordReader& text, FILE* file, StoredOverlay& overlay);

    PrintTexMatMesh* m_RenderMesh = nullptr;
    std::vector<PrintTextureVertex> m_VertexRecords;
    mat3 m_ClipMatrix = mat3::Identity();
    std::vector<vec2> m_OverlayPoints;
    // The quad of the last clip, in world space: corners and unit outward
    // normals, edge i running from corner i to corner i + 1.
    vec2 m_QuadCorners[4] {};
    vec2 m_QuadNormals[4] {};
};

} // namespace Tandrel
