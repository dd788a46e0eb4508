// What the window tests of a body changing under the start-up skirt measure:
// how far up a set of positions reaches and where the avatar's main skin
// stands, and how deep and how much of the cloth may lie inside the body.
#pragma once

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Ingredient/Scene/Library.h"

#include <algorithm>
#include <vector>

namespace TandrelTest {

// Deeper than this (mm) inside the body counts as through the skin, and
// fewer than this share of the cloth's vertices may be there.
constexpr float kInsideDepth = 1.0f;
constexpr double kInsideShare = 0.01;

struct Extent {
    float bottom = 1e9f;
    float top = -1e9f;
};

inline Extent ExtentOf(const std::vector<vec3>& positions)
{
    Extent extent;
    for (const vec3& p : positions) {
        extent.bottom = std::min(extent.bottom, p.y);
        extent.top = std::max(extent.top, p.y);
    }
    return extent;
}

inline Extent SkinExtent()
{
    return ExtentOf(Tandrel::g_Library.GetAvatar().GetMainSkinController()->m_Positions);
}

} // namespace TandrelTest
