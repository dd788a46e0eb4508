// One straight piece of the sampled polyline of a shape's line, in the
// pattern view's coordinates, for snapping dragged points and finding
// crossings. The line, its list and its shape belong to the shape.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Geometry/Edge.h"

#include <cstdint>

namespace Tandrel {

class Line;
class LineList;
class Point;
class Shape2D;

class LineEdge : public Edge {
public:
    // Selection codes: which ends of the piece follow a dragged selection.
    static constexpr std::int32_t NOTHING_SELECTED = 0;
    static constexpr std::int32_t START_SELECTED = 1;
    static constexpr std::int32_t END_SELECTED = 2;
    // A piece of a curve whose start or end point moves.
    static constexpr std::int32_t CURVE_END_SELECTED = 3;
    // The whole line counts as selected (also a still curve's pieces and a
    // dragged control point).
    static constexpr std::int32_t WHOLE_LINE_SELECTED = 4;

    LineEdge(Shape2D* shape, const Point* startSample, const Point* endSample, float startParameter, float endParameter,
        bool firstPiece, bool lastPiece, LineList* lines, std::int32_t lineIndex, std::int32_t id, const mat3& world,
        std::int32_t tag);

    // The two lines share an end point; pieces of one line always do.
    bool IsAdjacent(const LineEdge& other) const;
    // The previous line's start (when asked) or this line's start, under
    // the world matrix; (0, 0) and not found without a previous line.
    vec2 NeighbourStartPoint(bool previousLine, bool& found) const;
    // This line's end (when asked) or the next line's end.
    vec2 NeighbourEndPoint(bool ownEnd, bool& found) const;
    // Corner true is the line's start. False when a far end of the corner
    // lies within |q - p| of p (the second one strictly).
    bool IsBeyondNeighbourEnds(bool startCorner, const vec2& p, const vec2& q) const;
    bool IsNearEnd(bool start, float t, float tolerance) const;
    bool IsNeighbourAt(const LineEdge& other, bool otherStartCorner) const;
    bool CornerMatches(bool ownStartCorner, const LineEdge& other, bool otherStartCorner) const;
    bool SharesEndOrNearer(const LineEdge& other, float x) const;
    vec2 SharedEndPoint(const LineEdge& other, float x) const;
    // Within the tolerance (outline arc length) of an end or a mark.
    bool IsNearEndOrSplit(float t, float tolerance) const;
    // The nearest of the ends and the marks; true when within tolerance.
    bool SnapToEndOrSplit(float t, float tolerance, float& snapped) const;
    void AddSplitParameter(float t);

    Shape2D* GetShape() const { return m_shape; }
    Line* GetLine() const { return m_line; }
    LineList* GetLineList() const { return m_lines; }
    std::int32_t GetLineIndex() const { return m_lineIndex; }
    float GetStartParameter() const { return m_startParameter; }
    float GetEndParameter() const { return m_endParameter; }
    bool IsFirstPiece() const { return m_firstPiece; }
    bool IsLastPiece() const { return m_lastPiece; }
    std::int32_t GetSelectionCode() const { return m_selectionCode; }
    void SetSelectionCode(std::int32_t code) { m_selectionCode = code; }
    // The shape collecting its edges passes 1 as the tag for the outline of
    // a pattern or a hole.
    bool IsBoundary() const { return GetTag() != 0; }
    const Point* GetStartSample() const { return m_startSample; }
    const Point* GetEndSample() const { return m_endSample; }

private:
    vec2 ToWorld(const vec2& p) const;
    // The far ends of a corner; found flags say which exist.
    void FarEnds(bool startCorner, vec2& first, bool& firstFound, vec2& second, bool& secondFound) const;
    // Outline arc length from line parameter t to outline parameter s.
    float ArcLength(float t, float s) const;

    const Point* m_startSample;
    const Point* m_endSample;
    float m_startParameter;
    float m_endParameter;
    LineList* m_lines;
    Line* m_line;
    Shape2D* m_shape;
    std::int32_t m_lineIndex;
    mat3 m_world;
    bool m_firstPiece;
    bool m_lastPiece;
    std::int32_t m_selectionCode = WHOLE_LINE_SELECTED;
};

} // namespace Tandrel
