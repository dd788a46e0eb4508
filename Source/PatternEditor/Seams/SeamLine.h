// One side of a seam: a run along the outline of a pattern or of one of its
// internal shapes, from a start point to an end point in one direction of
// travel. Held by value in its SeamLinePair; it never owns the pattern,
// shape, lines or segments it refers to.
//
// A position is an outline parameter of the shape (0 at the start of its
// first line, 1 at the end of its last). Operations taking `cached` use the
// positions, segment points and mesh outline length of the last cloth build
// when it is set, the current lines and outline length when it is clear.
#pragma once

#include "Common/Vector.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace Tandrel {

class Line;
class Pattern;
class PatternList;
class Segment;
class Shape2D;
class Shape2DList;
class Transformer;

class SeamLine {
public:
    // Selection states.
    static constexpr std::int32_t SELECT_NONE = 0;
    static constexpr std::int32_t SELECT_START = 1;
    static constexpr std::int32_t SELECT_END = 2;
    static constexpr std::int32_t SELECT_ALL = 3;

    SeamLine();
    SeamLine(const SeamLine&) = default;
    SeamLine& operator=(const SeamLine&) = default;
    virtual ~SeamLine() = default;
    // Onto the pattern of the new list at the source pattern's index (and
    // the internal shape at the same index). A source whose pattern is not
    // in the old list gives an empty, invalid seam line.
    SeamLine(const SeamLine& source, const PatternList& oldPatterns, const PatternList& newPatterns);
    // Onto the new shape list's shape at the source shape's index in the
    // old list; the new pattern owns those shapes.
    SeamLine(const SeamLine& source, const Shape2DList& oldShapes, Pattern* newPattern, const Shape2DList& newShapes);

    // The program-wide default seam colour copied by Init, and the mark
    // and highlight colours of the drawing; the scene root sets them once.
    static void SetDisplayColours(const vec3& seam, const vec3& highlight, const vec3& error);
    static const vec3& DefaultColour();
    static const vec3& HighlightColour();
    static const vec3& ErrorColour();

    // --- Set-up and ends ---
    void Init();
    void Setup(Shape2D* shape, const vec3& colour, Line* startLine, Line* endLine, float startParameter,
        float endParameter, bool forward);
    // Like Setup but keeps colour, flags, vectors and cached positions.
    void Set(Shape2D* shape, Line* startLine, Line* endLine, float startParameter, float endParameter, bool forward);
    void SetEndPoint(bool isStart, Line* line, float t);
    // delta in position units; an open outline clamps to its ends.
    void ShiftEndPoints(bool moveStart, bool moveEnd, float delta);
    void Reverse();
    // The start line and end line become the lines carrying the first and
    // last piece of the run; the points do not move.
    void NormaliseEnds();

    // --- Positions and measures ---
    float GetStartPosition(bool cached) const;
    float GetEndPosition(bool cached) const;
    // In the shape's local space.
    vec2 GetStartPoint() const;
    vec2 GetEndPoint() const;
    int GetStartLineIndex() const;
    int GetEndLineIndex() const;
    // Both line parameters are finite and lie in [0, 1]. Records read from
    // files can break this; such a seam line is never valid.
    bool HasParametersInRange() const;
    // HasParametersInRange, with a message when asked and it fails; the
    // seam record readers reject such a seam with it.
    bool CheckParameters(bool report) const;
    bool IsValid(bool cached) const;
    bool IsWholeLoop(bool cached) const;
    float GetSpanFraction(bool cached) const;
    float GetLength(bool cached) const;
    float GetPositionAt(float fraction, bool cached) const;
    vec2 GetPointAt(float fraction) const;
    bool ContainsPosition(float x, bool inclusive, bool cached) const;
    bool Overlaps(const SeamLine* other, bool cached) const;
    bool LiesWithin(const SeamLine* other) const;
    bool TouchesLine(const Shape2D* shape, const Line* line) const;
    // point in pattern-window space, x the outline position the caller
    // picked on the shape: SELECT_START, SELECT_END, SELECT_ALL or 0.
    std::int32_t HitTest(const vec2& point, float x, float tolerance, bool cached) const;

    // --- Cached state of the last cloth build ---
    void SetCachedStartPosition(float position);
    void SetCachedEndPosition(float position);
    void UpdateCachedPositions();
    // Appends this seam line to the seam-line list of every line it
    // touches; the caller empties the lists first.
    void RegisterWithLines();

    // The wrapped span from a to b in the direction of travel, in [0, 1].
    static float WrappedSpan(float a, float b, bool forward);

    // --- Division into corresponding points (SeamLineDivision.cpp) ---
    // Walking a seam line visits its segments in list order and each
    // segment's points forward or backward with the seam line. The seam
    // checks run these in fixed sequences on the two sides of a pair.
    //
    // False, with the list empty, for a seam line whose line parameters
    // lie outside [0, 1] (a broken garment record); the caller drops it.
    bool CollectSegments(bool cached);
    void CollectSegmentsInto(std::vector<Segment*>& target, bool cached) const;
    // Seam fractions of the points of the segments, from the cached
    // positions; marked points only with all.
    void ComputePointFractions(bool all);
    void CopyPointFractionsTo(SeamLine& partner) const;
    // Marked points by arc length between their unmarked neighbours.
    void InterpolateMarkedFractions();
    void CollectSegmentStartFractions(std::vector<float>& target, bool fromPoints) const;
    // Appends; the target is not emptied.
    void ComputeSegmentStartFractions(std::vector<float>& target, bool cached) const;
    void CollectSegmentStartFlags(std::vector<bool>& fixedFlags, std::vector<bool>& markFlags, bool cached) const;
    // Arc value -1 on the root vertex of every point of the segments.
    void ResetSegmentPointMarks();
    // Compares the vertices of the two sides (the caller resets the arc
    // values first); the four lists are emptied, then filled per vertex.
    void MatchPointsWith(SeamLine& other, std::vector<bool>& notSharedA, std::vector<bool>& notSharedB,
        std::vector<float>& arcValuesA, std::vector<float>& arcValuesB);
    // Merges corresponding vertices; true when the two sides now share
    // their first and last vertex.
    bool BuildSewingWith(SeamLine& partner);
    // Particle of point k of segment i, both counted in seam order.
    std::int32_t GetSegmentPointIndex(unsigned i, unsigned k) const;
    Segment* GetPreviousSegment(const Segment* segment) const;

    // --- Drawing (SeamLineDrawing.cpp; current GL context) ---
    // mode 0 dimmed, 1 normal, 2 highlighted; active is the pair's flag.
    // Into the pattern window's projection, in world coordinates.
    void Draw2D(int mode, bool showLength, bool active) const;
    // Onto the cloth: positions are the solver's, indexed by solver vertex.
    void Draw3D(int mode, std::span<const vec3> positions, bool active) const;
    // The cloth positions of the two ends, interpolated between the mesh
    // points of their lines; false without a pattern in the cloth.
    bool GetClothEndPoints(std::span<const vec3> positions, vec3& start, vec3& end) const;

    // --- Garment-file record (SeamLineRecord.cpp) ---
    // The shape and lines go by index: the pattern's index field among its
    // parent's children, the internal shape's place in its pattern's list
    // and the lines' index fields, as the last renumbering left them.
    void WriteBinary(FILE* file) const;
    // Binary from version 50, text before. parent holds the garment's
    // patterns from child baseIndex on. False, with the seam line
    // initialised, when the record is short or its path, a line index, a
    // parameter or a mesh point is out of range; the garment is then
    // rejected as a whole. The ends are kept exactly as stored.
    bool Read(FILE* file, std::uint32_t version, Transformer* parent, int baseIndex);

    // --- Fields ---
    Pattern* GetPattern() const { return m_Pattern; }
    Shape2D* GetShape() const { return m_Shape; }
    Line* GetStartLine() const { return m_StartLine; }
    Line* GetEndLine() const { return m_EndLine; }
    float GetStartParameter() const { return m_StartParameter; }
    float GetEndParameter() const { return m_EndParameter; }
    bool IsForward() const { return m_Forward; }
    std::int32_t GetSelectionState() const { return m_SelectionState; }
    void SetSelectionState(std::int32_t state) { m_SelectionState = state; }
    const vec3& GetColour() const { return m_Colour; }
    void SetColour(const vec3& colour) { m_Colour = colour; }
    bool GetPickFlag() const { return m_PickFlag; }
    void SetPickFlag(bool flag) { m_PickFlag = flag; }
    std::vector<Segment*>& GetSegments() { return m_Segments; }
    const std::vector<Segment*>& GetSegments() const { return m_Segments; }
    std::vector<std::int32_t>& GetMeshPointIndices() { return m_MeshPointIndices; }
    const std::vector<std::int32_t>& GetMeshPointIndices() const { return m_MeshPointIndices; }
    bool GetErrorMark() const { return m_ErrorMark; }
    void SetErrorMark(bool mark) { m_ErrorMark = mark; }
    bool GetWholeLoopFlag() const { return m_WholeLoop; }
    void SetWholeLoopFlag(bool wholeLoop) { m_WholeLoop = wholeLoop; }
    bool IsBuilt() const { return m_Built; }
    void SetBuilt(bool built) { m_Built = built; }

private:
    // The shape has lines and its outline is closed.
    bool IsClosedOutline() const;
    float CurrentOutlineLength(bool cached) const;
    // Line list, start line and end line at the source's line indices.
    void TakeLinesOf(const SeamLine& source);
    // Index in the shape's segment list of the segment starting at the
    // lower end of the run (fatal when there is none).
    std::size_t FindFirstSegment(bool cached) const;
    // The shape's covered segments from the first one around, in outline
    // order.
    std::vector<Segment*> CoveredSegments(bool cached) const;

    Pattern* m_Pattern = nullptr;
    Shape2D* m_Shape = nullptr;
    Line* m_StartLine = nullptr;
    Line* m_EndLine = nullptr;
    float m_StartParameter = 0.0f;
    float m_EndParameter = 0.0f;
    bool m_Forward = true;
    std::int32_t m_SelectionState = SELECT_NONE;
    vec3 m_Colour;
    bool m_PickFlag = false;
    // Covered segments in seam order (see CollectSegments).
    std::vector<Segment*> m_Segments;
    // Cloth particles of the seam line's points, set by the cloth build.
    std::vector<std::int32_t> m_MeshPointIndices;
    bool m_ErrorMark = false;
    // Whether coinciding ends on a closed outline mean the whole loop.
    bool m_WholeLoop = true;
    bool m_Built = false;
    float m_CachedStart = 0.0f;
    float m_CachedEnd = 0.0f;
};

} // namespace Tandrel
