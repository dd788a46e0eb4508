// One animation placed on a controller's time line: the controller time at
// which the animation's local time 0 lies. A plain value in the
// controller's list; destroying it does not delete the animation (the
// controller does).
#pragma once

namespace Tandrel {

class Animation;

class AnimationInstance {
public:
    AnimationInstance(float startTime, Animation* animation)
        : m_StartTime(startTime)
        , m_Animation(animation)
    {
    }
    AnimationInstance(const AnimationInstance&) = default;
    AnimationInstance& operator=(const AnimationInstance&) = default;
    virtual ~AnimationInstance() = default;

    float m_StartTime; // s, controller time
    Animation* m_Animation;
};

} // namespace Tandrel
