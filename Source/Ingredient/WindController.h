// The scene's wind source: a controller that turns the user's wind settings
// into the current direction and strength the cloth solver reads at every
// step, and a gizmo the user selects, moves and rotates to aim the wind.
// Owned by the scene root's controller library.
#pragma once

#if __has_include("Simulation/WindProperties.h")
#include "Simulation/WindProperties.h"
#else
#include "Common/Vector.h"

#include <cstdint>

namespace Tandrel {

// Stand-in for the solver's wind settings record until the simulation
// library provides it: the same fields, types and defaults.
class WindProperties {
public:
    WindProperties()
    {
        m_Direction = m_Direction / m_Direction.Length();
        m_CurrentDirection = m_Direction;
    }
    WindProperties(const WindProperties&) = default;
    WindProperties& operator=(const WindProperties&) = default;
    virtual ~WindProperties() = default;

    bool m_Active = false;
    // Non-zero: directional wind along the direction; zero: a point source.
    uint8_t m_Type = 1;
    vec3 m_Position {-700.0f, 1000.0f, 300.0f};
    // Unit vector.
    vec3 m_Direction {1.0f, 0.0f, -1.0f};
    float m_Strength = 1000.0f;
    float m_Decay = 0.0f;
    // Period of the strength's pulse, seconds; below 0.1 no pulse.
    float m_Frequency = 0.0f;
    float m_Turbulence = 30.0f;
    vec3 m_CurrentDirection {1.0f, 0.0f, -1.0f};
    float m_CurrentStrength = 1000.0f;
};

} // namespace Tandrel
#endif

#include "Ingredient/Controller.h"

namespace Tandrel {

// Both bases have an m_Active: WindProperties::m_Active says whether the wind
// blows, the controller's (IsActive) whether it is stepped.
class WindController : public WindProperties, public Controller {
public:
    // Default wind, hidden gizmo; seeds the process-wide rand() with the time.
    WindController();
    ~WindController() override = default;

    // Advances the wind time by dt seconds and writes the current direction
    // and strength (pulse and turbulence applied); the settings are unused.
    bool Update(double dt, void* settings) override;

    // The gizmo moves the wind: both rewrite position and direction.
    void Translate(const vec3& offset) override;
    // Radians about the axis through the wind position; the pivot is unused.
    void Rotate(const vec3& axis, float angle, const vec3& pivot) override;
    vec3 GetPosition() const override;
    vec3 TransformDirection(const vec3& direction) const override;
    mat4 GetWorldMatrix() override;

    // Nothing while hidden or in mode 1, the transparent pass.
    void Draw(unsigned mode, cwc::glShader* shader) override;
    void DrawForPicking() override;

    // Position and direction from the placement matrix.
    void SyncFromMatrix();
    // The placement matrix from the stored position and direction.
    void BuildPlacement();

    const mat4& GetPlacementMatrix() const { return m_Placement; }
    // Simulation time accumulated by Update, seconds.
    float GetTime() const { return m_Time; }

private:
    // The gizmo's frame: translation = position, third column = direction.
    mat4 m_Placement;
    float m_Time = 0;
};

} // namespace Tandrel
