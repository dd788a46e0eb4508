// One edge of a flat pattern outline, between two consecutive corner points:
// straight or one of four curve kinds shaped by its own control points. It
// also carries what later stages hang on it: its outline span, the polyline
// samples of a curve, the cloth particles and solver springs along it, pins,
// seam links, segments and the elastic (rubber-band) settings. Owned by the
// shape's LineList; its end points belong to the shape's PointList.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/PinList.h"
#include "PatternEditor/Geometry/Point.h"
#include "PatternEditor/Geometry/PointList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

class QXmlStreamWriter;

namespace Tandrel {

class SeamLine;
class SeamLinePairList;
class Transformer2D;
class Segment;
class VirtualSeamPointPair;

class Line {
public:
    // Curve kinds, stored in files as these numbers.
    static constexpr std::int32_t STRAIGHT = 0;
    static constexpr std::int32_t QUADRATIC_CURVE = 1;
    // Interpolating spline through start, control points and end.
    static constexpr std::int32_t CUBIC_CURVE = 2;
    // Chain of cubic Bezier pieces, 3k - 1 control points for k pieces.
    static constexpr std::int32_t CUBIC_BEZIER = 3;
    // Arc from start through the first control point to end.
    static constexpr std::int32_t CIRCULAR_ARC = 4;

    static constexpr float DEFAULT_ELASTIC_RATIO = 0.8f;
    static constexpr float DEFAULT_ELASTIC_STIFFNESS = 100000.0f;

    Line();
    Line(Point* start, Point* end, bool selected, std::int32_t gid);
    Line(Point* start, Point* end, const std::vector<vec2>& controlPositions, std::int32_t kind, bool selected,
        std::int32_t gid);
    // From the points of an outline list: the points strictly between the
    // two indices become copied control points; an end index of 0 (or one
    // before the start) closes the outline at the list's first point.
    Line(const PointList& points, unsigned startIndex, unsigned endIndex, std::int32_t kind, bool selected,
        std::int32_t gid);
    // The source's curve reflected across the line through the two axis
    // points, taken in the world space of the owning shape, running from the
    // new start to the new end.
    Line(
        const Transformer2D& shape, const Line& source, Point* start, Point* end, const vec2& axisA, const vec2& axisB);
    Line(const Line& other);
    Line& operator=(const Line& other);
    virtual ~Line();

    void Init(Point* start, Point* end, const std::vector<vec2>& controlPositions, std::int32_t kind, bool selected,
        std::int32_t gid);

    // --- State ---
    void Reset();
    // Drops the curve; the owned list keeps the control points.
    void ClearCurve();
    void ReleaseOwnedPoints();
    // The point stays the caller's.
    void MakeQuadratic(Point* control);
    void RemoveSelectedControlPoints();
    void FindCurvePointInsertIndex(const vec2& position, int& index) const;

    // --- Selection and marks ---
    void Select() { m_selected = true; }
    // Selection by picking the line itself.
    void SetSelected();
    void ClearSelection();
    bool IsSelectedWithEnds() const;
    bool IsAnythingSelected() const;
    bool HasSelectedControlPoint() const;
    // 0 the start, 1..n the control points, n + 1 the end, else null.
    Point* GetPointAt(unsigned i) const;

    // --- Elastic (rubber-band) settings ---
    // The setters also write into the line's springs of the solver's array
    // while the line is elastic; spring indices outside the array are
    // skipped. SpringT provides m_elastic, m_elasticStiffness, m_elasticRatio.
    bool IsRubberBand() const { return m_elastic; }
    float GetRubberBandRatio() const { return m_elasticRatio; }
    float GetRubberBandStiffness() const { return m_elasticStiffness; }
    void SetRubberBand(bool elastic) { m_elastic = elastic; }
    void SetRubberBandStiffness(float stiffness) { m_elasticStiffness = stiffness; }
    void SetRubberBandRatio(float ratio) { m_elasticRatio = ratio; }
    template <typename SpringT> void SetRubberBand(bool elastic, std::span<SpringT> springs);
    template <typename SpringT> void SetRubberBandStiffness(float stiffness, std::span<SpringT> springs);
    template <typename SpringT> void SetRubberBandRatio(float ratio, std::span<SpringT> springs);

    // --- Curve sampling ---
    void UpdateSamples();
    // Arc-length parameters of the samples under the shape's world matrix.
    void UpdateSampleParameters(const mat3& world);
    // Normalised 3D lengths along the particle path; path entries that
    // leave the remapping or the positions add no length.
    void UpdateParticleArcLengths(std::span<const vec3> positions, std::span<const std::uint32_t> remap);

    // --- Outline parametrisation ---
    float ToOutlineParameter(float t) const;
    unsigned FindSampleSegment(float t) const;
    vec2 PointAtParameter(float t) const;
    vec2 PointAtOutlineParameter(float s) const;
    float ControlPointParameter(unsigned i) const;
    void GetParticleSegment(unsigned i, std::uint32_t& a, std::uint32_t& b) const;

    // --- Queries ---
    void NearestPoint(const vec2& p, vec2& nearest, float& t) const;
    float LengthTransformed(const mat3& m) const;
    // Pieces crossing the horizontal line through q to the left of q.
    unsigned CountCrossings(const vec2& q) const;
    bool IsNearlyStraight() const;
    void GetBounds(vec2& min, vec2& max, const mat3& m, const vec2& a, const vec2& b, bool useGiven, bool swap) const;
    bool SharesEndPoint(const Line& other) const;
    bool IsLinkedTo(const VirtualSeamPointPair& pair) const;
    // Joins consecutive virtual seam point pairs along the line into seam
    // line pairs appended to the output, and marks the pairs it used
    // (SeamLinePairVirtual.cpp).
    void CreateSeamLinePairs(SeamLinePairList& output);
    // Curve lines without samples answer by their chord.
    bool HasSamplePolyline() const;

    // --- Drawing (current GL context, caller's matrices) ---
    // Chord or polyline in the colour and width of the selection and mark
    // state; flag 8 adds the control-point handles; thick widens marked and
    // selected lines.
    void Draw(const vec3& colour, float width, int flags, bool thick) const;
    // Vertex pairs for the part between the line parameters a and b, inside
    // the caller's GL_LINES primitive.
    void DrawSpan(float a, float b) const;
    // The particle path through the cloth positions (base + path entry) as
    // a 3D strip; path entries outside the positions are skipped.
    void DrawIndexedLineStrip(std::span<const vec3> positions, std::uint32_t base, bool markEnds) const;
    // The 2D length under m as a label at the middle particle.
    void DrawLengthLabel(std::span<const vec3> positions, std::uint32_t base, const mat3& m) const;
    // Colours of selected, marked-and-selected and marked lines and of curve
    // handles; the scene root sets them once at start-up.
    static void SetDisplayColours(
        const vec3& selection, const vec3& markedSelection, const vec3& mark, const vec3& handle);

    // --- Records ---
    void WriteBinary(FILE* file) const;
    // Resets the line and reads one record of the garment-file version;
    // end indices refer to the shape's renumbered point list. A corrupt or
    // truncated record leaves the line reset and returns false.
    bool Read(FILE* file, unsigned version, const PointList& points);
    // A line without gid takes the next value of the garment writer's
    // running counter and keeps it.
    void WriteXml(QXmlStreamWriter& writer, std::vector<std::int32_t>& usedGids, std::uint32_t& gidCounter);

    // --- Fields ---
    Point* GetStart() const { return m_start; }
    void SetStart(Point* start) { m_start = start; }
    Point* GetEnd() const { return m_end; }
    void SetEnd(Point* end) { m_end = end; }
    const PointList& GetControlPoints() const { return m_controlPoints; }
    PointList& GetControlPoints() { return m_controlPoints; }
    const PointList& GetOwnedControlPoints() const { return m_ownedControlPoints; }
    PointList& GetOwnedControlPoints() { return m_ownedControlPoints; }
    const std::vector<float>& GetSampleParameters() const { return m_sampleParameters; }
    std::vector<float>& GetSampleParameters() { return m_sampleParameters; }
    const std::vector<Point>& GetSamples() const { return m_samples; }
    std::vector<Point>& GetSamples() { return m_samples; }
    float GetSpanStart() const { return m_spanStart; }
    float GetSpanEnd() const { return m_spanEnd; }
    void SetSpan(float start, float end)
    {
        m_spanStart = start;
        m_spanEnd = end;
    }
    std::int32_t GetGid() const { return m_gid; }
    void SetGid(std::int32_t gid) { m_gid = gid; }
    std::int32_t GetKind() const { return m_kind; }
    void SetKind(std::int32_t kind) { m_kind = kind; }
    bool IsSelected() const { return m_selected; }
    void SetSelectedFlag(bool selected) { m_selected = selected; }
    bool IsPicked() const { return m_picked; }
    void SetPicked(bool picked) { m_picked = picked; }
    bool IsControlPointHovered() const { return m_controlPointHovered; }
    void SetControlPointHovered(bool hovered) { m_controlPointHovered = hovered; }
    bool IsControlPointMarked() const { return m_controlPointMarked; }
    void SetControlPointMarked(bool marked) { m_controlPointMarked = marked; }
    const PinList& GetPins() const { return m_pins; }
    PinList& GetPins() { return m_pins; }
    PinList& GetOwnedPins() { return m_ownedPins; }
    std::int32_t GetIndex() const { return m_index; }
    void SetIndex(std::int32_t index) { m_index = index; }
    // Cloth-mesh vertices along the line, from start to end, with one flag
    // each.
    const std::vector<std::uint32_t>& GetParticlePath() const { return m_particlePath; }
    std::vector<std::uint32_t>& GetParticlePath() { return m_particlePath; }
    const std::vector<bool>& GetParticleFlags() const { return m_particleFlags; }
    std::vector<bool>& GetParticleFlags() { return m_particleFlags; }
    const std::vector<std::int32_t>& GetSpringIndices() const { return m_springIndices; }
    std::vector<std::int32_t>& GetSpringIndices() { return m_springIndices; }
    bool IsMarked() const { return m_marked; }
    void SetMarked(bool marked) { m_marked = marked; }
    const std::vector<std::uint64_t>& GetAuxiliary() const { return m_auxiliary; }
    std::vector<std::uint64_t>& GetAuxiliary() { return m_auxiliary; }
    const std::vector<float>& GetParticleArcLengths() const { return m_particleArcLengths; }
    // Extra line parameters the shape turns into break positions.
    const std::vector<float>& GetMarkPositions() const { return m_markPositions; }
    std::vector<float>& GetMarkPositions() { return m_markPositions; }
    std::vector<VirtualSeamPointPair*>& GetSeamLinks() { return m_seamLinks; }
    const std::vector<VirtualSeamPointPair*>& GetSeamLinks() const { return m_seamLinks; }
    std::vector<Segment*>& GetSegments() { return m_segments; }
    const std::vector<Segment*>& GetSegments() const { return m_segments; }
    std::vector<SeamLine*>& GetSeamLines() { return m_seamLines; }
    const std::vector<SeamLine*>& GetSeamLines() const { return m_seamLines; }
    float GetMeshSpanStart() const { return m_meshSpanStart; }
    float GetMeshSpanEnd() const { return m_meshSpanEnd; }
    void SetMeshSpan(float start, float end)
    {
        m_meshSpanStart = start;
        m_meshSpanEnd = end;
    }

private:
    // Makes the control points also the owned (deleting) list.
    void AdoptControlPoints();
    void SampleQuadratic();
    void SampleCubicCurve();
    void SampleBezierChain();
    void SampleArc();
    template <typename Apply> void ForEachSpring(std::size_t springCount, Apply apply) const;

    Point* m_start;
    Point* m_end;
    PointList m_controlPoints;
    PointList m_ownedControlPoints;
    std::vector<float> m_sampleParameters;
    std::vector<Point> m_samples;
    float m_spanStart;
    float m_spanEnd;
    std::int32_t m_gid;
    std::int32_t m_kind;
    bool m_selected;
    bool m_picked;
    bool m_controlPointHovered;
    bool m_controlPointMarked;
    PinList m_pins;
    PinList m_ownedPins;
    std::int32_t m_index;
    std::vector<std::uint32_t> m_particlePath;
    std::vector<bool> m_particleFlags;
    std::vector<std::int32_t> m_springIndices;
    bool m_marked;
    std::vector<std::uint64_t> m_auxiliary;
    std::vector<float> m_particleArcLengths;
    std::vector<float> m_markPositions;
    std::vector<VirtualSeamPointPair*> m_seamLinks;
    std::vector<Segment*> m_segments;
    std::vector<SeamLine*> m_seamLines;
    bool m_elastic;
    float m_elasticRatio;
    float m_elasticStiffness;
    float m_meshSpanStart;
    float m_meshSpanEnd;
};

// True when the two lines, each under its own transform, touch or cross
// away from the end points they share.
bool IntersectLines(const Line& line, const Line& other, const mat3& lineTransform, const mat3& otherTransform);
// Order of a line's seam links: by the line parameter of the first point.
bool CompareSeamLinkParameter(const VirtualSeamPointPair* x, const VirtualSeamPointPair* y);

// Sample points (2 to 30, ends included) for a curve piece given by its
// values at t = 0, 1/3, 2/3 and 1.
unsigned CubicSampleCount(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3);
// Chords, start and end tangents of the pieces of the interpolating spline
// through the points (n >= 3); each output holds n entries.
void ComputeSplineTangents(const std::vector<vec2>& points, std::vector<vec2>& chords, std::vector<vec2>& startTangents,
    std::vector<vec2>& endTangents);
// Samples of the interpolating spline through the points. Coincident
// consecutive points are taken once.
void SampleCurve(const std::vector<vec2>& points, std::vector<Point>& samples);

template <typename Apply> void Line::ForEachSpring(std::size_t springCount, Apply apply) const
{
    for (const std::int32_t index : m_springIndices) {
        if (index >= 0 && static_cast<std::size_t>(index) < springCount)
            apply(static_cast<std::size_t>(index));
    }
}

template <typename SpringT> void Line::SetRubberBand(bool elastic, std::span<SpringT> springs)
{
    m_elastic = elastic;
    if (elastic)
        ForEachSpring(springs.size(), [&](std::size_t i) { springs[i].m_elastic = true; });
}

template <typename SpringT> void Line::SetRubberBandStiffness(float stiffness, std::span<SpringT> springs)
{
    m_elasticStiffness = stiffness;
    if (m_elastic)
        ForEachSpring(springs.size(), [&](std::size_t i) { springs[i].m_elasticStiffness = stiffness; });
}

template <typename SpringT> void Line::SetRubberBandRatio(float ratio, std::span<SpringT> springs)
{
    m_elasticRatio = ratio;
    if (m_elastic)
        ForEachSpring(springs.size(), [&](std::size_t i) { springs[i].m_elasticRatio = ratio; });
}

} // namespace Tandrel
