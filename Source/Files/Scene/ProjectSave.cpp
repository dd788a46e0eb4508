// The project save: the companion files in a folder of the save's own,
// then the archive.
#include "Files/Scene/ProjectSave.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Files/AvatarSetFile.h"
#include "Files/Project/ProjectFile.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Tandrel {

namespace {

// The archive's items with an embed flag, named once.
constexpr const char* kProjectItems[] = {"Avatar", "Cloth", "SceneProp", "Animation"};
// The records the companion saves set; a project that was not saved puts
// them back.
constexpr SceneFile kMovedRecords[] = {SceneFileAvatar, SceneFileMotion};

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
    const QString workProject = work.filePath(QFileInfo(path).fileName());
    const ProjectCompanions companions = ProjectCompanionPaths(path, work.path() + QLatin1Char('/'));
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
    // A scene prop whose file is gone is saved without, and named.
    QStringList propsGone;
    if (embedded("SceneProp")) {
        QStringList propNames;
        for (const QString& prop : choices.sceneProps) {
            if (prop.isEmpty() || prop == null)
                continue;
            if (!QFileInfo(prop).isFile()) {
                propsGone.append(prop);
                continue;
            }
            pack.append(prop);
            propNames.append(QFileInfo(prop).fileName());
            const QString material = ReplaceSuffix(prop, QStringLiteral("mtl"));
            if (prop.endsWith(QLatin1String(".obj"), Qt::CaseInsensitive) && QFileInfo::exists(material))
                pack.append(material);
        }
        items[QStringLiteral("SceneProp")] = propNames.isEmpty() ? null : propNames.join(QStringLiteral(", "));
    }
    AnimationController& motion = library.GetMotion();
    if (choices.emptyAnimation || motion.GetInstanceCount() > 0) {
        if (!motion.SaveAnimFile(companions.animation, choices.animationWholeRange))
            return fail(QString());
        items[QStringLiteral("Animation")] = companions.animation;
        pack.append(companions.animation);
    }

    QStringList leftOut;
    if (!SaveProjectFile(path, items, flags, pack, &leftOut))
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
