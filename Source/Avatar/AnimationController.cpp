/*
 * Keeps the playback time, the two source paths and the cloth flag, while Update always reports
 * that nothing changed.
 */
#include "Avatar/AnimationController.h"

namespace Tandrel {

AnimationController::AnimationController()
{
    SetType(ElementTypeAnimationController);
}

AnimationController::~AnimationController()
{
    DeleteAllInstances();
}

bool AnimationController::Update(double, void*)
{
    // Without instances the time never changes.
    return false;
}

void AnimationController::SetTime(int, float time, double)
{
    m_CurrentTime = time;
}

void AnimationController::SeekClothAnimations(double)
{
}

void AnimationController::RemoveClothAnimations()
{
    // The text "NULL", not an empty string, marks no file; the path member starts with the same
    // value.
    m_ClothAnimationPath = QStringLiteral("NULL");
    m_HasClothAnimation = false;
}

void AnimationController::RemoveMotions()
{
    m_MotionPath = QStringLiteral("NULL");
}

void AnimationController::DeleteAllInstances()
{
}

} // namespace Tandrel
