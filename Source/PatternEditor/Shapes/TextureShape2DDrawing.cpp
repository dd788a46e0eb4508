#include "Common/TDGL.h"

#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Shapes/TextureShape2D.h"

#include <algorithm>

namespace Tandrel {

namespace {

constexpr std::size_t QUAD_CORNERS = 4;

} // namespace

void TextureShape2D::DrawTextured(bool enabled)
{
    Texture* texture = GetTexture();
    if (!enabled || texture == nullptr)
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    texture->BindToUnit(0, nullptr);
    const mat3 world = GetWorldMatrix();
    const std::size_t corners = std::min(QUAD_CORNERS, m_PointList.Size());
    glBegin(GL_QUADS);
    for (std::size_t k = 0; k < corners; ++k) {
        const vec2 corner = LineGeometry::Transform(world, m_PointList[k]->GetPosition());
        glTexCoord2f(m_CornerTextureCoordinates[k].x, m_CornerTextureCoordinates[k].y);
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
    glPopAttrib();
}

} // namespace Tandrel
