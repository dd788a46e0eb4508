/*
 * Supplies the neutral defaults of an animation: the evaluation and recording hooks do nothing,
 * and the read and write hooks report success without touching the file. It also holds the
 * classification that ranks competing offers to a target.
 */
#include "Ingredient/Animation/Animation.h"

namespace Tandrel {

uint32_t g_AnimationCounter = 0;

// For keys from 1 to 3, t = 0.5 gives MatchBefore with distance 0.5 and time 1, and t = 3 gives
// MatchInside with time 3.
AnimationMatch ClassifyAnimationTime(float t, float firstTime, float lastTime)
{
    if (t < firstTime)
        return {MatchBefore, firstTime - t, firstTime};
    if (t > lastTime)
        return {MatchAfter, t - lastTime, lastTime};
    return {MatchInside, NoMatchDistance, t};
}

Animation::Animation()
{
    InitAnimation();
}

Animation::~Animation() = default;

void Animation::InitAnimation()
{
    m_StartTime = -1.0f;
    m_EndTime = -1.0f;
    m_Enabled = true;
    ++g_AnimationCounter;
}

void Animation::RecordFrame(float)
{
}

void Animation::SetTime(float, float)
{
}

void Animation::ApplyToTargets()
{
}

void Animation::Rewind()
{
}

void Animation::CollectTargets(std::set<Transformer3D*>&)
{
}

bool Animation::HasDataAt(float) const
{
    return false;
}

bool Animation::IsClothAnimation() const
{
    return false;
}

void Animation::ShiftKeys(float)
{
}

bool Animation::Write(FILE*, float, float) const
{
    return true;
}

bool Animation::WriteText(FILE*) const
{
    return true;
}

bool Animation::Read(FILE*, unsigned, JointNameMap&)
{
    return true;
}

} // namespace Tandrel
