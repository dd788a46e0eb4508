// The cubic of two moving edges; the four points are the ends of the two
// edges.
#pragma once

#include "Simulation/Collision/MovingTriangle.h"

namespace Tandrel {

class MovingEdge : public MovingTriangle {
public:
    MovingEdge() = default;
    MovingEdge(const MovingEdge&) = default;
    MovingEdge& operator=(const MovingEdge&) = default;
    ~MovingEdge() override = default;
};

} // namespace Tandrel
