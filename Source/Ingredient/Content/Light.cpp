#include "Common/TDGL.h"

#include "Ingredient/Content/Light.h"

#include "Common/GLHelpers.h"
#include "GuiBase/TextureModes.h"
#include "GuiBase/glShader.h"

#include <cmath>

namespace Tandrel {

namespace {

// Beyond this |z.x| the world x axis is too close to the light's axis to
// complete the frame with.
constexpr float kAxisAlignedX = 0.99999f;
constexpr float kGizmoColour = 0.9f;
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

// Translation (x, y, z); for a directional light a right-handed frame whose
// z axis points towards the light.
mat4 PlacementOf(const vec4& position)
{
    mat4 m = mat4::Identity();
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    if (position.w != 0)
        return m;
    const vec3 z = Normalized({position.x, position.y, position.z});
    vec3 x;
    vec3 y;
    if (std::fabs(z.x) < kAxisAlignedX) {
        y = Normalized(z.Cross({1, 0, 0}));
        x = Normalized(y.Cross(z));
    } else {
        x = Normalized(vec3(0, 1, 0).Cross(z));
        y = Normalized(z.Cross(x));
    }
    for (int row = 0; row < 3; ++row) {
        m(row, 0) = x[row];
        m(row, 1) = y[row];
        m(row, 2) = z[row];
    }
    return m;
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

Light::Light(const vec4& position, const vec4& ambient, const vec4& diffuse, const vec4& specular, bool eyeFixed,
    bool castsShadow)
    : m_Directional(position.w == 0)
    , m_EyeFixed(eyeFixed)
    , m_CastsShadow(castsShadow)
    , m_Ambient(ambient)
    , m_Diffuse(diffuse)
    , m_Specular(specular)
{
    Init(ElementTypeLight, "Light", PlacementOf(position));
}

vec4 Light::GetGLPosition() const
{
    const mat4& local = GetLocalMatrix();
    if (m_Directional)
        return {local[8], local[9], local[10], 0};
    return {local[12], local[13], local[14], 1};
}

vec3 Light::GetPosition() const
{
    return GetLocalMatrix().GetTranslation();
}

void Light::Rotate(const vec3& axis, float angle, const vec3&)
{
    mat4 rotation = mat4::Identity();
    rotation.SetRotation(angle, axis);
    mat4 world = WorldMatrix();
    const vec3 t = world.GetTranslation();
    world[12] = world[13] = world[14] = 0;
    world = rotation * world;
    world[12] = t.x;
    world[13] = t.y;
    world[14] = t.z;
    SetLocalMatrix(world);
    UpdateWorldMatrix();
}

void Light::Apply(int slot) const
{
    if (m_EyeFixed) {
        glPushMatrix();
        glLoadIdentity();
    }
    const GLenum light = static_cast<GLenum>(GL_LIGHT0 + slot);
    const vec4 position = GetGLPosition();
    glEnable(light);
    glLightfv(light, GL_POSITION, &position.x);
    glLightfv(light, GL_AMBIENT, &m_Ambient.x);
    glLightfv(light, GL_DIFFUSE, &m_Diffuse.x);
    glLightfv(light, GL_SPECULAR, &m_Specular.x);
    if (m_EyeFixed)
        glPopMatrix();
}

void Light::Draw(unsigned mode, cwc::glShader* shader)
{
    if (!IsVisible() || mode == 1)
        return;
    glPushAttrib(GL_LIGHTING_BIT);
    DisableTexturing();
    if (shader) {
        shader->setUniform1i("bUseLight", 1);
        EncodeTextureModes(shader, 0, nullptr);
    }
    glColor3f(kGizmoColour, kGizmoColour, kGizmoColour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m_Ambient.x);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m_Diffuse.x);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m_Specular.x);
    DrawForPicking();
    glPopAttrib();
    if (shader)
        shader->setUniform1i("bUseLight", 1);
}

void Light::DrawForPicking()
{
    if (!IsVisible())
        return;
    glLoadName(static_cast<GLuint>(GetId()));
    glPushMatrix();
    glMultMatrixf(GetLocalMatrix().Data());
    if (m_Directional) {
        DrawGluDisk(kDiskRadius, kConeSlices, true);
        // The cone opens from its tip behind the disk up to the disk's rim.
        glTranslatef(0, 0, -kConeLength);
        DrawGluCylinder(0, kDiskRadius, kConeLength, kConeSlices, kConeStacks, true);
    } else {
        DrawGluSphere(kSphereRadius, kSphereSlices, kSphereStacks, true);
    }
    glPopMatrix();
}

} // namespace Tandrel
