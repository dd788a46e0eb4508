// The records of a partner XML pattern document (".amx") as AmxReader
// leaves them: the pieces of the master size with their placements, lines,
// buttons, link marks and internal shapes, the seams and the arrangement
// records. Plain values owned by the reader; lists keep document order.
// Lengths are in the document's own unit.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

enum AmxLineKind : std::int32_t {
    AmxLineOutline = 0,
    AmxLineSewLine = 1,
    AmxLineNotch = 2,
    AmxLineButton = 14,
    AmxLineInternal = 17,
};

// type holds the file's point code until the reader's checks turn it into a
// curve code (0 a corner, 3 or 4 a point on a curve of that kind) in
// outline, sew and internal-shape lines; notch and button lines keep it.
struct AmxPoint {
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t type = 0;
};

struct AmxLine {
    std::int32_t kind = AmxLineOutline;
    std::vector<AmxPoint> points;
    // "startpt" children read.
    std::int32_t startCount = 0;
    // Sew lines and internal lines only.
    bool reverse = false;
    std::int32_t gid = 0;
};

// One "pos" element, or a mirror placement the arrangement asked for. The
// piece's point (partX, partY) lands on (x0, y0) and its x axis points
// towards (x1, y1).
struct AmxPlacement {
    bool isMirrored = false;
    // Identity; never changed by the reader.
    mat3 transform = mat3::Identity();
    float partX = 0.0f;
    float partY = 0.0f;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    std::int32_t gid = 0;
    // 0 for a "pos"; the placement gid a mirror placement copies.
    std::int32_t mirrorSourceGid = 0;
};

struct AmxInternalShape {
    std::vector<AmxLine> lines;
    std::int32_t gid = 0;
    bool closed = false;
    bool isHole = false;
    // Degrees; 180 (flat) for internal points.
    float foldAngle = 0.0f;
};

struct AmxButton {
    std::vector<AmxLine> lines;
    // Half the ellipse's width when it is a circle, else 0.
    float radius = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
};

// Two half circles on the +x side of the centre, one per radius, seven
// points each.
struct AmxLinkMark {
    std::int32_t kind = 0;
    float radius0 = 0.0f;
    float radius1 = 0.0f;
    std::int32_t mirrorType = 1;
    bool isMirror = false;
    std::vector<std::vector<vec2>> polylines;
    std::vector<std::vector<std::int32_t>> polylineTypes;
    float centreX = 0.0f;
    float centreY = 0.0f;
};

// One "parts" element of the master size.
struct AmxPart {
    std::vector<AmxPlacement> placements;
    std::vector<AmxLine> sewLines;
    // The outline lines.
    std::vector<AmxLine> lines;
    std::vector<AmxButton> buttons;
    std::vector<AmxLinkMark> linkMarks;
    std::vector<AmxInternalShape> internalShapes;
    std::vector<AmxLine> notches;
    std::int32_t gid = 0;
    QString name;
    float x = 0.0f;
    float y = 0.0f;
};

struct AmxSeamSegment {
    float ratio = 0.0f;
    std::int32_t gid = 0;
};

struct AmxSeamSide {
    std::int32_t partsId = 0;
    std::int32_t posId = 0;
    // A sew line of the piece, or an internal shape.
    std::int32_t gid = 0;
    bool isMirrored = false;
    bool isReverse = false;
    std::vector<AmxSeamSegment> segments;
    // Set once the whole document is read.
    bool onInternalShape = false;
};

struct AmxSeam {
    std::int32_t gid = 0;
    float foldAngle = 0.0f;
    std::vector<AmxSeamSide> sides;
};

// A "normalPos" or accepted "mirrorPos": where a placement goes in 3D.
struct AmxArrangement {
    std::int32_t gid = 0;
    // Clear: the placement's pattern is taken out of the import.
    bool visible = false;
    // The arrangement point's name.
    QString placement;
    float orientation = 180.0f;
    // 50 is neutral; the pattern's offset becomes (offset - 50) x 2.
    std::int32_t offset = 50;
};

} // namespace Tandrel
