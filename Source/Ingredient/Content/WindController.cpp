#include "Common/TDGL.h"

#include "Ingredient/Content/WindController.h"

#include "Common/GLHelpers.h"
#include "GuiBase/TextureModes.h"
#include "GuiBase/glShader.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace Tandrel {

namespace {

constexpr float kTwoPi = 6.2831855f;
// Pulse periods below this many seconds mean a steady wind.
constexpr float kMinPulsePeriod = 0.1f;
// The random draw n gives a turbulence factor of 1 + (n mod 100 - 50) / 50
// x turbulence / 25.
constexpr int kTurbulenceSpread = 100;
constexpr float kTurbulenceCentre = 50;
constexpr float kTurbulenceScale = 25;
// Directions this close to +y take the x axis as the frame's reference.
constexpr float kUpTolerance = 1e-5f;

constexpr GLfloat kGizmoAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr GLfloat kGizmoSpecular[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr GLfloat kActiveDiffuse[4] = {0.2f, 0.2f, 0.9f, 1.0f};
constexpr GLfloat kInactiveDiffuse[4] = {0.4f, 0.4f, 0.5f, 1.0f};
constexpr float kDiskRadius = 70;
constexpr float kConeLength = 150;
constexpr int kConeSlices = 10;
constexpr int kConeStacks = 10;
constexpr float kSphereRadius = 100;
constexpr int kSphereSlices = 20;
constexpr int kSphereStacks = 20;

vec3 Normalized(vec3 v)
{
    v.Normalize();
    return v;
}

void DisableTexturing()
{
    for (int unit = 0; unit < g_TextureUnitCount; ++unit) {
        if (glActiveTexture)
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glDisable(GL_TEXTURE_2D);
    }
    if (glActiveTexture)
        glActiveTexture(GL_TEXTURE0);
}

} // namespace

WindController::WindController()
{
    SetTypeAndName(ElementTypeWindController, "Wind Controller");
    SetVisible(false);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    BuildPlacement();
}

void WindController::BuildPlacement()
{
    const vec3& d = m_Direction;
    const vec3 reference = std::fabs(d.y - 1) < kUpTolerance ? vec3(1, 0, 0) : vec3(0, 1, 0);
    const vec3 x = Normalized(reference.Cross(d));
    const vec3 y = Normalized(d.Cross(x));
    m_Placement = mat4::Identity();
    for (int row = 0; row < 3; ++row) {
        m_Placement(row, 0) = x[row];
        m_Placement(row, 1) = y[row];
        m_Placement(row, 2) = d[row];
        m_Placement(row, 3) = m_Position[row];
    }
}

void WindController::SyncFromMatrix()
{
    m_Position = m_Placement.GetTranslation();
    m_Direction = Normalized({m_Placement[8], m_Placement[9], m_Placement[10]});
}

bool WindController::Update(double dt, void*)
{
    const float pulse = m_Frequency < kMinPulsePeriod ? 1.0f : std::cos(kTwoPi * m_Time / m_Frequency) + 0.5f;
    const int draw = std::rand();
    m_Time += static_cast<float>(dt);
    const float spread = (static_cast<float>(draw % kTurbulenceSpread) - kTurbulenceCentre) / kTurbulenceCentre;
    m_CurrentDirection = m_Direction;
    m_CurrentStrength = m_Strength * pulse * (1 + spread * m_Turbulence / kTurbulenceScale);
    return true;
}

void WindController::Translate(const vec3& offset)
{
    m_Placement[12] += offset.x;
    m_Placement[13] += offset.y;
    m_Placement[14] += offset.z;
    SyncFromMatrix();
}

void WindController::Rotate(const vec3& axis, float angle, const vec3&)
{
    mat4 rotation = mat4::Identity();
    rotation.SetRotation(angle, axis);
    const vec3 t = m_Placement.GetTranslation();
    m_Placement[12] = m_Placement[13] = m_Placement[14] = 0;
    m_Placement = rotation * m_Placement;
    m_Placement[12] = t.x;
    m_Placement[13] = t.y;
    m_Placement[14] = t.z;
    SyncFromMatrix();
}

vec3 WindController::GetPosition() const
{
    return m_Placement.GetTranslation();
}

vec3 WindController::TransformDirection(const vec3& direction) const
{
    return Normalized(TransformVector(m_Placement, direction));
}

mat4 WindController::GetWorldMatrix()
{
    return m_Placement;
}

void WindController::Draw(unsigned mode, cwc::glShader* shader)
{
    if (!IsVisible() || mode == 1)
        return;
    glPushAttrib(GL_LIGHTING_BIT);
    DisableTexturing();
    if (shader) {
        shader->setUniform1i("bUseLight", 1);
        EncodeTextureModes(shader, 0, nullptr);
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kGizmoAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kGizmoSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, WindProperties::m_Active ? kActiveDiffuse : kInactiveDiffuse);
    DrawForPicking();
    glPopAttrib();
    if (shader)
        shader->setUniform1i("bUseLight", 1);
}

void WindController::DrawForPicking()
{
    if (!IsVisible())
        return;
    glLoadName(static_cast<GLuint>(GetId()));
    glPushMatrix();
    glMultMatrixf(m_Placement.Data());
    if (WindProperties::m_Type) {
        // The disk faces backwards to close the cone's base; the cone's tip
        // points along the wind.
        glRotatef(180, 1, 0, 0);
        DrawGluDisk(kDiskRadius, kConeSlices, true);
        glRotatef(-180, 1, 0, 0);
        DrawGluCylinder(kDiskRadius, 0, kConeLength, kConeSlices, kConeStacks, true);
    } else {
        DrawGluSphere(kSphereRadius, kSphereSlices, kSphereStacks, true);
    }
    glPopMatrix();
}

} // namespace Tandrel
