// The renderer half of the 3D window, of which only the thin operations are
// built yet: those through which the views reach the scene root's motion
// animation controller, and the time at which the current cloth recording
// started. The 3D view base derives from it; there is one, created with the
// 3D window. It owns nothing yet.
#pragma once

#include <QString>

namespace Tandrel {

class SceneGraph {
public:
    SceneGraph() = default;
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    // The motion controller's enabled flag.
    void PlayAnimation();
    void SetAnimationPlaying(bool on);
    bool IsAnimationPlaying() const;
    // One view-timer tick of playback: by value seconds (real time) or by
    // the simulation frame time times value; when the time moved, the skin
    // controllers follow the new pose.
    void StepAnimation(bool realTime, float value);
    // The motion controller's ".anm" file; with updateRange it covers every
    // instance. False, reported, when it could not be written.
    bool SaveAnimationFile(const QString& path, bool updateRange);

    // Controller time at which the current cloth recording started (s).
    float GetRecordingStartTime() const { return m_RecordingStartTime; }
    void SetRecordingStartTime(float time) { m_RecordingStartTime = time; }

private:
    float m_RecordingStartTime = 0.0f;
};

// Switches cloth recording, only in run mode 1 (simulation). On: a new
// recorded garment (of the current cloth, or of none) on the recording
// controller, its first frame at the motion controller's time (0 without
// instances). Off: the recorded animations move to the motion controller
// at start 0 and the cloth simulation stops. The recording flag lives in
// the motion controller.
void ToggleClothRecording(SceneGraph& sceneGraph, bool on);

} // namespace Tandrel
