// The undo record of the particle distance (mesh resolution, millimetres)
// of patterns changed: per pattern the distance not in effect, exchanged on
// undo and redo alike. Level 4: the next synchronisation re-meshes.
#pragma once

#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class Pattern;

class UnReChangeMeshResolution : public UnReFunction {
public:
    UnReChangeMeshResolution(PatternEditor* editor, const std::vector<Pattern*>& patterns,
        const std::vector<float>& distances);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override { return LEVEL_TOPOLOGY; }

private:
    std::vector<Pattern*> m_Patterns;
    std::vector<float> m_Distances;
};

} // namespace Tandrel
