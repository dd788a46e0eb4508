// The avatar of the scene: its skinned body, skeleton and linked files.
// Held by value in the scene root.
#pragma once

#include "Ingredient/Scene/Transformer3D.h"

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace Tandrel {

class Avatar {
public:
    Avatar() = default;
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;
    virtual ~Avatar() = default;

    // Removes the skin colliders from the solver, deletes the node trees,
    // resets the lists and sets the linked file paths to "NULL".
    void Clear();
    // Every node of the skeleton under its name (a later node replacing an
    // earlier one of the same name); nothing without a skeleton.
    void VisitSkinRootAll(std::map<QString, Transformer3D*>& joints);

    Transformer3D* GetSkinRoot() const { return m_SkinRoot; }

    // The body measurements exchanged with garment files, in the fixed order
    // of the measurement vector.
    static constexpr int MeasurementCount = 25;
    // True with a size-preset grid of at least 2 x 2 and a main skin
    // controller. Neither exists yet, so no avatar has size data.
    bool HasSizePresets() const { return false; }
    // Stores the first MeasurementCount values, given in the unit (a
    // LengthUnit code), as millimetres, then collects them in that unit.
    // Fewer values change nothing and give false.
    bool SetMeasurements(const std::vector<float>& values, int unit);
    // The current measurements converted into the unit, in vector order.
    void CollectMeasurements(int unit);
    const std::vector<float>& GetCollectedMeasurements() const { return m_MorphCurrent; }

private:
    Transformer3D* m_SkinRoot = nullptr; // the joint tree; not yet built here
    std::array<float, MeasurementCount> m_Body {}; // mm
    std::vector<float> m_MorphCurrent; // in the unit last collected
};

} // namespace Tandrel
