// The project save: the companion files in a folder of the save's own,
// then the archive.
#include "Files/Scene/ProjectSave.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Files/AvatarSetFile.h"
#include "Files/Mesh/ObjText.h"
#include "Files/Project/ProjectFile.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace Tandrel {

namespace {

// The archive's items with an embed flag, named once.
constexpr const char* kProjectItems[] = {"Avatar", "Cloth", "SceneProp", "Animation"};
// The records the companion saves set; a project that was not saved puts
// them back.
constexpr SceneFile kMovedRecords[] = {SceneFileAvatar, SceneFileMotion};
constexpr char kMaterialLibrary[] = "mtllib";
constexpr char kProjectSuffix[] = ".ZPrj";

// The line naming member in place of the material file when it is an
// "mtllib" line that names that file: the OBJ reader finds a library by
// its bare name beside the OBJ.
QByteArray LineNamingMember(const QByteArray& line, const QByteArray& material, const QByteArray& member)
{
    qsizetype at = 0;
    while (at < line.size() && IsObjBlank(line[at]))
        ++at;
    const qsizetype value = at + static_cast<qsizetype>(sizeof kMaterialLibrary) - 1;
    if (line.mid(at, value - at) != kMaterialLibrary || (value < line.size() && !IsObjBlank(line[value])))
        return line;
    const QByteArray stored = line.mid(value).trimmed();
    const qsizetype cut = std::max(stored.lastIndexOf('/'), stored.lastIndexOf('\\'));
    return stored.mid(cut + 1) == material ? line.left(value) + ' ' + member : line;
}

// The OBJ text with its material file, packed under another name, named by
// that member; the rest as it was, line ends and all.
QByteArray NamingMaterialMember(const QByteArray& obj, const QString& material, const QString& member)
{
    const QByteArray materialName = EncodeStoredText(material);
    const QByteArray memberName = EncodeStoredText(member);
    QByteArray text;
    text.reserve(obj.size() + memberName.size());
    for (qsizetype start = 0; start < obj.size();) {
        qsizetype end = start;
        while (end < obj.size() && !IsObjLineEnd(obj[end]))
            ++end;
        text += LineNamingMember(obj.mid(start, end - start), materialName, memberName);
        start = end;
        while (start < obj.size() && IsObjLineEnd(obj[start]))
            ++start;
        text += obj.mid(end, start - end);
    }
    return text;
}

// What packs the OBJ scene prop under its member: a copy at copy that
// names the prop's material by its member; the prop itself when it cannot
// be read (the archive says so); empty when the copy cannot be written.
QString PropNamingMaterial(const QString& prop, const QString& material, const QString& member, const QString& copy)
{
    QFile source(prop);
    const QByteArray obj = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    if (source.error() != QFileDevice::NoError)
        return prop;
    const QByteArray text = NamingMaterialMember(obj, QFileInfo(material).fileName(), member);
    QFile target(copy);
    if (!target.open(QIODevice::WriteOnly) || target.write(text) != text.size() || !target.flush())
        return QString();
    // The member is dated as the prop.
    target.setFileTime(QFileInfo(prop).lastModified(), QFileDevice::FileModificationTime);
    return copy;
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
    // packed prop at its place in the pack list, with its OBJ's MTL file
    // (-1 for none).
    QStringList propsGone;
    struct PackedProp {
        qsizetype prop;
        qsizetype material;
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
            packedProps.push_back({pack.size() - 1, -1});
            const QString material = ReplaceSuffix(prop, QStringLiteral("mtl"));
            if (prop.endsWith(QLatin1String(".obj"), Qt::CaseInsensitive) && QFileInfo::exists(material)) {
                pack.append(material);
                packedProps.back().material = pack.size() - 1;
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
    // files) are stored apart, an OBJ prop with its MTL file as its
    // companion, so that it shares a member only with one beside the same
    // MTL; the description names each prop by its member, and an OBJ prop
    // whose MTL file is stored under another name is packed as a copy that
    // names that member.
    QStringList materials(pack.size());
    for (const PackedProp& packed : packedProps) {
        if (packed.material >= 0)
            materials[packed.prop] = pack[packed.material];
    }
    const QStringList names = ArchiveMemberNames(pack, {}, materials);
    if (embedded("SceneProp")) {
        QStringList propNames;
        for (const PackedProp& packed : packedProps) {
            propNames.append(names[packed.prop]);
            const qsizetype material = packed.material;
            if (material < 0 || names[material] == QFileInfo(pack[material]).fileName())
                continue;
            const QString copy = work.filePath(QStringLiteral("prop-%1.obj").arg(packed.prop));
            const QString packedProp = PropNamingMaterial(pack[packed.prop], pack[material], names[material], copy);
            if (packedProp.isEmpty()) {
                return fail(WriteFailureText(
                    QCoreApplication::translate("ProjectFile", "Failed to save the scene prop"), copy));
            }
            pack[packed.prop] = packedProp;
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
