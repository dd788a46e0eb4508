// Shapes from the STL and OBJ readers, triangulation, the triangle soup for
// controllers, and index unification.
#include "Ingredient/Content/Shape.h"

#include "Common/ErrorReport.h"
#include "Files/Mesh/ObjLoader.h"
#include "Files/Mesh/StlLoader.h"
#include "Ingredient/Content/VertexIndexes.h"

#include <QObject>

#include <cstring>
#include <deque>
#include <set>

namespace Tandrel {

namespace {

constexpr int32_t POSITION_SOURCE = 0;
constexpr int32_t NORMAL_SOURCE = 1;
constexpr int32_t TEXCOORD_SOURCE = 2;
constexpr int MAX_SOURCE_COMPONENTS = 4;

template <typename T> float* CopyFloats(const std::vector<T>& values, int components)
{
    float* data = new float[values.size() * static_cast<size_t>(components)];
    std::memcpy(data, values.data(), sizeof(T) * values.size());
    return data;
}

// Faces of at least 3 corners that use exactly the listed corners, and
// indices inside the list they index. Empty when the faces are sound.
QString FaceProblem(const std::vector<uint32_t>& faceSizes, const std::vector<uint32_t>& indices, size_t listSize)
{
    uint64_t corners = 0;
    for (uint32_t size : faceSizes) {
        if (size < 3)
            return QObject::tr("The mesh has a face with fewer than 3 corners.");
        corners += size;
    }
    if (corners != indices.size())
        return QObject::tr("The mesh's faces do not match its corner list.");
    for (uint32_t index : indices) {
        if (index >= listSize)
            return QObject::tr("The mesh has a corner whose index lies outside its vertex list.");
    }
    return QString();
}

QString StlProblem(const StlLoader& reader)
{
    if (reader.Positions().empty())
        return QObject::tr("The mesh has no vertices.");
    for (const StlMesh& solid : reader.Meshes()) {
        const QString problem = FaceProblem(solid.FaceSizes(), solid.PositionIndices(), reader.Positions().size());
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString ObjProblem(const ObjLoader& reader)
{
    if (reader.Positions().empty())
        return QObject::tr("The mesh has no vertices.");
    for (const ObjMesh& group : reader.Meshes()) {
        QString problem = FaceProblem(group.FaceSizes(), group.PositionIndices(), reader.Positions().size());
        if (problem.isEmpty() && !group.TexCoordIndices().empty()) {
            if (group.TexCoordIndices().size() != group.PositionIndices().size())
                problem = QObject::tr("The mesh's texture coordinates do not match its corner list.");
            else
                problem = FaceProblem(group.FaceSizes(), group.TexCoordIndices(), reader.TexCoords().size());
        }
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace

Shape::Shape(const StlLoader& reader)
    : Shape()
{
    const uint32_t count = static_cast<uint32_t>(reader.Positions().size());
    AddSource(new Source(3, count, CopyFloats(reader.Positions(), 3)));
    SetPositionSource(POSITION_SOURCE);
    AddSource(new Source(3, count, new float[3 * size_t(count)]));
    SetNormalSource(NORMAL_SOURCE);
    for (const StlMesh& solid : reader.Meshes())
        AddMesh(new IndexedMesh(this, solid));
    ComputeNormals();
}

Shape::Shape(const ObjLoader& reader)
    : Shape()
{
    const uint32_t count = static_cast<uint32_t>(reader.Positions().size());
    AddSource(new Source(3, count, CopyFloats(reader.Positions(), 3)));
    SetPositionSource(POSITION_SOURCE);
    AddSource(new Source(3, count, new float[3 * size_t(count)]));
    SetNormalSource(NORMAL_SOURCE);
    if (!reader.TexCoords().empty()) {
        AddSource(new Source(2, static_cast<uint32_t>(reader.TexCoords().size()), CopyFloats(reader.TexCoords(), 2)));
    }
    for (const ObjMesh& group : reader.Meshes())
        AddMesh(new IndexedMesh(this, group));
    ComputeNormals();
}

Shape* Shape::CreateFromStl(const StlLoader& reader)
{
    const QString problem = StlProblem(reader);
    if (!problem.isEmpty()) {
        ShowMessage(problem);
        return nullptr;
    }
    return new Shape(reader);
}

Shape* Shape::CreateFromObj(const ObjLoader& reader)
{
    const QString problem = ObjProblem(reader);
    if (!problem.isEmpty()) {
        ShowMessage(problem);
        return nullptr;
    }
    return new Shape(reader);
}

bool Shape::Triangulate()
{
    bool sound = true;
    for (IndexedMesh* mesh : m_Meshes) {
        if (mesh->HasBrokenPolygon())
            sound = false;
        else
            mesh->Triangulate();
    }
    if (!sound)
        ShowMessage(QObject::tr("The mesh has a face with fewer than 3 corners."));
    return sound;
}

bool Shape::ExtractTriangleMesh(Controller* owner, uint32_t& vertexCount, vec3*& positions, uint32_t& triangleCount,
    uint32_t*& indices, bool createNormals)
{
    if (m_PositionSource < 0)
        return false;
    for (IndexedMesh* mesh : m_Meshes) {
        if (!mesh->Triangulate())
            return false;
    }
    vertexCount = GetVertexCount();
    positions = new vec3[vertexCount];
    std::memcpy(positions, GetPositionArray(), sizeof(vec3) * vertexCount);

    triangleCount = 0;
    for (const IndexedMesh* mesh : m_Meshes)
        triangleCount += mesh->GetIndexCount() / 3;
    indices = new uint32_t[3 * size_t(triangleCount)];
    uint32_t* next = indices;
    for (const IndexedMesh* mesh : m_Meshes) {
        const uint32_t corners = 3 * (mesh->GetIndexCount() / 3);
        if (corners != 0)
            std::memcpy(next, mesh->GetPositionIndices(), sizeof(uint32_t) * corners);
        next += corners;
    }

    if (createNormals) {
        if (Source* normals = GetSource(m_NormalSource))
            normals->Reset(3, vertexCount, new float[3 * size_t(vertexCount)]);
        else
            m_NormalSource = AddSource(new Source(3, vertexCount, new float[3 * size_t(vertexCount)]));
        for (IndexedMesh* mesh : m_Meshes)
            mesh->ShareNormalIndices(m_NormalSource);
    }
    m_OwnerController = owner;
    return true;
}

bool Shape::CheckUnifiable() const
{
    for (const Source* source : m_Sources) {
        if (source->GetComponents() < 1 || source->GetComponents() > MAX_SOURCE_COMPONENTS) {
            ShowMessage(QObject::tr("The mesh has an attribute of %1 components; at most %2 are supported.")
                            .arg(source->GetComponents())
                            .arg(MAX_SOURCE_COMPONENTS));
            return false;
        }
    }
    auto inside = [this](int32_t source, const uint32_t* indices, uint32_t count) {
        const Source* found = GetSource(source);
        if (!found)
            return false;
        for (uint32_t c = 0; c < count; ++c) {
            if (indices[c] >= found->GetCount())
                return false;
        }
        return true;
    };
    for (const IndexedMesh* mesh : m_Meshes) {
        const uint32_t count = mesh->GetIndexCount();
        bool sound
            = !mesh->GetPositionIndices() || inside(mesh->GetPositionSource(), mesh->GetPositionIndices(), count);
        if (mesh->GetNormalIndices())
            sound = sound && inside(mesh->GetNormalSource(), mesh->GetNormalIndices(), count);
        if (mesh->GetColorIndices())
            sound = sound && inside(mesh->GetColorSource(), mesh->GetColorIndices(), count);
        for (size_t set = 0; set < mesh->GetTexCoordSetCount(); ++set)
            sound = sound && inside(mesh->GetTexCoordSource(set), mesh->GetTexCoordIndices(set), count);
        if (!sound) {
            ShowMessage(QObject::tr("The mesh has a corner whose index lies outside its vertex list."));
            return false;
        }
    }
    return true;
}

bool Shape::UnifyIndices()
{
    if (AreAllMeshesUnified())
        return true;
    if (!CheckUnifiable())
        return false;

    std::deque<VertexIndexes> tuples;
    std::set<VertexIndexes*, VertexIndexesLess> unique;
    int32_t next = 0;
    for (IndexedMesh* mesh : m_Meshes) {
        uint32_t* positions = mesh->GetPositionIndices();
        for (uint32_t c = 0; c < mesh->GetIndexCount(); ++c) {
            VertexIndexes& tuple = tuples.emplace_back();
            if (positions)
                tuple.m_Entries[mesh->GetPositionSource()] = int32_t(positions[c]);
            if (mesh->GetNormalIndices())
                tuple.m_Entries[mesh->GetNormalSource()] = int32_t(mesh->GetNormalIndices()[c]);
            if (mesh->GetColorIndices())
                tuple.m_Entries[mesh->GetColorSource()] = int32_t(mesh->GetColorIndices()[c]);
            for (size_t set = 0; set < mesh->GetTexCoordSetCount(); ++set)
                tuple.m_Entries[mesh->GetTexCoordSource(set)] = int32_t(mesh->GetTexCoordIndices(set)[c]);

            const auto [found, inserted] = unique.insert(&tuple);
            if (inserted) {
                tuple.m_Number = next++;
            } else {
                for (const auto& [source, element] : tuple.m_Entries)
                    (*found)->m_Entries[source] = element;
                tuples.pop_back();
            }
            // Every mesh corner has position indices here: a mesh without
            // them has no corners.
            if (positions)
                positions[c] = uint32_t((*found)->m_Number);
        }
    }
    TD_CHECK(size_t(next) == unique.size());
    if (next == 0) {
        // Only empty meshes: nothing to renumber, and a source may not be empty.
        for (IndexedMesh* mesh : m_Meshes)
            mesh->ShareAllIndices();
        return true;
    }

    // Elements of a unified vertex whose tuple lacks a source stay zero.
    SuperVector<Source*> unified(true);
    for (int32_t number = 0; number < m_Sources.Count(); ++number) {
        const Source* old = m_Sources[size_t(number)];
        const int components = old->GetComponents();
        TD_CHECK(components >= 1 && components <= MAX_SOURCE_COMPONENTS);
        float* data = new float[size_t(next) * size_t(components)]();
        for (const VertexIndexes* tuple : unique) {
            const auto entry = tuple->m_Entries.find(number);
            if (entry == tuple->m_Entries.end() || !old->GetData())
                continue;
            std::memcpy(data + size_t(tuple->m_Number) * components,
                old->GetData() + size_t(entry->second) * components, sizeof(float) * size_t(components));
        }
        unified.PushBack(new Source(components, uint32_t(next), data));
    }

    int32_t* map = new int32_t[size_t(next)];
    for (int32_t i = 0; i < next; ++i)
        map[i] = i;
    if (m_OwnerController) {
        // The controller's arrays stay indexed by the former positions.
        for (const VertexIndexes* tuple : unique) {
            const auto entry = tuple->m_Entries.find(m_PositionSource);
            if (entry != tuple->m_Entries.end())
                map[tuple->m_Number] = entry->second;
        }
    }
    delete[] m_IndexMap;
    m_IndexMap = map;

    m_Sources = std::move(unified);
    for (IndexedMesh* mesh : m_Meshes)
        mesh->ShareAllIndices();
    return true;
}

} // namespace Tandrel
