// The project open on the scene root's parts: a project read whole
// (ReadProject) applied in one order. SceneGraph::ApplyProject calls it.
#pragma once

#include <QString>

namespace Tandrel {

class PatternEditor;
struct ProjectRead;
struct SceneParts;

// The items of a project read whole, in this order: the import settings,
// the avatar model, its accessories and skin properties, its size, its
// pose, the garment with its cloth state (a re-size to the garment's body
// is followed by the garment's pose), the scene props, the motion, the pans
// and the arrangement points.
void ApplyProject(const SceneParts& parts, ProjectRead& read, PatternEditor* editor, QString& clothId);

} // namespace Tandrel
