// The undo record of the texture placement (position, scale, angle in
// degrees) of patterns or print textures changed with the texture gizmo:
// per shape the placement not in effect, exchanged on undo and redo alike.
// A shape without a texture at that moment keeps its placement but has its
// texture coordinates refreshed all the same.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class TextureShape2D;

class UnReTransformTexture : public UnReFunction {
public:
    // The placements from before the drag, one per shape.
    UnReTransformTexture(PatternEditor* editor, const std::vector<TextureShape2D*>& shapes,
        const std::vector<vec2>& positions, const std::vector<vec2>& scales, const std::vector<float>& angles);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override { Undo(editor); }

    const std::vector<vec2>& GetPositions() const { return m_Positions; }

private:
    std::vector<TextureShape2D*> m_Shapes;
    std::vector<vec2> m_Positions;
    std::vector<vec2> m_Scales;
    std::vector<float> m_Angles;
};

} // namespace Tandrel
