// A project read before anything of it is applied: the archive unpacked
// into a folder of its own inside the working folder, its scene
// description read and, from version 6, the avatar set it names unpacked
// there too and its descriptor read. The scene and the working folder are
// not touched; the project open (Files/Scene/ProjectOpen) reads the
// members, then hands each item to its open.
#pragma once

#include "Files/AvatarSetFile.h"
#include "Files/Project/ProjectDescription.h"
#include "Files/StagingFolder.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Tandrel {

struct ProjectRead {
    ProjectDescription description;
    // The folder everything was unpacked into; it goes with the read
    // unless its files were moved into the working folder.
    std::unique_ptr<StagingFolder> folder;
    // The unpacked files of the project archive (none for a plain scene
    // description), in archive order.
    QStringList entries;
    // Version 6 with an avatar set: its descriptor, and the folder its
    // members were unpacked into (ending with a separator).
    bool hasAvatarSet = false;
    AvatarSet avatarSet;
    QString avatarSetFolder;
};

// Reads the project at path (an archive, or a plain scene description).
// False when it cannot be: every refusal but an archive without entries is
// reported with its message.
bool ReadProjectArchive(const QString& path, ProjectRead& read);

// The refusal of a project for one of its parts: "... its <role> "<file>"
// is damaged.", and the reader's reason, when there is one, on a line of
// its own. role is translated.
QString ProjectMemberDamagedText(const QString& role, const QString& file, const QString& reason);

} // namespace Tandrel
