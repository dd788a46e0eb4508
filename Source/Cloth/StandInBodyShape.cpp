#include "Common/TDGL.h"

#include "Cloth/StandInBodyShape.h"

#include "Cloth/StandInBody.h"
#include "GuiBase/TextureModes.h"
#include "GuiBase/glShader.h"

namespace Tandrel {

namespace {

constexpr unsigned kTransparentPass = 1;
const float kAmbient[4] = {0.45f, 0.42f, 0.40f, 1.0f};
const float kDiffuse[4] = {0.80f, 0.74f, 0.70f, 1.0f};
const float kSpecular[4] = {0.15f, 0.15f, 0.15f, 1.0f};
const float kNoEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kShininess = 20.0f;

} // namespace

StandInBodyShape::StandInBodyShape(StandInBody& body)
    : m_Body(body)
{
    SetName(QStringLiteral("Stand-in Body"));
}

void StandInBodyShape::Draw(unsigned mode, cwc::glShader* shader)
{
    if (!IsVisible() || mode == kTransparentPass)
        return;
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kNoEmission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
    glDisable(GL_TEXTURE_2D);
    if (shader) {
        SetShaderFlag(shader, false);
        EncodeTextureModes(shader, 0, nullptr);
    }
    DrawSurface();
    glPopAttrib();
}

void StandInBodyShape::DrawForPicking()
{
    if (!IsVisible())
        return;
    glLoadName(static_cast<GLuint>(GetId()));
    DrawSurface();
}

void StandInBodyShape::DrawSurface() const
{
    const SkinMesh& skin = m_Body.GetSkin();
    if (skin.m_Indices.empty() || skin.m_VertexNormals.size() != skin.m_Positions.size())
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(vec3), skin.m_Positions.data());
    glNormalPointer(GL_FLOAT, sizeof(vec3), skin.m_VertexNormals.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skin.m_Indices.size()), GL_UNSIGNED_INT, skin.m_Indices.data());
    glPopClientAttrib();
}

} // namespace Tandrel
