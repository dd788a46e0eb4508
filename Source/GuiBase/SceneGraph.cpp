#include "GuiBase/SceneGraph.h"

#include "Cloth/ClothController.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"

namespace Tandrel {

namespace {

constexpr int kSimulationRunMode = 1;

} // namespace

void SceneGraph::PlayAnimation()
{
    g_Library.GetMotion().SetEnabled(true);
}

void SceneGraph::SetAnimationPlaying(bool on)
{
    g_Library.GetMotion().SetEnabled(on);
}

bool SceneGraph::IsAnimationPlaying() const
{
    return g_Library.GetMotion().IsActive();
}

void SceneGraph::StepAnimation(bool realTime, float value)
{
    const float step = realTime ? value : g_Library.GetSimulationProperties().GetFrameTime() * value;
    if (g_Library.GetMotion().Update(step, nullptr))
        g_Library.UpdateControllersOfType(ElementTypeSkinController, step);
}

bool SceneGraph::SaveAnimationFile(const QString& path, bool updateRange)
{
    return g_Library.GetMotion().SaveAnimFile(path, updateRange);
}

void ToggleClothRecording(SceneGraph& sceneGraph, bool on)
{
    if (g_RunMode != kSimulationRunMode)
        return;
    AnimationController& motion = g_Library.GetMotion();
    AnimationController& recording = g_Library.GetClothRecording();
    ClothController* cloth = g_Library.GetClothController();
    if (on && !motion.IsRecording()) {
        auto* animation = new DeformableBodyAnimation(cloth);
        sceneGraph.SetRecordingStartTime(motion.GetInstanceCount() > 0 ? motion.GetCurrentTime() : 0.0f);
        recording.AddInstance(animation, true);
        recording.SetTimeAndRecord(sceneGraph.GetRecordingStartTime());
    } else if (!on && motion.IsRecording()) {
        for (const AnimationInstance& instance : recording.TakeInstances())
            motion.AddInstanceAt(instance.m_Animation, 0.0f, false);
        if (cloth)
            cloth->SetEnabled(false);
    }
    motion.SetRecording(on);
}

} // namespace Tandrel
