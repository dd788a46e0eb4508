#include "AvatarPacking.h"

#include "Avatar/AccessoryMapMaker.h"
#include "Avatar/Avatar.h"
#include "Files/AvatarSetFile.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Scene/Element.h"
#include "Ingredient/Scene/Library.h"

#include <QDir>
#include <QFileInfo>

namespace TandrelTools {

const std::array<ShippedAvatarFile, 9>& ShippedAvatarFiles()
{
    static const std::array<ShippedAvatarFile, 9> files {{
        {"woman_west", "woman_west_V0_2_2.avt", 100000, nullptr, nullptr},
        {"woman_east", "woman_east_V0_1_7.avt", 200000, nullptr, nullptr},
        {"man_west", "man_west_V0_1_2.avt", 300000, nullptr, nullptr},
        {"man_east", "man_east_V0_1_4.avt", 400000, nullptr, nullptr},
        {"woman_west", "woman_west_V0_2_4.avt", 420000, "Hair/Woman_hair/woman_west_base_hair/woman_west_base_hair.dae",
            "Shoes/Woman_shoes/woman_shoes_base/shoes_l.dae"},
        {"woman_east", "woman_east_V0_1_9.avt", 440000, "Hair/Woman_hair/woman_east_base_hair/woman_east_base_hair.dae",
            "Shoes/Woman_shoes/woman_shoes_base/shoes_l.dae"},
        {"man_west", "man_west_V0_1_4.avt", 460000, "Hair/Man_hair/man_east_hair/man_east_hair.dae",
            "Shoes/Man_shoes/man_shoes_base/man_shoes_l.dae"},
        {"man_east", "man_east_V0_1_6.avt", 480000, "Hair/Man_hair/man_east_hair/man_east_hair.dae",
            "Shoes/Man_shoes/man_shoes_base/man_shoes_l.dae"},
        {"kid", "kid_V0_1_2.avt", 500000, nullptr, nullptr},
    }};
    return files;
}

const std::array<ShippedShoe, 3>& ShippedShoes()
{
    static const std::array<ShippedShoe, 3> shoes {{
        {"Shoes/Man_shoes/man_shoes_base/man_shoes_l.dae", "man_west"},
        {"Shoes/Man_shoes/man_sports_shoes/man_sports_shoes_l.dae", "man_west"},
        {"Shoes/Woman_shoes/woman_shoes_base/shoes_l.dae", "woman_west"},
    }};
    return shoes;
}

QString RightShoeOf(const QString& leftShoe)
{
    QString right = leftShoe;
    return right.replace(QLatin1String("l.dae"), QLatin1String("r.dae"), Qt::CaseInsensitive);
}

namespace {

QString AccessoryFolder(const QString& bodyFolder)
{
    return QDir::cleanPath(bodyFolder + QStringLiteral("/../Accessory")) + QLatin1Char('/');
}

// Starts the element counter at first, so that node ids do not depend on
// what was made before.
bool StartIdsAt(int first, const char* name, QString& error)
{
    int next = Tandrel::Element::TakeNextId();
    if (next >= first) {
        error = QStringLiteral("%1: the element counter is past %2 already").arg(QLatin1String(name)).arg(first);
        return false;
    }
    while (next < first - 1)
        next = Tandrel::Element::TakeNextId();
    return true;
}

// The avatar of bodyFolder/NAME as the program loads it into the scene:
// model (with its boards), size, pose and points.
bool LoadShippedAvatar(Tandrel::SceneGraph& scene, const QString& stem)
{
    using namespace Tandrel;
    // The model reads the boards beside it (NAME.pan) itself.
    scene.LoadAvatar(stem + QStringLiteral(".dae"), 1.0f, false, 0, 1, 2, false, false, false, false);
    Avatar& body = g_Library.GetAvatar();
    return g_Library.GetFileRecord(SceneFileAvatarModel).FilePath() != QLatin1String("NULL")
        && body.LoadAvatarSizeFile(stem + QStringLiteral(".avs"), true)
        && body.LoadPoseFile(stem + QStringLiteral(".pos"), false, 0) == nullptr
        && g_Library.GetFileRecord(SceneFilePose).FilePath() != QLatin1String("NULL")
        && g_Library.ReadArrangementFile(stem + QStringLiteral(".arr"))
        && g_Library.GetFileRecord(SceneFilePan).FilePath() != QLatin1String("NULL");
}

QString StemOf(const QString& bodyFolder, const char* name)
{
    return bodyFolder + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

bool PackShippedAvatar(
    const QString& bodyFolder, const ShippedAvatarFile& avatar, const QString& outputFolder, QString& error)
{
    using namespace Tandrel;
    const QString stem = StemOf(bodyFolder, avatar.name);
    if (!StartIdsAt(avatar.firstId, avatar.name, error))
        return false;
    // Its root is the parent of the avatar's nodes in the pose file.
    SceneGraph scene;
    Avatar& body = g_Library.GetAvatar();
    bool loaded = LoadShippedAvatar(scene, stem);
    const QString accessories = AccessoryFolder(bodyFolder);
    const std::pair<const char*, SceneFile> parts[] = {{avatar.hair, SceneFileAccessory0},
        {avatar.leftShoe, SceneFileAccessory1}, {avatar.leftShoe, SceneFileAccessory2}};
    for (const auto& [file, record] : parts) {
        if (!loaded || !file)
            continue;
        QString path = accessories + QLatin1String(file);
        if (record == SceneFileAccessory2)
            path = RightShoeOf(path);
        scene.LoadAccessory(path, ModelParameters());
        loaded = g_Library.GetFileRecord(record).FilePath() == path;
    }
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

bool MakeShoeMaps(const QString& bodyFolder, const ShippedShoe& shoe, QString& error)
{
    using namespace Tandrel;
    SceneGraph scene;
    Avatar& body = g_Library.GetAvatar();
    if (!LoadShippedAvatar(scene, StemOf(bodyFolder, shoe.body))) {
        error = QStringLiteral("%1 could not be loaded").arg(QLatin1String(shoe.body));
        body.Clear();
        return false;
    }
    const QString left = AccessoryFolder(bodyFolder) + QLatin1String(shoe.leftShoe);
    bool made = true;
    for (const QString& path : {left, RightShoeOf(left)}) {
        const AccessoryMapResult result = MakeAccessoryMapFile(
            path, AccessoryMapMaker::kDefaultOffset, [](AccessoryMapStage, int) {},
            [&scene](Transformer3D* copy) { DeleteSceneNode3D(scene, copy); });
        if (result != AccessoryMapResult::Written) {
            error = QStringLiteral("the map of %1 could not be made").arg(path);
            made = false;
        }
    }
    body.Clear();
    return made;
}

} // namespace TandrelTools
