// The project open on the scene root's parts, in two steps: the project
// read whole (ReadProjectWhole) while the scene stays as it is, then, once
// the caller has cleared what the project replaces, its items handed to
// their opens (OpenProjectItems). SceneGraph::ReadProject and
// SceneGraph::ApplyProject call them.
#pragma once

#include "Files/Project/ProjectRead.h"
#include "Files/Scene/AvatarSetOpen.h"
#include "Files/Scene/GarmentOpen.h"

#include <QString>

#include <memory>

namespace Tandrel {

class PatternEditor;
struct SceneParts;

// A project read whole: the archive, its description and avatar set
// (ReadProjectArchive), every item's file found, and every member the open
// applies read by the reader that applies it.
struct ProjectOpening {
    ProjectRead read;
    AvatarSetMembers avatar;
    std::unique_ptr<GarmentRead> garment;
};

// Reads the project at path and every member its open will apply: the
// avatar model, its accessories, size file, arrangement surfaces and
// points and pose, the garment, the scene props and the motion. False,
// with one message naming the reason (for a member: which one is damaged,
// and why), when any of it does not read; nothing of the scene and nothing
// in the working folder has changed then.
bool ReadProjectWhole(const SceneParts& parts, const QString& path, ProjectOpening& project);

// The project's items into the scene, in this order: the import settings,
// the avatar model, its accessories and skin values, its size, the
// arrangement surfaces and points, the garment with its cloth state (which
// may re-size the body to the one it was saved on), the scene props, the
// motion at the time it was saved at, and last the pose the project was
// saved in, with the cloth's collision data for the body as it then
// stands. Then its folder is kept in the working folder, without the
// archives it unpacked (the avatar set, the garment package).
void OpenProjectItems(const SceneParts& parts, ProjectOpening& project, PatternEditor* editor, QString& clothId);

} // namespace Tandrel
