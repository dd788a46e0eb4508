/*
 * Builds two motions over the joints that SeedJoints holds and hands them to the caller's
 * controller. Track makes one keyed track for a joint, and FillController groups such tracks into
 * motions. The tracks keep plain pointers to the member joints, so the SeedJoints object has to
 * outlive the controller's use of them.
 */
#include "SeedMotion.h"

#include "Common/TransformMatrices.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/TransformerAnimation.h"

namespace TandrelFuzz {

namespace {

Tandrel::TransformerAnimation* Track(Tandrel::Transformer3D* node, std::int32_t kind)
{
    auto* track = new Tandrel::TransformerAnimation();
    track->m_Kind = kind;
    track->m_Target = node;
    // Four keys: t = 0, 0.3, 0.6 and 0.9, with x offsets of 0, 3, 6 and 9.
    for (int k = 0; k < 4; ++k) {
        const float t = 0.3f * static_cast<float>(k);
        track->m_Keys.emplace_back(t, Tandrel::TranslationMatrix(vec3(10.0f * t, 0.0f, 0.0f)));
    }
    return track;
}

} // namespace

void SeedJoints::FillController(Tandrel::AnimationController& controller)
{
    auto* first = new Tandrel::ArticulatedBodyAnimation();
    first->AddTrack(Track(&m_Spine, Tandrel::TransformerAnimation::KindLocalMatrix));
    controller.AddInstance(first, true);
    auto* second = new Tandrel::ArticulatedBodyAnimation();
    second->AddTrack(Track(&m_Chest, Tandrel::TransformerAnimation::KindLocalMatrix));
    second->AddTrack(Track(&m_Spine, Tandrel::TransformerAnimation::KindTranslation));
    controller.AddInstanceAt(second, 0.5f, true);
}

} // namespace TandrelFuzz
