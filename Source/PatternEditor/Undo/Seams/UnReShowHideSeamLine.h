// The undo record of seam-line pairs shown or hidden: the pairs whose shown
// flag the command changed. Undo and redo flip those flags again and
// select the pairs. Level 0: showing and hiding never rebuilds the cloth.
#pragma once

#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Undo/UnReFunction.h"

namespace Tandrel {

class UnReShowHideSeamLine : public UnReFunction {
public:
    UnReShowHideSeamLine(PatternEditor* editor, const SeamLinePairList& pairs);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }

    const SeamLinePairList& GetPairs() const { return m_Pairs; }

private:
    void SelectPairs(PatternEditor* editor) const;

    SeamLinePairList m_Pairs;
};

} // namespace Tandrel
