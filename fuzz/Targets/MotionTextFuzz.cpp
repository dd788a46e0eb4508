// The text form of the motions (AnimationController::ReadText, the body of
// the motion file after its header line): byte 0 is the motion-file
// version, the rest the text, read with the joints "Spine" and "Chest".
// Seeds: the program's WriteText of two motions at versions 1 and 2.
#include "FuzzTarget.h"
#include "SeedMotion.h"

#include "Common/CNumericLocaleScope.h"
#include "Ingredient/Animation/AnimationController.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::SeedJoints joints;
    Tandrel::AnimationController controller;
    TandrelFuzz::ReadRecord(data, size, [&](FILE* file, std::uint32_t version) {
        const Tandrel::CNumericLocaleScope cNumbers;
        controller.ReadText(file, static_cast<int>(version), joints.Map());
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::SeedJoints joints;
    Tandrel::AnimationController controller;
    joints.FillController(controller);
    const std::string text = TandrelFuzz::WrittenBytes([&](FILE* file) {
        const Tandrel::CNumericLocaleScope cNumbers;
        controller.WriteText(file);
    });
    seeds.Add("two-motions-v1.txt", TandrelFuzz::VersionByte(1) + text);
    seeds.Add("two-motions-v2.txt", TandrelFuzz::VersionByte(2) + text);
}

} // namespace

TANDREL_FUZZ_TARGET(motion_text, Run, Seeds)
