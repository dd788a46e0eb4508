/*
 * Loads an avatar set in three steps that must run in order: names become file paths, the files
 * are read through, and the results go into the scene. One AvatarSetMembers object carries the
 * state through all three, holding the model tree and the pose so that the last step uses what the
 * second already read. The first member that fails comes back in a DamagedMember, which is turned
 * into message text separately. OpenAvatarFile runs the whole sequence for a file on disk,
 * unpacking an archive into a staging folder first.
 */
#include "Files/Scene/AvatarSetOpen.h"

#include "Avatar/Avatar.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Files/Scene/SceneParts.h"
#include "Files/StagingFolder.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <tuple>

namespace Tandrel {

namespace {

const QString kNone = QStringLiteral("NULL");
// An avatar set descriptor is a line of eleven short records.
constexpr qint64 kLargestDescriptor = 64 * 1024;

QString Translated(const char* text)
{
    return QCoreApplication::translate("SceneGraph", text);
}

bool HasSuffix(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// A name of the descriptor as a file: a bare file name in the folder, or
// found under the application folder. Empty, with the message, when it
// names no file; "NULL" is none, without one.
QString ResolveSetName(const QString& name, const QString& folder, const char* message)
{
    if (name == kNone)
        return QString();
    // Plain concatenation, so the folder must already end with a separator: "/work/" and
    // "hair.dae" give "/work/hair.dae". The bare-name test comes first, so a name that fails it is
    // never looked up.
    QString path = folder + name;
    if (IsBareFileName(name) && FindFileInAppDir(path))
        return path;
    ShowMessage(Translated(message));
    return QString();
}

// An empty path, a missing file and a file in the same state as its record all count as not new.
// Opening the same set again therefore loads nothing for members whose records still match.
bool IsNewFile(Library& library, const QString& path, SceneFile record)
{
    return !path.isEmpty() && QFileInfo(path).isFile()
        && !IsSameFileState(library.GetFileRecord(record), QFileInfo(path));
}

// Returns false in every case, so that a reader can fill in the failure and leave in one
// statement. The role arrives untranslated and is translated here; the file is cut down to its
// name for the message.
bool Damaged(DamagedMember& damaged, const char* role, const QString& file, const QString& reason)
{
    damaged = {Translated(role), QFileInfo(file).fileName(), reason};
    return false;
}

// Reads no more than kLargestDescriptor bytes, so a huge file costs no more than that. The opened
// flag tells a file that could not be opened from one that is empty, as both give an empty array.
QByteArray ReadDescriptor(const QString& path, bool& opened)
{
    QFile file(path);
    opened = file.open(QIODevice::ReadOnly);
    return opened ? file.read(kLargestDescriptor) : QByteArray();
}

} // namespace

void ResolveAvatarSet(const AvatarSet& set, const QString& folder, AvatarSetMembers& members)
{
    members.parameters = set.parameters;
    members.hasProperties = set.hasProperties;
    members.skinOffset = set.skinOffset;
    members.staticFriction = set.staticFriction;
    members.kineticFriction = set.kineticFriction;
    // A set's model is a model file, never another set.
    members.model = ResolveSetName(set.model, folder, "Invalid Avatar file path.");
    // A file that exists but has another suffix is dropped with the same message as one that was
    // not found. OpenAvatarFile then stops at its model test, since an empty path is never new.
    if (!members.model.isEmpty() && !HasSuffix(members.model, ".dae") && !HasSuffix(members.model, ".obj")
        && !HasSuffix(members.model, ".stl")) {
        ShowMessage(Translated("Invalid Avatar file path."));
        members.model.clear();
    }
    members.hair = ResolveSetName(set.hair, folder, "Invalid Avatar Hair file path.");
    members.leftShoe = ResolveSetName(set.leftShoe, folder, "Invalid Avatar Left Shoe file path.");
    members.rightShoe = ResolveSetName(set.rightShoe, folder, "Invalid Avatar Right Shoe file path.");
    members.size = ResolveSetName(set.size, folder, "Invalid Avatar Size file path.");
    members.pans = ResolveSetName(set.arrangementBV, folder, "Invalid Arrangement Bounding Volume file path.");
    members.points = ResolveSetName(set.arrangementPoint, folder, "Invalid Arrangement Point file path.");
    members.pose = ResolveSetName(set.pose, folder, "Invalid Pose file path.");
    // Set again on each call, so a caller that wants another mode must change it after resolving.
    members.poseMode = 1;
}

bool ReadAvatarSetMembers(const SceneParts& parts, AvatarSetMembers& members, DamagedMember& damaged)
{
    // Drops a tree left from an earlier read, so that a set without a model cannot attach the
    // previous one.
    members.modelRead.reset();
    if (!members.model.isEmpty()) {
        members.modelRead = std::make_unique<AvatarModelRead>(parts, members.model, members.parameters);
        // Taken down before the result is tested, so a failed read does not leave the bar on
        // screen.
        ShowProgressBar(false);
        if (!members.modelRead->IsRead())
            return Damaged(damaged, "avatar model", members.model, members.modelRead->FailureReason());
    }
    const std::pair<const QString*, const char*> accessories[]
        = {{&members.hair, "hair"}, {&members.leftShoe, "left shoe"}, {&members.rightShoe, "right shoe"}};
    for (const auto& [file, role] : accessories) {
        QString reason;
        if (!file->isEmpty() && !CheckAccessory(parts, *file, members.parameters, reason))
            return Damaged(damaged, role, *file, reason);
    }
    if (!members.size.isEmpty()) {
        // The size file is checked against the tree just read, because the avatar in the scene is
        // still the old one at this point. Null is passed when the set names no model.
        const QString reason
            = Avatar::CheckAvatarSizeFile(members.size, members.modelRead ? members.modelRead->Model() : nullptr);
        if (!reason.isEmpty())
            return Damaged(damaged, "avatar size file", members.size, reason);
    }
    if (!members.pans.isEmpty() && !Library::IsReadablePanFile(members.pans))
        return Damaged(damaged, "arrangement bounding volumes", members.pans, QString());
    if (!members.points.isEmpty() && !Library::IsReadableArrangementFile(members.points))
        return Damaged(damaged, "arrangement points", members.points, QString());
    if (!members.pose.isEmpty()) {
        switch (PoseFile::ReadFile(members.pose, members.poseRead)) {
        case PoseFile::ReadOk:
            break;
        case PoseFile::ReadInvalidVersion:
            return Damaged(damaged, "pose", members.pose,
                QCoreApplication::translate(
                    "Avatar", "Failed to load the Pose file because this file is an invalid version."));
        default:
            return Damaged(damaged, "pose", members.pose,
                QCoreApplication::translate("Avatar", "Failed to load the Pose file because this file is damaged."));
        }
    }
    return true;
}

QString DamagedMemberText(const QString& text, const DamagedMember& damaged)
{
    // Both places are filled in a single call, so text put in for %1 is not searched for %2. Role
    // "hair" and file "bob.dae" give: its hair "bob.dae" is damaged.
    const QString message = text.arg(damaged.role, damaged.file);
    return damaged.reason.isEmpty() ? message : message + QLatin1Char('\n') + damaged.reason;
}

bool ApplyAvatarSet(const SceneParts& parts, AvatarSetMembers& members, bool add, AvatarSetLoad* loaded,
    const std::function<void()>& beforePose)
{
    // Stands in when the caller passes no result, so the code below can write to brought without
    // testing for null.
    AvatarSetLoad ignored;
    AvatarSetLoad& brought = loaded ? *loaded : ignored;
    brought = AvatarSetLoad();
    Library& library = parts.library;
    Avatar& avatar = library.GetAvatar();
    // A model that is the one loaded stays, with the avatar it makes.
    const bool attached = members.modelRead && IsNewFile(library, members.model, SceneFileAvatarModel)
        && AttachAvatarModel(parts, *members.modelRead, members.model, add);
    // When the model is not attached the rest of the set is still applied, and brought.model stays
    // empty.
    if (attached)
        brought.model = members.model;
    const ModelParameters& p = members.parameters;
    // Each row ties a file to the record it is compared with and to the result field that receives
    // its path.
    const std::tuple<const QString*, SceneFile, QString*> accessories[]
        = {{&members.hair, SceneFileAccessory0, &brought.hair},
            {&members.leftShoe, SceneFileAccessory1, &brought.leftShoe},
            {&members.rightShoe, SceneFileAccessory2, &brought.rightShoe}};
    for (const auto& [file, record, loadedPath] : accessories) {
        if (!IsNewFile(library, *file, record))
            continue;
        OpenAccessory(parts, *file, p);
        // The accessory's record names it once it is attached.
        if (library.GetFileRecord(record).FilePath() == *file)
            *loadedPath = *file;
    }
    // Once the accessories are loaded, so that their skins take the set's
    // values as well as the body's.
    if (members.hasProperties) {
        avatar.SetSkinOffset(members.skinOffset);
        avatar.SetStaticFriction(members.staticFriction);
        avatar.SetKineticFriction(members.kineticFriction);
    }
    // Stays false both when the load fails and when the file is skipped as unchanged.
    if (IsNewFile(library, members.size, SceneFileAvatarSize))
        brought.sizeLoaded = avatar.LoadAvatarSizeFile(members.size, true);
    if (IsNewFile(library, members.pans, SceneFilePan))
        library.ReadPanFile(members.pans);
    if (IsNewFile(library, members.points, SceneFileArrangement))
        library.ReadArrangementFile(members.points);
    // Called whether or not the model was attached. The test is needed because calling an empty
    // std::function throws.
    if (beforePose)
        beforePose();
    // Last: a garment's re-size keeps only each joint's rotation, and a
    // motion loaded afterwards would have moved the body.
    if (IsNewFile(library, members.pose, SceneFilePose))
        avatar.ApplyPoseFile(members.poseRead, members.pose, false, members.poseMode);
    // Speaks for the model alone: accessories, size or pose may have been loaded when this is
    // false.
    return attached;
}

bool OpenAvatarFile(const SceneParts& parts, const QString& path, bool add, AvatarSetLoad* loaded)
{
    // Cleared before the first early return, so a refused file never leaves the result of an
    // earlier open behind.
    if (loaded)
        *loaded = AvatarSetLoad();
    // The archive's members wait in a folder of their own until the set is
    // read whole; a plain descriptor names files in the working folder.
    StagingFolder staging;
    if (!staging.IsValid()) {
        ShowMessage(TempFolderUnmadeText());
        return false;
    }
    QString folder = GetTempFolderPath();
    QStringList unpacked;
    QString descriptor = path;
    bool empty = false;
    if (IsZipArchive(path, empty)) {
        // An archive cut short or with a damaged member is no descriptor.
        if (empty)
            return false;
        if (!UnzipArchiveInto(path, staging.Path(), unpacked)) {
            ShowMessage(Translated("Failed to load the avatar file because this file is damaged."));
            return false;
        }
        if (unpacked.isEmpty())
            return false;
        // The first unpacked member is taken as the descriptor whatever its name, so the order
        // inside the archive matters.
        descriptor = unpacked.first();
        folder = staging.Path();
    }
    ResolveFilePath(descriptor);
    bool opened = false;
    const QByteArray text = ReadDescriptor(descriptor, opened);
    if (!opened)
        return false;
    AvatarSet set;
    if (const char* refusal = AvatarSetRefusal(ReadAvatarSet(text, set))) {
        ShowMessage(Translated(refusal));
        return false;
    }
    AvatarSetMembers members;
    ResolveAvatarSet(set, folder, members);

    Library& library = parts.library;
    // Tested before the members are read, so a set whose model is missing, unnamed or already
    // loaded costs no reading.
    if (!IsNewFile(library, members.model, SceneFileAvatarModel)) {
        ShowMessageBox(Translated("No Avatar!!!"), MessageBoxWarning);
        return false;
    }
    DamagedMember damaged;
    if (!ReadAvatarSetMembers(parts, members, damaged)) {
        ShowMessage(
            DamagedMemberText(Translated("Failed to load the avatar file because its %1 \"%2\" is damaged."), damaged));
        return false;
    }
    // Comes after the last refusal and before the files are applied, since the scene's file
    // records will name paths inside this folder.
    staging.Keep();
    ApplyAvatarSet(parts, members, add, loaded);
    // Records the file the user opened, not the descriptor unpacked from it. ApplyAvatarSet does
    // not set this record itself.
    library.GetFileRecord(SceneFileAvatar).SetFile(path);
    return true;
}

} // namespace Tandrel
