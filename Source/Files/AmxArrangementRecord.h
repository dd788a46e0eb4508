// One arrangement entry ("normalPos") of the partner XML pattern format, as
// its reader hands it to the pattern list after the patterns are built.
#pragma once

#include <QString>

#include <cstdint>

namespace Tandrel {

struct AmxArrangementRecord {
    std::uint32_t m_Gid = 0;
    // Clear: the pattern is left out of the garment.
    std::uint8_t m_Visible = 1;
    QString m_PointName;
    float m_Orientation = 180.0f;
    // The format's encoding: offset / 2 + 50.
    std::int32_t m_Offset = 50;
};

} // namespace Tandrel
