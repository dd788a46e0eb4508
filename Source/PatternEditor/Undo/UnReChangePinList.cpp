#include "PatternEditor/Undo/UnReChangePinList.h"

#include "Cloth/ClothController.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <utility>

namespace Tandrel {

void ExchangePinList(PinList& live, std::vector<Pin*>& stored, bool& storedOwns)
{
    std::swap(live.Items(), stored);
    const bool liveOwns = live.Owns();
    live.SetOwns(storedOwns);
    storedOwns = liveOwns;
}

void ReapplyCurrentClothPins()
{
    const ShapeSceneHooks& scene = Shape2D::SceneHooks();
    if (ClothController* current = scene.currentClothController ? scene.currentClothController() : nullptr)
        current->ApplyPins();
}

UnReChangePinList::UnReChangePinList(
    PatternEditor*, Pattern* pattern, Line* line, const PinList& before, const PinList& added)
    : m_Pattern(pattern)
    , m_Line(line)
    , m_StoredPins(before.Items())
    , m_StoredOwns(before.Owns())
    , m_AddedPins(added.Items())
{
}

void UnReChangePinList::Undo(PatternEditor*)
{
    Exchange();
}

void UnReChangePinList::Redo(PatternEditor*)
{
    Exchange();
}

void UnReChangePinList::Exchange()
{
    ExchangePinList(m_Line ? m_Line->GetPins() : m_Pattern->GetPins(), m_StoredPins, m_StoredOwns);
    ReapplyCurrentClothPins();
}

} // namespace Tandrel
