// The undo record of releasing all pins of all (or of the selected)
// patterns at once: for every pattern that held a pin and every line that
// held one, its pin list as it was. Undo and redo exchange the stored lists
// with the live ones and re-apply every pin of the current cloth. The pins
// stay in their holders' owner lists.
#pragma once

#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class Line;
class Pattern;
class Pin;

class UnReReleaseAllPins : public UnReFunction {
public:
    // One pin vector per pattern and per line, index for index; the
    // stored lists take the live lists' owning flags.
    UnReReleaseAllPins(PatternEditor* editor, const std::vector<Pattern*>& patterns, const std::vector<Line*>& lines,
        const std::vector<std::vector<Pin*>>& patternPins, const std::vector<std::vector<Pin*>>& linePins);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;

private:
    void Exchange();

    std::vector<Pattern*> m_Patterns;
    std::vector<Line*> m_Lines;
    std::vector<std::vector<Pin*>> m_PatternPins;
    std::vector<std::vector<Pin*>> m_LinePins;
    // Owning flags of the stored lists; std::vector<bool> cannot be bound
    // by reference, so one byte each.
    std::vector<char> m_PatternOwns;
    std::vector<char> m_LineOwns;
};

} // namespace Tandrel
