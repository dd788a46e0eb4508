// The avatar file (".avt", SceneGraph::LoadAvatarFile): the input is the
// file, an archive of an avatar set or a plain descriptor, loaded into a
// scene graph of its own; its members land in the temporary folder, where
// the descriptor's names are looked up. The avatar, its motions and the
// boards and points it read are gone after every input. Seeds: the tiny
// avatar with boards and points saved by SaveAvatarSetFile, and the plain
// descriptor of it.
#include "FuzzTarget.h"
#include "TinyAvatar.h"

#include "Avatar/Avatar.h"
#include "Common/Paths.h"
#include "Files/AvatarSetFile.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Scene/Library.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("avatar.avt"));
    {
        Tandrel::SceneGraph scene;
        scene.LoadAvatarFile(path, false);
        Tandrel::g_Library.GetMotion().RemoveMotions();
        Tandrel::g_Library.GetAvatar().Clear();
    }
    TandrelFuzz::ForgetBoardsAndPoints();
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const QString archive = TandrelFuzz::WriteTinyAvatarSet(TandrelFuzz::ScratchFolder() + QStringLiteral("tiny.avt"));
    if (!archive.isEmpty())
        seeds.Add("tiny.avt", TandrelFuzz::FileBytes(archive));
    Tandrel::AvatarSet set;
    set.model = QStringLiteral("tiny.dae");
    seeds.Add("plain-descriptor.avt", Tandrel::WriteAvatarSet(set).toStdString());
    TandrelFuzz::ForgetBoardsAndPoints();
}

} // namespace

TANDREL_FUZZ_TARGET(avatar_file, Run, Seeds)
