#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Shapes/PrintTextureList.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Tandrel {

namespace {

constexpr std::uint32_t FIRST_BINARY_VERSION = 50;
// Up to this version the triangle field holds the index count, and texture
// coordinates and scale are stored in the image's own frame.
constexpr std::uint32_t LAST_INDEX_COUNT_VERSION = 57;
constexpr std::uint32_t FIRST_FOLDED_VERSION = 43;
// Text records from this version carry the material and the overlay.
constexpr std::uint32_t FIRST_TEXT_OVERLAY_VERSION = 49;
constexpr float MILLIMETRES_PER_INCH = 25.4f;
// The fixed fields of a binary print record after its shape and material:
// initial size, vertex, triangle and record counts.
constexpr std::int64_t MIN_BINARY_PRINT_SIZE = 20;
constexpr std::int64_t TEXTURE_COORDINATE_SIZE = 8;
constexpr std::int64_t TRIANGLE_SIZE = 12;
// A number of a text record takes a digit and a separator at least.
constexpr std::int64_t MIN_TEXT_NUMBER_SIZE = 2;
constexpr std::int64_t TEXT_RECORD_NUMBERS = 7;
constexpr std::int64_t MIN_TEXT_PRINT_SIZE = 16;
constexpr std::size_t MAX_TEXT_LABEL_LENGTH = 32;

// The image's size in millimetres at its own resolution; (1, 1) without an
// image that knows its resolution.
vec2 InitialTextureSize(const Texture* texture)
{
    const Image* image = texture != nullptr ? texture->GetImage() : nullptr;
    if (image == nullptr || image->GetResolutionX() == 0)
        return {1.0f, 1.0f};
    const float dotsPerInch = static_cast<float>(image->GetResolutionX());
    return {static_cast<float>(image->GetWidth()) / dotsPerInch * MILLIMETRES_PER_INCH,
        static_cast<float>(image->GetHeight()) / dotsPerInch * MILLIMETRES_PER_INCH};
}

bool ReadVertexRecord(FILE* file, PrintTextureVertex& record)
{
    std::uint8_t reserved[4];
    return ReadUInt32(file, record.m_NormalVertex) && ReadUInt32(file, record.m_A) && ReadUInt32(file, record.m_B)
        && ReadUInt32(file, record.m_C) && ReadFloat(file, record.m_U) && ReadFloat(file, record.m_V)
        && ReadFloat(file, record.m_W) && ReadBytes(file, reserved, sizeof reserved);
}

void WriteVertexRecord(FILE* file, const PrintTextureVertex& record)
{
    WriteUInt32(file, record.m_NormalVertex);
    WriteUInt32(file, record.m_A);
    WriteUInt32(file, record.m_B);
    WriteUInt32(file, record.m_C);
    WriteFloat(file, record.m_U);
    WriteFloat(file, record.m_V);
    WriteFloat(file, record.m_W);
    WriteUInt32(file, 0);
}

} // namespace

void PrintTexture::WriteBinary(FILE* file)
{
    Shape2D::WriteBinary(file);
    m_Material->WriteBinary(file);
    const vec2 size = InitialTextureSize(GetTexture());
    WriteFloat(file, size.x);
    WriteFloat(file, size.y);
    WriteUInt32(file, m_MeshVertexCount);
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
        const vec2 uv = m_TextureCoordinates != nullptr ? m_TextureCoordinates[i] : vec2 {0.0f, 0.0f};
        WriteFloat(file, uv.x);
        WriteFloat(file, uv.y);
    }
    WriteUInt32(file, m_TriangleCount);
    for (std::uint32_t i = 0; i < 3 * m_TriangleCount; ++i)
        WriteUInt32(file, m_TriangleIndices[i]);
    WriteInt32(file, static_cast<std::int32_t>(m_VertexRecords.size()));
    for (const PrintTextureVertex& record : m_VertexRecords)
        WriteVertexRecord(file, record);
}

bool PrintTexture::Read(FILE* file, std::uint32_t version, PatternEditor* editor, Pattern* pattern,
    const QString& folder, int bendingWingBase)
{
    StoredOverlay overlay;
    const bool ok = version >= FIRST_BINARY_VERSION
        ? ReadBinaryRecord(file, version, editor, pattern, folder, bendingWingBase, overlay)
        : ReadTextRecord(file, version, editor, folder, overlay);
    if (!ok || !overlay.Fits()) {
        ReleaseLists();
        FreeMeshArrays();
        m_MeshVertexCount = 0;
        m_TriangleCount = 0;
        m_VertexRecords.clear();
        return false;
    }
    const auto vertexCount = static_cast<std::uint32_t>(overlay.m_TextureCoordinates.size());
    auto* uvs = new vec2[vertexCount];
    std::copy(overlay.m_TextureCoordinates.begin(), overlay.m_TextureCoordinates.end(), uvs);
    std::uint32_t* indices = nullptr;
    if (!overlay.m_Indices.empty()) {
        indices = new std::uint32_t[overlay.m_Indices.size()];
        std::copy(overlay.m_Indices.begin(), overlay.m_Indices.end(), indices);
    }
    SetMeshArrays(vertexCount, static_cast<std::uint32_t>(overlay.m_Indices.size() / 3), indices, nullptr, uvs);
    m_VertexRecords = std::move(overlay.m_Records);
    m_OverlayPoints.clear();
    SetHidePoints(true);
    m_Editor = editor;

    Texture* texture = GetTexture();
    if (version <= LAST_INDEX_COUNT_VERSION && texture != nullptr) {
        const mat3 uvMatrix = texture->GetTextureMatrix();
        for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i)
            m_TextureCoordinates[i] = LineGeometry::Transform(uvMatrix, m_TextureCoordinates[i]);
        const vec2 scale = texture->GetScale();
        // A zero scale component has no size to convert from; it stays.
        texture->SetScale({scale.x != 0.0f ? overlay.m_InitialSize.x / scale.x : scale.x,
            scale.y != 0.0f ? overlay.m_InitialSize.y / scale.y : scale.y});
    }
    return true;
}

bool PrintTexture::StoredOverlay::Fits() const
{
    const std::size_t vertexCount = m_TextureCoordinates.size();
    // The cloth places overlay vertex i by record i.
    if (m_Records.size() != vertexCount || m_Indices.size() % 3 != 0)
        return false;
    return std::all_of(m_Indices.begin(), m_Indices.end(), [&](std::uint32_t index) { return index < vertexCount; });
}

bool PrintTexture::ReadMaterialRecord(FILE* file, const QString& folder, std::uint32_t version)
{
    bool whole = false;
    Material material(file, folder, version, &whole);
    if (!whole)
        return false;
    *m_Material = material;
    return true;
}

bool PrintTexture::ReadBinaryRecord(FILE* file, std::uint32_t version, PatternEditor* editor, Pattern* pattern,
    const QString& folder, int bendingWingBase, StoredOverlay& overlay)
{
    if (!Shape2D::Read(file, version, editor, pattern, bendingWingBase) || !ReadMaterialRecord(file, folder, version))
        return false;

    std::uint32_t vertexCount = 0;
    if (!ReadFloat(file, overlay.m_InitialSize.x) || !ReadFloat(file, overlay.m_InitialSize.y)
        || !ReadUInt32(file, vertexCount) || !HasBytesFor(file, vertexCount, TEXTURE_COORDINATE_SIZE))
        return false;
    overlay.m_TextureCoordinates.resize(vertexCount);
    for (vec2& uv : overlay.m_TextureCoordinates) {
        if (!ReadFloat(file, uv.x) || !ReadFloat(file, uv.y))
            return false;
    }

    std::uint32_t triangleCount = 0;
    if (!ReadUInt32(file, triangleCount))
        return false;
    if (version <= LAST_INDEX_COUNT_VERSION) {
        if (triangleCount % 3 != 0)
            return false;
        triangleCount /= 3;
    }
    if (!HasBytesFor(file, triangleCount, TRIANGLE_SIZE))
        return false;
    overlay.m_Indices.resize(3 * static_cast<std::size_t>(triangleCount));
    for (std::uint32_t& index : overlay.m_Indices) {
        if (!ReadUInt32(file, index))
            return false;
    }

    std::int32_t recordCount = 0;
    if (!ReadInt32(file, recordCount) || !HasBytesFor(file, recordCount, RECORD_VERTEX_SIZE))
        return false;
    overlay.m_Records.resize(static_cast<std::size_t>(recordCount));
    for (PrintTextureVertex& record : overlay.m_Records) {
        if (!ReadVertexRecord(file, record))
            return false;
    }
    return true;
}

bool PrintTexture::ReadTextRecord(
    FILE* file, std::uint32_t version, PatternEditor* editor, const QString& folder, StoredOverlay& overlay)
{
    ReleaseLists();
    TextRecordReader text(file);
    std::int32_t value = 0;
    if (!text.Expect("IsHole:") || !text.ReadInt(value))
        return false;
    m_IsHole = value != 0;
    if (version >= FIRST_FOLDED_VERSION) {
        if (!text.Expect("Folded:") || !text.ReadInt(value))
            return false;
        m_Folded = value != 0;
    }
    if (version >= FIRST_TEXT_OVERLAY_VERSION) {
        text.SkipWhitespace();
        if (!ReadMaterialRecord(file, folder, version) || !ReadTextOverlay(text, file, overlay))
            return false;
    }
    bool ok = false;
    {
        CNumericLocaleScope cLocale;
        text.SkipWhitespace();
        ok = ReadMatrix(file, version) && m_PointList.Read(file, version)
            && m_LineList.Read(file, version, m_PointList);
    }
    AdoptOutlineLists();
    if (!ok)
        return false;
    m_Editor = editor;
    m_EditState = EDIT_STATE_LOADED;
    UpdateGeometry();
    return true;
}

bool PrintTexture::ReadTextOverlay(TextRecordReader& text, FILE* file, StoredOverlay& overlay)
{
    std::int32_t count = 0;
    if (!text.Expect("InitTextureSize:") || !text.ReadFloat(overlay.m_InitialSize.x)
        || !text.ReadFloat(overlay.m_InitialSize.y) || !text.Expect("VertexCount:") || !text.ReadInt(count)
        || !HasBytesFor(file, count, 2 * MIN_TEXT_NUMBER_SIZE))
        return false;
    overlay.m_TextureCoordinates.resize(static_cast<std::size_t>(count));
    for (vec2& uv : overlay.m_TextureCoordinates) {
        if (!text.ReadFloat(uv.x) || !text.ReadFloat(uv.y))
            return false;
    }
    if (!text.Expect("IndexCount:") || !text.ReadInt(count) || !HasBytesFor(file, count, MIN_TEXT_NUMBER_SIZE))
        return false;
    overlay.m_Indices.resize(static_cast<std::size_t>(count));
    for (std::uint32_t& index : overlay.m_Indices) {
        std::int32_t stored = 0;
        if (!text.ReadInt(stored) || stored < 0)
            return false;
        index = static_cast<std::uint32_t>(stored);
    }
    if (!text.Expect("TrianglePointListSize:") || !text.ReadInt(count)
        || !HasBytesFor(file, count, TEXT_RECORD_NUMBERS * MIN_TEXT_NUMBER_SIZE))
        return false;
    overlay.m_Records.resize(static_cast<std::size_t>(count));
    for (PrintTextureVertex& record : overlay.m_Records) {
        std::int32_t corners[4] = {0, 0, 0, 0};
        for (std::int32_t& corner : corners) {
            if (!text.ReadInt(corner) || corner < 0)
                return false;
        }
        if (!text.ReadFloat(record.m_U) || !text.ReadFloat(record.m_V) || !text.ReadFloat(record.m_W))
            return false;
        record.m_NormalVertex = static_cast<std::uint32_t>(corners[0]);
        record.m_A = static_cast<std::uint32_t>(corners[1]);
        record.m_B = static_cast<std::uint32_t>(corners[2]);
        record.m_C = static_cast<std::uint32_t>(corners[3]);
    }
    return true;
}

void PrintTextureList::WriteBinary(FILE* file) const
{
    WriteInt32(file, Count());
    for (PrintTexture* print : *this)
        print->WriteBinary(file);
}

bool PrintTextureList::Read(FILE* file, std::uint32_t version, PatternEditor* editor, Pattern* pattern,
    const QString& folder, int bendingWingBase)
{
    std::int32_t count = 0;
    if (version >= FIRST_BINARY_VERSION) {
        if (!ReadInt32(file, count))
            return false;
    } else {
        TextRecordReader text(file);
        if (!text.Expect("PrintTextureCount:") || !text.ReadInt(count))
            return false;
    }
    const bool binary = version >= FIRST_BINARY_VERSION;
    if (!HasBytesFor(file, count, binary ? MIN_BINARY_PRINT_SIZE : MIN_TEXT_PRINT_SIZE))
        return false;
    std::vector<std::unique_ptr<PrintTexture>> prints;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!binary) {
            TextRecordReader text(file);
            std::string label;
            if (!text.ReadToken(label, MAX_TEXT_LABEL_LENGTH) || label.rfind("PrintTexture[", 0) != 0)
                return false;
            text.SkipWhitespace();
        }
        auto print = std::make_unique<PrintTexture>();
        if (!print->Read(file, version, editor, pattern, folder, bendingWingBase))
            return false;
        prints.push_back(std::move(print));
    }
    for (std::unique_ptr<PrintTexture>& print : prints)
        PushBack(print.release());
    return true;
}

} // namespace Tandrel
