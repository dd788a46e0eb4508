// The undo record of seam-line pairs whose first seam lines were reversed:
// undo and redo reverse them again and select the first pair in the scene
// tree. The second seam lines are never touched.
#pragma once

#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Undo/UnReFunction.h"

namespace Tandrel {

class UnReReverseSeamLine : public UnReFunction {
public:
    UnReReverseSeamLine(PatternEditor* editor, const SeamLinePairList& pairs);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override;

    const SeamLinePairList& GetPairs() const { return m_Pairs; }

private:
    SeamLinePairList m_Pairs;
};

} // namespace Tandrel
