// Helpers shared by the animation tests: matrix comparisons, simple keys and
// the numeric locale of a test.
#pragma once

#include "Common/TransformMatrices.h"
#include "Common/Vector.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace TandrelTest {

inline mat4 Translation(float x, float y, float z)
{
    return Tandrel::TranslationMatrix(vec3(x, y, z));
}

inline mat4 Rotation(float radians, const vec3& axis)
{
    return Tandrel::RotationMatrix(radians, axis);
}

inline ::testing::AssertionResult MatricesNear(const mat4& a, const mat4& b, float tolerance)
{
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return ::testing::AssertionFailure()
                << "element " << i << ": " << a[i] << " vs " << b[i] << " (tolerance " << tolerance << ")";
    }
    return ::testing::AssertionSuccess();
}

// The process's numeric locale while a test runs; a locale that is not
// installed leaves it unchanged (IsActive false).
class NumericLocale {
public:
    explicit NumericLocale(const char* name)
        : m_Saved(std::setlocale(LC_NUMERIC, nullptr))
        , m_Active(std::setlocale(LC_NUMERIC, name) != nullptr)
    {
    }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_Saved.c_str()); }
    bool IsActive() const { return m_Active; }

private:
    std::string m_Saved;
    bool m_Active;
};

} // namespace TandrelTest
