/*
 * Swaps offset, scale and rotation between each shape's texture and the three stored lists, then
 * refreshes the shape's texture coordinates. The placement lives in the texture, not the shape, so
 * the swap goes through whatever texture the shape has at that moment.
 */
#include "PatternEditor/Undo/Properties/UnReTransformTexture.h"

#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Shapes/TextureShape2D.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReTransformTexture::UnReTransformTexture(PatternEditor* editor, const std::vector<TextureShape2D*>& shapes,
    const std::vector<vec2>& positions, const std::vector<vec2>& scales, const std::vector<float>& angles)
    : m_Shapes(shapes)
    , m_Positions(positions)
    , m_Scales(scales)
    , m_Angles(angles)
{
    // Missing entries become the neutral placement: no offset, scale 1, no rotation.
    m_Positions.resize(m_Shapes.size(), vec2(0.0f, 0.0f));
    m_Scales.resize(m_Shapes.size(), vec2(1.0f, 1.0f));
    m_Angles.resize(m_Shapes.size(), 0.0f);
    ShowInSceneTree(editor, m_Shapes.empty() ? nullptr : m_Shapes.front());
}

void UnReTransformTexture::Undo(PatternEditor* editor)
{
    for (std::size_t i = 0; i < m_Shapes.size(); ++i) {
        TextureShape2D* shape = m_Shapes[i];
        if (Texture* texture = shape->GetTexture()) {
            vec2 position = texture->GetOffset();
            vec2 scale = texture->GetScale();
            float angle = texture->GetRotation();
            // After the swaps the locals hold the stored values: with angle 90 on the texture and
            // 30 stored, 30 is set and 90 is kept.
            std::swap(position, m_Positions[i]);
            std::swap(scale, m_Scales[i]);
            std::swap(angle, m_Angles[i]);
            texture->SetOffset(position);
            texture->SetScale(scale);
            texture->SetRotation(angle);
        }
        // Recomputed after the placement is set, and uploaded only once recomputed.
        shape->UpdateTextureCoordinates();
        shape->UploadTextureCoordinates();
    }
    ShowInSceneTree(editor, m_Shapes.empty() ? nullptr : m_Shapes.front());
}

} // namespace Tandrel
