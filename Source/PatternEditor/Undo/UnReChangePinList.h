// The undo record of one pin added to or removed from the cloth in the 3D
// view: the pin list of its holder (a line of the pattern, or the pattern's
// own list) as it was before the change. Undo and redo exchange the stored
// list with the live one and re-apply every pin of the current cloth. The
// pins themselves belong to the holder's owner list, which deletes them
// with the line or pattern; the record only refers to them.
#pragma once

#include "PatternEditor/Geometry/PinList.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class Line;
class Pattern;

class UnReChangePinList : public UnReFunction {
public:
    // line null: the pattern's own list changed. before is the holder's
    // list as it was; added holds the pins the change created.
    UnReChangePinList(
        PatternEditor* editor, Pattern* pattern, Line* line, const PinList& before, const PinList& added);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;

    const std::vector<Pin*>& GetStoredPins() const { return m_StoredPins; }
    const std::vector<Pin*>& GetAddedPins() const { return m_AddedPins; }

private:
    void Exchange();

    Pattern* m_Pattern;
    Line* m_Line;
    // The holder's list not in use, with its owning flag.
    std::vector<Pin*> m_StoredPins;
    bool m_StoredOwns;
    std::vector<Pin*> m_AddedPins;
};

// Swaps the live list's pins and owning flag with the stored ones.
void ExchangePinList(PinList& live, std::vector<Pin*>& stored, bool& storedOwns);
// Re-applies every pin of the scene's current cloth controller, if any.
void ReapplyCurrentClothPins();

} // namespace Tandrel
