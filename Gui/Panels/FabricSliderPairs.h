// The eleven fabric quantities the "Detail" rows show as a pair: a slider
// row (a position on a non-linear scale) and its value row (the physical
// value), with the pattern's getter and setter of the quantity. The panel
// refresh, the pages and the edit handlers name a pair by either key.
#pragma once

#include <QString>

#include <span>

namespace Tandrel {

class Pattern;

struct FabricSliderPair {
    enum class Scale { Stiffness, Bending, Damping, Ratio, Density, Hundredths, Quarters };

    const char* sliderKey;
    const char* valueKey;
    Scale scale;
    float (Pattern::*getter)() const;
    // Hands the value to the solver when the pattern is simulated.
    void (Pattern::*setter)(float);

    // "ClothPressureSlider" is an integer slider row; the others are
    // double slider rows.
    bool HasIntegerSlider() const { return scale == Scale::Quarters; }
};

// In the order the fabric rows are loaded.
std::span<const FabricSliderPair> FabricSliderPairs();
// The pair of a slider key or of a value key; null for any other key.
const FabricSliderPair* FindFabricPairOfSlider(const QString& sliderKey);
const FabricSliderPair* FindFabricPairOfValue(const QString& valueKey);

} // namespace Tandrel
