// The garment open on the scene root's parts; SceneGraph::LoadGarment calls
// it.
#pragma once

#include <QString>

namespace Tandrel {

class PatternEditor;
struct SceneParts;

// A garment file (binary or gzip text) or package into the editor and the
// 3D scene, in place of the current garment or merged into it. A newer,
// corrupted or damaged file is refused with a message before anything
// changes (false; also for a file that is not there). With loadPose the
// pose of a package, or for a plain file the pose file at posePath, is
// applied last, after the re-size to the garment's body.
bool OpenGarment(const SceneParts& parts, const QString& path, PatternEditor* editor, bool merge, QString& clothId,
    bool loadPose, int poseMode, const QString& posePath = QString());

} // namespace Tandrel
