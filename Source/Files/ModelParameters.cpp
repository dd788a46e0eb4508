#include "Files/ModelParameters.h"

#include "Common/CNumericLocaleScope.h"
#include "Ingredient/Scene/Library.h"

#include <cstdio>

namespace Tandrel {

ModelParameters ModelParameters::From(const ImportSettings& settings)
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

void ModelParameters::StoreIn(ImportSettings& settings) const
{
    settings.m_Scale = scale;
    settings.m_Flag = autoScale;
    settings.m_Axes = {fromX, fromY, fromZ};
    settings.m_Negate = {invertX, invertY, invertZ};
}

QByteArray ModelParametersText(const ModelParameters& p)
{
    const CNumericLocaleScope numbers;
    char text[128];
    std::snprintf(text, sizeof text, "%f %d %d %d %d %d %d %d", static_cast<double>(p.scale), p.autoScale ? 1 : 0,
        p.fromX, p.fromY, p.fromZ, p.invertX ? 1 : 0, p.invertY ? 1 : 0, p.invertZ ? 1 : 0);
    return QByteArray(text);
}

} // namespace Tandrel
