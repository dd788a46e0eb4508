/*
 * Ties a pattern's mesh to the simulated cloth and keeps its texture coordinates, inner shapes and
 * print textures in step with edits. SetMesh installs the arrays and drops the particle indices;
 * AttachToClothController then supplies new ones, through which positions are read from the
 * solver. Access to the controller goes through hooks shared by all patterns, and the position and
 * render mesh queries first ask IsInClothController. The unfold and delete methods change the
 * working lists and the child nodes, so a delete snapshot has to be recorded before the removals
 * run.
 */
#include "PatternEditor/Patterns/Pattern.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoPatternAndShape.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tandrel {

namespace {
constexpr float kMillimetresPerInch = 25.4f;

// The static is built on first use, so it does not depend on the initialisation order of other
// source files.
PatternClothHooks& Hooks()
{
    static PatternClothHooks hooks;
    return hooks;
}
} // namespace

// Replaces the whole set at once. A member left empty switches off what needs it, which is why
// callers test a hook before calling it.
void Pattern::SetClothHooks(PatternClothHooks hooks)
{
    Hooks() = std::move(hooks);
}

const PatternClothHooks& Pattern::ClothHooks()
{
    return Hooks();
}

// Membership is decided by the current controller's pattern list, not by the stored pointer. A
// pattern still pointing at some other controller therefore counts as not simulated.
bool Pattern::IsInClothController() const
{
    const ShapeSceneHooks& scene = Shape2D::SceneHooks();
    ClothController* current = scene.currentClothController ? scene.currentClothController() : nullptr;
    if (current == nullptr || !Hooks().patternIndex)
        return false;
    if (Hooks().patternIndex(current, this) < 0)
        return false;
    TD_CHECK(m_ClothController == current);
    return true;
}

// Needs the mesh to be set first, because the vertex count gives the number of indices copied. The
// caller keeps its array, which must not be the one the pattern already holds, as that is freed
// before the copy.
void Pattern::AttachToClothController(int, ClothController* controller, const std::uint32_t* particleIndices)
{
    delete[] m_ParticleIndices;
    m_ParticleIndices = new std::uint32_t[m_MeshVertexCount];
    std::copy(particleIndices, particleIndices + m_MeshVertexCount, m_ParticleIndices);
    // Set before the properties are applied, since the setters send their values to the pattern's
    // own controller reference.
    m_ClothController = controller;
    ApplyAllProperties(controller);
}

// Finds the edge by the corner that is not on it. For corners 7, 4, 9 and the edge {9, 7}, corner
// 0 is on the edge and corner 1 is not, so the result is 2. The order of a and b does not matter.
int Pattern::GetLocalEdgeIndex(std::uint32_t triangle, std::uint32_t a, std::uint32_t b) const
{
    const std::uint32_t* corner = m_TriangleIndices + 3ull * triangle;
    const auto onEdge = [a, b](std::uint32_t v) { return v == a || v == b; };
    if (!onEdge(corner[0])) {
        TD_CHECK(onEdge(corner[1]));
        return 1;
    }
    return onEdge(corner[1]) ? 0 : 2;
}

void Pattern::ReleaseEdgeTables()
{
    m_EdgeHash.Resize(0);
    m_EdgeTriangles.clear();
    // Clearing alone keeps the capacity; this asks for the memory back as well.
    m_EdgeTriangles.shrink_to_fit();
}

// With the map {0, 1, 0}, a mesh vertex on particle 2 moves to particle 0, so several vertices may
// share one particle afterwards. A negative map entry also leaves the index as it is.
void Pattern::RemapParticleIndices(const std::vector<std::int32_t>& map)
{
    if (m_ParticleIndices == nullptr)
        return;
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
        if (m_ParticleIndices[i] < map.size() && map[m_ParticleIndices[i]] >= 0)
            m_ParticleIndices[i] = static_cast<std::uint32_t>(map[m_ParticleIndices[i]]);
    }
}

MatMesh* Pattern::GetMatMesh() const
{
    if (!IsInClothController() || !Hooks().renderMesh)
        return nullptr;
    // The patternIndex hook needs no test here, because IsInClothController has already returned
    // false without it.
    const int index = Hooks().patternIndex(m_ClothController, this);
    TD_CHECK(index >= 0);
    if (index < 0)
        return nullptr;
    return Hooks().renderMesh(m_ClothController, static_cast<std::size_t>(index));
}

// The render mesh's own visibility wins while there is one; the stored flag counts only without it
// or without the hook.
bool Pattern::IsHidden() const
{
    MatMesh* mesh = GetMatMesh();
    if (mesh != nullptr && Hooks().isRenderMeshVisible)
        return !Hooks().isRenderMeshVisible(mesh);
    return !m_Visible3D;
}

// Copies solver positions into the pattern's own array, which must already be allocated. A vertex
// whose index lies beyond the solver's positions keeps its previous value.
void Pattern::FetchParticlePositions()
{
    if (!IsInClothController() || m_ParticleIndices == nullptr || m_ParticlePositions == nullptr)
        return;
    const DeforZelm& solver = *m_ClothController;
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
        const std::uint32_t particle = m_ParticleIndices[i];
        if (particle < solver.m_Positions.size())
            m_ParticlePositions[i] = solver.m_Positions[particle];
    }
}

// This is the mean over mesh vertices, so densely meshed areas pull it towards them. Vertices at x
// = 0, 0 and 9 give 3, where GetParticleBoxCenter gives 4.5.
vec3 Pattern::GetPosition()
{
    if (!IsInClothController() || m_ParticleIndices == nullptr || m_MeshVertexCount == 0)
        return vec3(0, 0, 0);
    const DeforZelm& solver = *m_ClothController;
    vec3 sum(0, 0, 0);
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i)
        sum += solver.m_Positions[m_ParticleIndices[i]];
    return sum / static_cast<float>(m_MeshVertexCount);
}

vec3 Pattern::GetParticleBoxCenter() const
{
    if (!IsInClothController() || m_ParticleIndices == nullptr || m_MeshVertexCount == 0)
        return vec3(0, 0, 0);
    const DeforZelm& solver = *m_ClothController;
    // Starting from the opposite extremes lets the first particle set both bounds.
    vec3 low(FLT_MAX, FLT_MAX, FLT_MAX);
    vec3 high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
        const vec3& p = solver.m_Positions[m_ParticleIndices[i]];
        low = vec3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = vec3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    return (low + high) * 0.5f;
}

void Pattern::Select()
{
    Shape2D::Select();
    if (MatMesh* mesh = GetMatMesh(); mesh != nullptr && Hooks().selectRenderMesh)
        Hooks().selectRenderMesh(mesh, true);
}

void Pattern::Deselect()
{
    Shape2D::Deselect();
    if (MatMesh* mesh = GetMatMesh(); mesh != nullptr && Hooks().selectRenderMesh)
        Hooks().selectRenderMesh(mesh, false);
}

void Pattern::Transform(int kind, const float* amounts, int option, const vec2& pivot)
{
    // Has to be read before the base class changes the matrix, since the mesh points are moved by
    // the difference between the two.
    const mat3 before = GetLocalMatrix();
    Shape2D::Transform(kind, amounts, option, pivot);
    if (kind == 0 || kind == 1) {
        // Undoes the old matrix and applies the new one. A local translation going from 5 to 8
        // thus moves the mesh points by 3, without meshing again.
        const mat3 change = GetLocalMatrix() * before.Inverse();
        if (m_MeshPoints2D != nullptr) {
            for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i)
                m_MeshPoints2D[i] = LineGeometry::Transform(change, m_MeshPoints2D[i]);
        }
        // Kind 0 moves the mesh points but leaves the texture coordinates as they were.
        if (kind == 1)
            UpdateTextureCoordinates();
    } else if (kind != 2 || GetTexture() != nullptr) {
        // Reached for kind 2 only with a texture; without one the coordinates depend on the
        // bounding box alone. Other kinds always recompute.
        UpdateTextureCoordinates();
    }
}

// Rebuilds one coordinate per mesh vertex and the four box corners with the same matrix, so the
// meshed and the box drawing agree. It does not upload anything; UploadTextureCoordinates does
// that.
void Pattern::UpdateTextureCoordinates()
{
    delete[] m_TextureCoordinates;
    m_TextureCoordinates = m_MeshVertexCount > 0 ? new vec2[m_MeshVertexCount] : nullptr;

    const BoundingRectangle& box = GetBoundingRectangle();
    mat3 m = mat3::Identity();
    if (GetTexture() != nullptr) {
        m = GetTextureMatrix();
    } else {
        // A degenerate box keeps unit scale instead of dividing by zero.
        const float side = std::min(box.m_MaxY - box.m_MinY, box.m_MaxX - box.m_MinX);
        const float s = side > 0.0f ? 1.0f / side : 1.0f;
        // Scales by the shorter side, so proportions are kept. A box from (50, 20) to (250, 120)
        // has side 100 and scale 0.01, and maps to 0..2 across and 0..1 up.
        m = mat3 {{s, 0, 0, 0, s, 0, -box.m_MinX * s, -box.m_MinY * s, 1}};
    }
    if (m_TriangleCount != 0 && m_MeshPoints2D != nullptr) {
        for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i)
            m_TextureCoordinates[i] = LineGeometry::Transform(m, m_MeshPoints2D[i]);
    } else if (m_TextureCoordinates != nullptr) {
        // Without triangles or 2D points there is nothing to map, and new[] may leave the values
        // unset, so they are zeroed.
        std::fill(m_TextureCoordinates, m_TextureCoordinates + m_MeshVertexCount, vec2(0, 0));
    }
    m_CornerTextureCoordinates[0] = LineGeometry::Transform(m, vec2(box.m_MinX, box.m_MinY));
    m_CornerTextureCoordinates[1] = LineGeometry::Transform(m, vec2(box.m_MaxX, box.m_MinY));
    m_CornerTextureCoordinates[2] = LineGeometry::Transform(m, vec2(box.m_MaxX, box.m_MaxY));
    m_CornerTextureCoordinates[3] = LineGeometry::Transform(m, vec2(box.m_MinX, box.m_MaxY));
}

void Pattern::SetTexture(Texture* texture, int)
{
    if (texture == nullptr)
        return;
    // The opposite of the pattern's world angle cancels its rotation and keeps the image upright.
    texture->SetRotation(-GetWorldAngle());
    // Both axes use the horizontal resolution. An image that is missing or
    // reports no size or resolution has no physical size: the texture keeps
    // the scale it has.
    const Image* image = texture->GetImage();
    if (image != nullptr && image->GetResolutionX() != 0 && image->GetWidth() != 0 && image->GetHeight() != 0) {
        const float dpi = static_cast<float>(image->GetResolutionX());
        // Pixels over dots per inch gives inches, then millimetres: 300 pixels at 150 dpi become
        // 50.8 mm.
        texture->SetScale(vec2(static_cast<float>(image->GetWidth()) / dpi * kMillimetresPerInch,
            static_cast<float>(image->GetHeight()) / dpi * kMillimetresPerInch));
    }
    const vec2 centre = GetBoundingBoxCenter();
    // Half the scale is taken off so that the image's middle, not its corner, falls on the box
    // centre. This must follow SetScale, whose result it reads.
    texture->SetOffset(LineGeometry::Transform(GetInverseWorldMatrix(), centre - texture->GetScale() * 0.5f));
    // Puts it on the render mesh or the material, then recomputes and
    // uploads the coordinates.
    AssignTexture(texture);
}

void Pattern::UploadTextureCoordinates()
{
    if (m_TextureCoordinates == nullptr || m_TriangleIndices == nullptr)
        return;
    // The mesh gets three entries per triangle, looked up through the triangle indices.
    if (MatMesh* mesh = GetMatMesh())
        mesh->SetUVSets(3 * m_TriangleCount, m_TextureCoordinates, m_TriangleIndices);
}

// Sums what the earlier patterns occupy. One with 100 vertices, an inner line of 10 boundary mesh
// points and a hole gives 110, as the hole adds nothing.
std::uint32_t Pattern::ComputeSolverIndexOffset() const
{
    if (!IsInClothController())
        return 0;
    const int index = Hooks().patternIndex(m_ClothController, this);
    TD_CHECK(index >= 0);
    if (index < 0 || !Hooks().patternAt)
        return 0;
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(index); ++i) {
        const Pattern* before = Hooks().patternAt(m_ClothController, i);
        if (before == nullptr)
            break;
        offset += before->GetMeshVertexCount();
        for (const Shape2D* shape : before->GetInternalShapes()) {
            if (!shape->IsHole())
                offset += static_cast<std::uint32_t>(shape->CountBoundaryMeshPoints());
        }
    }
    return offset;
}

bool Pattern::UnfoldAboutLine(PointList& newPoints, LineList& newLines, Line* foldLine, Shape2DList& newShapes,
    PrintTextureList* newPrintTextures, DummyShape2DList* newBaseLines)
{
    if (foldLine == nullptr)
        return false;
    const mat3 world = GetWorldMatrix();
    // The fold axis is taken in world coordinates before the base class changes the outline.
    const vec2 a = LineGeometry::Transform(world, foldLine->GetStart()->GetPosition());
    const vec2 b = LineGeometry::Transform(world, foldLine->GetEnd()->GetPosition());
    // A failed outline unfold returns before any mirrored object is created.
    if (!Shape2D::UnfoldAboutLine(newPoints, newLines, foldLine))
        return false;
    // The sources are taken before any mirror joins the lists.
    const std::vector<Shape2D*> shapes = m_InternalShapes.Items();
    for (const Shape2D* shape : shapes) {
        auto* mirrored = new Shape2D;
        mirrored->BuildMirroredCopy(*shape, a, b, this);
        newShapes.PushBack(mirrored);
        AddChild(mirrored);
        m_InternalShapes.PushBack(mirrored);
    }
    if (newPrintTextures) {
        const std::vector<PrintTexture*> prints = m_PrintTextures.Items();
        for (const PrintTexture* print : prints) {
            auto* mirrored = new PrintTexture(*print, a, b, this);
            newPrintTextures->PushBack(mirrored);
            AddChild(mirrored);
            m_PrintTextures.PushBack(mirrored);
        }
    }
    if (newBaseLines) {
        const std::vector<DummyShape2D*> baseLines = m_BaseLines.Items();
        for (const DummyShape2D* baseLine : baseLines) {
            auto* mirrored = new DummyShape2D(*baseLine, a, b, this);
            newBaseLines->PushBack(mirrored);
            m_BaseLines.PushBack(mirrored);
        }
    }
    return true;
}

void Pattern::RecordDeleteSnapshot(
    std::vector<UndoPatternAndShape>& snapshots, std::vector<ShapeOutlineCopy>& outlineCopies)
{
    UndoPatternAndShape snapshot;
    snapshot.m_Pattern = this;
    for (Shape2D* shape : m_InternalShapes) {
        if (shape->IsDeletedAsWhole())
            snapshot.m_ShapesToRemove.PushBack(shape);
    }
    for (PrintTexture* print : m_PrintTextures) {
        if (print->IsSelected())
            snapshot.m_PrintTexturesToRemove.PushBack(print);
    }
    if (snapshot.RemovesInnerShapes() || snapshot.RemovesPrintTextures()) {
        // The complete lists are kept, not just the elements that go, so their former order is
        // recorded too. This step is skipped when nothing goes as a whole.
        AssignView(snapshot.m_ShapesBefore, m_InternalShapes);
        AssignView(snapshot.m_PrintTexturesBefore, m_PrintTextures);
        snapshots.push_back(snapshot);
    }
    // Shapes that go as a whole or were not touched add nothing.
    Shape2D::AppendOutlineCopy(this, outlineCopies);
    for (Shape2D* shape : m_InternalShapes)
        Shape2D::AppendOutlineCopy(shape, outlineCopies);
}

namespace {
// The elements that go leave the working list and the children.
template <typename List, typename Goes> void RemoveChildrenThatGo(Transformer& parent, List& list, Goes goes)
{
    // The survivors are gathered separately, so the list is not changed while it is being walked;
    // their order stays the same.
    std::vector<typename List::value_type> kept;
    for (auto* element : list) {
        if (goes(*element))
            parent.RemoveChild(element);
        else
            kept.push_back(element);
    }
    list.Items() = kept;
}
} // namespace

void Pattern::RemoveDeletedInternalShapes()
{
    RemoveChildrenThatGo(*this, m_InternalShapes, [](Shape2D& shape) { return shape.IsDeletedAsWhole(); });
}

void Pattern::UpdatePrintTextures()
{
    RemoveChildrenThatGo(*this, m_PrintTextures, [](const PrintTexture& print) { return print.IsSelected(); });
}

// The old array is freed first, so the argument must not be the array already held. Null is
// accepted and leaves the pattern without 2D points.
void Pattern::SetMeshPoints2D(vec2* points)
{
    delete[] m_MeshPoints2D;
    m_MeshPoints2D = points;
}

void Pattern::SetMesh(std::uint32_t vertexCount, std::uint32_t triangleCount, std::uint32_t* triangleIndices,
    vec3* positions, vec2* meshPoints2D)
{
    SetMeshArrays(vertexCount, triangleCount, triangleIndices, positions, nullptr);
    SetMeshPoints2D(meshPoints2D);
    // The old indices belong to the previous vertices and their count, so the pattern has no
    // solver mapping until it is attached again.
    delete[] m_ParticleIndices;
    m_ParticleIndices = nullptr;
}

float AngleBetweenVectors(vec2& a, vec2& b)
{
    Normalize2D(a);
    Normalize2D(b);
    const float d = std::fabs(AngleDegrees(b.x, b.y) - AngleDegrees(a.x, a.y));
    if (d > 360.0f)
        return 0.0f;
    // Takes the shorter way round: directions of 350 and 10 degrees differ by 340, which becomes
    // 20.
    if (d > 180.0f)
        return 360.0f - d;
    return d;
}

float AngleDifference(float a, float b)
{
    while (a < 0.0f)
        a += 360.0f;
    // Runs after the first loop because a tiny negative angle plus 360 can round to exactly 360,
    // which has to become 0.
    while (a >= 360.0f)
        a -= 360.0f;
    while (b < 0.0f)
        b += 360.0f;
    while (b >= 360.0f)
        b -= 360.0f;
    const float d = a - b;
    if (std::fabs(d) > 360.0f)
        return 0.0f;
    // Both angles now lie in [0, 360), so the difference lies between -360 and 360. 350 and 10
    // give 340, hence 20.
    if (d > 180.0f)
        return 360.0f - d;
    if (d >= 0.0f)
        return d;
    if (d >= -180.0f)
        return b - a;
    // The mirrored case of a difference below -180: 10 and 350 give -340, hence 20 again.
    return d + 360.0f;
}

} // namespace Tandrel
