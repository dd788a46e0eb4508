// Shared constants of the collision code. A time of impact is a fraction of
// the step; the value past 1 means that nothing was hit within it.
#pragma once

namespace Tandrel {

inline constexpr float NoImpactTime = 1.00001f;
// Two elements are in proximity when closer than the sum of their
// half-thicknesses plus this gap, mm.
inline constexpr float ProximityGap = 0.04f;

} // namespace Tandrel
