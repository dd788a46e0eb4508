// The scene description of a project (".osw", the first entry of a
// ".ZPrj" archive): a short text of keyed records ending in "|^^|" (a line
// break up to version 4), read here field by field with every path bounded,
// and the version 6 text written. Plain values; the project loader applies
// them to the scene. The avatar set a version 6 description names is read
// by the avatar set's own reader (ReadAvatarSet).
#pragma once

#include "Files/ModelParameters.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace Tandrel {

// The import settings of the project's animation item.
struct AnimationParameters {
    float scale = 1.0f;
    int fromX = 0;
    int fromY = 1;
    int fromZ = 2;
    bool invertX = false;
    bool invertY = false;
    bool invertZ = false;
    bool motionFlag = false; // the motion blends in from the present pose
    float frameRate = 30.0f; // the ".pc2" reader's
    float timeScale = 1.0f; // the MDD and Maya-cache readers'

    // The scene root's records: the last vertex-cache import settings and
    // the motion readers' blend flag.
    static AnimationParameters FromScene();
    void StoreInScene() const;
};

// The seven embed flags, in the order the scene root keeps them: 1 the
// item is an entry of the archive, 0 a path on disk.
enum ProjectItem {
    ProjectItemAvatar = 0,
    ProjectItemAvatarSize,
    ProjectItemGarment,
    ProjectItemSceneProps,
    ProjectItemAnimation,
    ProjectItemPans,
    ProjectItemArrangementPoints,
    ProjectItemCount
};

struct ProjectDescription {
    // The version written; 1 to it are read, the oldest key form as 1.
    static constexpr int CurrentVersion = 6;
    // The longest path field, in bytes.
    static constexpr int MaxFieldBytes = 2047;

    int version = 0;
    bool oldestForm = false;
    std::array<bool, ProjectItemCount> embedded {};
    // Every value is "NULL" until read. From version 6 avatarModel is the
    // avatar set archive, and the set names the avatar's items and carries
    // their import settings; the avatar fields below serve versions 1 to 5.
    QString avatarModel = QStringLiteral("NULL");
    QString avatarSize = QStringLiteral("NULL");
    QString avatarPose = QStringLiteral("NULL");
    QString hair = QStringLiteral("NULL");
    QString leftShoe = QStringLiteral("NULL");
    QString rightShoe = QStringLiteral("NULL");
    QString pans = QStringLiteral("NULL");
    QString arrangementPoints = QStringLiteral("NULL");
    QString garment = QStringLiteral("NULL");
    QString sceneProps = QStringLiteral("NULL"); // file names joined by ", "
    QString animation = QStringLiteral("NULL");
    QString pointCacheShapeName = QStringLiteral("NULL");
    ModelParameters avatarParameters;
    ModelParameters scenePropParameters;
    AnimationParameters animationParameters;
};

// Reads the description. False with the message to show (untranslated)
// when a record is missing, a number does not read, a path is longer than
// MaxFieldBytes or the version is newer; withPath is set when the message
// is to be followed by the description's path.
bool ReadProjectDescription(const QByteArray& text, ProjectDescription& description, const char*& message,
    bool& withPath);

// The version 6 text of the values (paths as given, in the local 8-bit
// encoding).
QByteArray ProjectDescriptionText(const ProjectDescription& description);

// A value the text can hold: a path field stops at '|' or '^' and holds at
// most MaxFieldBytes bytes.
bool IsStorableField(const QString& value);

// An item value that names a file: neither empty nor "NULL".
bool NamesItemFile(const QString& value);

} // namespace Tandrel
