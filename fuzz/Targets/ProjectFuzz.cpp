// The scene description of a project (".osw") and the avatar set
// descriptor a version 6 description names: the input is the text, read by
// both readers. The whole read step of an open, archive and members, is
// the project_open target's.
#include "FuzzTarget.h"

#include "Files/AvatarSetFile.h"
#include "Files/Project/ProjectDescription.h"

#include <QByteArray>

namespace {

// Hands the same bytes to two text readers in turn, each filling an object of its own, and ignores
// what either reports, so a refused text is as good a run as an accepted one. The seeds pair text
// from the program's own writer with handwritten texts in older layouts and one avatar set, so
// that the differing forms are each reached from the start.
void Run(const std::uint8_t* data, std::size_t size)
{
    // The size is passed along, so a zero byte inside the input does not end the text early.
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Tandrel::ProjectDescription description;
    const char* message = nullptr;
    bool withPath = false;
    Tandrel::ReadProjectDescription(text, description, message, withPath);
    Tandrel::AvatarSet set;
    Tandrel::ReadAvatarSet(text, set);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    Tandrel::ProjectDescription written;
    written.embedded.fill(true);
    written.avatarModel = QStringLiteral("walk__.avt");
    written.garment = QStringLiteral("walk__.zpac");
    written.sceneProps = QStringLiteral("chair.obj, table.obj");
    written.animation = QStringLiteral("walk__.anm");
    written.pointCacheShapeName = QStringLiteral("Body_Shape");
    seeds.Add("version6.osw", Tandrel::ProjectDescriptionText(written).toStdString());
    seeds.Add("defaults.osw", Tandrel::ProjectDescriptionText(Tandrel::ProjectDescription()).toStdString());
    // Here each entry has its own link line: those with 0 hold a full path or NULL, those with 1 a
    // bare file name.
    seeds.Add("version4.osw",
        "OSW File Version: 4\nAvatar link: 0\nAvatarModel: /m/body.obj\n"
        "AvatarModelParameter: 10.000000 1 0 2 1 1 0 0\nAvatarSize link: 1\nAvatarSize: body.avs\n"
        "Cloth link: 1\nClothModel: skirt.zpac\nSceneProp link: 0\nScenePropModel: NULL\n"
        "ScenePropModelParameter: 1.000000 0 0 1 2 0 0 0\nAnimation link: 1\nAnimation: walk.anm\n"
        "AnimationParameter: 2.000000 0 1 2 0 0 1 1 25.000000 0.500000\nPointCacheShapeName: Shirt\n"
        "Pan link: 1\nPan: body.pan\nArrangement point link: 0\nArrangement point: /m/body.arr\n");
    // This layout has no link lines, and its AnimationParameter holds nine numbers where the
    // version 4 text holds ten.
    seeds.Add("version2.osw",
        "OSW File Version: 2\nAvatarModel: body.obj\nAvatarModelParameter: 1.000000 0 0 1 2 0 0 0\n"
        "AvatarSize: NULL\nAvatarPose: stand.pos\nClothModel: skirt.pac\nScenePropModel: NULL\n"
        "ScenePropModelParameter: 1.000000 0 0 1 2 0 0 0\nAnimation: NULL\n"
        "AnimationParameter: 1.000000 0 1 2 0 0 0 0 30.000000\nPointCacheShapeName: NULL\n");
    // With no version line at all, only the lowercase keys tell this form apart.
    seeds.Add("oldest.osw", "body: body.obj\nmotion: walk.bvh\npose: stand.pos\nskn: body.skn\ncloth: skirt.pac\n");
    seeds.Add("avatar-set.acs",
        "Version: 1|^^|Model: body.dae|^^|ModelParameter: 10.000000 0 0 2 1 0 0 1|^^|"
        "Property: 2.500000 0.300000 0.200000|^^|Size: body.avs|^^|Pose: NULL|^^|ArrangementBV: body.pan|^^|"
        "ArrangementPoint: body.arr|^^|Accessory: 0 hair.obj|^^|Accessory: 1 NULL|^^|Accessory: 2 NULL|^^|");
}

} // namespace

TANDREL_FUZZ_TARGET(project, Run, Seeds)
