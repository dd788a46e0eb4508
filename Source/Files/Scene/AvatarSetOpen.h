// An avatar set into the scene: its descriptor read (ReadAvatarSet), every
// file it names found and read before anything of the scene changes, then
// applied in one order. The avatar file open (".avt") and the project open
// both go through here.
#pragma once

#include "Avatar/PoseFile.h"
#include "Files/AvatarSetFile.h"
#include "Files/Scene/AvatarOpen.h"

#include <QString>

#include <functional>
#include <memory>

namespace Tandrel {

// What an avatar file brought into the scene: the paths of its model and of
// the accessories that were loaded (empty for those that were not) and
// whether its size file was.
struct AvatarSetLoad {
    QString model;
    QString hair;
    QString leftShoe;
    QString rightShoe;
    bool sizeLoaded = false;
};

// The members of a set: its import settings and skin values, the files it
// names (empty for none), and what ReadAvatarSetMembers read of them.
struct AvatarSetMembers {
    ModelParameters parameters;
    bool hasProperties = false;
    float skinOffset = 0.0f;
    float staticFriction = 0.0f;
    float kineticFriction = 0.0f;
    QString model;
    QString hair;
    QString leftShoe;
    QString rightShoe;
    QString size;
    QString pans;
    QString points;
    QString pose;
    // LoadPoseFile's mode for the pose: 1 relative to its stored base pose.
    int poseMode = 1;

    std::unique_ptr<AvatarModelRead> modelRead;
    PoseFile poseRead;
};

// A member that would not load: what it is, its file and the reader's
// reason (may be empty).
struct DamagedMember {
    QString role;
    QString file;
    QString reason;
};

// The descriptor's values into members, each name found as a file in
// folder (ending with a separator), or else under the application folder.
// A name found nowhere is reported with its message ("Invalid Avatar Hair
// file path." and the like) and left out, as is a model that is no model
// file.
void ResolveAvatarSet(const AvatarSet& set, const QString& folder, AvatarSetMembers& members);
// Reads every file ApplyAvatarSet will load with the readers it loads
// them with: the model (kept for it), the accessories, the size file
// against that model, the arrangement surfaces and points and the pose.
// False, with the first that would not load, otherwise. The scene is not
// changed.
bool ReadAvatarSetMembers(const SceneParts& parts, AvatarSetMembers& members, DamagedMember& damaged);
// A failure message of the form "... its <role> "<file name>" is damaged."
// from a translated text with %1 for the role and %2 for the name; the
// reader's reason, when it gave one, on a line of its own.
QString DamagedMemberText(const QString& text, const DamagedMember& damaged);

// The set read into the scene, in this order: the model in place of the
// avatar (beside it with add), the accessories, the skin values, the size,
// the arrangement surfaces and points, then what beforePose adds (a
// project's garment, scene props and motion), then the pose, last. Every
// file that differs from its record is loaded; loaded receives what was.
// True when the model was attached.
bool ApplyAvatarSet(const SceneParts& parts, AvatarSetMembers& members, bool add, AvatarSetLoad* loaded = nullptr,
    const std::function<void()>& beforePose = {});

// An avatar file: its descriptor and members read whole (a damaged one is
// refused with a message before anything changes; a model that is the one
// loaded gives "No Avatar!!!"), then applied. An archive is unpacked into
// a folder of its own, which stays in the working folder only once the set
// is read whole; one cut short or with a damaged member is refused as a
// damaged file. True when the model was loaded.
bool OpenAvatarFile(const SceneParts& parts, const QString& path, bool add, AvatarSetLoad* loaded = nullptr);
// OpenAvatarFile in place of the avatar, the avatar's display kept.
bool OpenAvatarSet(const SceneParts& parts, const QString& path, AvatarSetLoad& loaded);

} // namespace Tandrel
