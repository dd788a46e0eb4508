// The motion file (Avatar::LoadMotionFile: plain or gzip, the header line,
// then the text form): the input is the file, made the motion of a
// three-joint skeleton (AvatarScope) blended in from the present pose.
// Seeds: the program's SaveMotionFile of two motions of that skeleton.
#include "FuzzTarget.h"
#include "AvatarScope.h"

#include "Avatar/Avatar.h"
#include "Common/TransformMatrices.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/TransformerAnimation.h"
#include "Ingredient/Scene/Library.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("motion.mtn"));
    const TandrelFuzz::AvatarScope avatar;
    Tandrel::g_Library.GetAvatar().LoadMotionFile(path, true);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const TandrelFuzz::AvatarScope scope;
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    Tandrel::JointNameMap joints;
    Tandrel::CollectTransformersByName(avatar.GetSkinRoot(), joints);
    for (const char* name : {"Spine", "Chest"}) {
        auto* track = new Tandrel::TransformerAnimation();
        track->m_Kind = Tandrel::TransformerAnimation::KindLocalMatrix;
        track->m_Target = joints[QString::fromLatin1(name)];
        for (int k = 0; k < 4; ++k) {
            const float t = 0.3f * static_cast<float>(k);
            track->m_Keys.emplace_back(t, Tandrel::TranslationMatrix(vec3(10.0f * t, 0.0f, 0.0f)));
        }
        auto* motion = new Tandrel::ArticulatedBodyAnimation();
        motion->AddTrack(track);
        Tandrel::g_Library.GetMotion().AddInstance(motion, true);
    }
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("seed.mtn");
    avatar.SaveMotionFile(path);
    seeds.Add("two-motions.mtn", TandrelFuzz::FileBytes(path));
}

} // namespace

TANDREL_FUZZ_TARGET(motion_file, Run, Seeds)
