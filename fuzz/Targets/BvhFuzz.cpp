// The BVH motion file (Avatar::LoadBvhFile over its parser BvhData): the
// input is the file, made the motion of a three-joint skeleton (AvatarScope)
// blended in from the present pose. Seeds: a small hierarchy written here
// and the files of seeds/bvh/ (frame rates, CR LF, a matrix joint, no
// frames, and damaged hierarchies and motions).
#include "FuzzTarget.h"
#include "AvatarScope.h"

#include "Avatar/Avatar.h"
#include "Ingredient/Scene/Library.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("motion.bvh"));
    const TandrelFuzz::AvatarScope avatar;
    Tandrel::g_Library.GetAvatar().LoadBvhFile(path, true, 1.0f, 0, 1, 2, false, false, false);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    seeds.Add("hips-spine.bvh",
        "HIERARCHY\nROOT Hips\n{\n\tOFFSET 0 90 0\n\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation "
        "Yrotation\n\tJOINT Spine\n\t{\n\t\tOFFSET 0 20 0\n\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n\t\tEnd "
        "Site\n\t\t{\n\t\t\tOFFSET 0 10 0\n\t\t}\n\t}\n}\nMOTION\nFrames: 2\nFrame Time: 0.033333\n"
        "0 90 0 0 0 0 0 0 0\n0 91 0 5 0 0 10 0 0\n");
}

} // namespace

TANDREL_FUZZ_TARGET(bvh, Run, Seeds)
