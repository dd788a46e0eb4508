// The standing furniture of the 3D scene: the simulation settings, the
// camera, the light presets and the wind controller, made once per run.
#include "GuiBase/SceneGraph.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <vector>

namespace Tandrel {

namespace {

const vec3 kDefaultEye(0.0f, 920.0f, 3000.0f);
const vec3 kDefaultRotationAxis(0.0f, 1.0f, 0.0f);

// One row of the preset table in LightsOfPreset, filled by position in the braces. The four
// vectors share a type, so swapping two of these fields would still compile and silently mix up
// every preset.
struct LightSetting {
    vec3 position; // directional: the light shines from (x, y, z)
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    bool eyeFixed;
    bool castsShadow;
};

// The same level in all three channels: Grey(0.4f) gives (0.4, 0.4, 0.4).
vec3 Grey(float level)
{
    return {level, level, level};
}

// The shadow light of every preset stands at (1500, 3000, 1500), inside
// the shadow frustum's depth range.
std::vector<LightSetting> LightsOfPreset(int preset)
{
    const vec3 shadowLight(1500.0f, 3000.0f, 1500.0f);
    switch (preset) {
    case 0:
        // The one light in the table that is fixed to the eye.
        return {{{0.0f, 0.0f, 1.0f}, Grey(0.4f), Grey(0.4f), Grey(0.2f), true, false},
            {shadowLight, Grey(0.2f), Grey(0.8f), Grey(0.5f), false, true}};
    case 1:
        return {{{-0.5f, 0.2f, 0.0f}, Grey(0.8f), Grey(0.3f), Grey(0.2f), false, false},
            {shadowLight, Grey(0.2f), Grey(0.6f), Grey(0.4f), false, true}};
    case 2:
        return {{{-0.5f, 0.1f, -0.5f}, Grey(0.4f), {0.3f, 0.3f, 0.2f}, Grey(0.1f), false, false},
            {{-0.5f, 0.2f, 0.3f}, Grey(0.4f), {0.3f, 0.2f, 0.3f}, Grey(0.2f), false, false},
            {shadowLight, Grey(0.2f), {0.3f, 0.3f, 0.6f}, Grey(0.5f), false, true}};
    case 3:
        return {{{-0.5f, 0.1f, -0.5f}, Grey(0.4f), {0.3f, 0.3f, 0.1f}, Grey(0.3f), false, false},
            {{-0.5f, 0.2f, 0.3f}, Grey(0.4f), {0.1f, 0.3f, 0.1f}, Grey(0.3f), false, false},
            {shadowLight, Grey(0.2f), {0.2f, 0.2f, 0.6f}, Grey(0.5f), false, true}};
    // A new preset needs a case here as well as room in kLightPresetCount. With the count alone,
    // ApplyLightPreset would delete the old lights and add none.
    default:
        return {};
    }
}

vec4 Opaque(const vec3& colour)
{
    return {colour.x, colour.y, colour.z, 1.0f};
}

} // namespace

// The scene without a project: loadProject is false, so the empty path and the null editor are
// never used, and clothId is dropped.
void SceneGraph::BuildDefaultScene()
{
    QString clothId;
    BuildDefaultScene(QString(), nullptr, clothId, false);
}

// True only when a project was asked for and LoadProject accepted it. The camera, lights and wind
// controller are set up in either case, so a failed load still leaves a usable scene.
bool SceneGraph::BuildDefaultScene(const QString& path, PatternEditor* editor, QString& clothId, bool loadProject)
{
    m_Root->AddSceneObject(&g_Library.GetSimulationProperties());
    m_Camera = new Camera();
    m_Root->AddChild(m_Camera);
    m_Camera->UpdateWorldMatrix();
    const bool loaded = loadProject && LoadProject(path, editor, clothId);
    // After the project, so that a project never moves the camera.
    m_Camera->SetEyePosition(kDefaultEye);
    m_Camera->SetRotation(kDefaultRotationAxis, 0.0f);
    // Comes after the project too: the preset deletes every light under the root before adding its
    // own.
    ApplyLightPreset(0);
    m_WindController = new WindController();
    m_WindControllerId = m_WindController->GetId();
    g_Library.AddController(m_WindController);
    m_Root->AddController(m_WindController);
    m_Root->UpdateWorldMatrix();
    return loaded;
}

// An index outside 0 to kLightPresetCount - 1 keeps the present lights; only the show flag is
// applied again.
void SceneGraph::ApplyLightPreset(int preset)
{
    if (preset >= 0 && preset < kLightPresetCount) {
        // Old lights go first, or each change of preset would add to them.
        m_Root->DeleteElementsOfType(ElementTypeLight);
        for (const LightSetting& setting : LightsOfPreset(preset)) {
            // In OpenGL a w of 0 marks a direction, so the shadow light's (1500, 3000, 1500) also
            // gives parallel rays.
            const vec4 position(setting.position.x, setting.position.y, setting.position.z, 0.0f);
            AttachLight(new Light(position, Opaque(setting.ambient), Opaque(setting.diffuse),
                Opaque(setting.specular), setting.eyeFixed, setting.castsShadow));
        }
    }
    SetShowLight(m_ShowLight);
}

// Puts the light under the root, where the render pass looks for lights among the direct children.
// Null is ignored.
void SceneGraph::AttachLight(Light* light)
{
    if (light == nullptr)
        return;
    m_Root->AddChild(light);
    light->UpdateWorldMatrix();
}

} // namespace Tandrel
