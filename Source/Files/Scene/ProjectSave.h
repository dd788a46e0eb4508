// The project save on the scene root's parts: the scene description, the
// avatar set, the garment package, the scene-prop files and the animation
// file packed into one archive. MainFrameBase::SaveProject and the window's
// project save call it; the archive itself is SaveProjectFile's.
#pragma once

#include "Files/Scene/GarmentSave.h"

#include <QString>
#include <QStringList>

#include <map>

namespace Tandrel {

// What a project save writes and packs.
struct ProjectSaveChoices {
    // The avatar set written for the project and named in it.
    bool avatarSet = true;
    // The garment package written for the project and named in it.
    bool garment = true;
    // The scene-prop files; those that exist are packed when embedded. The
    // project names them ", "-joined, when packed by the names they are
    // stored under; a single "NULL" or none names none.
    QStringList sceneProps;
    // The embed flags of "Avatar", "Cloth", "SceneProp" and "Animation"; a
    // key that is missing is embedded.
    std::map<QString, bool> embedded;
    // The animation file is written even when the motion has no instance,
    // and over the whole range of the instances.
    bool emptyAnimation = false;
    bool animationWholeRange = true;
};

// The project: the scene description, the avatar set, the garment package,
// the scene-prop files and the animation file packed into path. The
// description, the avatar set, the package and the animation file are made
// in a folder of this save's own inside the temporary folder and removed
// with it, whether or not it succeeds: beside path nothing but path itself
// is written (atomically), and nothing there is removed; only what this
// save wrote is ever packed. Saved, the garment and motion records
// name no file and the garment counts as saved; files left out (pictures,
// MTL files that cannot be read) are named in one message. False when the
// project was not saved: one message names the member that could not be
// written or is missing, the old project stays as it was and the records
// are as they were.
bool SaveProject(const GarmentSaveParts& parts, const QString& path, const ProjectSaveChoices& choices);

} // namespace Tandrel
