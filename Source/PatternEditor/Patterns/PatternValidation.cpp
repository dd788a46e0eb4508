// Whether a pattern forms a clean planar figure that can be meshed: no
// degenerate lines, nothing too close, holes apart and inside, prints on
// the pattern and no crossing lines.
#include "PatternEditor/Patterns/Pattern.h"

#include "Common/ErrorReport.h"
#include "Common/StoredValues.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Shapes/TriangulateIO.h"

#include <QCoreApplication>

#include <cstring>

namespace Tandrel {

namespace {

// Planar straight-line graph, zero-based, no point added on any segment:
// two crossing segments show up as an extra output point. Quiet, so that
// nothing goes to standard output.
constexpr char CROSSING_SWITCHES[] = "pzYYQ";
constexpr std::size_t SWITCH_BUFFER_SIZE = 512;
// Fewer input points than this make the triangulator end the process.
constexpr int MIN_TRIANGULATION_POINTS = 3;

QString Translate(const char* text)
{
    return QCoreApplication::translate("Pattern", text);
}

bool Fail(bool report, const char* message)
{
    if (report)
        ShowMessage(Translate(message));
    return false;
}

std::vector<Shape2D*> HoleShapes(const Shape2DList& shapes)
{
    std::vector<Shape2D*> holes;
    for (Shape2D* shape : shapes) {
        if (shape->IsHole())
            holes.push_back(shape);
    }
    return holes;
}

// The shape's outline as drawn (with a pattern's holes) in the record;
// false, with nothing allocated, when it has too few points to triangulate.
bool FillOutlineInput(const Shape2D& shape, triangulateio& in)
{
    int pointCount = 0;
    int segmentCount = 0;
    shape.CountTriangulationInput(pointCount, segmentCount, true);
    if (pointCount < MIN_TRIANGULATION_POINTS)
        return false;
    in.pointlist = AllocateTriangulateList<double>(2 * static_cast<std::size_t>(pointCount));
    in.segmentlist = AllocateTriangulateList<int>(2 * static_cast<std::size_t>(segmentCount));
    int points = 0;
    int segments = 0;
    shape.FillTriangulationInput(points, segments, in.pointlist, in.segmentlist, true);
    TD_CHECK(points == pointCount && segments == segmentCount);
    in.numberofpoints = pointCount;
    in.numberofsegments = segmentCount;
    return true;
}

bool HasShortLine(const Shape2D& shape, std::int64_t& line)
{
    return !shape.GetLineList().IsEmpty() && shape.GetLineList().FindShortLine(line);
}

// The shape has lines, and every point the checks below and the
// triangulator look at (ends, control points, samples, in world space) is
// one the geometry can take. Shapes built from exchange records are
// checked here before anything else looks at them.
bool HasStoredGeometry(const Shape2D& shape)
{
    const LineList& lines = shape.GetLineList();
    if (lines.IsEmpty())
        return false;
    const mat3 world = shape.GetWorldMatrix();
    const auto stored = [&](const vec2& p) {
        return IsStoredPosition(p) && IsStoredPosition(vec2(world[0] * p.x + world[3] * p.y + world[6],
                                          world[1] * p.x + world[4] * p.y + world[7]));
    };
    for (const Line* line : lines) {
        if (line->GetStart() == nullptr || line->GetEnd() == nullptr || !stored(line->GetStart()->GetPosition())
            || !stored(line->GetEnd()->GetPosition()))
            return false;
        for (const Point* control : line->GetControlPoints()) {
            if (!stored(control->GetPosition()))
                return false;
        }
        for (const Point& sample : line->GetSamples()) {
            if (!stored(sample.GetPosition()))
                return false;
        }
    }
    return true;
}

} // namespace

bool Pattern::Validate(bool report)
{
    bool stored = HasStoredGeometry(*this);
    for (const Shape2D* shape : m_InternalShapes)
        stored = stored && HasStoredGeometry(*shape);
    for (const PrintTexture* print : m_PrintTextures)
        stored = stored && HasStoredGeometry(*print);
    if (!stored)
        return Fail(report, "A shape has no lines or points out of range.");
    std::int64_t line = 0;
    if (HasShortLine(*this, line))
        return Fail(report, "Two close succesive points. Please remove or move a point.");
    for (const Shape2D* shape : m_InternalShapes) {
        if (HasShortLine(*shape, line))
            return Fail(report, "Two close succesive points. Please remove or move a point.");
    }
    if (HasTooCloseItems())
        return Fail(report, "Too close lines or points. Please move them apart.");

    const std::vector<Shape2D*> holes = HoleShapes(m_InternalShapes);
    for (std::size_t j = 0; j < holes.size(); ++j) {
        for (std::size_t k = j + 1; k < holes.size(); ++k) {
            if (!Tandrel::IsOutside(*holes[j], *holes[k]) || !Tandrel::IsOutside(*holes[k], *holes[j]))
                return Fail(report, "Hole shapes should not be overlapped");
        }
    }
    for (const Shape2D* hole : holes) {
        if (Tandrel::IsOutside(*this, *hole))
            return Fail(report, "Hole shape should be inside of pattern.");
    }
    for (const PrintTexture* print : m_PrintTextures) {
        if (Tandrel::IsOutside(*this, *print) && Tandrel::IsOutside(*print, *this))
            return Fail(report, "Print texture should be inside of pattern");
    }
    return CheckOutlineIntersections(report);
}

bool Pattern::HasTooCloseItems() const
{
    if (Shape2D::HasTooCloseItems())
        return true;
    for (const Shape2D* shape : m_InternalShapes) {
        if (shape->IsHole() && shape->HasTooCloseItems())
            return true;
    }
    return false;
}

bool Pattern::CheckOutlineIntersections(bool report)
{
    triangulateio in;
    triangulateio out;
    InitTriangulateIO(in);
    InitTriangulateIO(out);
    // Too few points to cross each other, and too few for the triangulator.
    if (!FillOutlineInput(*this, in))
        return true;
    // Lines that meet in a point other than their shared ends touch: not a
    // clean figure, and the triangulator fails on the repeated point.
    if (HasRepeatedPoint(in.pointlist, in.numberofpoints)) {
        FreeTriangulateIO(in);
        return Fail(report, "Boundary lines or hole shapes are intersected each other.");
    }
    // A hole drawn without area has no seed, and the triangulator would need
    // one for every hole.
    const std::vector<Shape2D*> holes = HoleShapes(m_InternalShapes);
    std::vector<vec2> seeds(holes.size());
    for (std::size_t i = 0; i < holes.size(); ++i) {
        if (!holes[i]->GetHolePoint(seeds[i], false)) {
            FreeTriangulateIO(in);
            return Fail(report, "A hole shape has no area. Please remove it or move its points apart.");
        }
    }
    if (!holes.empty()) {
        in.holelist = AllocateTriangulateList<double>(2 * holes.size());
        for (std::size_t i = 0; i < holes.size(); ++i) {
            in.holelist[2 * i] = seeds[i].x;
            in.holelist[2 * i + 1] = seeds[i].y;
        }
        in.numberofholes = static_cast<int>(holes.size());
    }

    char switches[SWITCH_BUFFER_SIZE] = {};
    std::strcpy(switches, CROSSING_SWITCHES);
    triangulate(switches, &in, &out, nullptr);
    // The output's hole and region lists are the input's.
    out.holelist = nullptr;
    out.regionlist = nullptr;
    const bool planar = out.numberofpoints == in.numberofpoints;
    FreeTriangulateIO(in);
    FreeTriangulateIO(out);
    if (!planar)
        return Fail(report, "Boundary lines or hole shapes are intersected each other.");
    return true;
}

bool Pattern::FindCloseSuccessivePoints(bool report) const
{
    const Shape2D* found = nullptr;
    std::int64_t line = 0;
    if (HasShortLine(*this, line)) {
        found = this;
    } else {
        for (const Shape2D* shape : m_InternalShapes) {
            if (HasShortLine(*shape, line)) {
                found = shape;
                break;
            }
        }
    }
    if (found == nullptr)
        return false;
    if (report) {
        const Line* shortLine = found->GetLineList()[static_cast<std::size_t>(line)];
        const PointList& points = found->GetPointList();
        ReportDuplicatedPoints(static_cast<std::int32_t>(GetIndexInParent()), points.IndexOf(shortLine->GetStart()),
            points.IndexOf(shortLine->GetEnd()));
    }
    return true;
}

void ReportDuplicatedPoints(std::int32_t patternNumber, std::int32_t firstPoint, std::int32_t secondPoint)
{
    const QString details = QStringLiteral("(%1 %2, %3 %4 and %5)")
                                .arg(Translate("Pattern:"), QString::number(patternNumber), Translate("Points:"),
                                    QString::number(firstPoint), QString::number(secondPoint));
    ShowMessage(Translate("Two successive points are duplicated. Please remove a point. ") + details);
}

bool PatternList::ValidateAll(bool report) const
{
    for (Pattern* pattern : *this) {
        if (!pattern->Validate(report))
            return false;
    }
    return true;
}

} // namespace Tandrel
