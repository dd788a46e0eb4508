#include "PatternEditor/Shapes/LabelText.h"

#include <utility>

namespace Tandrel {

namespace {

LabelRenderer& Renderer()
{
    static LabelRenderer renderer;
    return renderer;
}

} // namespace

void SetLabelRenderer(LabelRenderer renderer)
{
    Renderer() = std::move(renderer);
}

bool HasLabelRenderer()
{
    return static_cast<bool>(Renderer());
}

void RenderLabel(const vec3& position, const QString& text, int pointSize)
{
    if (Renderer())
        Renderer()(position, text, pointSize);
}

QString FormatLengthLabel(float length)
{
    return QString::number(static_cast<double>(length), 'f', 1);
}

} // namespace Tandrel
