/*
 * Saves the motion controller's animations and switches cloth recording on and off. Starting puts
 * a new DeformableBodyAnimation into the library's separate recording controller; stopping hands
 * that recording over to the motion controller. The motion controller's recording flag carries the
 * state between calls, so asking twice for the same state starts or hands over nothing.
 */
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
        // With instances present the recording joins at the current time; with none it starts at
        // 0.
        sceneGraph.SetRecordingStartTime(motion.GetInstanceCount() > 0 ? motion.GetCurrentTime() : 0.0f);
        recording.AddInstance(animation, true);
        recording.SetTimeAndRecord(sceneGraph.GetRecordingStartTime());
    } else if (!on && motion.IsRecording()) {
        g_Library.HandRecordingToMotion();
        if (cloth)
            cloth->SetEnabled(false);
    }
    motion.SetRecording(on);
}

} // namespace Tandrel
