/*
 * Copies import settings field by field between two layouts, in the axis order x, y, z both ways,
 * and prints them as text.
 */
#include "Files/ModelParameters.h"

#include "Common/CNumericLocaleScope.h"
#include "Ingredient/Scene/Library.h"

#include <cstdio>

namespace Tandrel {

ModelParameters ModelParametersFrom(const ImportSettings& settings)
{
    ModelParameters parameters;
    parameters.scale = settings.m_Scale;
    parameters.autoScale = settings.m_Flag;
    parameters.fromX = settings.m_Axes[0];
    parameters.fromY = settings.m_Axes[1];
    parameters.fromZ = settings.m_Axes[2];
    parameters.invertX = settings.m_Negate[0];
    parameters.invertY = settings.m_Negate[1];
    parameters.invertZ = settings.m_Negate[2];
    return parameters;
}

void StoreModelParameters(const ModelParameters& p, ImportSettings& settings)
{
    settings.m_Scale = p.scale;
    settings.m_Flag = p.autoScale;
    settings.m_Axes = {p.fromX, p.fromY, p.fromZ};
    settings.m_Negate = {p.invertX, p.invertY, p.invertZ};
}

QByteArray ModelParametersText(const ModelParameters& p)
{
    // Must stay alive across the snprintf call, which takes its decimal point from the numeric
    // locale.
    const CNumericLocaleScope numbers;
    char text[128];
    // The longest finite float prints in 47 characters, three axes with their spaces in 36 and
    // four flags in 8: 91 in all, within the buffer.
    std::snprintf(text, sizeof text, "%f %d %d %d %d %d %d %d", static_cast<double>(p.scale), p.autoScale ? 1 : 0,
        p.fromX, p.fromY, p.fromZ, p.invertX ? 1 : 0, p.invertY ? 1 : 0, p.invertZ ? 1 : 0);
    return QByteArray(text);
}

} // namespace Tandrel
