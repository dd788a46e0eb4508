/*
 * Places animations on one time line by giving each instance a start, and evaluates them at
 * controller time minus that start. Update moves the time through AdvanceTime and hands it to
 * SetTime, which first lets the selected animations make their offers and then has them commit.
 * Recording appends frames and then recomputes the range that bounds playback. Instances hold
 * plain pointers: removal deletes the animations, while taking passes them to the caller or to a
 * HeldAnimations. Changes to the list raise its revision but do not by themselves refresh the
 * range.
 */
#include "Ingredient/Animation/AnimationController.h"

#include "Common/ErrorReport.h"
#include "Common/Units.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"
#include "Simulation/Meshes/InteractiveMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tandrel {

namespace {

bool IsMotion(const Animation* animation)
{
    // dynamic_cast of a null pointer gives null, so an instance without an animation counts as no
    // motion.
    return dynamic_cast<const ArticulatedBodyAnimation*>(animation) != nullptr;
}

const DeformableBodyAnimation* AsDeformable(const Animation* animation)
{
    return dynamic_cast<const DeformableBodyAnimation*>(animation);
}

bool IsCloth(const Animation* animation)
{
    return animation && animation->IsClothAnimation();
}

} // namespace

AnimationController::AnimationController()
{
    Reset();
}

AnimationController::~AnimationController()
{
    DeleteAllInstances();
}

void AnimationController::Reset()
{
    SetType(ElementTypeAnimationController);
    m_StartTime = -1.0f;
    m_EndTime = -1.0f;
    // This also clears the mark that Update moved the time.
    SetCurrentTime(-1.0f);
    m_PauseStartTime = -1.0f;
    m_StoredFlag = false;
    m_Recording = false;
    SetEnabled(true);
}

bool AnimationController::IsPlayable() const
{
    return IsActive() && !m_Instances.empty();
}

// An animation running from 1 to 3 in an instance placed at 4 starts at 5 and ends at 7 in
// controller time. An instance without an animation counts as a single point at its own start.
float AnimationController::GetInstanceStartTime(unsigned i) const
{
    TD_CHECK(i < m_Instances.size());
    const AnimationInstance& instance = m_Instances[i];
    return (instance.m_Animation ? instance.m_Animation->GetStartTime() : 0.0f) + instance.m_StartTime;
}

float AnimationController::GetInstanceEndTime(unsigned i) const
{
    TD_CHECK(i < m_Instances.size());
    const AnimationInstance& instance = m_Instances[i];
    return (instance.m_Animation ? instance.m_Animation->GetEndTime() : 0.0f) + instance.m_StartTime;
}

// With updateRange false the range stays as it was until UpdateTimeRange runs, so several
// instances can be added before one recomputation.
void AnimationController::AddInstanceAt(Animation* animation, float start, bool updateRange)
{
    m_Instances.emplace_back(start, animation);
    ++m_InstanceListRevision;
    if (updateRange)
        UpdateTimeRange();
}

void AnimationController::AddInstance(Animation* animation, bool updateRange)
{
    AddInstanceAt(animation, 0.0f, updateRange);
}

void AnimationController::DeleteAllInstances()
{
    for (AnimationInstance& instance : m_Instances)
        delete instance.m_Animation;
    m_Instances.clear();
    ++m_InstanceListRevision;
}

// Rebuilds the list from the instances that stay, in their old order. Instances without an
// animation are kept and never reach the predicate, which may therefore dereference its argument.
// The recording flag and the file record are cleared even when nothing matched, and the time range
// is left alone.
template <typename Remove> void AnimationController::RemoveInstances(Remove remove)
{
    std::vector<AnimationInstance> kept;
    for (AnimationInstance& instance : m_Instances) {
        if (instance.m_Animation && remove(instance.m_Animation))
            delete instance.m_Animation;
        else
            kept.push_back(instance);
    }
    m_Instances = std::move(kept);
    ++m_InstanceListRevision;
    m_Recording = false;
    g_Library.GetFileRecord(SceneFileMotion).SetFile(QStringLiteral("NULL"));
}

void AnimationController::RemoveMotions()
{
    // A deformable animation can be a garment recording, so the type alone does not decide;
    // IsClothAnimation keeps those in the list.
    RemoveInstances([](const Animation* a) { return IsMotion(a) || (AsDeformable(a) && !a->IsClothAnimation()); });
}

void AnimationController::RemoveClothAnimations()
{
    RemoveInstances([](const Animation* a) { return a->IsClothAnimation(); });
}

std::vector<AnimationInstance> AnimationController::TakeInstances()
{
    // The swap leaves the controller with an empty list, so its destructor cannot delete what the
    // caller now owns.
    std::vector<AnimationInstance> taken;
    taken.swap(m_Instances);
    ++m_InstanceListRevision;
    return taken;
}

// In a list of motion, cloth, motion, cloth the places stored are 1 and 3. They are indices in the
// full list, not in the shortened one.
HeldAnimations AnimationController::TakeClothAnimations()
{
    HeldAnimations held;
    std::vector<AnimationInstance> kept;
    for (size_t i = 0; i < m_Instances.size(); ++i) {
        if (IsCloth(m_Instances[i].m_Animation))
            held.m_Places.push_back({i, m_Instances[i]});
        else
            kept.push_back(m_Instances[i]);
    }
    // With nothing taken, list and revision stay untouched, so views of the list remain valid.
    if (!held.IsEmpty()) {
        m_Instances = std::move(kept);
        ++m_InstanceListRevision;
    }
    return held;
}

void AnimationController::PutBack(HeldAnimations& held)
{
    if (held.IsEmpty())
        return;
    // Inserting in increasing index rebuilds the old order: with two motions left and places 1 and
    // 3, the first insertion restores the position that the second index counts on.
    for (const HeldAnimations::Place& place : held.m_Places) {
        const size_t index = std::min(place.index, m_Instances.size());
        m_Instances.insert(m_Instances.begin() + static_cast<std::ptrdiff_t>(index), place.instance);
    }
    // Ownership is back with the controller; without the clear, the holder's destructor would
    // delete animations that the list still uses.
    held.m_Places.clear();
    ++m_InstanceListRevision;
}

// The source is left empty, so only one holder deletes the animations.
HeldAnimations::HeldAnimations(HeldAnimations&& other) noexcept
    : m_Places(std::exchange(other.m_Places, {}))
{
}

HeldAnimations& HeldAnimations::operator=(HeldAnimations&& other) noexcept
{
    if (this != &other) {
        // Animations still held here would leak if their pointers were overwritten. The
        // self-assignment test keeps this from deleting the very animations being moved.
        DeleteAll();
        m_Places = std::exchange(other.m_Places, {});
    }
    return *this;
}

HeldAnimations::~HeldAnimations()
{
    DeleteAll();
}

void HeldAnimations::DeleteAll()
{
    for (Place& place : m_Places)
        delete place.instance.m_Animation;
    m_Places.clear();
}

void AnimationController::CollectClothAnimations(std::vector<DeformableBodyAnimation*>& animations) const
{
    animations.clear();
    for (const AnimationInstance& instance : m_Instances) {
        auto* deformable = dynamic_cast<DeformableBodyAnimation*>(instance.m_Animation);
        if (deformable && deformable->IsClothAnimation())
            animations.push_back(deformable);
    }
}

// Moving the instance starts with the range keeps each animation's local times unchanged. The
// current time and the pause start are not moved.
void AnimationController::ShiftTimeLine(float dt)
{
    m_StartTime += dt;
    m_EndTime += dt;
    for (AnimationInstance& instance : m_Instances)
        instance.m_StartTime += dt;
}

void AnimationController::UpdateTimeRange()
{
    // The extreme start value lets the first instance set the minimum; an empty list leaves it in
    // place, with the start above the end.
    m_StartTime = NoMatchDistance;
    m_EndTime = -1.0f;
    for (unsigned i = 0; i < m_Instances.size(); ++i) {
        m_StartTime = std::min(m_StartTime, GetInstanceStartTime(i));
        m_EndTime = std::max(m_EndTime, GetInstanceEndTime(i));
    }
}

void AnimationController::UpdateClothTimeRange()
{
    // Without a cloth recording the motion's range stands.
    if (!HasClothAnimation()) {
        UpdateTimeRange();
        return;
    }
    m_StartTime = NoMatchDistance;
    m_EndTime = -1.0f;
    for (unsigned i = 0; i < m_Instances.size(); ++i) {
        if (!IsCloth(m_Instances[i].m_Animation))
            continue;
        m_StartTime = std::min(m_StartTime, GetInstanceStartTime(i));
        m_EndTime = std::max(m_EndTime, GetInstanceEndTime(i));
    }
}

bool AnimationController::HasMotion() const
{
    return std::any_of(m_Instances.begin(), m_Instances.end(),
        [](const AnimationInstance& instance) { return IsMotion(instance.m_Animation); });
}

bool AnimationController::HasClothAnimation() const
{
    return std::any_of(m_Instances.begin(), m_Instances.end(),
        [](const AnimationInstance& instance) { return IsCloth(instance.m_Animation); });
}

bool AnimationController::HasPointCacheAnimation() const
{
    // The first deformable animation decides alone; later ones are not looked at.
    for (const AnimationInstance& instance : m_Instances) {
        if (AsDeformable(instance.m_Animation))
            return !instance.m_Animation->IsClothAnimation();
    }
    return false;
}

bool AnimationController::IsAnyMotionEnabled() const
{
    return std::any_of(m_Instances.begin(), m_Instances.end(), [](const AnimationInstance& instance) {
        return IsMotion(instance.m_Animation) && instance.m_Animation->IsEnabled();
    });
}

bool AnimationController::IsAllMotionEnabled() const
{
    // Separates a list without motions, which gives false, from one in which no motion is off.
    bool any = false;
    for (const AnimationInstance& instance : m_Instances) {
        if (!IsMotion(instance.m_Animation))
            continue;
        any = true;
        if (!instance.m_Animation->IsEnabled())
            return false;
    }
    return any;
}

void AnimationController::SetMotionEnabled(bool enabled)
{
    for (AnimationInstance& instance : m_Instances) {
        if (IsMotion(instance.m_Animation))
            instance.m_Animation->SetEnabled(enabled);
    }
}

// The ids appended here can be given to SwitchMotionsOff later. Motions that were already on are
// not listed, so they stay on. Ids are used rather than pointers because a motion may be deleted
// in between.
void AnimationController::SwitchMotionsOn(std::vector<int>& switchedOn)
{
    for (AnimationInstance& instance : m_Instances) {
        Animation* animation = instance.m_Animation;
        if (IsMotion(animation) && !animation->IsEnabled()) {
            animation->SetEnabled(true);
            switchedOn.push_back(animation->GetId());
        }
    }
}

void AnimationController::SwitchMotionsOff(std::span<const int> ids)
{
    for (AnimationInstance& instance : m_Instances) {
        Animation* animation = instance.m_Animation;
        if (IsMotion(animation) && std::find(ids.begin(), ids.end(), animation->GetId()) != ids.end())
            animation->SetEnabled(false);
    }
}

bool AnimationController::GetClothAnimationRange(unsigned& first, unsigned& last) const
{
    for (const AnimationInstance& instance : m_Instances) {
        const DeformableBodyAnimation* cloth = AsDeformable(instance.m_Animation);
        if (!cloth || !cloth->IsClothAnimation())
            continue;
        // The play region is moved into the animation's own time and widened by kEpsilon, so
        // frames on its borders count despite rounding. A region from 2 to 4 with an instance
        // start of 1 becomes 1 to 3.
        const float lo = m_StartTime - instance.m_StartTime - kEpsilon;
        const float hi = m_EndTime - instance.m_StartTime + kEpsilon;
        const std::vector<float>& times = cloth->GetFrameTimes();
        // The empty test must come first, since back and front need an element.
        if (times.empty() || lo > times.back() || hi < times.front())
            return false;
        first = static_cast<unsigned>(std::lower_bound(times.begin(), times.end(), lo) - times.begin());
        // With frames at 0, 1, 2, 3 and 4 and local times 1 to 3, first is 1 and last is 3. The
        // test above ensures that hi is not below the first frame, so upper_bound gives at least 1
        // and the subtraction cannot wrap.
        last = static_cast<unsigned>(std::upper_bound(times.begin(), times.end(), hi) - times.begin()) - 1;
        return true;
    }
    return false;
}

bool AnimationController::GetShownClothTime(float t, float& shown) const
{
    bool found = false;
    AnimationMatch best {MatchNone, NoMatchDistance, 0.0f};
    float bestStart = 0.0f;
    for (const AnimationInstance& instance : m_Instances) {
        const DeformableBodyAnimation* cloth = AsDeformable(instance.m_Animation);
        if (!cloth || !cloth->IsClothAnimation() || !cloth->IsEnabled() || !cloth->HasDataAt(t))
            continue;
        const std::vector<float>& times = cloth->GetFrameTimes();
        const AnimationMatch match = ClassifyAnimationTime(t - instance.m_StartTime, times.front(), times.back());
        // The class counts before the distance: a recording that ended 2.9 s ago beats one that
        // begins in 0.1 s, because MatchAfter ranks above MatchBefore. An equal offer is not
        // skipped, so the later instance wins.
        if (found
            && (match.matchClass < best.matchClass
                || (match.matchClass == best.matchClass && match.distance > best.distance)))
            continue;
        best = match;
        bestStart = instance.m_StartTime;
        found = true;
    }
    if (found)
        shown = best.time + bestStart;
    return found;
}

// With a range from 0 to 2, a step of 0.5 from 1.5 gives exactly 2, even when looping, so the last
// frame is shown. The next step gives 0 when looping, and the overshoot is dropped.
float AnimationController::AdvanceTime(float step) const
{
    const float next = m_CurrentTime + step;
    if (EqualWithEpsilon(next, m_EndTime))
        return m_EndTime;
    if (GreaterWithEpsilon(next, m_EndTime))
        return m_Loop ? m_StartTime : m_EndTime;
    return next;
}

bool AnimationController::IsAtEnd() const
{
    return GreaterEqualWithEpsilon(m_CurrentTime, m_EndTime);
}

bool AnimationController::Update(double dt, void* settings)
{
    if (!IsActive() || m_Instances.empty())
        return false;
    // Wrapping to the start would break the rising order of recorded times; the loop setting is
    // not restored afterwards.
    if (m_Recording)
        m_Loop = false;
    const float step = static_cast<float>(dt);
    const float previous = m_CurrentTime;
    const float next = AdvanceTime(step);
    m_CurrentTime = next;
    // Exact comparison is enough here, because AdvanceTime returns m_EndTime itself at the end,
    // and a second tick there gives the same value.
    if (next == previous)
        return false;
    SetTime(settings ? *static_cast<const int*>(settings) : AllAnimations, next, step);
    // SetTime clears this flag through SetCurrentTime, so it can only be set after that call.
    m_AdvancedByUpdate = true;
    return true;
}

bool AnimationController::IsSelected(const Animation* animation, int mode) const
{
    if (!animation)
        return false;
    if (mode == AllAnimations)
        return true;
    if (mode == MotionsOnly)
        return IsMotion(animation);
    // Modes other than AllAnimations and MotionsOnly select the deformable animations.
    return AsDeformable(animation) != nullptr;
}

void AnimationController::SetTime(int mode, float t, float step)
{
    SetCurrentTime(t);
    if (LessWithEpsilon(t, m_StartTime) || GreaterWithEpsilon(t, m_EndTime))
        return;
    // Snapping removes small rounding errors, so a time meant to be the first or last one is not
    // classified as just outside the keys.
    if (EqualWithEpsilon(m_CurrentTime, m_EndTime))
        m_CurrentTime = m_EndTime;
    else if (EqualWithEpsilon(m_CurrentTime, m_StartTime))
        m_CurrentTime = m_StartTime;
    // All selected animations make their offers before any target commits. Doing both in one loop
    // would settle a target shared by two animations before the second offer arrived.
    SetTimeOnInstances(mode, m_CurrentTime, step);
    for (AnimationInstance& instance : m_Instances) {
        if (IsSelected(instance.m_Animation, mode))
            instance.m_Animation->ApplyToTargets();
    }
}

void AnimationController::SetTimeOnInstances(int mode, float t, float step)
{
    for (AnimationInstance& instance : m_Instances) {
        if (IsSelected(instance.m_Animation, mode))
            instance.m_Animation->SetTime(t - instance.m_StartTime, step);
    }
}

// Looks ahead with AdvanceTime without storing the result, so it must run before the Update it
// prepares for and with the same step. When the time would not move, no mesh is flagged.
void AnimationController::FlagAnimatedMeshes(float step)
{
    const float next = AdvanceTime(step);
    if (next == m_CurrentTime)
        return;
    for (const AnimationInstance& instance : m_Instances) {
        const DeformableBodyAnimation* deformable = AsDeformable(instance.m_Animation);
        if (deformable && deformable->HasDataAt(next - instance.m_StartTime))
            deformable->GetMesh()->m_Moved = true;
    }
}

void AnimationController::RewindAll()
{
    for (AnimationInstance& instance : m_Instances) {
        if (instance.m_Animation)
            instance.m_Animation->Rewind();
    }
}

void AnimationController::CollectTargets(std::set<Transformer3D*>& targets)
{
    for (AnimationInstance& instance : m_Instances) {
        if (instance.m_Animation)
            instance.m_Animation->CollectTargets(targets);
    }
}

bool AnimationController::RecordFrame(float t)
{
    bool accepted = true;
    for (AnimationInstance& instance : m_Instances) {
        if (!instance.m_Animation)
            continue;
        instance.m_Animation->RecordFrame(t);
        const DeformableBodyAnimation* deformable = AsDeformable(instance.m_Animation);
        // A refusal does not end the loop: the remaining instances still record this frame, and
        // the range is updated in either case.
        if (deformable && deformable->HasVertexCountChanged())
            accepted = false;
    }
    UpdateTimeRange();
    return accepted;
}

bool AnimationController::SetTimeAndRecord(float t)
{
    SetCurrentTime(t);
    return RecordFrame(t);
}

// Adds the step directly instead of using AdvanceTime, which would hold the time at the old end or
// wrap it, so a recording can grow past its range.
bool AnimationController::AdvanceAndRecord(float step)
{
    m_CurrentTime += step;
    return RecordFrame(m_CurrentTime);
}

// With a pause start of 2 and a current time of 5, a motion running from 0 to 4 gets a pause from
// 2 to 5. A motion that starts at 3 is moved to 6. A negative pause start means that none is set.
void AnimationController::InsertMotionPause()
{
    if (m_PauseStartTime < 0.0f)
        return;
    for (AnimationInstance& instance : m_Instances) {
        auto* motion = dynamic_cast<ArticulatedBodyAnimation*>(instance.m_Animation);
        if (!motion)
            continue;
        // The pause is compared with the motion's keys, so it is first converted to the instance's
        // local time.
        const float pause = m_PauseStartTime - instance.m_StartTime;
        if (motion->GetStartTime() <= pause && pause <= motion->GetEndTime())
            motion->InsertPause(pause, m_CurrentTime - instance.m_StartTime);
    }
    // Motions that start strictly after the pause have nothing to hold and are shifted whole by
    // its length. One starting exactly at the pause belongs to the loop above.
    for (AnimationInstance& instance : m_Instances) {
        const auto* motion = dynamic_cast<const ArticulatedBodyAnimation*>(instance.m_Animation);
        if (motion && motion->GetStartTime() > m_PauseStartTime - instance.m_StartTime)
            instance.m_StartTime += m_CurrentTime - m_PauseStartTime;
    }
    UpdateTimeRange();
}

float RoundToNearestMultiple(float value, float step)
{
    // A grid of no spacing has no multiples to snap to.
    if (step == 0.0f)
        return value;
    // For value 6.5 and step 2, k is 3 and the candidates are 6 and 8, so 6 is returned. Value 7
    // is equally far from both; the strict comparison below then gives 8.
    const float k = std::trunc(value / step);
    const float lower = k * step;
    const float upper = (k + 1.0f) * step;
    return std::fabs(upper - value) > std::fabs(lower - value) ? lower : upper;
}

} // namespace Tandrel
