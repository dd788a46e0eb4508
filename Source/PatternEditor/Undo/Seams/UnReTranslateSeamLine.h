// The undo record of a seam line whose ends the seam-line edit tool moved:
// the other start and end of that seam line as outline positions of its
// shape. Undo and redo swap them with the current ones and select the pair
// in the scene tree.
#pragma once

#include "PatternEditor/Undo/UnReFunction.h"

namespace Tandrel {

class SeamLine;
class SeamLinePair;

class UnReTranslateSeamLine : public UnReFunction {
public:
    // oldStart and oldEnd: the outline positions before the move.
    UnReTranslateSeamLine(PatternEditor* editor, SeamLinePair* pair, SeamLine* seamLine, float oldStart, float oldEnd);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override;

    float GetStoredStart() const { return m_Start; }
    float GetStoredEnd() const { return m_End; }

private:
    SeamLinePair* m_Pair;
    SeamLine* m_SeamLine;
    float m_Start;
    float m_End;
};

} // namespace Tandrel
