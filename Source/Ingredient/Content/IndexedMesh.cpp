#include "Common/TDGL.h"

#include "Ingredient/Content/IndexedMesh.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "Files/Mesh/ObjLoader.h"
#include "Files/Mesh/StlLoader.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Source.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tandrel {

namespace {

constexpr int32_t POSITION_SOURCE = 0;
constexpr int32_t NORMAL_SOURCE = 1;
constexpr int32_t TEXCOORD_SOURCE = 2;

bool HasRuns(uint32_t kind)
{
    return kind == PrimitivePolygon || kind == PrimitiveTriangleFan || kind == PrimitiveTriangleStrip;
}

} // namespace

IndexedMesh::IndexedMesh(Shape* owner, uint32_t kind)
    : m_Kind(kind)
    , m_Owner(owner)
{
    TD_CHECK(owner != nullptr);
}

IndexedMesh::IndexedMesh(Shape* owner, const StlMesh& solid)
    : IndexedMesh(owner, PrimitivePolygon)
{
    m_IndexCount = static_cast<uint32_t>(solid.PositionIndices().size());
    m_RunLengths = solid.FaceSizes();
    if (m_IndexCount != 0) {
        SetPositionIndices(POSITION_SOURCE, solid.PositionIndices().data());
        ShareNormalIndices(NORMAL_SOURCE);
    }
}

IndexedMesh::IndexedMesh(Shape* owner, uint32_t kind, uint32_t count, const uint32_t* indices, bool withTexCoords)
    : IndexedMesh(owner, kind)
{
    m_IndexCount = count;
    if (count != 0) {
        SetPositionIndices(POSITION_SOURCE, indices);
        ShareNormalIndices(NORMAL_SOURCE);
        if (withTexCoords)
            ShareAttributeIndices(TEXCOORD_SOURCE, 0);
    }
    m_Unified = true;
}

IndexedMesh::IndexedMesh(Shape* owner, const ObjMesh& group)
    : IndexedMesh(owner, PrimitivePolygon)
{
    m_IndexCount = static_cast<uint32_t>(group.PositionIndices().size());
    m_RunLengths = group.FaceSizes();
    if (m_IndexCount != 0) {
        SetPositionIndices(POSITION_SOURCE, group.PositionIndices().data());
        ShareNormalIndices(NORMAL_SOURCE);
        if (!group.TexCoordIndices().empty()) {
            std::vector<uint32_t> texCoords = group.TexCoordIndices();
            AddAttributeIndicesFromList(TEXCOORD_SOURCE, texCoords);
        }
    }
}

IndexedMesh::~IndexedMesh()
{
    FreeOwnArrays();
    delete[] m_PositionIndices;
}

void IndexedMesh::FreeOwnArrays()
{
    if (!m_NormalsShared)
        delete[] m_NormalIndices;
    m_NormalIndices = nullptr;
    if (!m_ColorsShared)
        delete[] m_ColorIndices;
    m_ColorIndices = nullptr;
    // An array is the mesh's own unless it is the position array: sets added
    // before a shared one stay owned.
    for (uint32_t*& array : m_TexCoordIndices) {
        if (array != m_PositionIndices)
            delete[] array;
        array = nullptr;
    }
}

const float* IndexedMesh::SourceData(int32_t source) const
{
    const Source* found = m_Owner->GetSource(source);
    return found ? found->GetData() : nullptr;
}

uint32_t* IndexedMesh::NewIndexArray(const uint32_t* indices) const
{
    uint32_t* array = new uint32_t[m_IndexCount];
    if (indices)
        std::memcpy(array, indices, sizeof(uint32_t) * m_IndexCount);
    return array;
}

void IndexedMesh::SetPositionIndices(int32_t source, const uint32_t* indices)
{
    TD_CHECK(m_IndexCount != 0);
    m_PositionIndices = NewIndexArray(indices);
    m_PositionSource = source;
    m_PositionData = SourceData(source);
}

void IndexedMesh::SetPositionIndicesFromList(int32_t source, std::vector<uint32_t>& list)
{
    TD_CHECK(m_IndexCount != 0);
    TD_CHECK(list.size() >= m_IndexCount);
    SetPositionIndices(source, list.data());
    list.clear();
}

void IndexedMesh::SetNormalIndices(int32_t source, const uint32_t* indices)
{
    TD_CHECK(m_IndexCount != 0);
    m_NormalsShared = false;
    m_NormalIndices = NewIndexArray(indices);
    m_NormalSource = source;
    m_NormalData = SourceData(source);
}

void IndexedMesh::ShareNormalIndices(int32_t source)
{
    if (!m_NormalsShared)
        delete[] m_NormalIndices;
    m_NormalsShared = true;
    m_NormalIndices = m_PositionIndices;
    m_NormalSource = source;
    m_NormalData = SourceData(source);
}

void IndexedMesh::SetColorIndices(int32_t source, const uint32_t* indices)
{
    TD_CHECK(m_IndexCount != 0);
    m_ColorsShared = false;
    m_ColorIndices = NewIndexArray(indices);
    m_ColorSource = source;
    m_ColorData = SourceData(source);
}

void IndexedMesh::ShareColorIndices(int32_t source)
{
    if (!m_ColorsShared)
        delete[] m_ColorIndices;
    m_ColorsShared = true;
    m_ColorIndices = m_PositionIndices;
    m_ColorSource = source;
    m_ColorData = SourceData(source);
}

uint32_t* IndexedMesh::AddAttributeIndices(int32_t source, int32_t setNumber, const uint32_t* indices)
{
    TD_CHECK(m_IndexCount != 0);
    m_TexCoordsShared = false;
    uint32_t* array = NewIndexArray(indices);
    m_TexCoordIndices.PushBack(array);
    if (Source* found = m_Owner->GetSource(source))
        found->ConvertToTexCoords();
    m_TexCoordSources.push_back(source);
    m_TexCoordData.push_back(SourceData(source));
    m_TexCoordSetNumbers.push_back(setNumber);
    return array;
}

uint32_t* IndexedMesh::AddAttributeIndicesFromList(int32_t source, std::vector<uint32_t>& list)
{
    TD_CHECK(m_IndexCount != 0);
    TD_CHECK(list.size() >= m_IndexCount);
    uint32_t* array = AddAttributeIndices(source, 0, list.data());
    list.clear();
    return array;
}

void IndexedMesh::ShareAttributeIndices(int32_t source, int32_t setNumber)
{
    m_TexCoordsShared = true;
    m_TexCoordIndices.PushBack(m_PositionIndices);
    m_TexCoordSources.push_back(source);
    m_TexCoordData.push_back(SourceData(source));
    m_TexCoordSetNumbers.push_back(setNumber);
}

void IndexedMesh::ShareAllIndices()
{
    m_PositionData = SourceData(m_PositionSource);
    if (m_NormalIndices)
        ShareNormalIndices(m_NormalSource);
    if (m_ColorIndices)
        ShareColorIndices(m_ColorSource);
    if (!m_TexCoordIndices.IsEmpty()) {
        for (uint32_t*& array : m_TexCoordIndices) {
            if (array != m_PositionIndices)
                delete[] array;
            array = m_PositionIndices;
        }
        m_TexCoordsShared = true;
        for (size_t set = 0; set < m_TexCoordSources.size(); ++set)
            m_TexCoordData[set] = SourceData(m_TexCoordSources[set]);
    }
    m_Unified = true;
}

bool IndexedMesh::HasBrokenPolygon() const
{
    if (m_Kind != PrimitivePolygon)
        return false;
    return std::any_of(m_RunLengths.begin(), m_RunLengths.end(), [](uint32_t run) { return run < 3; });
}

uint32_t IndexedMesh::CountTriangles() const
{
    uint32_t triangles = 0;
    // Strip and fan runs of fewer than 3 corners give no triangle.
    for (uint32_t run : m_RunLengths)
        triangles += run >= 3 ? run - 2 : 0;
    return triangles;
}

void IndexedMesh::FillTriangles(const uint32_t* from, uint32_t* to) const
{
    uint32_t offset = 0;
    for (uint32_t run : m_RunLengths) {
        for (uint32_t k = 0; k + 2 < run; ++k) {
            const uint32_t o = offset;
            if (m_Kind == PrimitiveTriangleStrip && k % 2 == 1) {
                // Odd strip triangles swap their first two corners to keep
                // the strip's orientation.
                *to++ = from[o + k + 1];
                *to++ = from[o + k];
            } else if (m_Kind == PrimitiveTriangleStrip) {
                *to++ = from[o + k];
                *to++ = from[o + k + 1];
            } else {
                *to++ = from[o];
                *to++ = from[o + k + 1];
            }
            *to++ = from[o + k + 2];
        }
        offset += run;
    }
}

bool IndexedMesh::Triangulate()
{
    if (m_Kind == PrimitiveTriangles)
        return true;
    if (!HasRuns(m_Kind) || HasBrokenPolygon())
        return false;
    uint64_t corners = 0;
    for (uint32_t run : m_RunLengths)
        corners += run;
    // Runs reaching past the corners come only from a broken file.
    if (corners > m_IndexCount || (corners != 0 && !m_PositionIndices))
        return false;

    const uint32_t count = 3 * CountTriangles();
    auto rebuild = [&](const uint32_t* from) {
        uint32_t* to = new uint32_t[count];
        FillTriangles(from, to);
        return to;
    };
    uint32_t* positions = m_PositionIndices ? rebuild(m_PositionIndices) : nullptr;
    uint32_t* normals = m_NormalIndices && !m_NormalsShared ? rebuild(m_NormalIndices) : nullptr;
    uint32_t* colors = m_ColorIndices && !m_ColorsShared ? rebuild(m_ColorIndices) : nullptr;
    std::vector<uint32_t*> texCoords;
    for (uint32_t* array : m_TexCoordIndices)
        texCoords.push_back(array && array != m_PositionIndices ? rebuild(array) : nullptr);

    // Shared attributes follow the new position array; own ones take their
    // rebuilt arrays.
    for (size_t set = 0; set < texCoords.size(); ++set) {
        uint32_t*& array = m_TexCoordIndices[set];
        if (array && array != m_PositionIndices) {
            delete[] array;
            array = texCoords[set];
        } else if (array) {
            array = positions;
        }
    }
    if (m_NormalIndices) {
        if (m_NormalsShared) {
            m_NormalIndices = positions;
        } else {
            delete[] m_NormalIndices;
            m_NormalIndices = normals;
        }
    }
    if (m_ColorIndices) {
        if (m_ColorsShared) {
            m_ColorIndices = positions;
        } else {
            delete[] m_ColorIndices;
            m_ColorIndices = colors;
        }
    }
    delete[] m_PositionIndices;
    m_PositionIndices = positions;
    m_IndexCount = count;
    m_Kind = PrimitiveTriangles;
    m_RunLengths.clear();
    return true;
}

QString IndexedMesh::GetKindName() const
{
    switch (m_Kind) {
    case PrimitiveLines:
        return QStringLiteral("LINE");
    case PrimitiveLineStrip:
        return QStringLiteral("LINE STRIP");
    case PrimitiveTriangles:
        return QStringLiteral("TRIANGLE");
    case PrimitiveTriangleFan:
        return QStringLiteral("TRIANGLE FAN");
    case PrimitivePolygon:
        return QStringLiteral("POLYGON");
    default:
        return QStringLiteral("TRIANGLE STRIP");
    }
}

uint32_t IndexedMesh::GetPrimitiveCount() const
{
    if (m_Kind == PrimitiveTriangles)
        return m_IndexCount / 3;
    if (m_Kind == PrimitiveLines)
        return m_IndexCount / 2;
    return static_cast<uint32_t>(m_RunLengths.size());
}

int IndexedMesh::RayPick(const vec3& origin, const vec3& direction, vec3& hit) const
{
    if (m_Kind != PrimitiveTriangles || !m_PositionIndices || !m_PositionData)
        return -1;
    const vec3* vertices = reinterpret_cast<const vec3*>(m_PositionData);
    float best = std::numeric_limits<float>::max();
    int result = -1;
    vec3 candidate;
    for (uint32_t i = 0; i < m_IndexCount / 3; ++i) {
        if (RayTriangleIntersect(vertices, m_PositionIndices, i, origin, direction, candidate) && candidate.z < best) {
            best = candidate.z;
            hit = candidate;
            result = static_cast<int>(i);
        }
    }
    return result;
}

void IndexedMesh::DrawRunsWithArrays() const
{
    if (m_Kind == PrimitiveTriangles || m_Kind == PrimitiveLines) {
        glDrawElements(m_Kind, static_cast<GLsizei>(m_IndexCount), GL_UNSIGNED_INT, m_PositionIndices);
        return;
    }
    uint32_t offset = 0;
    for (uint32_t run : m_RunLengths) {
        glDrawElements(m_Kind, static_cast<GLsizei>(run), GL_UNSIGNED_INT, m_PositionIndices + offset);
        offset += run;
    }
}

void IndexedMesh::DrawGeometry() const
{
    if (!m_PositionIndices || !m_PositionData)
        return;
    if (m_Unified) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_PositionData);
        DrawRunsWithArrays();
        glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    auto emitPosition
        = [this](uint32_t corner) { glVertex3fv(m_PositionData + 3 * static_cast<size_t>(m_PositionIndices[corner])); };
    if (m_Kind == PrimitiveTriangles || m_Kind == PrimitiveLines) {
        glBegin(m_Kind);
        for (uint32_t c = 0; c < m_IndexCount; ++c)
            emitPosition(c);
        glEnd();
        return;
    }
    uint32_t corner = 0;
    for (uint32_t run : m_RunLengths) {
        glBegin(m_Kind);
        for (uint32_t k = 0; k < run; ++k)
            emitPosition(corner++);
        glEnd();
    }
}

void IndexedMesh::Draw(Material* material, bool useTextures, const TextureUnitList& units, cwc::glShader* shader) const
{
    if (material->IsFullyTransparent() || !m_PositionIndices || m_IndexCount == 0)
        return;
    material->Apply(useTextures, shader);
    const bool texCoords = !m_TexCoordIndices.IsEmpty();
    if (m_Unified) {
        if (texCoords) {
            for (size_t unit = 0; unit < units.size(); ++unit) {
                glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 0, m_TexCoordData[units[unit]]);
            }
        }
        DrawRunsWithArrays();
        if (texCoords) {
            for (size_t unit = 0; unit < units.size(); ++unit) {
                glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
            glClientActiveTexture(GL_TEXTURE0);
        }
    } else if (m_Kind == PrimitiveTriangles || m_Kind == PrimitiveLines) {
        DrawImmediate(m_Kind, m_IndexCount, units);
    } else {
        uint32_t corner = 0;
        for (uint32_t run : m_RunLengths) {
            glBegin(m_Kind);
            for (uint32_t k = 0; k < run; ++k)
                EmitVertex(corner++, units);
            glEnd();
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void IndexedMesh::EmitVertex(uint32_t corner, const TextureUnitList& units) const
{
    if (m_NormalIndices && m_NormalData)
        glNormal3fv(m_NormalData + 3 * static_cast<size_t>(m_NormalIndices[corner]));
    if (m_ColorIndices && m_ColorData) {
        const Source* colors = m_Owner->GetSource(m_ColorSource);
        const int components = colors ? colors->GetComponents() : 3;
        const float* color = m_ColorData + static_cast<size_t>(components) * m_ColorIndices[corner];
        if (components == 4)
            glColor4fv(color);
        else
            glColor3fv(color);
    }
    if (!m_TexCoordIndices.IsEmpty()) {
        for (size_t unit = 0; unit < units.size(); ++unit) {
            const uint32_t set = units[unit];
            glMultiTexCoord2fv(GL_TEXTURE0 + static_cast<GLenum>(unit),
                m_TexCoordData[set] + 2 * static_cast<size_t>(m_TexCoordIndices[set][corner]));
        }
    }
    glVertex3fv(m_PositionData + 3 * static_cast<size_t>(m_PositionIndices[corner]));
}

void IndexedMesh::DrawImmediate(uint32_t kind, uint32_t count, const TextureUnitList& units) const
{
    glBegin(kind);
    for (uint32_t c = 0; c < count; ++c)
        EmitVertex(c, units);
    glEnd();
}

} // namespace Tandrel
