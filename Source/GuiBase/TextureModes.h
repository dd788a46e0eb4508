// The texture-unit state shared by every drawing routine: the driver's unit
// count and the encoding of the per-unit texture modes that the scene
// shaders read from the fog state.
#pragma once

namespace cwc {
class glShader;
}

namespace Tandrel {

// GL_MAX_TEXTURE_UNITS, read once by the renderer set-up; 0 until then.
extern int g_TextureUnitCount;

// Passes the modes of the first count units (at most the unit count) as one
// float in GL_FOG_END: 9 plus the digit (9 - mode) at 10^(5 - unit); with no
// unit the value is 9.
void EncodeTextureModes(cwc::glShader* shader, int count, const int* modes);

} // namespace Tandrel
