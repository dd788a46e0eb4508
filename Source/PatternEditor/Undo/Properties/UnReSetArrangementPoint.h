// The undo record of patterns placed on an arrangement point by a click in
// the 3D window: per pattern the arrangement not in effect (a full copy),
// exchanged on undo and redo alike; each exchange re-arranges the pattern's
// particles. Level 0: the placement moves the existing particles itself.
#pragma once

#include "Ingredient/Content/Arrangement.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class UnReSetArrangementPoint : public UnReFunction {
public:
    UnReSetArrangementPoint(PatternEditor* editor, const PatternList& patterns,
        const std::vector<Arrangement>& arrangements);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }

    const std::vector<Arrangement>& GetArrangements() const { return m_Arrangements; }

private:
    PatternList m_Patterns;
    std::vector<Arrangement> m_Arrangements;
};

} // namespace Tandrel
