// The pattern record of garment files: binary from version 50, the text form
// before it. The record carries the whole mesh with the particles' 3D
// positions, so a pattern read from a file is not meshed again.
#include "PatternEditor/Patterns/Pattern.h"

#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Paths.h"
#include "Common/StoredValues.h"
#include "Common/StringIO.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Tandrel {

namespace {

constexpr std::uint32_t FIRST_BINARY_VERSION = 50;
constexpr std::uint32_t LAST_LEGACY_BOUNDARY_VERSION = 58;
// Up to this version texture coordinates and scale are stored in the
// image's own frame.
constexpr std::uint32_t LAST_IMAGE_FRAME_TEXTURE_VERSION = 57;
constexpr std::uint32_t FIRST_LABEL_VERSION = 63;
constexpr std::uint32_t FIRST_GID_VERSION = 64;
constexpr std::uint32_t FIRST_PIN_VERSION = 70;
// Text records: the first versions holding each line.
constexpr std::uint32_t FIRST_TEXT_VISUAL_THICKNESS_VERSION = 32;
constexpr std::uint32_t FIRST_TEXT_DRAPED_VERSION = 37;
constexpr std::uint32_t FIRST_TEXT_ARRANGEMENT_VERSION = 39;
constexpr std::uint32_t FIRST_TEXT_PLACEMENT_VERSION = 40;
constexpr std::uint32_t FIRST_TEXT_BASE_LINE_VERSION = 46;
constexpr std::uint32_t FIRST_TEXT_PRINT_VERSION = 47;
constexpr std::uint32_t FIRST_TEXT_NOTCH_VERSION = 48;

constexpr std::int64_t POINT_SIZE = 8;
constexpr std::int64_t LEGACY_BOUNDARY_POINT_SIZE = 12;
// Particle index, texture coordinate, 2D mesh point, 3D position.
constexpr std::int64_t VERTEX_SIZE = 4 + 8 + 8 + 12;
constexpr std::int64_t TRIANGLE_SIZE = 12;
constexpr int MATRIX_ELEMENTS = 16;
// The shortest text form of one number: a digit and its separator.
constexpr std::int64_t MIN_TEXT_NUMBER_SIZE = 2;
constexpr std::int64_t TEXT_BOUNDARY_POINT_NUMBERS = 3;
constexpr std::int64_t TEXT_VERTEX_NUMBERS = 10;
// Boundary points of text records on the outline rather than an inner shape.
constexpr std::int32_t OUTLINE_SHAPE_INDEX = -1;

bool ReadVec2(FILE* file, vec2& v)
{
    return ReadFloat(file, v.x) && ReadFloat(file, v.y);
}

void WriteVec2(FILE* file, const vec2& v)
{
    WriteFloat(file, v.x);
    WriteFloat(file, v.y);
}

bool ReadTextVec2(TextRecordReader& text, vec2& v)
{
    return text.ReadFloat(v.x) && text.ReadFloat(v.y);
}

// The material record into the scene root's materials; the pattern's own
// material becomes a copy of it.
bool ReadMaterialCopy(FILE* file, const QString& folder, std::uint32_t version, Material* target)
{
    const Material* read = g_Library.ReadMaterial(file, folder, version);
    if (read == nullptr)
        return false;
    if (target != nullptr)
        *target = *read;
    return true;
}

} // namespace

struct Pattern::StoredMesh {
    std::vector<std::uint32_t> particleIndices;
    std::vector<vec2> textureCoordinates;
    std::vector<vec2> meshPoints;
    std::vector<vec3> positions;
    std::vector<std::uint32_t> triangleIndices;

    void Resize(std::size_t vertexCount)
    {
        particleIndices.resize(vertexCount);
        textureCoordinates.resize(vertexCount);
        meshPoints.resize(vertexCount);
        positions.resize(vertexCount);
    }
    // Every triangle corner names a vertex of the mesh, and every position
    // is one the geometry can take.
    bool Fits() const
    {
        for (const std::uint32_t index : triangleIndices) {
            if (index >= positions.size())
                return false;
        }
        for (std::size_t i = 0; i < positions.size(); ++i) {
            if (!IsStoredPosition(meshPoints[i]) || !IsStoredPosition(positions[i])
                || !std::isfinite(textureCoordinates[i].x) || !std::isfinite(textureCoordinates[i].y))
                return false;
        }
        return true;
    }
};

void Pattern::WriteBinary(FILE* file)
{
    PatternDynamicsProperties::WriteBinary(file);
    WriteName(file);
    WriteBool(file, m_Draped);
    WriteFloat(file, m_MeshResolution);
    WriteFloat(file, m_VisualThickness);
    WriteUInt32(file, static_cast<std::uint32_t>(GetFileId()));
    m_Material->WriteBinary(file);
    Shape2D::WriteBinary(file);
    m_InternalShapes.WriteBinary(file);
    m_BaseLines.WriteBinary(file);
    m_PrintTextures.WriteBinary(file);
    WriteInt32(file, static_cast<std::int32_t>(m_NotchPoints.size()));
    for (const vec2& point : m_NotchPoints)
        WriteVec2(file, point);
    // The initial texture size is no longer used.
    WriteVec2(file, {0.0f, 0.0f});
    WriteUInt32(file, m_MeshVertexCount);
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
        WriteUInt32(file, m_ParticleIndices != nullptr ? m_ParticleIndices[i] : 0);
        WriteVec2(file, m_TextureCoordinates != nullptr ? m_TextureCoordinates[i] : vec2 {0.0f, 0.0f});
        WriteVec2(file, m_MeshPoints2D != nullptr ? m_MeshPoints2D[i] : vec2 {0.0f, 0.0f});
        const vec3 position = m_ParticlePositions != nullptr ? m_ParticlePositions[i] : vec3 {0.0f, 0.0f, 0.0f};
        WriteFloat(file, position.x);
        WriteFloat(file, position.y);
        WriteFloat(file, position.z);
    }
    // The start triangle index is not read back.
    WriteUInt32(file, 0);
    WriteUInt32(file, m_TriangleCount);
    for (std::uint32_t i = 0; i < 3 * m_TriangleCount; ++i)
        WriteUInt32(file, m_TriangleIndices[i]);
    m_Arrangement.Write(file);
    for (int i = 0; i < MATRIX_ELEMENTS; ++i)
        WriteFloat(file, m_PlacementMatrix[i]);
    WriteString(file, m_FirstLabel);
    WriteString(file, m_SecondLabel);
    m_Pins.WriteBinary(file);
}

bool Pattern::Read(FILE* file, std::uint32_t version, PatternEditor* editor, const char* garmentPath, bool /*mergingIntoCloth*/,
    std::int32_t baseIndex)
{
    QString folder;
    GetDirectoryPath(QFile::decodeName(garmentPath != nullptr ? garmentPath : ""), folder);
    vec2 initialTextureSize {0.0f, 0.0f};
    bool ok = PatternDynamicsProperties::Read(file, static_cast<int>(version));
    if (ok) {
        ok = version >= FIRST_BINARY_VERSION
            ? ReadBinaryRecord(file, version, editor, folder, baseIndex, initialTextureSize)
            : ReadTextRecord(file, version, editor, folder, baseIndex, initialTextureSize);
    }
    // Print corners and particle paths name mesh vertices; one beyond the
    // mesh would be read out of bounds when the print is clipped or the
    // cloth drawn. Without a mesh the cloth record's own check decides.
    ok = ok && m_PrintTextures.VertexRecordsFit(m_MeshVertexCount)
        && (m_MeshVertexCount == 0 || ParticlePathsBelow(m_MeshVertexCount));
    if (ok)
        FinishRead(version, initialTextureSize);
    // What was read belongs to the pattern, also when the record broke.
    m_InternalShapeOwners.Items() = m_InternalShapes.Items();
    m_InternalShapeOwners.SetOwns(true);
    m_BaseLineOwners.Items() = m_BaseLines.Items();
    m_BaseLineOwners.SetOwns(true);
    m_PrintTextureOwners.Items() = m_PrintTextures.Items();
    m_PrintTextureOwners.SetOwns(true);
    m_PinOwners.Items() = m_Pins.Items();
    m_PinOwners.SetOwns(true);
    return ok;
}

bool Pattern::ReadShapeRecords(FILE* file, std::uint32_t version, PatternEditor* editor, const QString& folder,
    std::int32_t baseIndex, bool withBaseLines, bool withPrints)
{
    if (!Shape2D::Read(file, version, editor, this, 0)
        || !m_InternalShapes.Read(file, version, editor, this, baseIndex))
        return false;
    if (withBaseLines && !m_BaseLines.Read(file, version, editor, this))
        return false;
    if (!withPrints)
        return true;
    const std::size_t before = m_PrintTextures.Size();
    const bool ok = m_PrintTextures.Read(file, version, editor, this, folder, baseIndex);
    for (std::size_t i = before; i < m_PrintTextures.Size(); ++i)
        AddChild(m_PrintTextures[i]);
    return ok;
}

bool Pattern::ReadBinaryRecord(FILE* file, std::uint32_t version, PatternEditor* editor, const QString& folder,
    std::int32_t baseIndex, vec2& initialTextureSize)
{
    if (!ReadName(file, version) || !ReadBool(file, m_Draped) || !ReadFloat(file, m_MeshResolution)
        || !ReadFloat(file, m_VisualThickness))
        return false;
    if (version >= FIRST_GID_VERSION) {
        std::uint32_t gid = 0;
        if (!ReadUInt32(file, gid))
            return false;
        SetFileId(static_cast<int>(gid));
    }
    if (!ReadMaterialCopy(file, folder, version, m_Material)
        || !ReadShapeRecords(file, version, editor, folder, baseIndex, true, true))
        return false;

    std::int32_t notchCount = 0;
    if (!ReadInt32(file, notchCount) || !HasBytesFor(file, notchCount, POINT_SIZE))
        return false;
    m_NotchPoints.resize(static_cast<std::size_t>(notchCount));
    for (vec2& point : m_NotchPoints) {
        if (!ReadVec2(file, point) || !IsStoredPosition(point))
            return false;
    }
    if (!ReadVec2(file, initialTextureSize))
        return false;
    if (version <= LAST_LEGACY_BOUNDARY_VERSION) {
        std::int32_t legacyCount = 0;
        if (!ReadInt32(file, legacyCount) || !HasBytesFor(file, legacyCount, LEGACY_BOUNDARY_POINT_SIZE)
            || std::fseek(file, static_cast<long>(legacyCount * LEGACY_BOUNDARY_POINT_SIZE), SEEK_CUR) != 0)
            return false;
    }
    StoredMesh mesh;
    if (!ReadBinaryMesh(file, mesh))
        return false;
    AdoptStoredMesh(mesh);

    if (!m_Arrangement.Read(file, version))
        return false;
    for (int i = 0; i < MATRIX_ELEMENTS; ++i) {
        if (!ReadFloat(file, m_PlacementMatrix[i]))
            return false;
    }
    if (version >= FIRST_LABEL_VERSION && (!ReadString(file, m_FirstLabel) || !ReadString(file, m_SecondLabel)))
        return false;
    if (version < FIRST_PIN_VERSION)
        return true;
    m_Pins.SetOwns(false);
    m_Pins.Clear();
    if (!m_Pins.Read(file))
        return false;
    // A pin names a vertex of the mesh just read.
    for (const Pin* pin : m_Pins) {
        if (m_MeshVertexCount > 0
            && (pin->GetVertex() < 0 || static_cast<std::uint32_t>(pin->GetVertex()) >= m_MeshVertexCount))
            return false;
    }
    return true;
}

bool Pattern::ReadBinaryMesh(FILE* file, StoredMesh& mesh)
{
    std::uint32_t vertexCount = 0;
    if (!ReadUInt32(file, vertexCount) || !HasBytesFor(file, vertexCount, VERTEX_SIZE))
        return false;
    mesh.Resize(vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        vec3& p = mesh.positions[i];
        if (!ReadUInt32(file, mesh.particleIndices[i]) || !ReadVec2(file, mesh.textureCoordinates[i])
            || !ReadVec2(file, mesh.meshPoints[i]) || !ReadFloat(file, p.x) || !ReadFloat(file, p.y)
            || !ReadFloat(file, p.z))
            return false;
    }
    std::uint32_t startTriangle = 0;
    std::uint32_t triangleCount = 0;
    if (!ReadUInt32(file, startTriangle) || !ReadUInt32(file, triangleCount)
        || !HasBytesFor(file, triangleCount, TRIANGLE_SIZE))
        return false;
    mesh.triangleIndices.resize(3 * static_cast<std::size_t>(triangleCount));
    for (std::uint32_t& index : mesh.triangleIndices) {
        if (!ReadUInt32(file, index))
            return false;
    }
    return mesh.Fits();
}

bool Pattern::ReadTextRecord(FILE* file, std::uint32_t version, PatternEditor* editor, const QString& folder,
    std::int32_t baseIndex, vec2& initialTextureSize)
{
    CNumericLocaleScope cLocale;
    TextRecordReader text(file);
    if (version >= FIRST_TEXT_DRAPED_VERSION) {
        std::int32_t draped = 0;
        if (!text.Expect("Draped:") || !text.ReadInt(draped) || !text.Expect("MeshResolution:")
            || !text.ReadFloat(m_MeshResolution))
            return false;
        m_Draped = draped != 0;
    }
    if (version >= FIRST_TEXT_VISUAL_THICKNESS_VERSION
        && (!text.Expect("VisualThickness:") || !text.ReadFloat(m_VisualThickness)))
        return false;
    text.SkipWhitespace();
    if (!ReadMaterialCopy(file, folder, version, m_Material))
        return false;
    text.SkipWhitespace();
    if (!ReadShapeRecords(file, version, editor, folder, baseIndex, version >= FIRST_TEXT_BASE_LINE_VERSION,
            version >= FIRST_TEXT_PRINT_VERSION))
        return false;
    if (version >= FIRST_TEXT_NOTCH_VERSION) {
        std::int32_t notchCount = 0;
        if (!text.Expect("NotchPointCount:") || !text.ReadInt(notchCount)
            || !HasBytesFor(file, notchCount, 2 * MIN_TEXT_NUMBER_SIZE))
            return false;
        m_NotchPoints.resize(static_cast<std::size_t>(notchCount));
        for (vec2& point : m_NotchPoints) {
            if (!ReadTextVec2(text, point) || !IsStoredPosition(point))
                return false;
        }
    }
    if (!text.Expect("InitTextureSize:") || !ReadTextVec2(text, initialTextureSize) || !ReadTextBoundaryPoints(file))
        return false;
    StoredMesh mesh;
    if (!ReadTextMesh(file, mesh))
        return false;
    AdoptStoredMesh(mesh);
    if (version >= FIRST_TEXT_ARRANGEMENT_VERSION) {
        text.SkipWhitespace();
        if (!m_Arrangement.Read(file, version))
            return false;
    }
    if (version >= FIRST_TEXT_PLACEMENT_VERSION) {
        for (int i = 0; i < MATRIX_ELEMENTS; ++i) {
            if (!text.ReadFloat(m_PlacementMatrix[i]))
                return false;
        }
    }
    return true;
}

bool Pattern::ReadTextBoundaryPoints(FILE* file)
{
    TextRecordReader text(file);
    std::int32_t count = 0;
    if (!text.Expect("BoundaryPointCount:") || !text.ReadInt(count)
        || !HasBytesFor(file, count, TEXT_BOUNDARY_POINT_NUMBERS * MIN_TEXT_NUMBER_SIZE))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t shapeIndex = 0;
        std::int32_t lineIndex = 0;
        float parameter = 0.0f;
        if (!text.ReadInt(shapeIndex) || !text.ReadInt(lineIndex) || !text.ReadFloat(parameter))
            return false;
        Shape2D* shape = nullptr;
        if (shapeIndex == OUTLINE_SHAPE_INDEX)
            shape = this;
        else if (shapeIndex >= 0 && static_cast<std::size_t>(shapeIndex) < m_InternalShapes.Size())
            shape = m_InternalShapes[static_cast<std::size_t>(shapeIndex)];
        if (shape == nullptr || lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= shape->GetLineList().Size())
            return false;
        m_BoundaryPointShapes.push_back(shape);
        m_BoundaryPointLines.push_back(shape->GetLineList()[static_cast<std::size_t>(lineIndex)]);
        m_BoundaryPointParameters.push_back(parameter);
    }
    return true;
}

bool Pattern::ReadTextMesh(FILE* file, StoredMesh& mesh)
{
    TextRecordReader text(file);
    std::int32_t vertexCount = 0;
    if (!text.Expect("VertexCount:") || !text.ReadInt(vertexCount)
        || !HasBytesFor(file, vertexCount, TEXT_VERTEX_NUMBERS * MIN_TEXT_NUMBER_SIZE))
        return false;
    mesh.Resize(static_cast<std::size_t>(vertexCount));
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        std::int32_t particle = 0;
        vec2 dropped;
        vec3& p = mesh.positions[i];
        if (!text.ReadInt(particle) || particle < 0 || !ReadTextVec2(text, mesh.textureCoordinates[i])
            || !ReadTextVec2(text, dropped) || !ReadTextVec2(text, mesh.meshPoints[i]) || !text.ReadFloat(p.x)
            || !text.ReadFloat(p.y) || !text.ReadFloat(p.z))
            return false;
        mesh.particleIndices[i] = static_cast<std::uint32_t>(particle);
    }
    std::int32_t startTriangle = 0;
    std::int32_t triangleCount = 0;
    if (!text.Expect("StartTriangleIndex:") || !text.ReadInt(startTriangle) || !text.Expect("TriangleCount:")
        || !text.ReadInt(triangleCount) || !HasBytesFor(file, triangleCount, 3 * MIN_TEXT_NUMBER_SIZE))
        return false;
    mesh.triangleIndices.resize(3 * static_cast<std::size_t>(triangleCount));
    for (std::uint32_t& index : mesh.triangleIndices) {
        std::int32_t stored = 0;
        if (!text.ReadInt(stored) || stored < 0)
            return false;
        index = static_cast<std::uint32_t>(stored);
    }
    return mesh.Fits();
}

void Pattern::AdoptStoredMesh(StoredMesh& mesh)
{
    const auto vertexCount = static_cast<std::uint32_t>(mesh.positions.size());
    auto* positions = new vec3[vertexCount];
    auto* meshPoints = new vec2[vertexCount];
    auto* textureCoordinates = new vec2[vertexCount];
    auto* particleIndices = new std::uint32_t[vertexCount];
    auto* triangleIndices = new std::uint32_t[mesh.triangleIndices.size()];
    std::copy(mesh.positions.begin(), mesh.positions.end(), positions);
    std::copy(mesh.meshPoints.begin(), mesh.meshPoints.end(), meshPoints);
    std::copy(mesh.textureCoordinates.begin(), mesh.textureCoordinates.end(), textureCoordinates);
    std::copy(mesh.particleIndices.begin(), mesh.particleIndices.end(), particleIndices);
    std::copy(mesh.triangleIndices.begin(), mesh.triangleIndices.end(), triangleIndices);
    SetMesh(vertexCount, static_cast<std::uint32_t>(mesh.triangleIndices.size() / 3), triangleIndices, positions,
        meshPoints);
    m_TextureCoordinates = textureCoordinates;
    m_ParticleIndices = particleIndices;
}

void Pattern::FinishRead(std::uint32_t version, const vec2& initialTextureSize)
{
    ClipPrintTextures();
    Texture* texture = GetTexture();
    if (version <= LAST_IMAGE_FRAME_TEXTURE_VERSION && texture != nullptr) {
        const mat3 uvMatrix = texture->GetTextureMatrix();
        for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i)
            m_TextureCoordinates[i] = LineGeometry::Transform(uvMatrix, m_TextureCoordinates[i]);
        const vec2 scale = texture->GetScale();
        // A zero scale component has nothing to divide by; it stays.
        texture->SetScale({scale.x != 0.0f ? initialTextureSize.x / scale.x : scale.x,
            scale.y != 0.0f ? initialTextureSize.y / scale.y : scale.y});
    }
    if (m_Material != nullptr)
        m_Material->SetDisplayMode(m_SimulationActive ? 0 : 1);
    // The stored particles and placement stand: the next meshing does not
    // place the pattern afresh.
    m_PlacementPending = false;
}

} // namespace Tandrel
