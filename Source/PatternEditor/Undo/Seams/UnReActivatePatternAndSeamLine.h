// The undo record of patterns activated or frozen in the simulation and of
// seam-line pairs activated or deactivated: the other active and frozen
// flag of every listed pattern and the listed pairs, whose active flags
// undo and redo invert. With a pair listed the swap ends in a
// synchronisation, which rebuilds the cloth. Built from inconsistent flag
// lists (neither empty nor one per pattern) the record holds nothing.
#pragma once

#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class UnReActivatePatternAndSeamLine : public UnReFunction {
public:
    UnReActivatePatternAndSeamLine(PatternEditor* editor, const PatternList& patterns, const SeamLinePairList& pairs,
        const std::vector<bool>& oldActive, const std::vector<bool>& oldFrozen);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override { return LEVEL_TOPOLOGY; }

    const PatternList& GetPatterns() const { return m_Patterns; }
    const SeamLinePairList& GetPairs() const { return m_Pairs; }

private:
    void Refresh(PatternEditor* editor) const;

    PatternList m_Patterns;
    SeamLinePairList m_Pairs;
    std::vector<bool> m_Active;
    std::vector<bool> m_Frozen;
};

} // namespace Tandrel
