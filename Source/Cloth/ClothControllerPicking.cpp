// Picking and dragging the cloth in the 3D view: the pick state of a click
// on a pattern's render mesh, the grab of a vertex while simulating, moves
// and turns of the selected patterns, and the look-ups from render meshes
// and patterns to the controller's lists.
#include "Cloth/ClothController.h"

#include "Common/ErrorReport.h"
#include "Common/TransformMatrices.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Shape.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePair.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Tandrel {

namespace {

// Qt::Key_W: while it is held, a click on the cloth toggles a pin.
constexpr int PinKey = 87;

bool IsKeyHeld(int key)
{
    const std::map<int, bool>& states = g_Library.GetKeyStates();
    const auto it = states.find(key);
    return it != states.end() && it->second;
}

// The mesh's place in its render shape when that shape is the controller's,
// else -1.
int32_t RenderMeshIndex(const ClothController* cloth, const MatMesh* mesh)
{
    if (mesh == nullptr || mesh->GetMesh() == nullptr)
        return -1;
    const Shape* shape = mesh->GetMesh()->GetOwner();
    if (shape == nullptr || shape->GetOwnerController() != cloth)
        return -1;
    return shape->IndexOfMesh(mesh->GetMesh());
}

// The solver vertex a render vertex copies, -1 when there is none.
int32_t RenderVertexToSolver(const DeforZelm& solver, const MatMesh* mesh, int32_t renderVertex)
{
    const Shape* shape = mesh->GetMesh()->GetOwner();
    const int32_t* map = shape->GetIndexMap();
    if (renderVertex < 0 || static_cast<uint32_t>(renderVertex) >= shape->GetVertexCount())
        return -1;
    const int32_t solverVertex = map ? map[renderVertex] : renderVertex;
    if (solverVertex < 0 || static_cast<uint32_t>(solverVertex) >= solver.GetVertexCount())
        return -1;
    return solverVertex;
}

// Visits the solver vertices of the selected patterns, pattern by pattern;
// patterns sewn by a weld share solver vertices, and a vertex the visitor
// took is not visited again.
template <typename Visit>
void ForEachSelectedPatternVertex(const PatternList& patterns, uint32_t vertexCount, Visit visit)
{
    std::vector<uint8_t> visited(vertexCount, 0);
    for (Pattern* pattern : patterns) {
        if (!pattern->IsSelected())
            continue;
        visit.BeginPattern(*pattern);
        const uint32_t* particles = pattern->GetParticleIndices();
        const uint32_t count = particles ? pattern->GetMeshVertexCount() : 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t vertex = particles[i];
            if (vertex >= vertexCount || visited[vertex])
                continue;
            if (visit.Vertex(vertex))
                visited[vertex] = 1;
        }
        visit.EndPattern();
    }
}

} // namespace

void ClothController::PickVertex(
    MatMesh* mesh, const vec3& hitPoint, int32_t triangle, const float weights[2], int32_t renderVertex)
{
    m_PickedPatternIndex = -1;
    if (triangle < 0 || renderVertex < 0) {
        m_PickedVertex = -1;
        m_PickedTriangle = -1;
        return;
    }
    const bool pinMode = IsKeyHeld(PinKey);
    const int32_t patternIndex = RenderMeshIndex(this, mesh);
    m_PickedPatternIndex = patternIndex;
    // The callers pass only meshes of this controller's render shape, one
    // per pattern.
    TD_CHECK(patternIndex >= 0 && static_cast<std::size_t>(patternIndex) < m_PatternList.Size());
    Pattern* pattern = m_PatternList[static_cast<std::size_t>(patternIndex)];

    // A render vertex without a solver vertex is a miss; nothing of the
    // solver is touched for it.
    const int32_t vertex = RenderVertexToSolver(*this, mesh, renderVertex);
    if (vertex < 0 || static_cast<uint32_t>(triangle) >= pattern->GetTriangleCount()) {
        m_PickedVertex = -1;
        m_PickedTriangle = -1;
        return;
    }
    m_PickedPoint = hitPoint;
    m_PickedTriangle = triangle + static_cast<int32_t>(GetPatternFirstTriangle(pattern));
    m_PickedVertex = vertex;

    const bool pinned = m_ConstraintKinds[vertex] == DeforZelm::ConstraintPinned;
    if (pinMode) {
        if (pinned)
            RemovePin(vertex);
        else
            AddPin(vertex, m_PickedTriangle);
    } else if (IsActive() && !pinned && m_Vertices[vertex].m_Active) {
        // Held in place so that the mouse carries it while the rest of the
        // cloth is simulated.
        m_DraggedVertex = vertex;
        PinVertex(static_cast<uint32_t>(vertex));
    }
    pattern->SetPickedTriangle(triangle, weights[0], weights[1]);
}

void ClothController::ReleaseDraggedVertex()
{
    if (m_DraggedVertex >= 0)
        FreeVertex(static_cast<uint32_t>(m_DraggedVertex));
    m_DraggedVertex = -1;
}

void ClothController::ReleaseGrab()
{
    ReleaseDraggedVertex();
}

void ClothController::Deselect()
{
    SetSelectedFlag(false);
    m_PickedVertex = -1;
    m_PickedTriangle = -1;
}

void ClothController::MovePickedVertex(const vec3& displacement)
{
    const int32_t picked = m_PickedVertex;
    if (picked >= 0 && static_cast<uint32_t>(picked) < GetVertexCount()
        && m_ConstraintKinds[picked] == DeforZelm::ConstraintPinned && m_Vertices[picked].m_Active) {
        m_Positions[picked] = m_Positions[picked] + displacement;
    } else if (!IsActive()) {
        struct Move {
            ClothController& cloth;
            const vec3& d;
            void BeginPattern(Pattern& pattern)
            {
                if (pattern.IsDraped())
                    return;
                const mat4 a = pattern.ComputeArrangementMatrix();
                pattern.SetPlacementMatrix(a.RigidInverse() * TranslationMatrix(d) * a * pattern.GetPlacementMatrix());
            }
            bool Vertex(uint32_t vertex)
            {
                cloth.m_Positions[vertex] = cloth.m_Positions[vertex] + d;
                cloth.ResetVertex(vertex);
                return true;
            }
            void EndPattern() { }
        };
        ForEachSelectedPatternVertex(m_PatternList, GetVertexCount(), Move {*this, displacement});
    }
    UpdateRenderData(true);
}

void ClothController::RotatePatterns(const vec3& axis, float angle, bool simulating, const vec3& centre)
{
    vec3 unitAxis = axis;
    unitAxis.Normalize();
    const mat4 rotation = RotationMatrix(angle, unitAxis);
    struct Turn {
        ClothController& cloth;
        const mat4& r;
        const vec3& c;
        bool simulating;
        void BeginPattern(Pattern& pattern)
        {
            if (simulating || pattern.IsDraped())
                return;
            const mat4 a = pattern.ComputeArrangementMatrix();
            pattern.SetPlacementMatrix(
                a.RigidInverse() * TranslationMatrix(c) * r * TranslationMatrix(-c) * a * pattern.GetPlacementMatrix());
        }
        bool Vertex(uint32_t vertex)
        {
            // While simulating only the pins in space turn; free and
            // avatar-held vertices are left to the simulation.
            if (simulating
                && (cloth.m_ConstraintKinds[vertex] != DeforZelm::ConstraintPinned || cloth.IsVertexAttached(vertex)))
                return false;
            const vec3 p = cloth.m_Positions[vertex] - c;
            const vec4 turned = r * vec4(p.x, p.y, p.z, 0.0f);
            cloth.m_Positions[vertex] = c + vec3(turned.x, turned.y, turned.z);
            if (!simulating)
                cloth.ResetVertex(vertex);
            return true;
        }
        void EndPattern()
        {
            if (!simulating)
                cloth.UpdateNormals();
        }
    };
    ForEachSelectedPatternVertex(m_PatternList, GetVertexCount(), Turn {*this, rotation, centre, simulating});
    UpdateRenderData(true);
}

vec2 ClothController::PickPatternPoint2D(int x, int y, int viewportHeight, Pattern* pattern)
{
    const vec2 none(0.0f, 0.0f);
    Camera* camera = g_Library.FindCamera();
    if (pattern == nullptr || camera == nullptr)
        return none;
    const vec3 origin = camera->GetEyePosition();
    const vec2 ndc = camera->ScreenToNdc(static_cast<float>(x), static_cast<float>(viewportHeight - y));
    // A ray too short to have a direction becomes (1, 0, 0).
    vec3 direction = camera->NdcToWorld(ndc) - origin;
    direction.Normalize();
    Pattern::TrianglePick pick;
    const int32_t triangle = pattern->PickTriangle(origin, direction, pick);
    // Only a pattern of this controller maps a hit back to its plane.
    if (triangle < 0 || IndexOfPattern(pattern) < 0)
        return none;
    const float weights[2] = {pick.w1, pick.w2};
    return pattern->GetMeshPointIn2D(static_cast<uint32_t>(triangle), weights);
}

vec2 ClothController::GetPickedPatternPoint2D() const
{
    const Pattern* pattern = GetPickedPattern();
    if (pattern == nullptr || pattern->GetPickedTriangle() < 0)
        return vec2(0.0f, 0.0f);
    return pattern->GetMeshPointIn2D(static_cast<uint32_t>(pattern->GetPickedTriangle()), pattern->GetPickedWeights());
}

Pattern* ClothController::GetPickedPattern() const
{
    if (m_PickedPatternIndex < 0 || static_cast<std::size_t>(m_PickedPatternIndex) >= m_PatternList.Size())
        return nullptr;
    return m_PatternList[static_cast<std::size_t>(m_PickedPatternIndex)];
}

Pattern* ClothController::GetPatternOfMatMesh(MatMesh* mesh) const
{
    const int32_t index = RenderMeshIndex(this, mesh);
    if (index < 0 || static_cast<std::size_t>(index) >= m_PatternList.Size())
        return nullptr;
    return m_PatternList[static_cast<std::size_t>(index)];
}

int64_t ClothController::GetPatternFirstTriangle(const Pattern* pattern) const
{
    const int index = IndexOfPattern(pattern);
    if (index < 0)
        return -1;
    return GetFirstSolverTriangle(static_cast<std::size_t>(index));
}

void ClothController::CollectSelectedPatterns(std::vector<Pattern*>& patterns) const
{
    for (Pattern* pattern : m_PatternList) {
        if (pattern->IsSelected())
            patterns.push_back(pattern);
    }
}

bool ClothController::HasSelectedSeamLinePair() const
{
    for (const SeamLinePair* pair : m_SeamLinePairList) {
        if (pair->IsSelected())
            return true;
    }
    return false;
}

} // namespace Tandrel
