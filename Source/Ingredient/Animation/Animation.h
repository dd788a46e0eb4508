// The base of every animation the system plays or records: a scene element
// with a local time range and the virtual operations through which the
// animation controller records, evaluates and stores it. The controller that
// holds an animation in one of its instances owns it.
#pragma once

#include "Ingredient/Animation/JointNameMap.h"
#include "Ingredient/Scene/Element.h"

#include <cstdint>
#include <cstdio>
#include <set>

namespace Tandrel {

class Transformer3D;

// Numbers the cache files of the deformable body animations: 0 at program
// start, one more for every animation made, never lowered.
extern uint32_t g_AnimationCounter;

// How an evaluation time relates to an animation's keys or frames. Several
// animations may offer to one target in a pass; the target keeps the offer
// of the highest class, among equal classes the one of the smallest
// distance, the last offer among equals.
enum AnimationMatchClass : unsigned {
    MatchNone = 0,
    MatchBefore = 1, // before the first key; distance = first time - t
    MatchAfter = 2, // after the last key; distance = t - last time
    MatchInside = 3, // within the keys; distance = NoMatchDistance
};
constexpr float NoMatchDistance = 3.4028235e38f;

struct AnimationMatch {
    unsigned matchClass;
    float distance;
    // t moved onto the first or last time when it lies outside.
    float time;
};
// Strict comparisons: t equal to the first or last time lies inside.
AnimationMatch ClassifyAnimationTime(float t, float firstTime, float lastTime);

class Animation : public Element {
public:
    // InitAnimation.
    Animation();
    ~Animation() override;

    // Start and end -1, enabled, and the animation counter one up.
    void InitAnimation();

    // When t lies after the end time, appends the targets' current state as
    // a new key or frame at t and moves the end time to t.
    virtual void RecordFrame(float t);
    // Evaluates at local time t and offers the result to the targets; step
    // is the length of the time step that led here (s).
    virtual void SetTime(float t, float step);
    // Commits what the targets accepted in this pass and resets their claims.
    virtual void ApplyToTargets();
    // Puts every target at the first key.
    virtual void Rewind();
    virtual void CollectTargets(std::set<Transformer3D*>& targets);
    virtual bool HasDataAt(float t) const;
    virtual bool IsClothAnimation() const;
    // Subtracts dt from every key time, then recomputes the range.
    virtual void ShiftKeys(float dt);
    // The binary record clipped to the local times from..to; false when a
    // write failed.
    virtual bool Write(FILE* file, float from, float to) const;
    // The text record; false when a write failed.
    virtual bool WriteText(FILE* file) const;
    // The binary record of the given animation-file version; false, with
    // the file position undefined, for a damaged record.
    virtual bool Read(FILE* file, unsigned version, JointNameMap& joints);

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    // Seconds of the animation's own time; -1 while unset.
    float GetStartTime() const { return m_StartTime; }
    float GetEndTime() const { return m_EndTime; }

protected:
    bool m_Enabled = true;
    float m_StartTime = -1.0f;
    float m_EndTime = -1.0f;
};

} // namespace Tandrel
