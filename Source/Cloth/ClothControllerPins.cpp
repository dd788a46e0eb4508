// Pins: the solver's pin constraints derived from the pins of the patterns
// and their lines, and the pin edits of the 3D view with their undo records.
#include "Cloth/ClothController.h"

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/UnReChangePinList.h"
#include "PatternEditor/Undo/UnReReleaseAllPins.h"

namespace Tandrel {

namespace {

// Pushes the record when the scene has a pattern editor; otherwise the
// edit stands without undo.
void PushPinRecord(const std::function<UnReFunction*(PatternEditor*)>& make)
{
    if (PatternEditor* editor = g_Library.GetPatternEditor())
        editor->PushUndo(make(editor));
}

} // namespace

bool ClothController::VisitPins(const std::function<bool(Pattern&, Pin&)>& visit) const
{
    for (Pattern* pattern : m_PatternList) {
        for (Pin* pin : pattern->GetPins()) {
            if (visit(*pattern, *pin))
                return true;
        }
        for (Line* line : pattern->GetLineList()) {
            for (Pin* pin : line->GetPins()) {
                if (visit(*pattern, *pin))
                    return true;
            }
        }
    }
    return false;
}

int ClothController::GetPinSolverVertex(const Pattern& pattern, const Pin& pin) const
{
    const std::int32_t meshVertex = pin.GetVertex();
    const std::uint32_t* particles = pattern.GetParticleIndices();
    if (particles == nullptr || meshVertex < 0 || static_cast<std::uint32_t>(meshVertex) >= pattern.GetMeshVertexCount())
        return -1;
    const std::uint32_t vertex = particles[meshVertex];
    return vertex < GetVertexCount() ? static_cast<int>(vertex) : -1;
}

Pin* ClothController::FindFirstPin(int vertex, Pattern** pattern) const
{
    Pin* found = nullptr;
    VisitPins([&](Pattern& owner, Pin& pin) {
        if (vertex < 0 || GetPinSolverVertex(owner, pin) != vertex)
            return false;
        found = &pin;
        if (pattern)
            *pattern = &owner;
        return true;
    });
    return found;
}

void ClothController::ApplyPins()
{
    UnpinAll();
    VisitPins([this](Pattern& pattern, Pin& pin) {
        // A pin whose vertex is not in this cloth (a damaged or stale map)
        // holds nothing.
        const int vertex = GetPinSolverVertex(pattern, pin);
        if (vertex < 0)
            return false;
        if (pin.HasStoredPosition())
            m_Positions[static_cast<std::size_t>(vertex)] = pin.GetStoredPosition();
        if (pin.IsAttached())
            RestoreAvatarAttachment(vertex, pin);
        else
            PinVertex(static_cast<std::uint32_t>(vertex));
        return false;
    });
}

void ClothController::RestoreAvatarAttachment(int vertex, const Pin& pin)
{
    const auto colliderIndex = static_cast<std::uint32_t>(pin.GetCollider());
    if (colliderIndex >= m_Colliders.size())
        return;
    Mesh* collider = m_Colliders[colliderIndex];
    const std::uint32_t triangleCount = collider->GetTriangleCount();
    // A collider with other counts than at attaching is another mesh.
    if (triangleCount != static_cast<std::uint32_t>(pin.GetColliderTriangleCount())
        || collider->GetVertexCount() != static_cast<std::uint32_t>(pin.GetColliderVertexCount()))
        return;
    const auto triangle = static_cast<std::uint32_t>(pin.GetTriangle());
    if (triangle >= triangleCount)
        return;
    AttachVertexToCollider(collider, static_cast<std::uint32_t>(vertex), triangle, pin.GetBarycentric());
}

void ClothController::AddPin(int vertex, int triangle)
{
    if (vertex < 0 || static_cast<std::uint32_t>(vertex) >= GetVertexCount() || triangle < 0
        || static_cast<std::uint32_t>(triangle) >= GetTriangleCount())
        return;
    Pattern* pattern = nullptr;
    std::uint32_t localTriangle = 0;
    std::uint32_t first = 0;
    for (Pattern* candidate : m_PatternList) {
        if (static_cast<std::uint32_t>(triangle) < first + candidate->GetTriangleCount()) {
            pattern = candidate;
            localTriangle = static_cast<std::uint32_t>(triangle) - first;
            break;
        }
        first += candidate->GetTriangleCount();
    }
    if (pattern == nullptr || pattern->GetTriangleIndices() == nullptr)
        return;

    const std::uint32_t* corners = &m_Indices[3 * static_cast<std::size_t>(triangle)];
    const auto solverVertex = static_cast<std::uint32_t>(vertex);
    const int corner = solverVertex == corners[0] ? 0 : solverVertex == corners[1] ? 1 : 2;
    const std::uint32_t meshVertex = pattern->GetTriangleIndices()[3 * localTriangle + corner];

    Line* line = nullptr;
    PinList before;
    Pin* pin = pattern->CreatePinForParticle(meshVertex, line, before);
    if (pin == nullptr)
        return;
    PinList added;
    added.PushBack(pin);
    PushPinRecord([&](PatternEditor* editor) { return new UnReChangePinList(editor, pattern, line, before, added); });
    // The copy took the live list's owning flag; the record keeps it, this
    // temporary must not delete what it lists.
    before.SetOwns(false);
    PinVertex(solverVertex);
}

void ClothController::RemovePin(int vertex)
{
    Pattern* pattern = nullptr;
    Pin* pin = FindFirstPin(vertex, &pattern);
    if (pin == nullptr)
        return;
    Line* line = nullptr;
    PinList before;
    pattern->RemovePinAtParticle(static_cast<std::uint32_t>(pin->GetVertex()), line, before);
    const PinList added;
    PushPinRecord([&](PatternEditor* editor) { return new UnReChangePinList(editor, pattern, line, before, added); });
    before.SetOwns(false);
    FreeVertex(static_cast<std::uint32_t>(vertex));
}

void ClothController::RemoveAllPins(bool selectedOnly)
{
    std::vector<Pattern*> patterns;
    std::vector<Line*> lines;
    std::vector<std::vector<Pin*>> patternPins;
    std::vector<std::vector<Pin*>> linePins;
    // Freed through the map, so that a pin outside this cloth frees nothing.
    auto freePins = [this](const Pattern& pattern, const PinList& pins) {
        for (const Pin* pin : pins) {
            const int vertex = GetPinSolverVertex(pattern, *pin);
            if (vertex >= 0)
                FreeVertex(static_cast<std::uint32_t>(vertex));
        }
    };
    for (Pattern* pattern : m_PatternList) {
        if (selectedOnly && !pattern->IsSelected())
            continue;
        bool held = !pattern->GetPins().IsEmpty();
        freePins(*pattern, pattern->GetPins());
        for (Line* line : pattern->GetLineList()) {
            PinList& pins = line->GetPins();
            freePins(*pattern, pins);
            if (!pins.IsEmpty()) {
                held = true;
                lines.push_back(line);
                linePins.push_back(pins.Items());
            }
            // The pins live on in the record and in the line's owner list.
            pins.Items().clear();
        }
        if (held) {
            patterns.push_back(pattern);
            patternPins.push_back(pattern->GetPins().Items());
        }
        pattern->GetPins().Items().clear();
    }
    if (patterns.empty())
        return;
    PushPinRecord([&](PatternEditor* editor) {
        return new UnReReleaseAllPins(editor, patterns, lines, patternPins, linePins);
    });
}

Pin* ClothController::GetPickedVertexPin() const
{
    if (m_PickedVertex < 0 || static_cast<std::uint32_t>(m_PickedVertex) >= GetVertexCount())
        return nullptr;
    return FindFirstPin(m_PickedVertex, nullptr);
}

bool ClothController::AttachPin(Pin& pin, int vertex)
{
    std::int32_t collider = -1;
    std::uint32_t triangle = 0;
    vec3 weights;
    if (!FindClosestColliderTriangle(static_cast<std::uint32_t>(vertex), collider, triangle, weights))
        return false;
    const Mesh* mesh = m_Colliders[static_cast<std::size_t>(collider)];
    pin.Activate(collider, static_cast<std::int32_t>(triangle), weights,
        static_cast<std::int32_t>(mesh->GetTriangleCount()), static_cast<std::int32_t>(mesh->GetVertexCount()));
    return true;
}

void ClothController::AttachPinToAvatar(int vertex)
{
    if (Pin* pin = FindFirstPin(vertex, nullptr))
        AttachPin(*pin, vertex);
}

void ClothController::AttachAllPinsToAvatar()
{
    VisitPins([this](Pattern& pattern, Pin& pin) {
        const int vertex = GetPinSolverVertex(pattern, pin);
        if (vertex >= 0)
            AttachPin(pin, vertex);
        return false;
    });
}

void ClothController::DetachPinFromAvatar(int vertex)
{
    if (Pin* pin = FindFirstPin(vertex, nullptr)) {
        pin->Deactivate();
        DetachVertex(static_cast<std::uint32_t>(vertex));
    }
}

void ClothController::DetachAllPinsFromAvatar()
{
    VisitPins([this](Pattern& pattern, Pin& pin) {
        const int vertex = GetPinSolverVertex(pattern, pin);
        if (vertex >= 0) {
            pin.Deactivate();
            DetachVertex(static_cast<std::uint32_t>(vertex));
        }
        return false;
    });
}

void ClothController::AttachPickedPinToAvatar()
{
    if (m_PickedVertex >= 0)
        AttachPinToAvatar(m_PickedVertex);
}

void ClothController::DetachPickedPinFromAvatar()
{
    if (m_PickedVertex >= 0)
        DetachPinFromAvatar(m_PickedVertex);
}

void ClothController::TranslatePickedPin(const vec3& displacement)
{
    if (m_PickedVertex >= 0 && static_cast<std::uint32_t>(m_PickedVertex) < GetVertexCount()
        && m_ConstraintKinds[static_cast<std::size_t>(m_PickedVertex)] == ConstraintPinned)
        m_Positions[static_cast<std::size_t>(m_PickedVertex)] += displacement;
    UpdateRenderData(true);
}

} // namespace Tandrel
