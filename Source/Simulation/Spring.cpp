#include "Simulation/Spring.h"

namespace Tandrel {

void AddSpringBlock(mat3& block, const vec3& n, float along, float across)
{
    const float difference = along - across;
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            const float outer = n[row] * n[col];
            block(row, col) += difference * outer + (row == col ? across : 0.0f);
        }
    }
}

} // namespace Tandrel
