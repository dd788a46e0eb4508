// The records of the XML garment document (".pacx"): what the reader
// (PacxFile::Read) fills from one parsed "Pattern" element and "Avatar"
// element, and what the pattern and shape builders consume. Plain values
// owned by the PacxFile that holds them. Positions are millimetres in the
// frame of the shape that holds the line; matrices are column-major.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Lines/PacxLine.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace Tandrel {

// The "Arrangement" child of an instance. positionX and positionY are
// offsets, in normalised board units, from the arrangement point of the
// same name (the builder adds that point's position back).
struct PacxArrangement {
    QString name;
    // Always empty from a document: the builder takes the named point's board.
    QString boardName;
    std::int32_t type = 0;
    bool upDownReverse = false;
    bool leftRightReverse = false;
    float positionX = 0.0f;
    float positionY = 0.0f;
    // Degrees.
    float orientation = 0.0f;
    // Millimetres.
    float offset = 0.0f;
    // An update of an existing pattern applies the arrangement only when
    // set; a new pattern always takes it.
    bool forceToUpdate = true;
};

// One "InternalShape" element: a hole or an inner line shape of a pattern.
struct PacxInternalShape {
    std::uint32_t gid = 0;
    bool hole = false;
    bool closed = true;
    mat3 transform = mat3::Identity();
    std::vector<PacxLine> lines;
};

// One "Instance" element: a placement of the pattern's shapes.
struct PacxInstance {
    std::uint32_t gid = 0;
    QString patternName;
    mat3 transform = mat3::Identity();
    PacxArrangement arrangement;
};

// One "LinkMark" element: the pattern is unfolded about the outline line
// with this GID. One record per boundary line that carried the GID.
struct PacxLinkMark {
    std::uint32_t lineGid = 0;
};

// One accepted "Pattern" element: every instance becomes a pattern of its
// own built from the same outline, inner shapes and notches.
struct PacxPattern {
    std::vector<PacxInstance> instances;
    bool boundaryClosed = true;
    std::vector<PacxLine> boundaryLines;
    std::vector<PacxInternalShape> internalShapes;
    // Two entries per notch: start, then end.
    std::vector<vec2> notchPoints;
    std::vector<PacxLinkMark> linkMarks;
};

// The "Avatar" element: the preset name, the avatar file to load and the
// body measurements in centimetres by key (the 25 keys once an element was
// accepted, none otherwise).
struct PacxAvatar {
    QString type;
    QString path;
    std::map<QString, float> measurements;
};

} // namespace Tandrel
