// The scene's wind source: a controller that turns the user's wind settings
// into the current direction and strength the cloth solver reads at every
// step, and a gizmo the user selects, moves and rotates to aim the wind.
// Owned by the scene root's controller library.
#pragma once

#include "Simulation/Solver/WindProperties.h"

#include "Ingredient/Scene/Controller.h"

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
