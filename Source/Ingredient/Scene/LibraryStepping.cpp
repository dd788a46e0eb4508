// Controller stepping and the simulation and fabric presets of the scene root.
#include "Ingredient/Scene/Library.h"

#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/Paths.h"
#include "Ingredient/Content/WindController.h"

#include <QDir>

namespace Tandrel {

namespace {

// The motion controller's motions are updated per substep, its deformable
// animations applied after the skins.
int g_MotionPlayMode = AnimationController::MotionsOnly;
constexpr int kSetTimeMode = AnimationController::DeformablesOnly;

bool IsSimulationMode(int mode)
{
    return mode == 1 || mode == 2;
}

QStringList ListFiles(const QString& folder, const QString& filter)
{
    return QDir(folder).entryList(QStringList(filter), QDir::Files, QDir::Unsorted);
}

} // namespace

template <typename Visit> void Library::ForEachColliderOfCurrentCloth(Visit visit)
{
    // The length is read afresh on each pass: a hook may change the list.
    for (std::size_t i = 0; i < m_ClothController->GetColliders().size(); ++i)
        visit(m_ClothController->GetColliders()[i]);
}

template <typename Visit> void Library::ForEachSkinController(Visit visit)
{
    for (std::size_t i = 0; i < m_Controllers.Size(); ++i) {
        Controller* controller = m_Controllers[i];
        if (controller->GetType() != ElementTypeSkinController)
            continue;
        if (auto* skin = dynamic_cast<SkinController*>(controller))
            visit(skin);
    }
}

void Library::StepControllers(unsigned frames, double dt, int mode, bool& motionEnded)
{
    motionEnded = false;
    const bool simulating = IsSimulationMode(mode);
    if (m_ClothController && simulating)
        m_ClothController->InitializeCollision(false);

    for (unsigned frame = 0; frame < frames; ++frame) {
        if (m_ClothController) {
            ForEachColliderOfCurrentCloth([](Mesh* collider) { collider->ClearMovedFlag(); });
            m_Motion.FlagAnimatedMeshes(static_cast<float>(dt));
        }

        const bool motionChanged = m_Motion.Update(dt, &g_MotionPlayMode);
        if (m_Motion.HasMotion() && m_Motion.IsActive() && !motionChanged)
            motionEnded = true;

        if (m_ClothController) {
            ForEachSkinController([](SkinController* skin) { skin->CheckJointsMoved(); });
            if (m_ClothController->IsActive() && simulating)
                ForEachColliderOfCurrentCloth([](Mesh* collider) { collider->SavePreviousState(); });
        }

        m_Motion.SetTime(kSetTimeMode, m_Motion.GetCurrentTime(), static_cast<float>(dt));

        m_StepTimer.GetElapsedSeconds();
        UpdateControllersOfType(ElementTypeSkinController, dt);
        m_SkinStepTime = m_StepTimer.GetElapsedSeconds();

        // The cloth may have been removed by a controller's update.
        if (m_ClothController && m_ClothController->IsActive() && simulating) {
            const float step = static_cast<float>(dt);
            ForEachColliderOfCurrentCloth([step](Mesh* collider) { collider->AdvanceMotion(step); });
        }

        // Wind before cloth, so the cloth feels this frame's wind.
        UpdateControllersOfType(ElementTypeWindController, dt);
        UpdateControllersOfType(ElementTypeClothController, dt);

        if (m_ClothController)
            ForEachColliderOfCurrentCloth([](Mesh* collider) { collider->LatchMovedFlag(); });

        ForEachSkinController([](SkinController* skin) {
            skin->ClearRebuildFlag();
            skin->ResetJointsChanged();
        });
    }
}

DeforZelmProperties Library::BuildClothSettings() const
{
    WindProperties wind;
    if (m_WindController)
        wind = static_cast<const WindProperties&>(*m_WindController);
    DeforZelmProperties settings(m_SimulationProperties.GetSolverProperties());
    settings.m_Wind = wind;
    return settings;
}

void Library::UpdateControllersOfType(int type, double dt)
{
    for (std::size_t i = 0; i < m_Controllers.Size(); ++i) {
        Controller* controller = m_Controllers[i];
        if (controller->GetType() != type)
            continue;
        if (type == ElementTypeClothController) {
            DeforZelmProperties settings = BuildClothSettings();
            controller->Update(dt, &settings);
        } else {
            controller->Update(dt, nullptr);
        }
    }
}

void Library::UpdateSkinControllers()
{
    ForEachSkinController([](SkinController* skin) {
        if (skin->HaveJointsMoved())
            skin->Update(0.0, nullptr);
    });
    ForEachSkinController([](SkinController* skin) {
        skin->ClearRebuildFlag();
        skin->ResetJointsChanged();
    });
}

bool Library::HasSkinUpdatePending() const
{
    for (Controller* controller : m_Controllers) {
        if (controller->GetType() != ElementTypeSkinController)
            continue;
        if (auto* skin = dynamic_cast<SkinController*>(controller); skin && skin->HaveJointsMoved())
            return true;
    }
    return false;
}

void Library::LoadPhysicalPropertyPresets()
{
    const QString folder = GetApplicationDirPath() + QStringLiteral("Model/Cloth/PSP/");
    for (const QString& fileName : ListFiles(folder, QStringLiteral("*.psp"))) {
        PatternPhysicalProperty preset;
        preset.ReadFile(folder + fileName);
        m_PhysicalPropertyPresets.push_back(preset);
    }
}

void Library::LoadSimulationPresets()
{
    const QString folder = GetApplicationDirPath() + QStringLiteral("Model/SMP/");
    for (const QString& fileName : ListFiles(folder, QStringLiteral("*.smp"))) {
        SimulationProperties preset;
        preset.Load(folder + fileName);
        m_SimulationPresets.push_back(preset);
    }
}

int Library::FindPhysicalPropertyPreset(const QString& name) const
{
    for (std::size_t i = 0; i < m_PhysicalPropertyPresets.size(); ++i) {
        if (m_PhysicalPropertyPresets[i].GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

int Library::FindSimulationPreset(const QString& name) const
{
    for (std::size_t i = 0; i < m_SimulationPresets.size(); ++i) {
        if (m_SimulationPresets[i].GetPresetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

void Library::ApplySimulationPreset(unsigned index)
{
    if (index >= m_SimulationPresets.size())
        return;
    // A copy: the preset may be the record the settings are applied from.
    const SimulationProperties preset = m_SimulationPresets[index];
    ApplySimulationProperties(preset);
}

void Library::ApplySimulationProperties(const SimulationProperties& record)
{
    SimulationProperties& target = m_SimulationProperties;
    target.SetName(record.GetName());
    target.SetPresetName(record.GetPresetName());
    target.SetTimeStep(record.GetFrameTime());
    target.SetSubStepCount(record.GetSubStepCount());

    const DeforZelmProperties& from = record.GetSolverProperties();
    DeforZelmProperties& to = target.GetSolverProperties();
    to.m_AirDamping = from.m_AirDamping;
    to.m_Gravity = from.m_Gravity;
    to.m_CGIterationCount = from.m_CGIterationCount;
    to.m_SelfCollisionIterationCount = from.m_SelfCollisionIterationCount;
    to.m_CGFinishingCondition = from.m_CGFinishingCondition;
    to.m_CGResidual = from.m_CGResidual;
    to.m_ProximityVertexTriangle = from.m_ProximityVertexTriangle;
    to.m_ProximityEdgeEdge = from.m_ProximityEdgeEdge;
    to.m_IntersectionResolution = from.m_IntersectionResolution;
    to.m_SelfCollisionVertexTriangle = from.m_SelfCollisionVertexTriangle;
    to.m_SelfCollisionEdgeEdge = from.m_SelfCollisionEdgeEdge;
    to.m_AvatarTriangleVertex = from.m_AvatarTriangleVertex;
    to.m_AvatarVertexTriangle = from.m_AvatarVertexTriangle;
    to.m_LayerBasedCollision = from.m_LayerBasedCollision;
    to.m_AvoidanceStiffness = from.m_AvoidanceStiffness;
    // Both also move the scene's ground collider.
    target.SetGroundCollision(from.m_GroundCollision);
    target.SetGroundHeight(from.m_GroundHeight);
    target.Validate();
}

} // namespace Tandrel
