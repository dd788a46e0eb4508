/*
 * Passes per-unit texture modes and a flag through the GL fog start and end values, and shadow
 * settings through real uniforms. The fog values are context state, so the shader argument is not
 * used for them. The unit count must be set beforehand, since it limits the encoding and places
 * the shadow map on the last unit.
 */
#include "Common/TDGL.h"

#include "GuiBase/TextureModes.h"

#include "GuiBase/glShader.h"

namespace Tandrel {

namespace {

constexpr float kNoTexturedUnitCode = 9.0f;
constexpr float kFirstUnitPlace = 100000.0f;
constexpr int kHighestMode = 4;

// Modes 0 to 4 become digits 9 to 5; others become 0.
float ModeDigit(int mode)
{
    return mode >= 0 && mode <= kHighestMode ? static_cast<float>(9 - mode) : 0.0f;
}

} // namespace

int g_TextureUnitCount = 0;

void SetShaderFlag(cwc::glShader*, bool on)
{
    glFogf(GL_FOG_START, on ? 1.0f : 0.0f);
}

void EncodeTextureModes(cwc::glShader*, int count, const int* modes)
{
    float code = kNoTexturedUnitCode;
    float place = kFirstUnitPlace;
    // With two units, modes {0, 2} give 900000 + 70000 + 9 = 970009.
    for (int i = 0; i < count && i < g_TextureUnitCount; ++i) {
        code += place * ModeDigit(modes[i]);
        place /= 10.0f;
    }
    glFogf(GL_FOG_END, code);
}

void EncodeSingleTextureMode(cwc::glShader* shader)
{
    const int modes[1] = {0};
    EncodeTextureModes(shader, 1, modes);
}

void SetShadowUniforms(cwc::glShader* shader, bool on)
{
    if (!shader || shader->GetProgramObject() == 0 || !glUniform1i)
        return;
    if (on) {
        shader->setUniform1i("shadowMap", g_TextureUnitCount - 1);
        shader->setUniform1i("uShadowMapIndex", g_TextureUnitCount - 1);
    } else {
        // Only the index is reset; the sampler keeps its unit.
        shader->setUniform1i("uShadowMapIndex", -1);
    }
}

} // namespace Tandrel
