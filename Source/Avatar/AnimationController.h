// A controller that plays animation instances: the avatar's motion and the
// recorded cloth. The scene root holds its two animation controllers by
// value; the controller owns its instances.
#pragma once

#include "Ingredient/Scene/Controller.h"

#include <QString>

namespace Tandrel {

class AnimationController : public Controller {
public:
    AnimationController();
    ~AnimationController() override;

    // settings points to the int play mode. False when inactive, without
    // instances, or when the current time did not change (the motion ended).
    bool Update(double dt, void* settings) override;
    // The current time clamped to the animation range, applied by mode.
    void SetTime(int mode, float time, double dt);
    // Moves every recorded cloth animation on by dt.
    void SeekClothAnimations(double dt);
    // True when an instance is an articulated-body (motion) animation.
    bool HasMotion() const { return false; }
    // True while an instance holds a cloth animation.
    bool HasClothAnimation() const { return m_HasClothAnimation; }
    // Stands in for adding or dropping a recorded cloth animation instance.
    void SetHasClothAnimation(bool held) { m_HasClothAnimation = held; }
    void RemoveClothAnimations();
    void RemoveMotions();
    void DeleteAllInstances();

    float GetCurrentTime() const { return m_CurrentTime; }
    const QString& GetClothAnimationPath() const { return m_ClothAnimationPath; }
    const QString& GetMotionPath() const { return m_MotionPath; }

private:
    float m_CurrentTime = 0.0f; // seconds
    QString m_ClothAnimationPath = QStringLiteral("NULL");
    QString m_MotionPath = QStringLiteral("NULL");
    bool m_HasClothAnimation = false;
};

} // namespace Tandrel
