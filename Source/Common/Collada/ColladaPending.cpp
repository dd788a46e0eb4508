// Stages that wait for the skin controller and the animation classes.
#include "Common/Collada/ColladaLoader.h"

#include "Common/Collada/ColladaDom.h"

using namespace Tandrel;
using namespace Tandrel::ColladaDom;

// Every stage here is an empty body: LoadAnimations gives null, CreateOwnSkins reports success
// without making a skin, and the rest return without touching their arguments, so none of them can
// make a load fail.
void ColladaLoader::LoadControllers(daeElement*) { }
ArticulatedBodyAnimation* ColladaLoader::LoadAnimations(daeElement*) { return nullptr; }
bool ColladaLoader::CreateOwnSkins(const QString&, bool) { return true; }
void ColladaLoader::AddHoldTracks(ArticulatedBodyAnimation*) { }
void ColladaLoader::PlaceAnimation(ArticulatedBodyAnimation*) { }
void ColladaLoader::DiscardAnimation(ArticulatedBodyAnimation*) { }
void ColladaLoader::AttachController(domInstance_controller*, domNode*, Transformer3D*) { }
