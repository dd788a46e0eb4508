// A stand-in for the avatar's body until avatars exist: a closed body of
// revolution about the y axis, built as a skin collider from a profile of
// heights and radii (millimetres, y up, standing on y = 0). The sample
// garment owns it; the cloth solver keeps a pointer to its skin.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Meshes/SkinMesh.h"

#include <vector>

namespace Tandrel {

class StandInBody {
public:
    struct ProfilePoint {
        float height;
        float radius;
    };
    // A dress-form torso: waist, hips and a single column down to the
    // ground, capped at both ends.
    static std::vector<ProfilePoint> DressFormProfile();

    // Rings every ringSpacing millimetres of height, segmentCount corners
    // around; the profile's heights must increase.
    explicit StandInBody(const std::vector<ProfilePoint>& profile = DressFormProfile(), int segmentCount = 32,
        float ringSpacing = 25.0f);
    StandInBody(const StandInBody&) = delete;
    StandInBody& operator=(const StandInBody&) = delete;

    SkinMesh& GetSkin() { return m_Skin; }
    float GetTop() const { return m_Profile.back().height; }
    // The profile's radius at the height, linear between its points; 0
    // above and below the body.
    float RadiusAt(float height) const;
    // Inside the polygonal surface (whose flat sides lie up to
    // r (1 - cos(pi / segments)) inside the profile) by more than the
    // tolerance.
    bool IsInside(const vec3& point, float tolerance) const;

private:
    void Build(int segmentCount, float ringSpacing);

    std::vector<ProfilePoint> m_Profile;
    float m_SideFactor = 1.0f;
    SkinMesh m_Skin;
};

} // namespace Tandrel
