// The simulation settings the user edits: frame time, solver steps per
// frame, worker threads and the solver settings proper, with the ".smp"
// preset file that stores them. The scene root holds the current settings
// and the list of presets by value.
#pragma once

#include "Ingredient/Scene/SceneObject.h"
#include "Simulation/Solver/DeforZelmProperties.h"

#include <QString>

namespace Tandrel {

class SimulationProperties : public SceneObject {
public:
    static constexpr float kMinFrameTime = 0.001f; // seconds
    static constexpr unsigned kMaxSubStepCount = 50;
    static constexpr int32_t kMaxSelfCollisionIterationCount = 5;

    // Sets the process-wide worker thread count to the processor count.
    SimulationProperties();
    // A new element with every setting; the thread count is not applied.
    SimulationProperties(const SimulationProperties& other);
    SimulationProperties& operator=(const SimulationProperties& other) = default;
    ~SimulationProperties() override = default;

    // Writes the ".smp" file; nothing happens when it cannot be opened.
    void Save(const QString& path) const;
    // Reads a ".smp" file and names the preset after the file; a file that
    // cannot be opened leaves everything unchanged.
    void Load(const QString& path);
    // Brings the stored values back into their ranges and applies ground
    // collision and height to the scene's ground.
    void Validate();

    // Each returns the stored value.
    float SetTimeStep(float seconds);
    unsigned SetSubStepCount(unsigned count);
    unsigned SetCpuCount(unsigned count);
    unsigned SetCGIterationCount(unsigned count);
    unsigned SetSelfCollisionIterationCount(unsigned count);
    void SetGroundCollision(bool enabled);
    void SetGroundHeight(float height);

    const QString& GetPresetName() const { return m_PresetName; }
    void SetPresetName(const QString& name) { m_PresetName = name; }
    float GetFrameTime() const { return m_FrameTime; }
    unsigned GetSubStepCount() const { return m_SubStepCount; }
    unsigned GetCpuCount() const { return m_CpuCount; }
    DeforZelmProperties& GetSolverProperties() { return m_SolverProperties; }
    const DeforZelmProperties& GetSolverProperties() const { return m_SolverProperties; }

private:
    QString m_PresetName = QStringLiteral("Normal");
    float m_FrameTime = 1.0f / 30.0f; // seconds
    unsigned m_SubStepCount = 1;
    unsigned m_CpuCount = 1;
    DeforZelmProperties m_SolverProperties;
};

} // namespace Tandrel
