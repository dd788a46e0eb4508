// The undo record of an inner shape turned into a hole or a hole back into
// an inner shape: the hole flag not in effect, exchanged on undo and redo
// alike, with the display colour following. Level 4: holes are meshed.
#pragma once

#include "PatternEditor/Undo/UnReFunction.h"

namespace Tandrel {

class UnReConvertToHole : public UnReFunction {
public:
    UnReConvertToHole(PatternEditor* editor, Shape2D* shape, bool storedHole);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override { return LEVEL_TOPOLOGY; }

    bool GetStoredHole() const { return m_StoredHole; }

private:
    Shape2D* m_Shape;
    bool m_StoredHole;
};

} // namespace Tandrel
