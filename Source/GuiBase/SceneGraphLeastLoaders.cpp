// REPLACED ON MERGE: least forms of the vertex-cache loaders, which are
// built elsewhere; they load nothing.
#include "GuiBase/SceneGraph.h"

#include "Avatar/AvatarSet.h"
#include "Files/ModelParameters.h"
#include "Ingredient/Scene/Library.h"

#include <QFileInfo>

namespace Tandrel {

void SceneGraph::LoadMdd(const QString&, MatShape*, float, int, int, int, bool, bool, bool, float) { }

void SceneGraph::LoadPointCache2(const QString&, MatShape*, float, int, int, int, bool, bool, bool, float) { }

void SceneGraph::LoadMayaCache(const QString&, MatShape*, float, int, int, int, bool, bool, bool, float) { }

} // namespace Tandrel
