#include "Common/TDGL.h"

#include "GuiBase/TextureModes.h"

#include <algorithm>

namespace Tandrel {

namespace {

constexpr float kNoTexturedUnitCode = 9.0f;
constexpr int kHighestDigitPlace = 5;

} // namespace

int g_TextureUnitCount = 0;

void EncodeTextureModes(cwc::glShader*, int count, const int* modes)
{
    float code = kNoTexturedUnitCode;
    const int units = std::min(std::min(count, g_TextureUnitCount), kHighestDigitPlace + 1);
    float place = 1.0f;
    for (int i = 0; i < kHighestDigitPlace; ++i)
        place *= 10.0f;
    for (int i = 0; i < units; ++i) {
        code += static_cast<float>(9 - modes[i]) * place;
        place /= 10.0f;
    }
    glFogf(GL_FOG_END, code);
}

} // namespace Tandrel
