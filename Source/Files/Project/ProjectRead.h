// A project read before anything of it is applied: the archive unpacked
// into the temporary folder, its scene description read and, from version
// 6, the avatar set it names unpacked and read. The scene is not touched;
// ApplyProject (Files/Scene/ProjectOpen) hands the items to their opens.
#pragma once

#include "Files/Project/ProjectDescription.h"

#include <QString>
#include <QStringList>

namespace Tandrel {

struct ProjectRead {
    ProjectDescription description;
    // The unpacked files of the project archive (none for a plain scene
    // description) and of the avatar set, in archive order.
    QStringList entries;
    QStringList setEntries;
};

// Reads the project at path (an archive, or a plain scene description).
// False when it cannot be: every refusal but an archive without entries is
// reported with its message.
bool ReadProject(const QString& path, ProjectRead& read);

} // namespace Tandrel
