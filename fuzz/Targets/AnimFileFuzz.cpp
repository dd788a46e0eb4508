// The animation file (AnimationController::LoadAnimFile), plain or
// gzip-compressed: the input is the file, read into a controller of its own
// with the joints "Spine" and "Chest" to resolve tracks by. Seeds: the
// program's SaveAnimFile of two motions, and the fixtures of
// seeds/anm_file/ (every version, gzip, and damaged files).
#include "FuzzTarget.h"
#include "SeedMotion.h"

#include "Ingredient/Animation/AnimationController.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::SeedJoints joints;
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("motion.anm"));
    Tandrel::AnimationController controller;
    controller.LoadAnimFile(path, joints.Map());
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::SeedJoints joints;
    Tandrel::AnimationController controller;
    joints.FillController(controller);
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("written.anm");
    if (controller.SaveAnimFile(path, true))
        seeds.Add("written.anm", TandrelFuzz::FileBytes(path));
}

} // namespace

TANDREL_FUZZ_TARGET(anm_file, Run, Seeds)
