// The body segments of a COLLADA body model (Avatar::LoadBodySegments: the
// weights of its "bodyShape_skin" skin): the input is the ".dae" file; the
// segments read are dropped again. Seeds: seeds/body_segments/ and the
// skinned documents of seeds/collada/ (replayed there).
#include "FuzzTarget.h"

#include "Avatar/Avatar.h"
#include "Ingredient/Scene/Library.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("segments.dae"));
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    avatar.LoadBodySegments(path);
    avatar.GetBodySegments().clear();
    Tandrel::g_Library.GetMotion().RemoveMotions();
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    static_cast<void>(seeds);
}

} // namespace

TANDREL_FUZZ_TARGET(body_segments, Run, Seeds)
