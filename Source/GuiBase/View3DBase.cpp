#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "Cloth/ClothControllerDisplayState.h"
#include "Common/ErrorReport.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <algorithm>
#include <cstdio>

namespace Tandrel {

int g_RunMode = 0;

namespace {

// Status-line figures are tenths of milliseconds.
constexpr double StatusScale = 10000.0;
// Two readings within one counter tick would give no interval.
constexpr double ShortestTick = 0.00001;

bool IsSimulationMode(int mode)
{
    return mode == 1 || mode == 2;
}

} // namespace

void View3DBase::OnTimer()
{
    std::fill(std::begin(m_PhaseTimes), std::end(m_PhaseTimes), 0.0f);
    ClothController* cloth = g_Library.GetClothController();
    if (IsSimulationMode(g_RunMode) && cloth && cloth->IsActive()) {
        PerformanceTimer stepTimer(2);
        stepTimer.GetElapsedSeconds();
        const bool wasDraping = m_Draping.IsActive();
        if (m_Draping.StartIfNeeded(*cloth) && !wasDraping)
            ShowProgressBar(true);
        if (m_Draping.IsActive()) {
            QString label;
            int percent = 0;
            if (m_Draping.Tick(*cloth, g_Library.GetSimulationProperties(), label, percent)) {
                SetProgress(label, percent);
            } else {
                ApplyClothDisplayState(*cloth);
                ShowProgressBar(false);
            }
        } else {
            ApplyClothDisplayState(*cloth);
            const SimulationProperties& simulation = g_Library.GetSimulationProperties();
            const unsigned substeps = std::max(1u, simulation.GetSubStepCount());
            const float dt = simulation.GetFrameTime() / static_cast<float>(substeps);
            bool motionEnded = false;
            g_Library.StepControllers(substeps, dt, g_RunMode, motionEnded);
        }
        if (ClothController* current = g_Library.GetClothController()) {
            const double* phases = current->m_PhaseDurations;
            m_PhaseTimes[PhaseForces] = static_cast<float>(phases[DeforZelm::ForcePhase]);
            m_PhaseTimes[PhaseIntegration] = static_cast<float>(phases[DeforZelm::IntegrationPhase]);
            m_PhaseTimes[PhaseProximity] = static_cast<float>(phases[DeforZelm::ProximityPhase]);
            m_PhaseTimes[PhaseSelfCollision] = static_cast<float>(phases[DeforZelm::SelfCollisionPhase]);
            m_PhaseTimes[PhaseObjectCollision] = static_cast<float>(phases[DeforZelm::ObjectCollisionPhase]);
        }
        m_PhaseTimes[PhaseStep] = static_cast<float>(stepTimer.GetElapsedSeconds());
        Redraw(true);
    } else if (IsSimulationMode(g_RunMode) && g_Library.HasSkinUpdatePending()) {
        g_Library.UpdateSkinControllers();
        Redraw(true);
    }
    WriteStatusLine();
}

void View3DBase::WriteStatusLine()
{
    m_FpsCounter.CountFrame();
    double tick = m_FrameTimer.GetElapsedSeconds();
    if (tick == 0.0)
        tick = ShortestTick;
    const double step = m_PhaseTimes[PhaseStep];
    const auto figure = [](double seconds) { return seconds * StatusScale; };
    char line[160];
    std::snprintf(line, sizeof line, "Speed %2.2f fps F %3.0f I %3.0f P %3.0f S %3.0f O %3.0f A %3.0f R %3.0f T %3.0f ",
        static_cast<double>(m_FpsCounter.GetFrameRate()), figure(m_PhaseTimes[PhaseForces]),
        figure(m_PhaseTimes[PhaseIntegration]), figure(m_PhaseTimes[PhaseProximity]),
        figure(m_PhaseTimes[PhaseSelfCollision]), figure(m_PhaseTimes[PhaseObjectCollision]),
        figure(g_Library.GetSkinStepTime()), figure(tick - step), figure(tick));
    m_StatusText = QString::fromLatin1(line);
    if (m_MainFrame)
        m_MainFrame->SetStatusText(m_StatusText);
}

void View3DBase::SetSimulating(bool on)
{
    m_Draping.Stop();
    if (ClothController* cloth = g_Library.GetClothController())
        cloth->SetEnabled(on);
}

void View3DBase::CollectAvatarColliders(std::vector<Mesh*>& colliders)
{
    colliders.push_back(&g_Library.GetGround());
}

void View3DBase::RebuildCloth(PatternEditor& editor, bool rebuildRestShape)
{
    m_ButtonDown = false;
    editor.UpdateChildIndices();
    std::vector<Mesh*> colliders;
    ClothControllerDisplayState display;
    if (ClothController* current = g_Library.GetClothController()) {
        colliders = current->GetColliders();
        display.Assign(*current);
    } else {
        CollectAvatarColliders(colliders);
    }
    display.m_HiddenPatterns.clear();
    display.m_HiddenPatternShownFlags.clear();
    editor.CollectShownPatterns(display.m_HiddenPatterns, display.m_HiddenPatternShownFlags);
    g_Library.RemoveClothController(g_Library.GetClothController());
    if (!editor.GetPatternList().IsEmpty()) {
        const DeforZelmProperties settings(g_Library.GetSimulationProperties().GetSolverProperties());
        auto* cloth = new ClothController(editor, colliders, settings, display);
        if (rebuildRestShape)
            cloth->UpdateRestShape();
        g_Library.AddController(cloth);
        // The render shape enters the scene root's shape list.
        cloth->CreateClothShape(true, display);
    }
    if (m_MainFrame)
        m_MainFrame->RefreshSceneTree();
    SyncPickedObject();
}

bool View3DBase::IsSimulating() const
{
    const ClothController* cloth = g_Library.GetClothController();
    return cloth && cloth->IsActive();
}

void View3DBase::SyncPickedObject()
{
    ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    for (Pattern* pattern : cloth->GetPatternList()) {
        if (!pattern->IsSelected())
            continue;
        if (MatMesh* mesh = pattern->GetMatMesh()) {
            m_PickedElementId = mesh->GetId();
            if (Element::FindElement(m_PickedElementId) == mesh)
                m_PickedPosition = mesh->GetPosition();
        }
        return;
    }
    if (dynamic_cast<PatternMatMesh*>(Element::FindElement(m_PickedElementId)))
        ResetPick();
}

void View3DBase::ClearCloth()
{
    m_ButtonDown = false;
    g_Library.RemoveClothController(g_Library.GetClothController());
    if (m_MainFrame)
        m_MainFrame->RebuildSceneTree(nullptr);
}

void View3DBase::ApplyClothDisplayState(ClothController& cloth)
{
    if (!cloth.HasActiveSeamSpring())
        return;
    m_ButtonDown = false;
    g_Library.ResetAnimationRecords();
    if (MatShape* shape = cloth.GetRenderShape()) {
        shape->DetachFromParent();
        g_Library.RemoveMatShape(shape);
        cloth.SetRenderShape(nullptr);
    }
    cloth.UpdateRestShape();
    // The shown patterns come from the 2D view's editor once the windows
    // exist; headless every pattern keeps its render mesh.
    ClothControllerDisplayState display;
    display.m_DisplayMode = cloth.m_DisplayMode;
    cloth.CreateClothShape(true, display);
    if (m_MainFrame)
        m_MainFrame->RebuildSceneTree(nullptr);
}

} // namespace Tandrel
