// The default scene of the 3D window: camera and lights.
#include "GuiBase/SceneGraph.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <vector>

namespace Tandrel {

namespace {

const vec3 kDefaultEye(0.0f, 920.0f, 3000.0f);

struct LightSetting {
    vec4 position; // w 0: directional, shining from (x, y, z)
    float ambient;
    float diffuse;
    float specular;
    bool castsShadow;
};

// The shadow light sits 2000 to 7000 mm from the avatar's root, inside the
// shadow frustum's depth range.
std::vector<LightSetting> LightsOfPreset(int preset)
{
    switch (preset) {
    case 1: // front and back
        return {{{0, 2600, 2800, 0}, 0.20f, 0.75f, 0.30f, true}, {{0, 1500, -3000, 0}, 0.05f, 0.35f, 0.10f, false}};
    case 2: // from above
        return {{{300, 3600, 900, 0}, 0.20f, 0.80f, 0.30f, true}, {{-2000, 800, 2000, 0}, 0.05f, 0.30f, 0.10f, false}};
    case 3: // soft
        return {{{1200, 2800, 2200, 0}, 0.30f, 0.55f, 0.10f, true}, {{-2000, 1000, 1500, 0}, 0.10f, 0.40f, 0.05f, false},
            {{0, 1500, -3000, 0}, 0.05f, 0.30f, 0.05f, false}};
    default: // key, fill and back light
        return {{{1200, 2800, 2200, 0}, 0.15f, 0.75f, 0.30f, true}, {{-2000, 1000, 1500, 0}, 0.05f, 0.35f, 0.10f, false},
            {{0, 1500, -3000, 0}, 0.00f, 0.25f, 0.10f, false}};
    }
}

vec4 Grey(float level)
{
    return {level, level, level, 1.0f};
}

} // namespace

void SceneGraph::BuildDefaultScene()
{
    m_Camera = new Camera();
    m_Camera->SetName(QStringLiteral("Camera"));
    m_Root->AddChild(m_Camera);
    m_Camera->SetEyePosition(kDefaultEye);
    SetupLightsAndCamera(0, 0);
    m_Root->UpdateWorldMatrix();
}

void SceneGraph::SetupLightsAndCamera(int, int preset)
{
    for (const LightSetting& setting : LightsOfPreset(preset)) {
        auto* light = new Light(setting.position, Grey(setting.ambient), Grey(setting.diffuse),
            Grey(setting.specular), false, setting.castsShadow);
        m_Root->AddChild(light);
    }
    SetShowLight(m_ShowLight);
}

} // namespace Tandrel
