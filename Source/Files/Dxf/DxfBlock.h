// One pattern piece of a DXF import: the polylines of a DXF block (or of one
// top-level entity) sorted by DXF-AAMA layer number, its grain lines,
// notches, circles and layer-3 curve points, and the outline, inner lines
// and base lines gathered from them for the pattern converter
// (PatternList::ImportDxfAama). Coordinates are already scaled. Plain
// values with deep copies, owned by the DxfModel.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

// DXF-AAMA layer numbers (the layer name read as a decimal integer).
enum DxfAamaLayer : std::int32_t {
    DxfLayerBoundary = 1,
    DxfLayerTurnPoint = 2,
    DxfLayerCurvePoint = 3,
    DxfLayerNotch = 4,
    DxfLayerGrainLine = 7,
    DxfLayerInternalLine = 8,
    DxfLayerSewLine = 14,
};

// The role mark of a POLYLINE (its group 250) as this program writes it.
enum DxfRoleMark : std::int32_t {
    DxfRoleBaseLine = 0,
    DxfRoleInternalShape = 1,
    DxfRoleOutline = 2,
};

// Point kinds of a polyline: 0 a plain vertex, 2 a vertex on a layer-3
// curve point.
constexpr std::int32_t DXF_PLAIN_POINT = 0;
constexpr std::int32_t DXF_CURVE_POINT = 2;

// Two end points closer than this meet (joining and closing).
constexpr float DXF_JOIN_DISTANCE = 0.1f;

class DxfPolyline {
public:
    DxfPolyline() = default;
    // Every point kind 0, not taken.
    DxfPolyline(std::vector<vec2> points, bool closed, std::int32_t layer, std::int32_t roleMark);

    // Closed by its flag, or by end points closer than 0.1.
    bool IsClosed() const;
    // Around the polyline, the last point back to the first included.
    float GetPerimeter() const;

    std::vector<vec2> m_points;
    std::vector<std::int32_t> m_pointKinds;
    bool m_closed = false;
    std::int32_t m_layer = DxfLayerInternalLine;
    bool m_taken = false;
    std::int32_t m_roleMark = DxfRoleBaseLine;
};

struct DxfLayerLine {
    std::vector<vec2> m_points;
    std::int32_t m_layer = DxfLayerGrainLine;
};

struct DxfNotch {
    float x = 0.0f;
    float y = 0.0f;
    // Degrees, not scaled.
    float angle = 0.0f;
};

struct DxfCircle {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
};

class DxfBlock {
public:
    // Chooses the outline among the longest sew polyline and the longest
    // closed boundary polyline (the smaller without swap, the larger with
    // it; a candidate needs a positive perimeter), copies it into outline and
    // m_outline and removes it from its list. False when none qualifies.
    bool PickOutline(DxfPolyline& outline, bool swapCutAndSew);
    // Copies of every polyline left, sew lines first, then boundary,
    // internal and other layers.
    void CollectInnerLines();
    void CollectBaseLines();
    // Joins loose open pieces of the list into chains, closed where their
    // ends meet; a chain that never closes stays as an open polyline. Pieces
    // with fewer than two points move to the internal lines.
    void CloseLoops(std::vector<DxfPolyline>& list);
    // Point kind 2 for every vertex within 1e-5 of a curve point.
    void MarkCoincidentPoints(std::vector<DxfPolyline>& list) const;

    QString m_name;
    std::vector<DxfLayerLine> m_grainLines;
    std::vector<DxfPolyline> m_otherPolylines;
    std::vector<DxfPolyline> m_boundaryPolylines;
    std::vector<DxfPolyline> m_internalPolylines;
    std::vector<DxfPolyline> m_sewPolylines;
    std::vector<DxfNotch> m_notches;
    DxfPolyline m_outline;
    std::vector<DxfPolyline> m_innerLines;
    std::vector<DxfPolyline> m_baseLines;
    std::vector<DxfCircle> m_circles;
    std::vector<vec2> m_curvePoints;

private:
    void AppendAll(std::vector<DxfPolyline>& target) const;
};

} // namespace Tandrel
