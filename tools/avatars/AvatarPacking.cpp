#include "AvatarPacking.h"

#include "Avatar/Avatar.h"
#include "Files/AvatarSetFile.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Scene/Element.h"
#include "Ingredient/Scene/Library.h"

#include <QFileInfo>

namespace TandrelTools {

const std::array<ShippedAvatarFile, 5>& ShippedAvatarFiles()
{
    static const std::array<ShippedAvatarFile, 5> files {{
        {"woman_west", "woman_west_V0_2_2.avt", 100000},
        {"woman_east", "woman_east_V0_1_7.avt", 200000},
        {"man_west", "man_west_V0_1_2.avt", 300000},
        {"man_east", "man_east_V0_1_4.avt", 400000},
        {"kid", "kid_V0_1_2.avt", 500000},
    }};
    return files;
}

bool PackShippedAvatar(
    const QString& bodyFolder, const ShippedAvatarFile& avatar, const QString& outputFolder, QString& error)
{
    using namespace Tandrel;
    const QString stem
        = bodyFolder + QLatin1Char('/') + QLatin1String(avatar.name) + QLatin1Char('/') + QLatin1String(avatar.name);
    int next = Element::TakeNextId();
    if (next >= avatar.firstId) {
        error = QStringLiteral("%1: the element counter is past %2 already")
                    .arg(QLatin1String(avatar.name))
                    .arg(avatar.firstId);
        return false;
    }
    while (next < avatar.firstId - 1)
        next = Element::TakeNextId();
    // Its root is the parent of the avatar's nodes in the pose file.
    SceneGraph scene;
    // The model reads the boards beside it (NAME.pan) itself.
    scene.LoadAvatar(stem + QStringLiteral(".dae"), 1.0f, false, 0, 1, 2, false, false, false, false);
    Avatar& body = g_Library.GetAvatar();
    const bool loaded = g_Library.GetFileRecord(SceneFileAvatarModel).FilePath() != QLatin1String("NULL")
        && body.LoadAvatarSizeFile(stem + QStringLiteral(".avs"), true)
        && body.LoadPoseFile(stem + QStringLiteral(".pos"), false, 0) == nullptr
        && g_Library.GetFileRecord(SceneFilePose).FilePath() != QLatin1String("NULL")
        && g_Library.ReadArrangementFile(stem + QStringLiteral(".arr"))
        && g_Library.GetFileRecord(SceneFilePan).FilePath() != QLatin1String("NULL");
    if (!loaded) {
        error = QStringLiteral("%1 could not be loaded from %2").arg(QLatin1String(avatar.name), stem);
        body.Clear();
        return false;
    }
    const QString target = outputFolder + QLatin1Char('/') + QLatin1String(avatar.file);
    const QString written = SaveAvatarSetFile(target);
    body.Clear();
    if (written != target) {
        error = QStringLiteral("%1 could not be written").arg(target);
        return false;
    }
    return true;
}

} // namespace TandrelTools
