#include "Cloth/ClothController.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <cmath>

namespace Tandrel {

namespace {

bool IsSpringOpen(const DeforZelm& solver, const Spring& spring)
{
    const vec3 d = solver.m_Positions[spring.m_VertexB] - solver.m_Positions[spring.m_VertexA];
    return d.Length() >= ClothController::OpenSeamDistance;
}

} // namespace

bool ClothController::Update(double dt, void* settings)
{
    if (settings)
        SetProperties(*static_cast<const DeforZelmProperties*>(settings));
    m_TimeStep = static_cast<float>(dt);
    if (!IsActive())
        return false;
    Step(DrapingMode);
    for (Pattern* pattern : m_PatternList)
        pattern->SetDraped(true);
    UpdateRenderData(true);
    return true;
}

void ClothController::Simulate(int mode, int count, float dt, const DeforZelmProperties* settings)
{
    if (settings)
        SetProperties(*settings);
    const bool wasReady = m_Prepared;
    if (!wasReady)
        PrepareCollision(true);
    for (Mesh* collider : m_Colliders)
        collider->PrepareCollision(false);
    if (!wasReady)
        UpdateAvatarAttachments();
    m_TimeStep = dt;
    m_Prepared = true;
    for (int i = 0; i < count; ++i)
        Step(mode);
    for (Pattern* pattern : m_PatternList)
        pattern->SetDraped(true);
    UpdateRenderData(true);
}

void ClothController::InitializeCollision(bool force)
{
    const bool prepare = !m_Prepared || force;
    if (prepare)
        PrepareCollision(true);
    for (Mesh* collider : m_Colliders)
        collider->PrepareCollision(force);
    if (prepare)
        UpdateAvatarAttachments();
    m_Prepared = true;
}

bool ClothController::PatternHasFoldLine(std::size_t patternIndex) const
{
    if (patternIndex >= m_PatternList.Size())
        return false;
    for (const Shape2D* shape : m_PatternList[patternIndex]->GetInternalShapes()) {
        // A value that is not a number is not 0 either.
        if (!(shape->GetFoldValue() == 0.0f))
            return true;
    }
    return false;
}

bool ClothController::HasFoldLines() const
{
    for (std::size_t i = 0; i < m_PatternList.Size(); ++i) {
        if (PatternHasFoldLine(i))
            return true;
    }
    return false;
}

bool ClothController::NeedsDraping() const
{
    for (const Spring& spring : m_Springs) {
        if (spring.m_Active && spring.m_Type == Spring::Seam && IsSpringOpen(*this, spring))
            return true;
    }
    bool allDraped = true;
    for (const Pattern* pattern : m_PatternList)
        allDraped = allDraped && pattern->IsDraped();
    if (allDraped)
        return false;
    for (const Spring& spring : m_Springs) {
        if (spring.m_Type == Spring::Thickness && IsSpringOpen(*this, spring))
            return true;
    }
    return HasFoldLines();
}

void ClothController::BeginFolding()
{
    m_SavedPatternActive.clear();
    m_SavedPatternFrozen.clear();
    m_SavedSeamActive.clear();
    for (const SeamLinePair* pair : m_SeamLinePairList)
        m_SavedSeamActive.push_back(pair->IsActive());
    for (std::size_t i = 0; i < m_PatternList.Size(); ++i) {
        Pattern* pattern = m_PatternList[i];
        m_SavedPatternActive.push_back(pattern->IsSimulationActive());
        m_SavedPatternFrozen.push_back(pattern->IsFrozen());
        if (PatternHasFoldLine(i) || !pattern->IsSimulationActive())
            continue;
        pattern->SetFrozen(true, this, false);
        if (!pattern->IsDraped())
            m_SeamLinePairList.SetPatternPairsFlag(pattern, false);
    }
    ApplyPatternStates();
    for (std::size_t i = 0; i < m_PatternList.Size(); ++i) {
        Pattern* pattern = m_PatternList[i];
        if (PatternHasFoldLine(i) && pattern->IsSimulationActive() && !pattern->IsDraped())
            m_SeamLinePairList.SetPatternPairsFlag(pattern, false);
    }
    UpdateSeamSprings();
}

void ClothController::RestoreActivationStates()
{
    const std::size_t patternCount = m_PatternList.Size();
    if (m_SavedPatternActive.size() != patternCount || m_SavedPatternFrozen.size() != patternCount
        || m_SavedSeamActive.size() != m_SeamLinePairList.Size())
        return;
    for (std::size_t i = 0; i < patternCount; ++i) {
        m_PatternList[i]->SetSimulationActive(m_SavedPatternActive[i], this, false);
        m_PatternList[i]->SetFrozen(m_SavedPatternFrozen[i], this, false);
    }
    ApplyPatternStates();
    for (std::size_t i = 0; i < m_SeamLinePairList.Size(); ++i)
        m_SeamLinePairList[i]->SetActive(m_SavedSeamActive[i]);
    UpdateSeamSprings();
    m_SavedPatternActive.clear();
    m_SavedPatternFrozen.clear();
    m_SavedSeamActive.clear();
}

void ClothController::ApplyPatternStates()
{
    for (Pattern* pattern : m_PatternList) {
        if (!pattern->IsSimulationActive())
            pattern->SetSimulationActive(false, this, false);
        if (pattern->IsFrozen())
            pattern->SetFrozen(true, this, false);
    }
}

void ClothController::UpdateSeamSprings()
{
    const std::size_t springCount = m_Springs.size();
    for (const SeamLinePair* pair : m_SeamLinePairList) {
        for (const std::int32_t spring : pair->GetSeamSpringIndices()) {
            // Indices beyond the solver (a damaged record) are left alone.
            if (spring >= 0 && static_cast<std::size_t>(spring) < springCount)
                m_Springs[static_cast<std::size_t>(spring)].m_Active = pair->IsActive();
        }
    }
}

void ClothController::ClearDrapedFlags()
{
    for (Pattern* pattern : m_PatternList)
        pattern->SetDraped(false);
}

void ClothController::ActivateSelectedPatterns(
    bool activate, std::vector<Pattern*>& patterns, std::vector<bool>& oldActive, std::vector<bool>& oldFrozen)
{
    for (Pattern* pattern : m_PatternList) {
        TD_CHECK(!(pattern->IsFrozen() && pattern->IsSimulationActive()));
        if (!pattern->IsSelected())
            continue;
        if (activate) {
            if (pattern->IsSimulationActive() && !pattern->IsFrozen())
                continue;
        } else if (!pattern->IsSimulationActive()) {
            continue;
        }
        patterns.push_back(pattern);
        oldActive.push_back(pattern->IsSimulationActive());
        oldFrozen.push_back(pattern->IsFrozen());
        pattern->SetSimulationActive(activate, this, false);
        if (activate)
            pattern->SetFrozen(false, this, false);
    }
    ApplyPatternStates();
}

void ClothController::FreezeSelectedPatterns(
    std::vector<Pattern*>& patterns, std::vector<bool>& oldActive, std::vector<bool>& oldFrozen, bool freeze)
{
    for (Pattern* pattern : m_PatternList) {
        TD_CHECK(!(pattern->IsFrozen() && pattern->IsSimulationActive()));
        if (!pattern->IsSelected() || pattern->IsFrozen() == freeze)
            continue;
        patterns.push_back(pattern);
        oldActive.push_back(pattern->IsSimulationActive());
        oldFrozen.push_back(pattern->IsFrozen());
        if (!freeze)
            pattern->SetSimulationActive(true, this, false);
        pattern->SetFrozen(freeze, this, false);
    }
    ApplyPatternStates();
}

void ClothController::SetEnabled(bool enabled)
{
    m_Active = enabled;
    if (!enabled)
        RestoreActivationStates();
}

} // namespace Tandrel
