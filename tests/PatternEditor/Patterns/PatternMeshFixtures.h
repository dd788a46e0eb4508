// Pattern meshes and prints for the tests of the mesh lookup and the print
// textures: a square grid of counter-clockwise triangles, and a print added
// to a pattern the way the readers leave it.
#pragma once

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <cstdint>
#include <functional>

namespace TandrelTest {

// cols x rows cells of side step from the origin, two triangles per cell,
// every vertex at cloth(point) in 3D.
inline void MeshGrid(
    Tandrel::Pattern& pattern, const vec2& origin, int cols, int rows, float step,
    const std::function<vec3(const vec2&)>& cloth = [](const vec2&) {
        return vec3 {0, 0, 0};
    })
{
    const int side = cols + 1;
    const auto count = static_cast<std::uint32_t>(side * (rows + 1));
    auto* points = new vec2[count];
    auto* positions = new vec3[count];
    for (std::uint32_t i = 0; i < count; ++i) {
        points[i] = origin + vec2 {step * static_cast<float>(i % side), step * static_cast<float>(i / side)};
        positions[i] = cloth(points[i]);
    }
    const auto triangles = static_cast<std::uint32_t>(2 * cols * rows);
    auto* indices = new std::uint32_t[3 * triangles];
    std::uint32_t* out = indices;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const auto a = static_cast<std::uint32_t>(y * side + x);
            const auto c = a + static_cast<std::uint32_t>(side);
            *out++ = a, *out++ = a + 1, *out++ = c + 1;
            *out++ = a, *out++ = c + 1, *out++ = c;
        }
    pattern.SetMesh(count, triangles, indices, positions, points);
}

// The print becomes a child of the pattern, listed and owned by it.
inline Tandrel::PrintTexture* AddPrint(Tandrel::Pattern& pattern, Tandrel::PrintTexture* print)
{
    pattern.AddChild(print);
    pattern.GetPrintTextures().PushBack(print);
    pattern.GetPrintTextureOwners().PushBack(print);
    pattern.GetPrintTextureOwners().SetOwns(true);
    return print;
}

} // namespace TandrelTest
