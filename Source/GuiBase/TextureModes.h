// The per-material values the scene shaders read from the fog state (the
// fixed-function fog is not used here), the shadow uniforms, and the
// driver's texture-unit count shared by every drawing routine. The encoders
// expect the program to be current; they do not use it, since the fog
// parameters are ordinary GL state.
#pragma once

namespace cwc {
class glShader;
}

namespace Tandrel {

// GL_MAX_TEXTURE_UNITS, read once by the renderer set-up; 0 until then. The
// last unit carries the shadow map.
extern int g_TextureUnitCount;

// The material flag in GL_FOG_START: 1.0 on, 0.0 off.
void SetShaderFlag(cwc::glShader* shader, bool on);
// The modes of the first count units (at most the unit count) as one float
// in GL_FOG_END: 9 plus the digit of each unit's mode at 10^(5 - unit);
// modes 0 to 4 give the digits 9 to 5, any other mode 0. With no unit the
// value is 9.
void EncodeTextureModes(cwc::glShader* shader, int count, const int* modes);
// Unit 0 in mode 0 (9 when the unit count is 0).
void EncodeSingleTextureMode(cwc::glShader* shader);
// With a usable kit and program: on names the shadow unit in "shadowMap"
// and "uShadowMapIndex"; off sets "uShadowMapIndex" to -1.
void SetShadowUniforms(cwc::glShader* shader, bool on);

} // namespace Tandrel
