// The solver state block of garment files: binary from file version 50,
// text before.
#include "Simulation/Solver/DeforZelm.h"

#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Simulation/Solver/TextScan.h"

#include <utility>

namespace Tandrel {

namespace {

constexpr int FirstBinaryVersion = 50;
// Text files from this version carry vertex and edge layers.
constexpr int LayerVersion = 22;
// Text files up to this version kept the structural springs in edge order
// and did not store the triangles' edge springs.
constexpr int LastImplicitEdgeSpringVersion = 23;
constexpr int64_t ConstraintBytes = 16;
// The shortest text of one value ("0 ").
constexpr int64_t MinTextValueBytes = 2;
constexpr int64_t WingTextValues = 29;
constexpr int64_t SpringTextValues = 6;

bool IsCorner(const uint32_t* corners, uint32_t vertex)
{
    return corners[0] == vertex || corners[1] == vertex || corners[2] == vertex;
}

template <typename Record> bool ReadRecords(FILE* file, int version, std::vector<Record>& records)
{
    for (Record& record : records) {
        if (!record.Read(file, version))
            return false;
    }
    return true;
}

} // namespace

void DeforZelm::Write(FILE* file) const
{
    WriteBinary(file);
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        WriteInt32(file, m_ConstraintKinds[i]);
        const std::vector<VertexSolidTriangleCollision>& contacts = m_VertexRecords[i].m_SolidContacts;
        if (contacts.empty()) {
            WriteInt32(file, -1);
            WriteFloat(file, 0.0f);
            WriteFloat(file, 0.0f);
        } else {
            WriteInt32(file, static_cast<int32_t>(contacts.front().m_Triangle));
            WriteFloat(file, contacts.front().m_Weights[1]);
            WriteFloat(file, contacts.front().m_Weights[2]);
        }
    }
    for (const DeforZelmVertex& vertex : m_Vertices)
        WriteInt32(file, vertex.m_Layer);
    for (const DeforZelmEdge& edge : m_Edges)
        WriteInt32(file, edge.m_Layer);
    for (const DeforZelmTriangle& triangle : m_Triangles)
        triangle.Write(file);
    WriteUInt32(file, GetWingCount());
    for (const BendingWing& wing : m_Wings)
        wing.Write(file);
    WriteUInt32(file, GetSpringCount());
    for (const Spring& spring : m_Springs)
        spring.Write(file);
}

bool DeforZelm::Read(FILE* file, int version, const std::vector<Mesh*>& colliders, const DeforZelmProperties& settings)
{
    ClearState();
    m_Colliders = colliders;
    SetProperties(settings);
    if (ReadState(file, version))
        return true;
    DiscardState();
    return false;
}

void DeforZelm::DiscardState()
{
    ClearState();
    ReleaseCollisionData();
    m_Positions.clear();
    m_VertexNormals.clear();
    m_Indices.clear();
    m_TriangleNormals.clear();
}

bool DeforZelm::ReadState(FILE* file, int version)
{
    if (!InteractiveMesh::Read(file, version))
        return false;
    const uint32_t vertexCount = GetVertexCount();
    m_Vertices.assign(vertexCount, DeforZelmVertex());
    m_Edges.assign(GetEdgeCount(), DeforZelmEdge());
    m_Triangles.assign(GetTriangleCount(), DeforZelmTriangle());
    std::vector<int32_t> kinds(vertexCount, ConstraintFree);
    const bool read = version >= FirstBinaryVersion ? ReadBinarySections(file, version, kinds)
                                                    : ReadTextSections(file, version, kinds);
    if (!read)
        return false;
    if (version <= LastImplicitEdgeSpringVersion) {
        for (uint32_t t = 0; t < GetTriangleCount(); ++t)
            for (int k = 0; k < 3; ++k)
                m_Triangles[t].m_EdgeSprings[k] = m_TriangleRecords[t].m_Edges[k];
    }
    if (!RecordsConsistent())
        return false;

    // Pins stay pins in space; collider attachments are not restored.
    for (int32_t& kind : kinds)
        kind = kind == ConstraintPinned ? ConstraintPinned : ConstraintFree;
    m_ConstraintKinds = std::move(kinds);
    m_PlaneNormals.assign(vertexCount, vec3(0.0f, 0.0f, 0.0f));
    AllocateAllWorkArrays();
    return true;
}

bool DeforZelm::ReadBinarySections(FILE* file, int version, std::vector<int32_t>& kinds)
{
    if (!HasBytesFor(file, static_cast<int64_t>(kinds.size()), ConstraintBytes))
        return false;
    for (int32_t& kind : kinds) {
        int32_t contactTriangle = 0;
        float u = 0.0f, v = 0.0f;
        if (!ReadInt32(file, kind) || !ReadInt32(file, contactTriangle) || !ReadFloat(file, u) || !ReadFloat(file, v))
            return false;
    }
    for (DeforZelmVertex& vertex : m_Vertices) {
        if (!ReadInt32(file, vertex.m_Layer))
            return false;
    }
    for (DeforZelmEdge& edge : m_Edges) {
        if (!ReadInt32(file, edge.m_Layer))
            return false;
    }
    if (!HasBytesFor(file, static_cast<int64_t>(m_Triangles.size()), DeforZelmTriangle::BinarySize(version))
        || !ReadRecords(file, version, m_Triangles))
        return false;

    uint32_t wingCount = 0;
    if (!ReadUInt32(file, wingCount) || !HasBytesFor(file, wingCount, BendingWing::BinarySize(version)))
        return false;
    m_Wings.assign(wingCount, BendingWing());
    if (!ReadRecords(file, version, m_Wings))
        return false;

    uint32_t springCount = 0;
    if (!ReadUInt32(file, springCount) || !HasBytesFor(file, springCount, Spring::BinarySize(version)))
        return false;
    m_Springs.assign(springCount, Spring());
    return ReadRecords(file, version, m_Springs);
}

bool DeforZelm::ReadTextSections(FILE* file, int version, std::vector<int32_t>& kinds)
{
    const CNumericLocaleScope cLocale;
    if (!ScanLiteral(file, " Constraint: %n")
        || !HasBytesFor(file, static_cast<int64_t>(kinds.size()), 4 * MinTextValueBytes))
        return false;
    for (int32_t& kind : kinds) {
        int32_t contactTriangle = 0;
        float u = 0.0f, v = 0.0f;
        if (!ScanInt(file, kind) || !ScanInt(file, contactTriangle) || !ScanFloat(file, u) || !ScanFloat(file, v))
            return false;
    }
    if (!ScanLiteral(file, " DeforZelmVertex: %n"))
        return false;
    for (DeforZelmVertex& vertex : m_Vertices) {
        if (!SkipFloat(file) || (version >= LayerVersion && !ScanInt(file, vertex.m_Layer)))
            return false;
    }
    if (version >= LayerVersion) {
        if (!ScanLiteral(file, " DeforZelmEdge: %n"))
            return false;
        for (DeforZelmEdge& edge : m_Edges) {
            if (!ScanInt(file, edge.m_Layer))
                return false;
        }
    }
    if (!ScanLiteral(file, " DeforZelmTriangle: %n") || !ReadRecords(file, version, m_Triangles))
        return false;

    int wingCount = 0;
    if (std::fscanf(file, " BendingWingCount: %d", &wingCount) != 1
        || !HasBytesFor(file, wingCount, WingTextValues * MinTextValueBytes))
        return false;
    m_Wings.assign(static_cast<size_t>(wingCount), BendingWing());
    if (!ReadRecords(file, version, m_Wings))
        return false;

    int springCount = 0;
    int seamSpringCount = 0;
    if (std::fscanf(file, " SpringCount: %d", &springCount) != 1
        || std::fscanf(file, " SeamSpringCount: %d", &seamSpringCount) != 1
        || !HasBytesFor(file, springCount, SpringTextValues * MinTextValueBytes))
        return false;
    m_Springs.assign(static_cast<size_t>(springCount), Spring());
    if (!ReadRecords(file, version, m_Springs))
        return false;
    std::fscanf(file, "\n");
    return true;
}

bool DeforZelm::RecordsConsistent() const
{
    const uint32_t vertexCount = GetVertexCount();
    const uint32_t triangleCount = GetTriangleCount();
    const uint32_t springCount = GetSpringCount();
    for (const DeforZelmTriangle& triangle : m_Triangles) {
        for (uint32_t spring : triangle.m_EdgeSprings) {
            if (spring >= springCount)
                return false;
        }
    }
    for (const BendingWing& wing : m_Wings) {
        if (wing.m_Triangle1 >= triangleCount || wing.m_Triangle2 >= triangleCount || wing.m_CrossSpring >= springCount)
            return false;
        for (uint32_t spring : wing.m_EdgeSprings) {
            if (spring >= springCount)
                return false;
        }
        // Triangle 1 runs tip 1, hinge 2, hinge 1; tip 2 is a corner of
        // triangle 2.
        const uint32_t* first = &m_Indices[3 * wing.m_Triangle1];
        const uint32_t* second = &m_Indices[3 * wing.m_Triangle2];
        if (!IsCorner(first, wing.m_Tip1) || !IsCorner(first, wing.m_Hinge1) || !IsCorner(first, wing.m_Hinge2)
            || !IsCorner(second, wing.m_Tip2))
            return false;
    }
    for (const Spring& spring : m_Springs) {
        if (spring.m_VertexA >= vertexCount || spring.m_VertexB >= vertexCount)
            return false;
    }
    return true;
}

} // namespace Tandrel
