// The project save: the companion files in a folder of the save's own,
// then the archive.
#include "Files/Scene/ProjectSave.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Files/AvatarSetFile.h"
#include "Files/PackedCopies.h"
#include "Files/Project/ProjectFile.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace Tandrel {

namespace {

// The archive's items with an embed flag, named once.
constexpr const char* kProjectItems[] = {"Avatar", "Cloth", "SceneProp", "Animation"};
// The records the companion saves set; a project that was not saved puts
// them back.
constexpr SceneFile kMovedRecords[] = {SceneFileAvatar, SceneFileMotion};
constexpr char kProjectSuffix[] = ".ZPrj";

// The name a packed scene prop asks for: its own, without what the
// description cannot carry in its prop list, the ", " between names and
// the '|' and '^' that end a field; each becomes "_".
QString StorablePropName(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1String(", "), QLatin1String("_"));
    return UnderscoredName(name, u"|^");
}

} // namespace

bool SaveProject(const GarmentSaveParts& parts, const QString& path, const ProjectSaveChoices& choices)
{
    Library& library = parts.library;
    const QString null = QStringLiteral("NULL");
    std::map<SceneFile, TDFileInfo> kept;
    for (SceneFile record : kMovedRecords)
        kept[record] = library.GetFileRecord(record);
    // An empty reason: the part that failed has said why.
    const auto fail = [&](const QString& reason) {
        for (const auto& [record, info] : kept)
            library.GetFileRecord(record) = info;
        if (!reason.isEmpty())
            ShowMessage(ProjectSaveFailureText(path) + QLatin1Char('\n') + reason);
        return false;
    };

    // The companions are made in a folder of this save's own, under the
    // names the archive stores, and go with it, saved or not: beside the
    // target a person's files of those names stay untouched.
    QTemporaryDir work(GetTempFolderPath() + QStringLiteral("project-save-XXXXXX"));
    if (!work.isValid())
        return fail(TempFolderUnmadeText());
    const ProjectCompanions companions = ProjectCompanionPaths(path, work.path() + QLatin1Char('/'));
    // The avatar set's writer names the set after a project name, which
    // must end with the project suffix: a path without one has its
    // companions named after its whole file name, and so does the set.
    QString workProject = work.filePath(QFileInfo(path).fileName());
    if (!workProject.endsWith(QLatin1String(kProjectSuffix), Qt::CaseInsensitive))
        workProject += QLatin1String(kProjectSuffix);
    std::map<QString, QString> items {{QStringLiteral("LinkFile"), companions.description},
        {QStringLiteral("PointCache"), library.GetPointCacheShapeName()}};
    std::map<QString, int> flags;
    for (const char* key : kProjectItems) {
        items[QLatin1String(key)] = null;
        const auto flag = choices.embedded.find(QLatin1String(key));
        flags[QLatin1String(key)] = flag == choices.embedded.end() || flag->second ? 1 : 0;
    }
    const auto embedded = [&flags](const char* key) { return flags[QLatin1String(key)] != 0; };
    QStringList pack {companions.description};

    MemberSaveReport report;
    if (choices.avatarSet) {
        const QString avatarSet = SaveAvatarSetFile(workProject, &report);
        if (avatarSet.isEmpty()) {
            return fail(report.failure.isEmpty()
                    ? WriteFailureText(
                        QCoreApplication::translate("AvatarSetFile", "Failed to save AVT file"), companions.avatarSet)
                    : report.failure);
        }
        // The set was written for the project, not for its working copy.
        library.GetFileRecord(SceneFileAvatar).SetFile(path);
        items[QStringLiteral("Avatar")] = avatarSet;
        if (embedded("Avatar"))
            pack.append(avatarSet);
    }
    if (choices.garment) {
        if (!SaveGarmentPackage(parts, companions.package, &report))
            return fail(report.failure);
        items[QStringLiteral("Cloth")] = companions.package;
        pack.append(companions.package);
    }
    if (!choices.sceneProps.isEmpty())
        items[QStringLiteral("SceneProp")] = choices.sceneProps.join(QStringLiteral(", "));
    // A scene prop whose file is gone is saved without, and named. Each
    // packed prop at its place in the pack list, with its OBJ's MTL file,
    // listed after it when it exists.
    QStringList propsGone;
    struct PackedProp {
        qsizetype at;
        QString material;
    };
    std::vector<PackedProp> packedProps;
    if (embedded("SceneProp")) {
        for (const QString& prop : choices.sceneProps) {
            if (prop.isEmpty() || prop == null)
                continue;
            if (!QFileInfo(prop).isFile()) {
                propsGone.append(prop);
                continue;
            }
            pack.append(prop);
            packedProps.push_back({pack.size() - 1, QString()});
            if (prop.endsWith(QLatin1String(".obj"), Qt::CaseInsensitive)) {
                packedProps.back().material = ReplaceSuffix(prop, QStringLiteral("mtl"));
                if (QFileInfo::exists(packedProps.back().material))
                    pack.append(packedProps.back().material);
            }
        }
    }
    AnimationController& motion = library.GetMotion();
    if (choices.emptyAnimation || motion.GetInstanceCount() > 0) {
        if (!motion.SaveAnimFile(companions.animation, choices.animationWholeRange))
            return fail(QString());
        items[QStringLiteral("Animation")] = companions.animation;
        pack.append(companions.animation);
    }

    // Files of one name from different folders (scene props, their MTL
    // files) are stored apart, and a prop under a name the description can
    // carry. An OBJ prop's MTL file is its companion: stored under the
    // prop's member name with ".mtl", as a reopened prop finds it, or, when
    // it is missing, a name no other file takes, so that what the prop
    // names stays missing. The description names each prop by its member,
    // and an OBJ prop whose MTL file takes another name than its own is
    // packed as a copy that names that one.
    QStringList wanted(pack.size());
    QStringList materials(pack.size());
    for (const PackedProp& packed : packedProps) {
        wanted[packed.at] = StorablePropName(pack[packed.at]);
        materials[packed.at] = packed.material;
    }
    const QStringList names = ArchiveMemberNames(pack, wanted, materials);
    if (embedded("SceneProp")) {
        QStringList propNames;
        for (const PackedProp& packed : packedProps) {
            propNames.append(names[packed.at]);
            if (packed.material.isEmpty())
                continue;
            const QString member = ArchiveCompanionName(names[packed.at], packed.material);
            const QString copy = work.filePath(QStringLiteral("prop-%1.obj").arg(packed.at));
            const QString packedProp = ObjNamingMaterial(pack[packed.at], packed.material, member, copy);
            if (packedProp.isEmpty()) {
                return fail(WriteFailureText(
                    QCoreApplication::translate("ProjectFile", "Failed to save the scene prop"), copy));
            }
            pack[packed.at] = packedProp;
        }
        items[QStringLiteral("SceneProp")] = propNames.isEmpty() ? null : propNames.join(QStringLiteral(", "));
    }

    QStringList leftOut;
    if (!SaveProjectFile(path, items, flags, pack, &leftOut, names))
        return fail(QString());
    // The garment and the animation now live in the project only: their
    // records name no file, never the companions just deleted.
    if (items[QStringLiteral("Cloth")] != null) {
        library.GetFileRecord(SceneFileGarment).SetFile(null);
        if (parts.editor != nullptr)
            parts.editor->MarkSaved();
    }
    if (items[QStringLiteral("Animation")] != null)
        library.GetFileRecord(SceneFileMotion).SetFile(null);
    ReportLeftOut(nullptr, report.leftOut + propsGone + leftOut);
    return true;
}

} // namespace Tandrel
