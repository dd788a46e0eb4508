// A project into the scene: the archive and its description read
// (ReadProjectArchive), each item's file found inside the archive or on
// disk and every member read through; then every item whose file changed
// since its last load handed to its open, in one order.
#include "Files/Scene/ProjectOpen.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/HeldMessages.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Files/Project/ProjectRead.h"
#include "Files/Scene/AnimationOpen.h"
#include "Files/Scene/AvatarOpen.h"
#include "Files/Scene/GarmentOpen.h"
#include "Files/Scene/SceneParts.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace Tandrel {

namespace {

const QString kNull = QStringLiteral("NULL");

QString Translated(const char* text)
{
    return QCoreApplication::translate("SceneGraph", text);
}

// The entry of that file name, or the value as it was.
void FindEntry(QString& value, const QStringList& entries)
{
    TDFileInfo record;
    record.SetFile(value);
    const int index = record.IndexInFileList(entries);
    if (index < entries.size())
        value = entries[index];
}

// An item on disk, found as it stands or under the application folder;
// otherwise reported, and cleared when asked.
void FindOnDisk(QString& value, const char* message, bool clearWhenMissing)
{
    if (!NamesItemFile(value) || FindFileInAppDir(value))
        return;
    ShowMessage(Translated(message));
    if (clearWhenMissing)
        value = kNull;
}

void ResolveItem(QString& value, bool embedded, const QStringList& entries, const char* message)
{
    if (!NamesItemFile(value))
        return;
    if (!embedded) {
        FindOnDisk(value, message, true);
        return;
    }
    FindEntry(value, entries);
    if (!QFileInfo::exists(value)) {
        ShowMessage(Translated(message));
        value = kNull;
    }
}

// Versions 1 to 5 name the avatar's items themselves: from version 4 each
// is an entry of the archive or a file on disk by its embed flag, before
// that a path as it stands. Only files that are there are taken.
void ResolveOlderAvatarItems(ProjectDescription& d, const QStringList& entries, AvatarSetMembers& avatar)
{
    if (d.version >= 4) {
        const auto resolve = [&](QString& value, ProjectItem item, const char* message, bool clear) {
            if (!NamesItemFile(value))
                return;
            if (d.embedded[item])
                FindEntry(value, entries);
            else
                FindOnDisk(value, message, clear);
        };
        resolve(d.avatarModel, ProjectItemAvatar, "Invalid Avatar file path.", true);
        resolve(d.avatarSize, ProjectItemAvatarSize, "Invalid Avatar Size file path.", false);
        resolve(d.pans, ProjectItemPans, "Invalid Arrangement Bounding Volume file path.", false);
        resolve(d.arrangementPoints, ProjectItemArrangementPoints, "Invalid Arrangement Point file path.", false);
    }
    const auto file
        = [](const QString& value) { return NamesItemFile(value) && QFileInfo(value).isFile() ? value : QString(); };
    avatar.parameters = d.avatarParameters;
    avatar.model = file(d.avatarModel);
    avatar.size = file(d.avatarSize);
    avatar.pans = d.version >= 4 ? file(d.pans) : QString();
    avatar.points = d.version >= 4 ? file(d.arrangementPoints) : QString();
    // Only versions 1 to 3 carry a pose.
    avatar.pose = d.version < 4 ? file(d.avatarPose) : QString();
}

void ResolveSceneItems(ProjectDescription& d, const QStringList& entries)
{
    ResolveItem(d.garment, d.embedded[ProjectItemGarment], entries, "Invalid Garment file path.");
    ResolveItem(d.animation, d.embedded[ProjectItemAnimation], entries, "Invalid Animation file path.");
    if (!NamesItemFile(d.sceneProps))
        return;
    QStringList props = d.sceneProps.split(QStringLiteral(", "));
    for (QString& prop : props)
        ResolveItem(prop, d.embedded[ProjectItemSceneProps], entries, "Invalid Scenes/Props file path.");
    d.sceneProps = props.join(QStringLiteral(", "));
}

// Whether an item is to be loaded: its file exists and is not the one its
// record describes. The record then takes the value either way.
bool TakeItem(Library& library, SceneFile file, const QString& value)
{
    TDFileInfo& record = library.GetFileRecord(file);
    const bool changed = NamesItemFile(value) && QFileInfo::exists(value) && !IsSameFileState(record, QFileInfo(value));
    record.SetFile(NamesItemFile(value) ? value : kNull);
    return changed;
}

void StoreImportSettings(Library& library, const ProjectDescription& d, const ModelParameters& avatar)
{
    library.GetAvatarImport() = avatar;
    library.GetScenePropImport() = d.scenePropParameters;
    d.animationParameters.StoreInScene();
    library.SetPointCacheShapeName(d.pointCacheShapeName);
    for (int i = 0; i < ProjectItemCount; ++i)
        library.GetProjectFlags()[static_cast<std::size_t>(i)] = d.embedded[static_cast<std::size_t>(i)];
}

QStringList ScenePropFiles(const ProjectDescription& d)
{
    QStringList files;
    if (!NamesItemFile(d.sceneProps))
        return files;
    for (const QString& prop : d.sceneProps.split(QStringLiteral(", "))) {
        if (NamesItemFile(prop) && QFileInfo::exists(prop))
            files.append(prop);
    }
    return files;
}

// The garment, read through into the opening. What its reader says while
// it reads is its reason when it refuses the garment (a package that does
// not unpack says only that), and shown as it would be when it reads.
bool ReadGarment(ProjectOpening& project, DamagedMember& damaged)
{
    const QString& garment = project.read.description.garment;
    if (!NamesItemFile(garment) || !QFileInfo::exists(garment))
        return true;
    HeldMessages held;
    project.garment = std::make_unique<GarmentRead>(garment);
    if (project.garment->IsRead()) {
        held.Release();
        return true;
    }
    const char* refusal = project.garment->Refusal();
    QStringList reasons;
    if (!held.Text().isEmpty())
        reasons.append(held.Text());
    if (refusal)
        reasons.append(Translated(refusal));
    damaged = {Translated("garment"), QFileInfo(garment).fileName(), reasons.join(QLatin1Char('\n'))};
    return false;
}

// Every scene prop the open will load, read through and let go.
bool CheckSceneProps(const SceneParts& parts, const ProjectDescription& d, DamagedMember& damaged)
{
    for (const QString& prop : ScenePropFiles(d)) {
        QString reason;
        if (!CheckSceneProp(parts, prop, d.scenePropParameters, reason)) {
            damaged = {Translated("scene prop"), QFileInfo(prop).fileName(), reason};
            return false;
        }
    }
    return true;
}

// The motion read through by its reader, whatever its form.
bool CheckMotion(const ProjectDescription& d, DamagedMember& damaged)
{
    const QString& motion = d.animation;
    if (!NamesItemFile(motion) || !QFileInfo::exists(motion))
        return true;
    const QString reason = MotionRefusal(motion, d.animationParameters);
    if (reason.isEmpty())
        return true;
    damaged = {Translated("motion"), QFileInfo(motion).fileName(), reason};
    return false;
}

// The archives among the project's entries: the avatar set and the garment
// package, each unpacked into a folder of its own when the project was read
// (an archive in any other role refuses the project). Once the open has
// applied, nothing of the scene reads them again.
QStringList UnpackedArchives(const QStringList& entries)
{
    QStringList archives;
    for (const QString& entry : entries) {
        bool empty = false;
        if (IsZipArchive(entry, empty))
            archives.append(entry);
    }
    return archives;
}

} // namespace

bool ReadProjectWhole(const SceneParts& parts, const QString& path, ProjectOpening& project)
{
    if (!ReadProjectArchive(path, project.read))
        return false;
    ProjectRead& read = project.read;
    ProjectDescription& d = read.description;
    if (read.hasAvatarSet)
        ResolveAvatarSet(read.avatarSet, read.avatarSetFolder, project.avatar);
    else
        ResolveOlderAvatarItems(d, read.entries, project.avatar);
    // The pose comes last, after the size and the garment's re-size, and
    // is the one this avatar was saved in at that size: it is applied as
    // stored.
    project.avatar.poseMode = 0;
    ResolveSceneItems(d, read.entries);
    DamagedMember damaged;
    if (ReadAvatarSetMembers(parts, project.avatar, damaged) && ReadGarment(project, damaged)
        && CheckSceneProps(parts, d, damaged) && CheckMotion(d, damaged))
        return true;
    // What was read goes before the message, so that the scene is as it
    // was while it shows.
    project.avatar.modelRead.reset();
    project.garment.reset();
    ShowMessage(ProjectMemberDamagedText(damaged.role, damaged.file, damaged.reason));
    return false;
}

void OpenProjectItems(const SceneParts& parts, ProjectOpening& project, PatternEditor* editor, QString& clothId)
{
    Library& library = parts.library;
    ProjectDescription& d = project.read.description;
    AvatarSetMembers& avatar = project.avatar;
    StoreImportSettings(library, d, avatar.parameters);
    const QStringList props = ScenePropFiles(d);

    // The project's own pose is the one it was saved in; a garment's is
    // applied only when the project carries none.
    const bool ownPose = !avatar.pose.isEmpty();
    ApplyAvatarSet(parts, avatar, false, nullptr, [&] {
        if (project.garment && TakeItem(library, SceneFileGarment, d.garment))
            ApplyGarment(parts, *project.garment, d.garment, editor, false, clothId, !ownPose, 0);
        for (const QString& prop : props)
            OpenSceneProp(parts, prop, d.scenePropParameters);
        if (TakeItem(library, SceneFileMotion, d.animation))
            OpenAnimation(parts, d.animation, d.pointCacheShapeName, d.animationParameters, true, true);
    });
    if (ownPose) {
        if (ClothController* cloth = library.GetClothController())
            cloth->InitializeCollision(true);
    }
    // The project is taken: its folder stays in the working folder, each
    // archive's members apart, where the scene names them; the archives
    // themselves go.
    project.read.folder->Keep(UnpackedArchives(project.read.entries));
}

} // namespace Tandrel
