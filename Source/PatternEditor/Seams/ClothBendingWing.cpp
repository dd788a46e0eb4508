#include "PatternEditor/Seams/ClothBendingWing.h"

namespace Tandrel {

void OffsetBendingWingIndices(std::vector<ClothBendingWing>& wings, std::int32_t offset)
{
    for (ClothBendingWing& wing : wings) {
        wing.m_FirstTriangle += offset;
        wing.m_SecondTriangle += offset;
    }
}

} // namespace Tandrel
