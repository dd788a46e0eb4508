// A size grid and an accessory map fed to a loaded avatar, as the avatar
// set's load does: woman_west's model is loaded for every input; byte 0
// picks what the rest is. Even: a size file (".avs"), read and applied
// (Avatar::LoadAvatarSizeFile with the size applied), so that what reads
// whole reaches the sizing. Odd: the map beside the shipped left shoe
// (".acc"), loaded with the shoe (SceneGraph::LoadAccessory), so that a
// map that reads whole binds the shoe to the body skin and follows it. The
// avatar and what it brought go after every input. Seeds: the shipped size
// files and the shipped shoe maps.
#include "FuzzTarget.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Common/Paths.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"

#include <QFile>
#include <QFileInfo>

namespace {

const char* const kModel = "Model/Avatar/Body/woman_west/woman_west.dae";
const char* const kShoeFolder = "Model/Avatar/Accessory/Shoes/Woman_shoes/woman_shoes_base/";

std::string Tagged(char tag, const std::string& bytes)
{
    return std::string(1, tag) + bytes;
}

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::InputBytes input(data, size);
    const bool map = (input.TakeByte() & 1) != 0;
    const QString app = Tandrel::GetApplicationDirPath();
    {
        Tandrel::SceneGraph scene;
        scene.LoadAvatar(app + QLatin1String(kModel), 1.0f, false, 0, 1, 2, false, false, false, false);
        Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
        if (!map) {
            avatar.LoadAvatarSizeFile(
                TandrelFuzz::WriteInputFile(input.Data(), input.Size(), QStringLiteral("size.avs")), true);
        } else {
            // The map lies beside its shoe, under the shoe's name.
            const QString mapPath
                = TandrelFuzz::WriteInputFile(input.Data(), input.Size(), QStringLiteral("shoes_l.acc"));
            const QString shoe = QFileInfo(mapPath).absolutePath() + QStringLiteral("/shoes_l.dae");
            if (!QFileInfo::exists(shoe))
                QFile::copy(app + QLatin1String(kShoeFolder) + QStringLiteral("shoes_l.dae"), shoe);
            scene.LoadAccessory(shoe, Tandrel::ModelParameters());
            Tandrel::g_Library.UpdateSkinControllers();
        }
        Tandrel::g_Library.GetMotion().RemoveMotions();
        avatar.Clear();
    }
    for (int file = 0; file < Tandrel::SceneFileCount; ++file)
        Tandrel::g_Library.GetFileRecord(static_cast<Tandrel::SceneFile>(file)).SetFile(QStringLiteral("NULL"));
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::SeedSet sizes;
    TandrelFuzz::AddAvatarFileSeeds(sizes, QStringLiteral("*.avs"));
    for (const auto& [name, bytes] : sizes.Seeds())
        seeds.Add("size-" + name, Tagged(0, bytes));
    const QString folder = Tandrel::GetApplicationDirPath() + QLatin1String(kShoeFolder);
    for (const char* name : {"shoes_l.acc", "shoes_r.acc"})
        seeds.Add(std::string("map-") + name, Tagged(1, TandrelFuzz::FileBytes(folder + QLatin1String(name))));
}

} // namespace

TANDREL_FUZZ_TARGET(loaded_avatar, Run, Seeds)
