// The outline builders and the constructors that run them.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/DrawnOutlineRecord.h"
#include "PatternEditor/Lines/LineGeometry.h"

#include <cmath>
#include <unordered_set>

namespace Tandrel {

namespace {

// Kinds that start a curve run of the import builder; a quadratic curve
// (kind 1) has exactly one control point, so only the others continue one.
constexpr std::int32_t MAX_CURVE_KIND = 4;
bool StartsImportRun(std::int32_t kind)
{
    return kind >= Line::QUADRATIC_CURVE && kind <= MAX_CURVE_KIND;
}
bool ContinuesImportRun(std::int32_t kind)
{
    return kind > Line::QUADRATIC_CURVE && kind <= MAX_CURVE_KIND;
}

mat3 Translation(const vec2& t)
{
    return mat3 {{1, 0, 0, 0, 1, 0, t.x, t.y, 1}};
}

} // namespace

// All constructors delegate to a builder, and each builder that goes ahead runs BeginBuild first,
// so a new shape and a rebuilt one take the same path.
Shape2D::Shape2D(const std::vector<vec2>& positions, Shape2D* parent, PatternEditor* editor, bool closed, bool hole)
{
    BuildPolygon(positions, parent, editor, closed, hole);
}

Shape2D::Shape2D(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, Shape2D* parent,
    PatternEditor* editor, bool closed, bool hole)
{
    BuildCurvedOutline(positions, curveKinds, parent, editor, closed, hole);
}

Shape2D::Shape2D(const Shape2D& source, const vec2& axisA, const vec2& axisB, Shape2D* parent)
{
    BuildMirroredCopy(source, axisA, axisB, parent);
}

Shape2D::Shape2D(const DrawnOutlineRecord& record, Shape2D* parent, PatternEditor* editor)
{
    BuildFromShapeRecord(record, parent, editor);
}

// lineIds needs one id for each line the outline yields, in walking order;
// CountImportedOutlineLines gives that number for the same kinds and closed flag.
Shape2D::Shape2D(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, PatternEditor* editor,
    bool closed, bool hole, const std::vector<std::int32_t>& lineIds)
{
    BuildImportedOutline(positions, curveKinds, editor, closed, hole, lineIds, false);
}

// Has to come before a builder sets fields or adds points, because both lists are released and
// Reset runs here.
void Shape2D::BeginBuild(PatternEditor* editor, bool keepTypeAndName)
{
    // A builder run on a shape that already has an outline replaces it
    // rather than appending to it.
    ReleaseLists();
    Reset(keepTypeAndName);
    m_Editor = editor;
}

// Fills m_PointList with new points. They and the lines built on them are freed by the destructor
// only once AdoptOutlineLists has run, so each caller must reach it, directly or through
// PublishOutline.
void Shape2D::AddBuildPoints(const std::vector<vec2>& positions, const std::vector<std::int32_t>* curveTags)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // A missing or short tag list gives tag 0, which RemoveCurvePoints treats as a real
        // outline point.
        const std::int64_t tag = curveTags && i < curveTags->size() ? (*curveTags)[i] : 0;
        m_PointList.PushBack(new Point(positions[i], false, tag));
    }
    m_PointList.Renumber();
    m_LineList.SetPointList(&m_PointList);
}

// Turns the flat list of kinds into lines. Kind 0 is an outline point and a positive kind is a
// control point. For {0, 2, 2, 0} the first step adds nothing, the second adds one curve from
// point 0 to point 3, and a closed outline then gets a straight line from point 3 back to point 0.
// The walk needs the curve points still in m_PointList, so RemoveCurvePoints may only run
// afterwards.
void Shape2D::WalkCurvedOutline(
    const std::vector<std::int32_t>& curveKinds, bool closed, bool imported, const std::vector<std::int32_t>* lineIds)
{
    const std::size_t n = m_PointList.Size();
    // Returning here leaves the line list as it is; it also keeps the modulo below from dividing
    // by zero and the kind lookups in range.
    if (n < 2 || curveKinds.size() < n)
        return;
    std::size_t idIndex = 0;
    // An id is used up only when a line is really added, so ids follow the order of the lines and
    // not of the points. Lines beyond the end of lineIds get id 0.
    auto nextId = [&]() -> std::int32_t {
        const std::size_t i = idIndex++;
        return lineIds && i < lineIds->size() ? (*lineIds)[i] : 0;
    };
    std::size_t cur = 0;
    std::size_t nxt = 1;
    for (std::size_t step = 0; step < n; ++step) {
        const std::int32_t kind = curveKinds[cur];
        if (kind == 0) {
            // When the next point is a control point no line is added: the curve handled in the
            // next step starts at this same point.
            if (curveKinds[nxt] == 0)
                m_LineList.PushBack(new Line(m_PointList[cur], m_PointList[nxt], false, nextId()));
        } else if (imported ? StartsImportRun(kind) : kind > 0) {
            // A run of control points; its curve starts at the outline point
            // before it (point 0 for a closed outline of curve points only).
            const std::size_t start = cur == 0 ? 0 : cur - 1;
            const bool continues = !imported || ContinuesImportRun(kind);
            // Moves nxt to the first point after the run, which becomes the curve's end. Stopping
            // at 0 keeps a run at the end of the list from wrapping past the first point: closed
            // {0, 0, 2} gives a curve from point 1 to point 0.
            while (continues && nxt != 0 && (imported ? ContinuesImportRun(curveKinds[nxt]) : curveKinds[nxt] > 0))
                nxt = (nxt + 1) % n;
            const auto end = static_cast<unsigned>(nxt);
            m_LineList.PushBack(new Line(m_PointList, static_cast<unsigned>(start), end, kind, false, nextId()));
            if (nxt == 0)
                return;
        } else {
            return; // not a kind any caller produces: no further lines
        }
        const std::size_t newNext = (nxt + 1) % n;
        cur = nxt;
        // newNext is 0 when the last point has just been reached, which ends an open outline. It
        // is 1 when the walk is back at point 0, which ends a closed one after its closing line.
        if ((!closed && newNext == 0) || (closed && newNext == 1))
            return;
        nxt = newNext;
    }
}

void Shape2D::RemoveCurvePoints()
{
    // The curves hold copies of their control positions; the curve points
    // themselves are builder scaffolding. The first point always stays, and
    // so does a curve point that input out of the callers' rules made a line
    // end, since that line refers to it.
    std::unordered_set<const Point*> lineEnds;
    for (const Line* line : m_LineList) {
        lineEnds.insert(line->GetStart());
        lineEnds.insert(line->GetEnd());
    }
    // Runs backwards so that removing an entry does not shift the indices still to be visited, and
    // stops before index 0.
    for (std::size_t i = m_PointList.Size(); i-- > 1;) {
        Point* point = m_PointList[i];
        if (point->GetCurveTag() != 0 && !lineEnds.contains(point)) {
            m_PointList.RemoveAt(i);
            delete point;
        }
    }
    m_PointList.Renumber();
}

// Moves the outline so that the centre of its bounding box is the local origin, and puts that
// centre in the matrix so the shape stays where it was. A box from x = 2 to x = 6 gives centre 4,
// and a point at 6 becomes 2.
void Shape2D::RecentreOutline(Shape2D* parent)
{
    UpdateBoundingBox(true);
    const vec2 centre {
        (m_BoundingRect.m_MinX + m_BoundingRect.m_MaxX) * 0.5f, (m_BoundingRect.m_MinY + m_BoundingRect.m_MaxY) * 0.5f};
    m_LocalMatrix[6] = centre.x;
    m_LocalMatrix[7] = centre.y;
    TransformPoints(Translation(-centre));
    // The centre was in world coordinates; the parent's inverse makes the matrix relative to the
    // parent without moving the shape in the world.
    if (parent)
        m_LocalMatrix = parent->GetInverseWorldMatrix() * m_LocalMatrix;
}

// Last step of the builders: hands the finished lists to the owning ones. The mesh outline length
// is copied after UpdateGeometry, so the owning list gets the value that call leaves behind.
void Shape2D::PublishOutline()
{
    AdoptOutlineLists();
    m_OwnedLines.SetPointList(m_LineList.GetPointList());
    UpdateGeometry();
    m_OwnedLines.SetMeshOutlineLength(m_LineList.GetMeshOutlineLength());
    ResetColor();
}

void Shape2D::BuildPolygon(
    const std::vector<vec2>& positions, Shape2D* parent, PatternEditor* editor, bool closed, bool hole)
{
    BeginBuild(editor, false);
    m_IsHole = hole;
    AddBuildPoints(positions, nullptr);
    const std::size_t n = m_PointList.Size();
    // Writing i + 1 < n instead of i < n - 1 keeps an empty list from underflowing. Four points
    // give three lines, and a fourth when closed.
    for (std::size_t i = 0; i + 1 < n; ++i)
        m_LineList.PushBack(new Line(m_PointList[i], m_PointList[i + 1], false, 0));
    if (closed && n > 1)
        m_LineList.PushBack(new Line(m_PointList[n - 1], m_PointList[0], false, 0));
    RecentreOutline(parent);
    PublishOutline();
}

void Shape2D::BuildCurvedOutline(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds,
    Shape2D* parent, PatternEditor* editor, bool closed, bool hole)
{
    BeginBuild(editor, false);
    m_IsHole = hole;
    AddBuildPoints(positions, &curveKinds);
    WalkCurvedOutline(curveKinds, closed, false, nullptr);
    RemoveCurvePoints();
    // Without a parent the points keep the coordinates they came with, unlike in BuildPolygon,
    // which recentres in either case.
    if (parent)
        RecentreOutline(parent);
    PublishOutline();
}

// Does not recentre, so the points stay in the imported coordinates. clearFirst is handed to
// BeginBuild as keepTypeAndName; the old lists are released whatever its value.
void Shape2D::BuildImportedOutline(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds,
    PatternEditor* editor, bool closed, bool hole, const std::vector<std::int32_t>& lineIds, bool clearFirst)
{
    BeginBuild(editor, clearFirst);
    m_IsHole = hole;
    std::vector<std::int32_t> tags(curveKinds.size());
    for (std::size_t i = 0; i < curveKinds.size(); ++i)
        tags[i] = curveKinds[i] > 0 ? 1 : 0;
    AddBuildPoints(positions, &tags);
    WalkCurvedOutline(curveKinds, closed, true, &lineIds);
    RemoveCurvePoints();
    UpdateBoundingBox(true);
    // Published first so that the owning lists hold the outline whatever
    // the check does.
    PublishOutline();
    TD_CHECK(m_LineList.Size() == lineIds.size());
}

// Runs the real walk on a throwaway shape, so the count follows the same rules as
// BuildImportedOutline. Positions do not affect the count and can all be zero. {0, 1, 0} gives 2
// lines closed and 1 open.
std::size_t Shape2D::CountImportedOutlineLines(const std::vector<std::int32_t>& curveKinds, bool closed)
{
    Shape2D probe;
    probe.AddBuildPoints(std::vector<vec2>(curveKinds.size(), vec2(0.0f, 0.0f)), nullptr);
    probe.WalkCurvedOutline(curveKinds, closed, true, nullptr);
    const std::size_t count = probe.m_LineList.Size();
    // The probe's destructor frees what its owning lists hold.
    probe.AdoptOutlineLists();
    return count;
}

// Returns true when this outline differs from the imported one, and false when line count, ids,
// control point counts and positions all agree. This shape is not changed.
bool Shape2D::MatchLinesToImportIds(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds,
    bool closed, const std::vector<std::int32_t>& lineIds) const
{
    constexpr float TOLERANCE = 0.1f;
    const auto near = [](const vec2& a, const vec2& b) {
        // The tolerance holds for each axis on its own: an offset of (0.08, 0.08) passes, one of
        // (0.12, 0) does not.
        return std::fabs(a.x - b.x) <= TOLERANCE && std::fabs(a.y - b.y) <= TOLERANCE;
    };
    Shape2D probe;
    probe.AddBuildPoints(positions, nullptr);
    probe.WalkCurvedOutline(curveKinds, closed, true, &lineIds);
    // Comparing the sizes first keeps the index into the probe's lines in range.
    bool differs = probe.m_LineList.Size() != m_LineList.Size();
    for (std::size_t i = 0; !differs && i < m_LineList.Size(); ++i) {
        const Line& mine = *m_LineList[i];
        const Line& imported = *probe.m_LineList[i];
        const PointList& a = mine.GetControlPoints();
        const PointList& b = imported.GetControlPoints();
        differs = mine.GetGid() != imported.GetGid() || a.Size() != b.Size()
            || !near(mine.GetStart()->GetPosition(), imported.GetStart()->GetPosition())
            || !near(mine.GetEnd()->GetPosition(), imported.GetEnd()->GetPosition());
        for (std::size_t k = 0; !differs && k < a.Size(); ++k)
            differs = !near(a[k]->GetPosition(), b[k]->GetPosition());
    }
    // The probe's destructor frees what its owning lists hold.
    probe.AdoptOutlineLists();
    return differs;
}

void Shape2D::BuildMirroredCopy(const Shape2D& source, const vec2& axisA, const vec2& axisB, Shape2D* parent)
{
    const LineList& sourceLines = source.GetLineList();
    // A shape without lines (read from a damaged document, which validation
    // refuses later) has nothing to mirror: the copy stays empty.
    if (sourceLines.IsEmpty())
        return;
    const bool closed = sourceLines.IsClosed();
    const mat3 world = source.GetWorldMatrix();
    vec2 direction = axisB - axisA;
    Normalize2D(direction);
    std::vector<vec2> positions;
    std::vector<std::int32_t> kinds;
    auto addMirrored = [&](const Point& point, std::int32_t kind) {
        const vec2 w = LineGeometry::Transform(world, point.GetPosition());
        const vec2 foot = ProjectPointOnLine2D(axisA, direction, w);
        // Reflection goes through the foot of the perpendicular on the axis. With the y axis as
        // mirror, (3, 5) has its foot at (0, 5) and lands on (-3, 5).
        positions.push_back(foot * 2.0f - w);
        kinds.push_back(kind);
    };
    // Only starts and control points are added, since each line's end is the next line's start; an
    // open outline also needs the end of its last line.
    for (std::size_t i = 0; i < sourceLines.Size(); ++i) {
        const Line* line = sourceLines[i];
        addMirrored(*line->GetStart(), 0);
        if (line->GetKind() != Line::STRAIGHT) {
            for (const Point* control : line->GetControlPoints())
                addMirrored(*control, line->GetKind());
        }
        if (!closed && i + 1 == sourceLines.Size())
            addMirrored(*line->GetEnd(), 0);
    }

    // The positions are world coordinates by now; with a parent, RecentreOutline turns them into
    // the parent's space.
    BuildCurvedOutline(positions, kinds, parent, source.GetEditor(), closed, source.IsHole());
    // Copied after the build, because BuildCurvedOutline begins by resetting the shape.
    m_IsHole = source.m_IsHole;
    m_HidePoints = source.m_HidePoints;
    m_Folded = source.m_Folded;
    m_Colour = source.m_Colour;
    m_InnerBendingScale = source.m_InnerBendingScale;
    m_FoldValue = source.m_FoldValue;
    // Settings are paired by index, which only makes sense when the copy has as many lines as the
    // source.
    if (m_LineList.Size() != 0 && m_LineList.Size() == sourceLines.Size()) {
        for (std::size_t i = 0; i < m_LineList.Size(); ++i) {
            m_LineList[i]->SetRubberBand(sourceLines[i]->IsRubberBand());
            m_LineList[i]->SetRubberBandRatio(sourceLines[i]->GetRubberBandRatio());
            m_LineList[i]->SetRubberBandStiffness(sourceLines[i]->GetRubberBandStiffness());
        }
    }
    UpdateGeometry();
}

void Shape2D::BuildFromShapeRecord(const DrawnOutlineRecord& record, Shape2D* parent, PatternEditor* editor)
{
    BeginBuild(editor, false);
    m_ModeFlag = true;
    AddBuildPoints(record.points, nullptr);
    const std::size_t n = m_PointList.Size();
    // Line j runs from point j to point end. A single point has no index 1, so its line ends where
    // it starts.
    std::size_t end = n == 1 ? 0 : 1;
    for (std::size_t j = 0; j < record.lines.size() && j < n; ++j) {
        const DrawnOutlineRecord::LineRecord& lineRecord = record.lines[j];
        if (lineRecord.kind == 0) {
            m_LineList.PushBack(new Line(m_PointList[j], m_PointList[end], false, 0));
        } else if (lineRecord.kind > 0) {
            // Control positions come from the line record, not from the point list, so there are
            // no curve points to remove afterwards.
            m_LineList.PushBack(
                new Line(m_PointList[j], m_PointList[end], lineRecord.controlPositions, lineRecord.kind, false, 0));
        }
        end = (end + 1) % n;
        // Three points give two lines when open, as end wraps to 0, and three when closed, as end
        // comes back to 1.
        if ((!record.closed && end == 0) || (record.closed && end == 1))
            break;
    }
    // RecentreOutline updates the box itself, but it is skipped without a parent.
    UpdateBoundingBox(true);
    if (parent)
        RecentreOutline(parent);
    PublishOutline();
}

} // namespace Tandrel
