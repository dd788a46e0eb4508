// The lines of one outline of a shape, in outline order: line i ends where
// line i + 1 starts, and a closed outline's last line ends at the first
// line's start point. Knows the outline's lengths for the parametrisation.
// The shape owns its list (owning); the editor and undo records keep
// non-owning selections and owning copies.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/ParsedLineRecord.h"

#include <QPointF>

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

class QXmlStreamWriter;

namespace Tandrel {

class PointList;

class LineList : public SelectionVector<Line*> {
public:
    explicit LineList(bool owns = false)
        : SelectionVector<Line*>(owns)
    {
    }
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;
    ~LineList() override;

    // Closed when the first line's start point is the last line's end point.
    bool IsClosed() const;
    void Renumber();
    // Position of the pointer (identity), -1 for null or absent.
    int IndexOf(Line* const& line) const;
    // Neighbours with wrap-around on closed outlines; null at the ends of an
    // open outline and for a list of one line.
    Line* PreviousLine(std::uint32_t i) const;
    Line* NextLine(std::uint32_t i) const;
    // Every line selected or picked.
    bool AllSelected() const;
    // The first line with a selected control point; null when none.
    Line* FindLineWithSelectedControlPoint() const;
    // The first line whose end points are closer than 0.1.
    bool FindShortLine(std::int64_t& position) const;
    unsigned CountOutlinePoints() const;
    // The outline polygon in the shape's local coordinates; polygon holds
    // at least CountOutlinePoints entries.
    void ToPolygon(std::span<QPointF> polygon) const;
    // This list becomes a non-owning list of the other's selected lines.
    void CopySelected(const LineList& other);
    // Deep copy with the end points re-pointed at the same indices of points.
    void CopyWithPoints(const LineList& other, PointList* points);
    void UpdateAllSamples();
    void ClearSeamLinks();
    bool TestParticleFlag(std::uint32_t lineIndex, std::uint32_t pathIndex) const;

    // --- Outline parametrisation (outline parameter s in [0, 1]) ---
    void UpdateParameters(const mat3& world);
    Line* LineAtOutlineParameter(float s, float& t) const;
    vec2 PointAtOutlineParameter(float s) const;
    // b - a, wrapped into [-0.5, 0.5] on closed outlines.
    float ParameterDelta(float a, float b) const;
    float ArcLengthBetween(float a, float b) const;
    float ArcLengthBetween(const Line& lineA, float tA, const Line& lineB, float tB) const;
    float SpanLength(float a, float b, bool useMeshLength) const;
    // Arc length from a to b going forward or backward; -1 when an open
    // outline cannot get there.
    float DirectedArcLength(float a, float b, bool forward, bool useMeshLength) const;
    float SpanLength(float a, float b, bool forward, bool useMeshLength) const
    {
        return DirectedArcLength(a, b, forward, useMeshLength);
    }
    // Snaps t on line to a line end or a snap position of the same line
    // within the tolerance (an arc length along the outline).
    void SnapParameter(std::span<Line* const> snapLines, std::span<const float> snapPositions, const Line& line,
        float& t, float tolerance, bool endsFirst) const;

    // --- Queries ---
    Line* NearestLine(const vec2& p, vec2& nearest, float& t) const;
    // Clears the lines' control-point hover flags on the way.
    Line* NearestControlPoint(const vec2& p);
    float LengthTransformed(const mat3& m) const;

    // --- Records ---
    void WriteBinary(FILE* file) const;
    // Deletes the list's lines, then reads the line-list record. A corrupt
    // record leaves the list empty and returns false.
    bool Read(FILE* file, unsigned version, const PointList& points);
    void WriteXml(QXmlStreamWriter& writer, std::vector<std::int32_t>& usedGids, std::uint32_t& gidCounter);
    // Builds the lines from parsed records over the raw point list holding
    // every record's positions in order. A malformed record (unknown kind,
    // a quadratic without control point, positions the raw list does not
    // hold) leaves the list empty and returns false.
    bool BuildFromRecords(const std::vector<ParsedLineRecord>& records, PointList& rawPoints, bool closed);
    static bool BuildFromRecordsHelper(Line& line, const ParsedLineRecord& record, std::size_t startIndex,
        std::size_t endIndex, PointList& rawPoints, bool closed, bool lastRecord);

    PointList* GetPointList() const { return m_pointList; }
    void SetPointList(PointList* points) { m_pointList = points; }
    float GetTotalLength() const { return m_totalLength; }
    float GetMeshOutlineLength() const { return m_meshOutlineLength; }
    void SetMeshOutlineLength(float length) { m_meshOutlineLength = length; }

private:
    // Arc length between two places of the outline (wrapped, unsigned).
    float PlaceDistance(const Line& lineA, float tA, const Line& lineB, float tB) const;

    PointList* m_pointList = nullptr;
    float m_totalLength = 0.0f;
    float m_meshOutlineLength = 0.0f;
};

} // namespace Tandrel
