#include "PatternEditor/Undo/UnReSetParameter.h"

#include "Ingredient/Content/Material.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"

namespace Tandrel {

namespace {

bool IsSweptBySceneRoot(Element* element)
{
    if (auto* pattern = dynamic_cast<Pattern*>(element))
        return g_Library.GetPatterns().Contains(pattern);
    if (auto* material = dynamic_cast<Material*>(element))
        return g_Library.GetMaterials().Contains(material);
    if (auto* pair = dynamic_cast<SeamLinePair*>(element))
        return g_Library.GetSeamLinePairs().Contains(pair);
    return false;
}

} // namespace

bool RetainSceneAsset(Element* element)
{
    if (!element || !IsSweptBySceneRoot(element))
        return false;
    element->AddReference();
    return true;
}

void ReleaseSceneAsset(Element* element)
{
    // An asset left unreferenced goes with the scene root's next sweep.
    element->ReleaseReference();
}

} // namespace Tandrel
