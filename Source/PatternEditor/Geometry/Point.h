// A vertex of a flat sewing pattern: an outline corner, a line's end point or
// a curve's control point. Owned by the PointList that created it (a shape's
// outline list or a line's owned control points); lines refer to it by
// pointer.
#pragma once

#include "Common/Vector.h"

#include <cstdint>

class QPainter;

namespace Tandrel {

class Point {
public:
    Point(const vec2& position, bool selected)
        : Point(position, selected, 0)
    {
    }
    Point(const vec2& position, bool selected, std::int64_t curveTag)
        : m_position(position)
        , m_curveTag(curveTag)
        , m_selected(selected)
    {
    }
    virtual ~Point() = default;

    const vec2& GetPosition() const { return m_position; }
    void SetPosition(const vec2& position) { m_position = position; }
    // The curve kind of the outline-builder input vertex this point came
    // from (0 for a corner); copied with the point, never stored.
    std::int64_t GetCurveTag() const { return m_curveTag; }
    void SetCurveTag(std::int64_t tag) { m_curveTag = tag; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    // Position in the owning list; valid after that list's Renumber.
    std::int32_t GetIndex() const { return m_index; }
    void SetIndex(std::int32_t index) { m_index = index; }
    bool IsMarked() const { return m_marked; }
    void SetMarked(bool marked) { m_marked = marked; }

    // One GL point: size 3 in the colour when small, else size 6 in the
    // selection, mark or given colour.
    void Draw(const vec3& colour, bool small) const;
    void DrawWithPainter(QPainter& painter, const vec3& colour) const;

    // Display colours of selected and marked points; the scene root sets
    // them once at start-up.
    static void SetDisplayColours(const vec3& selection, const vec3& mark);
    static const vec3& SelectionColour() { return s_selectionColour; }
    static const vec3& MarkColour() { return s_markColour; }

private:
    vec2 m_position;
    std::int64_t m_curveTag;
    bool m_selected;
    std::int32_t m_index = -1;
    bool m_marked = false;

    static vec3 s_selectionColour;
    static vec3 s_markColour;
};

// A point of the size plus the extra size in the outline colour under one of
// the size in the fill colour (curve handles).
void DrawOutlinedPoint(const vec2& position, const vec3& fill, const vec3& outline, float size, float extraSize);

} // namespace Tandrel
