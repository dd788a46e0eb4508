// Patterns from the pieces of a partner XML pattern document: one pattern
// per placement of each piece, outlined by its sew lines and put in place by
// the placement's frame, with internal shapes, base lines, notches, link-mark
// unfolds and mirrored placements; unusable sew lines give substitute
// rectangles. The new patterns are centred on the origin as a group.
#include "PatternEditor/Patterns/PatternList.h"

#include "Common/ErrorReport.h"
#include "Files/Amx/AmxRecords.h"
#include "PatternEditor/Geometry/OwnerLists.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/ImportGeometry.h"

#include <QCoreApplication>

#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>

namespace Tandrel {

namespace {

// A substitute pattern lies this far outside the outline it stands for.
constexpr float SUBSTITUTE_MARGIN = 15.0f;
// Outline end points closer than this are one point.
constexpr float SAME_END_DISTANCE = 1e-5f;
constexpr int MIN_OUTLINE_POINTS = 3;
constexpr int MIN_CORNERS = 2;
constexpr int PROGRESS_START = 60;
constexpr int PROGRESS_CENTRING = 90;

struct PointRun {
    std::vector<vec2> points;
    std::vector<std::int32_t> codes;
    // The non-zero ids of the lines, in order.
    std::vector<std::int32_t> lineIds;
};

PointRun ConcatenateLines(const std::vector<AmxLine>& lines)
{
    PointRun run;
    for (const AmxLine& line : lines) {
        for (const AmxPoint& point : line.points) {
            run.points.push_back({point.x, point.y});
            run.codes.push_back(point.type);
        }
        if (line.gid != 0)
            run.lineIds.push_back(line.gid);
    }
    return run;
}

std::vector<vec2> Placed(std::vector<vec2> points, const AmxPlacement& placement)
{
    TransformPointsToFrame(points, placement);
    return points;
}

std::vector<vec2> PlacedPoints(const AmxLine& line, const AmxPlacement& placement)
{
    std::vector<vec2> points;
    for (const AmxPoint& point : line.points)
        points.push_back({point.x, point.y});
    return Placed(std::move(points), placement);
}

std::vector<std::int32_t> Codes(const AmxLine& line)
{
    std::vector<std::int32_t> codes;
    for (const AmxPoint& point : line.points)
        codes.push_back(point.type);
    return codes;
}

void ReportInvalidFormat()
{
    ShowMessage(QCoreApplication::translate("PatternList", "Invalid file format."));
}

// The ids fit the outline the codes make: one per line.
bool IdsFitOutline(const std::vector<std::int32_t>& codes, const std::vector<std::int32_t>& ids, bool closed)
{
    return !ids.empty() && Shape2D::CountImportedOutlineLines(codes, closed) == ids.size();
}

// The rectangle SUBSTITUTE_MARGIN outside the outline's box, holding a copy
// of the outline as a base line with its points drawn.
std::unique_ptr<Pattern> MakeSubstitute(Pattern& outline, PatternEditor* editor, const QString& name)
{
    outline.UpdateBoundingBox(true);
    const BoundingRectangle& box = outline.GetBoundingRectangle();
    const float m = SUBSTITUTE_MARGIN;
    auto substitute = std::make_unique<Pattern>(std::vector<vec2> {{box.m_MinX - m, box.m_MinY - m},
                                                    {box.m_MaxX + m, box.m_MinY - m}, {box.m_MaxX + m, box.m_MaxY + m},
                                                    {box.m_MinX - m, box.m_MaxY + m}},
        editor);
    substitute->SetName(name);
    auto* copy = new DummyShape2D();
    copy->CopyFrom(outline, false, vec2(0.0f, 0.0f), substitute.get());
    copy->SetParent(substitute.get());
    copy->SetDummyType(DummyShape2D::DUMMY_TYPE_REFERENCE);
    copy->SetHidePoints(false);
    substitute->GetBaseLines().PushBack(copy);
    AdoptAsOwners(substitute->GetBaseLineOwners(), substitute->GetBaseLines());
    return substitute;
}

void AddBaseLine(Pattern& pattern, DummyShape2D* baseLine)
{
    pattern.GetBaseLines().PushBack(baseLine);
}

} // namespace

void PatternList::ImportAmxParts(
    PatternEditor* editor, const std::vector<const AmxPart*>& parts, std::size_t firstNewIndex)
{
    SetProgressValue(PROGRESS_START);
    for (const AmxPart* part : parts) {
        if (part != nullptr)
            ImportAmxPart(editor, *part);
    }
    SetProgressValue(PROGRESS_CENTRING);
    CentreImportedPatterns(firstNewIndex);
}

void PatternList::ImportAmxPart(PatternEditor* editor, const AmxPart& part)
{
    PointRun outline = ConcatenateLines(part.sewLines);
    if (outline.points.empty())
        return;
    if (outline.lineIds.empty()) {
        ReportInvalidFormat();
        return;
    }
    const auto corners = std::count(outline.codes.begin(), outline.codes.end(), 0);
    if (outline.points.size() < MIN_OUTLINE_POINTS || corners < MIN_CORNERS) {
        if (outline.points.size() >= 2) {
            Pattern temporary(outline.points, outline.codes, editor);
            Add(MakeSubstitute(temporary, editor, part.name).release(), editor);
        }
        return;
    }
    if ((outline.points.front() - outline.points.back()).Length() < SAME_END_DISTANCE) {
        outline.points.pop_back();
        outline.codes.pop_back();
    }
    // The outline builder needs one id per line.
    if (!IdsFitOutline(outline.codes, outline.lineIds, true)) {
        ReportInvalidFormat();
        return;
    }
    for (const AmxPlacement& placement : part.placements) {
        auto candidate = std::make_unique<Pattern>(
            Placed(outline.points, placement), outline.codes, editor, outline.lineIds, false);
        std::unique_ptr<Pattern> pattern;
        if (candidate->Validate(false))
            pattern = std::move(candidate);
        else
            pattern = MakeSubstitute(*candidate, editor, part.name);
        pattern->SetName(part.name);
        pattern->SetFileId(placement.gid);
        Add(pattern.release(), editor);
    }
    // Each step runs over every placement before the next begins; an item
    // whose placement has no pattern is dropped.
    auto forEachPattern = [&](auto step) {
        for (const AmxPlacement& placement : part.placements) {
            if (Pattern* pattern = FindByGid(placement.gid))
                step(*pattern, placement);
        }
    };
    forEachPattern([&](Pattern& pattern, const AmxPlacement& placement) {
        AddAmxInternalShapes(pattern, editor, part, placement);
    });
    forEachPattern([&](Pattern& pattern, const AmxPlacement& placement) {
        AddAmxBaseLines(pattern, editor, part, placement);
    });
    forEachPattern([&](Pattern& pattern, const AmxPlacement& placement) {
        UnfoldAboutAmxLinkMarks(pattern, editor, part, placement);
    });
    forEachPattern([&](Pattern& pattern, const AmxPlacement& placement) {
        if (!placement.isMirrored)
            return;
        pattern.ScaleInWorld(vec2(-1.0f, 1.0f), pattern.GetBoundingBoxCenter());
        pattern.UpdateAll();
    });
    forEachPattern([&](Pattern& pattern, const AmxPlacement& placement) {
        std::vector<vec2>& notches = pattern.GetNotchPoints();
        for (const AmxLine& notch : part.notches) {
            for (const vec2& point : PlacedPoints(notch, placement))
                notches.push_back(point);
        }
    });
}

void PatternList::AddAmxInternalShapes(
    Pattern& pattern, PatternEditor* editor, const AmxPart& part, const AmxPlacement& placement)
{
    const mat3 toPattern = pattern.GetInverseWorldMatrix();
    for (const AmxInternalShape& record : part.internalShapes) {
        PointRun run = ConcatenateLines(record.lines);
        if (!IdsFitOutline(run.codes, run.lineIds, record.closed)) {
            ReportInvalidFormat();
            continue;
        }
        std::vector<vec2> points = Placed(std::move(run.points), placement);
        for (vec2& point : points)
            point = LineGeometry::Transform(toPattern, point);
        auto* shape = new Shape2D(points, run.codes, editor, record.closed, record.isHole, run.lineIds);
        shape->SetFileId(record.gid);
        pattern.GetInternalShapes().Attach(shape, &pattern);
        const double angle = (static_cast<double>(record.foldAngle) - 180.0) / 360.0 * std::numbers::pi;
        shape->SetFoldValue(static_cast<float>(std::sin(angle)));
    }
    AdoptAsOwners(pattern.GetInternalShapeOwners(), pattern.GetInternalShapes());
}

void PatternList::AddAmxBaseLines(
    Pattern& pattern, PatternEditor* editor, const AmxPart& part, const AmxPlacement& placement)
{
    const std::int32_t type = DummyShape2D::DUMMY_TYPE_REFERENCE;
    for (const AmxLine& line : part.lines) {
        if (line.points.size() > 1)
            AddBaseLine(pattern,
                new DummyShape2D(PlacedPoints(line, placement), Codes(line), &pattern, editor, type, false, false));
    }
    for (const AmxButton& button : part.buttons) {
        for (const AmxLine& line : button.lines) {
            // A single point makes no line to draw.
            if (line.points.size() > 1)
                AddBaseLine(pattern, new DummyShape2D(PlacedPoints(line, placement), &pattern, editor, type, true, false));
        }
        std::vector<vec2> circle;
        std::vector<std::int32_t> kinds;
        MakeImportCirclePolygon(vec2(button.centreX, button.centreY), button.radius, circle, kinds);
        AddBaseLine(pattern,
            new DummyShape2D(Placed(std::move(circle), placement), kinds, &pattern, editor, type, true, false));
    }
    AdoptAsOwners(pattern.GetBaseLineOwners(), pattern.GetBaseLines());
}

void PatternList::UnfoldAboutAmxLinkMarks(
    Pattern& pattern, PatternEditor* editor, const AmxPart& part, const AmxPlacement& placement)
{
    for (const AmxLinkMark& mark : part.linkMarks) {
        if (mark.kind == 0)
            continue;
        for (std::size_t i = 0; i < mark.polylines.size() && i < mark.polylineTypes.size(); ++i) {
            AddBaseLine(pattern, new DummyShape2D(Placed(mark.polylines[i], placement), mark.polylineTypes[i],
                                     &pattern, editor, DummyShape2D::DUMMY_TYPE_REFERENCE, false, false));
        }
        AdoptAsOwners(pattern.GetBaseLineOwners(), pattern.GetBaseLines());
        const vec2 centre = LineGeometry::Transform(
            pattern.GetInverseWorldMatrix(), TransformPointToFrame(vec2(mark.centreX, mark.centreY), placement));
        vec2 nearest(0.0f, 0.0f);
        float t = 0.0f;
        Line* line = pattern.GetLineList().NearestLine(centre, nearest, t);
        if (!pattern.UnfoldAboutLinkMark(line)) {
            ShowMessage(QCoreApplication::translate(
                "PatternList", "It is impossible to unfold the shape on the selected line."));
        }
    }
}

void PatternList::CentreImportedPatterns(std::size_t firstNewIndex)
{
    vec2 low(FLT_MAX, FLT_MAX);
    vec2 high(-FLT_MAX, -FLT_MAX);
    for (std::size_t i = firstNewIndex; i < Size(); ++i) {
        Pattern& pattern = *(*this)[i];
        pattern.Select();
        pattern.UpdateBoundingBox(true);
        const BoundingRectangle& box = pattern.GetBoundingRectangle();
        low = vec2(std::min(low.x, box.m_MinX), std::min(low.y, box.m_MinY));
        high = vec2(std::max(high.x, box.m_MaxX), std::max(high.y, box.m_MaxY));
    }
    const float offset[2] = {-(low.x + high.x) * 0.5f, -(low.y + high.y) * 0.5f};
    for (std::size_t i = firstNewIndex; i < Size(); ++i) {
        Pattern& pattern = *(*this)[i];
        pattern.Transform(0, offset, 0, vec2(0.0f, 0.0f));
        pattern.UpdateAll();
        pattern.Deselect();
    }
}

} // namespace Tandrel
