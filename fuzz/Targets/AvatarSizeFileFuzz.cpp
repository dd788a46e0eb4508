// The avatar size file (".avs", Avatar::LoadAvatarSizeFile): the input is
// the file. No avatar model is loaded, so a file that reads whole is still
// refused as not fitting the skin and the avatar stays as it was; every
// record of the file is read first (loaded_avatar feeds size files to a
// loaded avatar). Seeds: the size files the avatars ship.
#include "FuzzTarget.h"

#include "Avatar/Avatar.h"
#include "Ingredient/Scene/Library.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("size.avs"));
    Tandrel::g_Library.GetAvatar().LoadAvatarSizeFile(path, false);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddAvatarFileSeeds(seeds, QStringLiteral("*.avs"));
}

} // namespace

TANDREL_FUZZ_TARGET(avatar_size, Run, Seeds)
