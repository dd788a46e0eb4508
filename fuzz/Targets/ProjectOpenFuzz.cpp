// The whole read step of a project open (ReadProjectWhole, through
// SceneGraph::ReadProject): the input is the project file, an archive or a
// plain scene description, read with every member the open would apply
// (the avatar set and its members, the garment package, the scene props
// and the motion) into a scene graph of its own and then let go unapplied.
// After every input the program's working folder must be as it was, byte
// for byte, with no folder of the open left in it: otherwise the target
// aborts. Seeds: a project of the tiny avatar's set, a package of the seed
// garment, an OBJ scene prop and an animation file, packed in the project
// save's order; the same with a second prop of that file name stored under
// a name of its own; and a plain description naming files that are not
// there.
#include "FuzzTarget.h"
#include "GarmentLoading.h"
#include "SeedGarment.h"
#include "SeedMotion.h"
#include "TinyAvatar.h"

#include "Common/Paths.h"
#include "Common/ZipArchive.h"
#include "Files/Project/ProjectDescription.h"
#include "Files/Scene/ProjectOpen.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Animation/AnimationController.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// Every file and folder of the working folder by its path there, a
// file with its bytes.
std::map<QString, QByteArray> WorkingFolder()
{
    const QDir working(Tandrel::GetTempFolderPath());
    std::map<QString, QByteArray> entries;
    QDirIterator all(working.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        QFile file(path);
        const bool isFile = all.fileInfo().isFile() && file.open(QIODevice::ReadOnly);
        entries[working.relativeFilePath(path) + (isFile ? QString() : QStringLiteral("/"))]
            = isFile ? file.readAll() : QByteArray();
    }
    return entries;
}

void AbortOnChange(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after)
{
    if (before == after)
        return;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != bytes)
            std::fprintf(stderr, "tandrel-fuzz: the read left or changed %s\n", name.toLocal8Bit().constData());
    }
    for (const auto& [name, bytes] : before) {
        if (after.count(name) == 0)
            std::fprintf(stderr, "tandrel-fuzz: the read removed %s\n", name.toLocal8Bit().constData());
    }
    std::abort();
}

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("input.ZPrj"));
    const std::map<QString, QByteArray> before = WorkingFolder();
    {
        Tandrel::SceneGraph scene;
        Tandrel::ProjectOpening project;
        scene.ReadProject(path, project);
    }
    AbortOnChange(before, WorkingFolder());
}

bool WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const QString folder = TandrelFuzz::ScratchFolder() + QStringLiteral("project/");
    QDir().mkpath(folder);
    const QString avatarSet = TandrelFuzz::WriteTinyAvatarSet(folder + QStringLiteral("seed.ZPrj"));
    const QString package = folder + QStringLiteral("seed__.zpac");
    const QString prop = folder + QStringLiteral("prop.obj");
    const QString material = folder + QStringLiteral("prop.mtl");
    const QString motion = folder + QStringLiteral("seed__.anm");
    TandrelFuzz::SeedJoints joints;
    Tandrel::AnimationController motions;
    joints.FillController(motions);
    const std::string packed
        = TandrelFuzz::PackagedGarment(TandrelFuzz::Records().garmentWithoutCloth, "Version: 1.4|^^|JointCount: 0|^^|");
    if (avatarSet.isEmpty() || packed.empty() || !WriteFile(package, packed)
        || !WriteFile(prop, "mtllib prop.mtl\nv 0 0 0\nv 100 0 0\nv 0 100 0\nusemtl plain\nf 1 2 3\n")
        || !WriteFile(material, "newmtl plain\nKd 0.5 0.5 0.5\n") || !motions.SaveAnimFile(motion, true))
        return;

    Tandrel::ProjectDescription d;
    d.embedded.fill(true);
    d.avatarModel = QStringLiteral("seed__.avt");
    d.garment = QStringLiteral("seed__.zpac");
    d.sceneProps = QStringLiteral("prop.obj");
    d.animation = QStringLiteral("seed__.anm");
    const QString description = folder + QStringLiteral("seed.osw");
    const QString project = folder + QStringLiteral("seed.ZPrj");
    if (WriteFile(description, Tandrel::ProjectDescriptionText(d).toStdString())
        && Tandrel::ZipFiles(project, {description, avatarSet, package, prop, material, motion}))
        seeds.Add("whole.ZPrj", TandrelFuzz::FileBytes(project));

    // Two props of one file name from different folders, stored apart as
    // the project save names them: the second as "prop-2.obj" with its
    // material as "prop-2.mtl".
    const QString other = folder + QStringLiteral("other/");
    QDir().mkpath(other);
    const QString otherProp = other + QStringLiteral("prop.obj");
    const QString otherMaterial = other + QStringLiteral("prop.mtl");
    d.sceneProps = QStringLiteral("prop.obj, prop-2.obj");
    const QString twoProps = folder + QStringLiteral("two-props.ZPrj");
    if (WriteFile(otherProp, "mtllib prop-2.mtl\nv 0 0 0\nv 0 100 0\nv 0 0 100\nusemtl dark\nf 1 2 3\n")
        && WriteFile(otherMaterial, "newmtl dark\nKd 0.1 0.1 0.1\n")
        && WriteFile(description, Tandrel::ProjectDescriptionText(d).toStdString())
        && Tandrel::ZipFiles(twoProps,
            {description, avatarSet, package, prop, material, otherProp, otherMaterial, motion}, {}, nullptr, nullptr,
            {QFileInfo(description).fileName(), QFileInfo(avatarSet).fileName(), QFileInfo(package).fileName(),
                QStringLiteral("prop.obj"), QStringLiteral("prop.mtl"), QStringLiteral("prop-2.obj"),
                QStringLiteral("prop-2.mtl"), QFileInfo(motion).fileName()}))
        seeds.Add("two-props-of-one-name.ZPrj", TandrelFuzz::FileBytes(twoProps));

    seeds.Add("plain.osw",
        "OSW File Version: 4\nAvatar link: 0\nAvatarModel: NULL\n"
        "AvatarModelParameter: 1.000000 0 0 1 2 0 0 0\nAvatarSize link: 1\nAvatarSize: NULL\n"
        "Cloth link: 0\nClothModel: /nowhere/skirt.zpac\nSceneProp link: 0\nScenePropModel: /nowhere/chair.obj\n"
        "ScenePropModelParameter: 1.000000 0 0 1 2 0 0 0\nAnimation link: 0\nAnimation: /nowhere/walk.mtn\n"
        "AnimationParameter: 1.000000 0 1 2 0 0 0 0 30.000000 1.000000\nPointCacheShapeName: NULL\n"
        "Pan link: 0\nPan: NULL\nArrangement point link: 0\nArrangement point: NULL\n");
}

} // namespace

TANDREL_FUZZ_TARGET(project_open, Run, Seeds)
