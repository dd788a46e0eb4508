#include "Ingredient/Content/Source.h"

#include "Common/ErrorReport.h"

namespace Tandrel {

Source::Source(int components, uint32_t count, float* data)
    : m_Components(components)
    , m_Count(count)
    , m_Data(data)
{
    TD_CHECK(count != 0);
}

Source::~Source()
{
    delete[] m_Data;
}

void Source::Clear()
{
    m_Components = 0;
    m_Count = 0;
    m_Data = nullptr;
}

void Source::ConvertToTexCoords()
{
    if (!m_Data || m_Components == 2)
        return;
    float* pairs = new float[2 * static_cast<size_t>(m_Count)];
    for (uint32_t i = 0; i < m_Count; ++i) {
        const float* element = m_Data + static_cast<size_t>(i) * m_Components;
        pairs[2 * i] = element[0];
        // A single value has no second coordinate: v is 0.
        pairs[2 * i + 1] = m_Components >= 2 ? element[1] : 0.0f;
    }
    delete[] m_Data;
    m_Data = pairs;
    m_Components = 2;
}

void Source::Reset(int components, uint32_t count, float* data)
{
    TD_CHECK(count != 0);
    delete[] m_Data;
    m_Components = components;
    m_Count = count;
    m_Data = data;
}

} // namespace Tandrel
