#include "Cloth/StandInBody.h"

#include "Common/ErrorReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tandrel {

namespace {
constexpr float PI = 3.14159265f;
} // namespace

std::vector<StandInBody::ProfilePoint> StandInBody::DressFormProfile()
{
    return {{0.0f, 100.0f}, {550.0f, 120.0f}, {700.0f, 145.0f}, {820.0f, 155.0f}, {1000.0f, 115.0f},
        {1200.0f, 150.0f}, {1350.0f, 120.0f}};
}

StandInBody::StandInBody(const std::vector<ProfilePoint>& profile, int segmentCount, float ringSpacing)
    : m_Profile(profile)
{
    TD_CHECK(m_Profile.size() >= 2 && segmentCount >= 3 && ringSpacing > 0.0f);
    for (std::size_t i = 1; i < m_Profile.size(); ++i)
        TD_CHECK(m_Profile[i].height > m_Profile[i - 1].height);
    m_SideFactor = std::cos(PI / static_cast<float>(segmentCount));
    Build(segmentCount, ringSpacing);
}

float StandInBody::RadiusAt(float height) const
{
    if (height < m_Profile.front().height || height > m_Profile.back().height)
        return 0.0f;
    for (std::size_t i = 1; i < m_Profile.size(); ++i) {
        const ProfilePoint& a = m_Profile[i - 1];
        const ProfilePoint& b = m_Profile[i];
        if (height <= b.height) {
            const float t = (height - a.height) / (b.height - a.height);
            return a.radius + t * (b.radius - a.radius);
        }
    }
    return m_Profile.back().radius;
}

bool StandInBody::IsInside(const vec3& point, float tolerance) const
{
    if (point.y < m_Profile.front().height + tolerance || point.y > m_Profile.back().height - tolerance)
        return false;
    const float radial = std::sqrt(point.x * point.x + point.z * point.z);
    return radial < RadiusAt(point.y) * m_SideFactor - tolerance;
}

void StandInBody::Build(int segmentCount, float ringSpacing)
{
    const float bottom = m_Profile.front().height;
    const float top = m_Profile.back().height;
    const int rings = std::max(2, static_cast<int>(std::ceil((top - bottom) / ringSpacing)) + 1);
    std::vector<vec3> positions;
    for (int r = 0; r < rings; ++r) {
        const float y = bottom + (top - bottom) * static_cast<float>(r) / static_cast<float>(rings - 1);
        const float radius = RadiusAt(y);
        for (int s = 0; s < segmentCount; ++s) {
            const float angle = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segmentCount);
            positions.emplace_back(radius * std::cos(angle), y, radius * std::sin(angle));
        }
    }
    const auto bottomCentre = static_cast<uint32_t>(positions.size());
    positions.emplace_back(0.0f, bottom, 0.0f);
    const auto topCentre = static_cast<uint32_t>(positions.size());
    positions.emplace_back(0.0f, top, 0.0f);

    const auto at = [segmentCount](int ring, int segment) {
        return static_cast<uint32_t>(ring * segmentCount + segment % segmentCount);
    };
    // Counter-clockwise seen from outside: normals point away from the axis.
    std::vector<uint32_t> indices;
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segmentCount; ++s)
            indices.insert(indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1),
                                              at(r, s + 1)});
    }
    for (int s = 0; s < segmentCount; ++s) {
        indices.insert(indices.end(), {bottomCentre, at(0, s), at(0, s + 1)});
        indices.insert(indices.end(), {topCentre, at(rings - 1, s + 1), at(rings - 1, s)});
    }
    m_Skin.Build(static_cast<uint32_t>(positions.size()), positions.data(), static_cast<uint32_t>(indices.size() / 3),
        indices.data());
    m_Skin.PrepareCollision(true);
}

} // namespace Tandrel
