// The undo record of cloth pieces that a drag in the 3D window moved or
// turned as a whole: per pattern the placement matrix and the 3D positions
// of its particles (one per mesh vertex) not in effect, exchanged with the
// live cloth on undo and redo alike. Built before the drag moves anything;
// it holds a reference on each pattern the scene root counts, so none is
// swept while the record lives. Level 0: the pieces' place is the cloth's
// own state, nothing is meshed again.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class Pattern;

class UnReMovePatternsIn3D : public UnReFunction {
public:
    // Takes the present state of the patterns.
    UnReMovePatternsIn3D(PatternEditor* editor, const std::vector<Pattern*>& patterns);
    ~UnReMovePatternsIn3D() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }

    // Whether a pattern's live placement or positions differ from the
    // stored ones: the drag moved something.
    bool HasChanged() const;

private:
    struct Piece {
        Pattern* pattern = nullptr;
        mat4 placement = mat4::Identity();
        // Empty when the pattern is in no cloth.
        std::vector<vec3> positions;
        bool retained = false;
    };
    static Piece Capture(Pattern& pattern);

    std::vector<Piece> m_Pieces;
};

} // namespace Tandrel
