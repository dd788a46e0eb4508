// The records the XML garment reader fills from one parsed "Pattern" element
// and hands to the pattern and shape builders. Plain values: whoever holds
// the parsed document owns them. Positions are millimetres in the frame of
// the shape that holds the line; matrices are column-major.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Lines/ParsedLineRecord.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

// The "Arrangement" child of an instance. positionX and positionY are
// offsets, in normalised board units, from the arrangement point of the
// same name.
struct PacxArrangementRecord {
    // Set for an instance whose arrangement an update must apply (the
    // element's "ForceToUpdate"); a new pattern always takes it.
    bool hasArrangement = true;
    QString name;
    std::int32_t type = 0;
    bool upDownReverse = false;
    bool leftRightReverse = false;
    float positionX = 0.0f;
    float positionY = 0.0f;
    // Degrees.
    float orientation = 0.0f;
    // Millimetres.
    float offset = 0.0f;
};

// One "InternalShape" element: a hole or an inner line shape of a pattern.
struct PacxInternalShapeRecord {
    std::uint32_t gid = 0;
    bool hole = false;
    bool closed = true;
    mat3 transform = mat3::Identity();
    std::vector<ParsedLineRecord> lines;
};

// One "Instance" element: a placement of the pattern's shapes.
struct PacxInstanceRecord {
    std::uint32_t gid = 0;
    QString patternName;
    mat3 transform = mat3::Identity();
    PacxArrangementRecord arrangement;
};

// One "Pattern" element: every instance becomes a pattern of its own built
// from the same outline, inner shapes and notches.
struct PacxPatternRecord {
    std::vector<PacxInstanceRecord> instances;
    bool boundaryClosed = true;
    std::vector<ParsedLineRecord> boundaryLines;
    std::vector<PacxInternalShapeRecord> internalShapes;
    // Two entries per notch: start, then end.
    std::vector<vec2> notchPoints;
    // "LinkMark" elements: the outline is unfolded about the line of each
    // GID, in order.
    std::vector<std::uint32_t> linkMarkLineGids;
};

} // namespace Tandrel
