// One fixed-function light of the 3D scene, directional or positional,
// optionally fixed to the camera or casting the avatar's shadow. A scene node,
// so it is picked, moved and rotated like other nodes and draws a small
// gizmo; owned by the scene root's node tree.
#pragma once

#include "Ingredient/Scene/Transformer3D.h"

namespace Tandrel {

class Light : public Transformer3D {
public:
    // w == 0 makes a directional light shining from (x, y, z); otherwise
    // (x, y, z) is the light's position. An eye-fixed light takes its
    // position in eye coordinates and so follows the camera.
    Light(const vec4& position, const vec4& ambient, const vec4& diffuse, const vec4& specular, bool eyeFixed,
        bool castsShadow);
    ~Light() override = default;

    // Radians, about the axis through the light's own world position.
    void Rotate(const vec3& axis, float angle, const vec3& pivot) override;
    // Mode 1, the transparent pass, draws nothing.
    void Draw(unsigned mode, cwc::glShader* shader) override;
    void DrawForPicking() override;

    // Enables GL light slot GL_LIGHT0 + slot with this light's position and
    // colours; the current matrix mode must be GL_MODELVIEW.
    void Apply(int slot) const;
    // What GL_POSITION takes: (direction towards the light, 0) or
    // (position, 1).
    vec4 GetGLPosition() const;
    // The translation of the local matrix, valid before the light is placed
    // in the tree and its world matrix computed.
    vec3 GetPosition() const override;

    bool IsDirectional() const { return m_Directional; }
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    bool IsEyeFixed() const { return m_EyeFixed; }
    void SetEyeFixed(bool eyeFixed) { m_EyeFixed = eyeFixed; }
    bool CastsShadow() const { return m_CastsShadow; }
    void SetCastsShadow(bool castsShadow) { m_CastsShadow = castsShadow; }
    const vec4& GetAmbient() const { return m_Ambient; }
    void SetAmbient(const vec4& colour) { m_Ambient = colour; }
    const vec4& GetDiffuse() const { return m_Diffuse; }
    void SetDiffuse(const vec4& colour) { m_Diffuse = colour; }
    const vec4& GetSpecular() const { return m_Specular; }
    void SetSpecular(const vec4& colour) { m_Specular = colour; }

private:
    bool m_Directional = true;
    // Consulted by the scene code that enables the lights each frame.
    bool m_Active = true;
    bool m_EyeFixed = false;
    bool m_CastsShadow = false;
    // RGBA, 0..1.
    vec4 m_Ambient {0.5f, 0.5f, 0.5f, 1.0f};
    vec4 m_Diffuse {0.5f, 0.5f, 0.5f, 1.0f};
    vec4 m_Specular {0.5f, 0.5f, 0.5f, 1.0f};
};

} // namespace Tandrel
