// Drives a set of animations placed on one time line: advances the current
// time with or without looping, evaluates every animation at that time,
// records frames, reports the range, and stores and restores its content
// (the ".anm" animation file and the text form of the motion file). The
// scene root holds two for the program's life: the cloth recording
// controller (while recording it holds the garment being filled) and the
// motion controller (everything that plays back; it also holds the
// recording flag). The controller owns the animations of its instances.
#pragma once

#include "Ingredient/Animation/AnimationInstance.h"
#include "Ingredient/Animation/JointNameMap.h"
#include "Ingredient/Scene/Controller.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <set>
#include <span>
#include <vector>

namespace Tandrel {

class Animation;
class DeformableBodyAnimation;
class Transformer3D;

// The playback settings that loaders keep across a reset.
struct AnimationControllerStatus {
    bool m_Loop = false; // past the end the time wraps to the start
    // Playback advances by the wall-clock time since the previous tick
    // times the speed, not by the simulation frame time times the speed.
    bool m_RealTime = false;
    float m_Speed = 1.0f;
};

// Animations taken out of a controller's list, each with the place it held
// there: owned here until the controller puts them back, deleted with the
// holder otherwise.
class HeldAnimations {
public:
    HeldAnimations() = default;
    HeldAnimations(const HeldAnimations&) = delete;
    HeldAnimations& operator=(const HeldAnimations&) = delete;
    HeldAnimations(HeldAnimations&& other) noexcept;
    HeldAnimations& operator=(HeldAnimations&& other) noexcept;
    ~HeldAnimations();

    bool IsEmpty() const { return m_Places.empty(); }

private:
    friend class AnimationController;
    struct Place {
        size_t index;
        AnimationInstance instance;
    };
    void DeleteAll();

    std::vector<Place> m_Places; // in increasing index
};

class AnimationController : public Controller, public AnimationControllerStatus {
public:
    // Which instances SetTime reaches.
    enum TimeMode { AllAnimations = 0, MotionsOnly = 1, DeformablesOnly = 2 };
    // The animation file version written; versions 1 to it are read.
    static constexpr unsigned AnimFileVersion = 5;

    AnimationController();
    AnimationController(const AnimationController&) = delete;
    AnimationController& operator=(const AnimationController&) = delete;
    // Deletes every animation.
    ~AnimationController() override;

    // Times -1, flags off, enabled; the instances and the status stay.
    void Reset();
    void GetStatus(AnimationControllerStatus& status) const { status = *this; }
    void SetStatus(const AnimationControllerStatus& status) { static_cast<AnimationControllerStatus&>(*this) = status; }

    // Seconds of controller time; -1 while unset, (3.4028235e38, -1) for an
    // empty time line after UpdateTimeRange.
    float GetStartTime() const { return m_StartTime; }
    float GetEndTime() const { return m_EndTime; }
    void SetStartTime(float time) { m_StartTime = time; }
    void SetEndTime(float time) { m_EndTime = time; }
    float GetCurrentTime() const { return m_CurrentTime; }
    // Stores the time without applying it.
    void SetCurrentTime(float time)
    {
        m_CurrentTime = time;
        m_AdvancedByUpdate = false;
    }
    // The time was last moved by Update (a playback's tick; a simulation
    // step sets it afterwards), not placed by SetTime or SetCurrentTime.
    bool IsTimeAdvancedByUpdate() const { return m_AdvancedByUpdate; }
    float GetPauseStartTime() const { return m_PauseStartTime; }
    void SetPauseStartTime(float time) { m_PauseStartTime = time; }
    bool GetStoredFlag() const { return m_StoredFlag; }
    bool IsRecording() const { return m_Recording; }
    void SetRecording(bool recording) { m_Recording = recording; }

    // The wall-clock timer of real-time playback.
    QElapsedTimer GetTimer() const { return m_Timer; }
    void StartTimer() { m_Timer.start(); }
    // Milliseconds since the previous start, and a new start.
    qint64 RestartTimer() { return m_Timer.restart(); }

    // Enabled with at least one instance.
    bool IsPlayable() const;
    size_t GetInstanceCount() const { return m_Instances.size(); }
    // One more whenever an instance is added or removed: a view of the list
    // keeps no instance across a change of this number.
    unsigned GetInstanceListRevision() const { return m_InstanceListRevision; }
    const AnimationInstance& GetInstance(size_t i) const { return m_Instances[i]; }
    // Animation start (end) + instance start; i must name an instance.
    float GetInstanceStartTime(unsigned i) const;
    float GetInstanceEndTime(unsigned i) const;

    // The controller takes ownership of the animation.
    void AddInstanceAt(Animation* animation, float start, bool updateRange);
    void AddInstance(Animation* animation, bool updateRange);
    // Deletes every animation; the range is not recomputed.
    void DeleteAllInstances();
    // Deletes the motions (articulated, and deformable ones that do not
    // replay the garment); clears the recording flag and the scene root's
    // animation file record.
    void RemoveMotions();
    // Deletes the recorded garments; the same two steps.
    void RemoveClothAnimations();
    // Empties the list without deleting: the caller takes the animations.
    std::vector<AnimationInstance> TakeInstances();
    // Takes the recorded garments out of the list; the other instances keep
    // their order, and the range and the flags stay.
    HeldAnimations TakeClothAnimations();
    // Puts held animations back at the places they held (after the last
    // instance when the list has become shorter meanwhile); the range
    // stays.
    void PutBack(HeldAnimations& held);
    void CollectClothAnimations(std::vector<DeformableBodyAnimation*>& animations) const;
    // Adds dt to the start, the end and every instance start.
    void ShiftTimeLine(float dt);
    void UpdateTimeRange();
    // The same over the instances that replay the garment; without any,
    // over all (UpdateTimeRange).
    void UpdateClothTimeRange();

    bool HasMotion() const;
    bool HasClothAnimation() const;
    // The first deformable animation of the list replays something else
    // than the garment.
    bool HasPointCacheAnimation() const;
    bool IsAnyMotionEnabled() const;
    // At least one motion, and every motion enabled.
    bool IsAllMotionEnabled() const;
    void SetMotionEnabled(bool enabled);
    // Switches on every motion that is off and appends its element id to
    // switchedOn.
    void SwitchMotionsOn(std::vector<int>& switchedOn);
    // Switches off the motions of these element ids that the list still
    // holds.
    void SwitchMotionsOff(std::span<const int> ids);
    // The frame indices of the first cloth animation within the play
    // region; false when it has no frame there.
    bool GetClothAnimationRange(unsigned& first, unsigned& last) const;
    // The controller time of the recorded frame the garment shows at time
    // t: t within a recording, otherwise the nearer end of the recording it
    // follows, chosen as a target chooses among offers. False without an
    // enabled garment recording that holds frames.
    bool GetShownClothTime(float t, float& shown) const;

    // The time after one step of the given length, not stored: within
    // 0.00001 of the end or past it gives the end, or the start when
    // looping.
    float AdvanceTime(float step) const;
    // Without looping the time cannot advance: it lies at the end (within
    // 0.00001) or past it.
    bool IsAtEnd() const;
    // Stores t; outside the range (by more than 0.00001) applies nothing;
    // otherwise evaluates and commits the instances the mode selects.
    void SetTime(int mode, float t, float step);
    // settings points to an int TimeMode (null: all). False when disabled,
    // without instances, or when the time did not move (the end was reached
    // without looping). Switches looping off while recording.
    bool Update(double dt, void* settings) override;
    void SetTimeOnInstances(int mode, float t, float step);
    // Sets the moved flag of every mesh a deformable animation will drive
    // after the step; nothing is evaluated.
    void FlagAnimatedMeshes(float step);
    void RewindAll();
    void CollectTargets(std::set<Transformer3D*>& targets);

    // Records a frame at t on every instance, then updates the range. False
    // when a recorded garment refused the frame because the garment's
    // vertex count changed: the recording has to stop.
    bool RecordFrame(float t);
    bool SetTimeAndRecord(float t);
    bool AdvanceAndRecord(float step);
    // Holds the motion from the pause start to the current time, in step
    // with a garment recorded meanwhile.
    void InsertMotionPause();

    // The animation file of the play region (or, with wholeRange, of every
    // instance), written beside the target and renamed into place; a
    // failure is reported and the old file stays.
    bool SaveAnimFile(const QString& path, bool wholeRange);
    // Adds the instances of an animation file, plain or gzip-compressed,
    // resolving track targets through the map. The file is read whole
    // before anything is added: a damaged or newer file is reported and the
    // controller keeps what it had.
    bool LoadAnimFile(const QString& path, JointNameMap& joints);
    // Why LoadAnimFile would refuse the file (translated; empty when it
    // reads whole). Nothing is added or reported.
    static QString CheckAnimFile(const QString& path);
    // The text form of the motions (the body of the motion file); the
    // caller holds the file, the numbers are written with ".".
    bool WriteText(FILE* file) const;
    // Replaces the motions with the one motion the text holds, all stored
    // instances merged; a malformed text changes nothing and gives false.
    bool ReadText(FILE* file, int version, JointNameMap& joints);

private:
    bool IsSelected(const Animation* animation, int mode) const;
    template <typename Remove> void RemoveInstances(Remove remove);
    bool WriteAnimFile(FILE* file) const;
    bool ReadAnimFile(FILE* file, std::vector<AnimationInstance>& read, float times[3], bool& loop,
        unsigned& version, JointNameMap& joints);
    // The file at path read whole into read, times and loop; the reason it
    // is refused, or empty.
    QString ReadWholeAnimFile(const QString& path, std::vector<AnimationInstance>& read, float times[3], bool& loop,
        unsigned& version, JointNameMap& joints);

    float m_StartTime = -1.0f;
    float m_EndTime = -1.0f;
    float m_PauseStartTime = -1.0f;
    float m_CurrentTime = -1.0f;
    bool m_AdvancedByUpdate = false;
    bool m_StoredFlag = false;
    bool m_Recording = false;
    std::vector<AnimationInstance> m_Instances;
    unsigned m_InstanceListRevision = 0;
    QElapsedTimer m_Timer;
};

// Snaps a time to the frame grid: the nearer of the multiples of step
// toward zero and one step further, the further one on a tie; step 0
// gives the value.
float RoundToNearestMultiple(float value, float step);

} // namespace Tandrel
