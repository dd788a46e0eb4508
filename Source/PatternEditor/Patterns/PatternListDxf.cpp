// Patterns from the blocks of a DXF import: a pattern for every block whose
// outline converts and validates, with internal shapes, base lines, the
// grain line and notches; free shapes in the editor for whatever cannot
// belong to a pattern. The new patterns of a foreign AAMA file are laid out
// in rows.
#include "PatternEditor/Patterns/PatternList.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Files/Dxf/DxfModel.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/OwnerLists.h"
#include "PatternEditor/Patterns/DxfPolylineConversion.h"
#include "PatternEditor/Patterns/ImportGeometry.h"

#include <QCoreApplication>
#include <QStringList>

#include <cfloat>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

namespace Tandrel {

namespace {

// End points closer than this count as the same point, so an outline that repeats its first point
// at the end loses the repeat.
constexpr float SAME_END_DISTANCE = 1e-5f;
// A notch's direction point lies this far from its position.
constexpr float NOTCH_LENGTH = 15.0f;
// Where the direction of a notch on the outline is taken, in line
// parameters, on either side of the nearest point.
constexpr float NOTCH_PARAMETER_STEP = 0.01f;
// With firstNewIndex 0, patterns 0 to 4 form the first row and pattern 5 starts the second.
constexpr int PATTERNS_PER_ROW = 5;
// The blocks share the range from 60 to 90 of the progress display.
constexpr int PROGRESS_START = 60;
constexpr int PROGRESS_SPAN = 30;
constexpr int PROGRESS_END = 90;

float Distance(const vec2& a, const vec2& b)
{
    return (a - b).Length();
}

// A point kind of 0 is a corner. An outline without one is not converted and comes in as a free
// shape.
bool HasCorner(const std::vector<std::int32_t>& kinds)
{
    return std::find(kinds.begin(), kinds.end(), 0) != kinds.end();
}

// Positive degrees turn counterclockwise with y pointing up: 90 turns (15, 0) into (0, 15).
vec2 Rotated(float degrees, const vec2& v)
{
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// An inner polyline in outline form; false for one that gives fewer than
// two points.
bool ConvertInnerLine(const DxfPolyline& polyline, std::vector<vec2>& points, std::vector<std::int32_t>& kinds)
{
    if (polyline.m_points.size() < 2)
        return false;
    // The converter works on copies, so the block's polyline keeps its points and kinds as they
    // were read.
    std::vector<vec2> working = polyline.m_points;
    std::vector<std::int32_t> workingKinds = polyline.m_pointKinds;
    return ConvertDxfPolyline(working, workingKinds, points, kinds, false) && points.size() >= 2;
}

// The free shape list of the editor; without an editor the shape goes.
void AddFreeShape(PatternEditor* editor, Shape2D* shape)
{
    // Callers hand over ownership with the call. Nothing else would hold the shape when there is
    // no editor, so the pointer must not be used afterwards.
    if (editor == nullptr) {
        delete shape;
        return;
    }
    editor->GetBaseShapeList().PushBack(shape);
}

// Only appends to the list. FinishDxfPattern hands the collected base lines to the owner list once
// all of them are in.
void AddBaseLine(Pattern& pattern, DummyShape2D* baseLine)
{
    pattern.GetBaseLines().PushBack(baseLine);
}

// The shape lies inside the outline and keeps the pattern valid as one of
// its internal shapes. (Validation alone lets an inner line cross the
// outline.)
bool PassesAsInternalShape(Pattern& pattern, Shape2D& shape)
{
    // The shape joins the pattern only for the test and leaves it again whatever the result. The
    // caller still owns it and destroys it on failure, so a link left behind would dangle.
    pattern.AddChild(&shape);
    pattern.GetInternalShapes().PushBack(&shape);
    const bool valid = pattern.ContainsShapeAt(shape, shape.GetWorldMatrix()) && pattern.Validate(false);
    pattern.GetInternalShapes().Remove(&shape);
    pattern.RemoveChild(&shape);
    return valid;
}

// The direction angle, in degrees, of a notch at p with angle 0: the
// bisector of the outline's turn at the nearest outline point.
float OutlineNotchAngle(const Pattern& pattern, const vec2& p)
{
    // The outline must have at least one line: with none, lines[index] would be out of range and
    // the modulo below would divide by zero. FinishDxfPattern checks this before calling.
    const LineList& lines = pattern.GetLineList();
    float best = FLT_MAX;
    std::size_t index = 0;
    float parameter = 0.0f;
    for (std::size_t i = 0; i < lines.Size(); ++i) {
        vec2 q(0.0f, 0.0f);
        float t = 0.0f;
        lines[i]->NearestPoint(p, q, t);
        if (Distance(p, q) < best) {
            best = Distance(p, q);
            index = i;
            parameter = t;
        }
    }
    const std::size_t n = lines.Size();
    const Line& line = *lines[index];
    vec2 b(0.0f, 0.0f);
    vec2 c(0.0f, 0.0f);
    if (parameter == 0.0f) {
        b = lines[(index + n - 1) % n]->PointAtParameter(1.0f - NOTCH_PARAMETER_STEP);
        c = line.PointAtParameter(NOTCH_PARAMETER_STEP);
    } else if (parameter == 1.0f) {
        b = line.PointAtParameter(parameter - NOTCH_PARAMETER_STEP);
        c = lines[(index + 1) % n]->PointAtParameter(NOTCH_PARAMETER_STEP);
    } else {
        b = line.PointAtParameter(parameter - NOTCH_PARAMETER_STEP);
        c = line.PointAtParameter(parameter + NOTCH_PARAMETER_STEP);
    }
    // Both directions are measured from the notch position itself, not from the nearest outline
    // point.
    vec2 u = b - p;
    vec2 w = c - p;
    vec2 x(1.0f, 0.0f);
    vec2 u2 = u;
    const float fromX = ClothController::AngleBetween2D(x, u2);
    // Starting at the angle of u and adding half the angle from u to w gives the bisector: a start
    // of 0 and a turn of 90 give 45.
    return fromX + ClothController::AngleBetween2D(u, w) * 0.5f;
}

// What the top level of the file held and the import left out, by kind.
QString NotImportedMessage(const std::map<std::string, std::uint32_t>& kinds)
{
    QStringList counts;
    // The sum is 64 bits wide so that adding up 32-bit counts cannot overflow it. Kinds INSERT
    // with 2 and LINE with 3 give a total of 5 and the list "2 INSERT, 3 LINE", in the name order
    // of the map.
    std::uint64_t total = 0;
    for (const auto& [name, count] : kinds) {
        counts << QStringLiteral("%1 %2").arg(count).arg(QString::fromStdString(name));
        total += count;
    }
    return QCoreApplication::translate("PatternList",
        "%1 entities outside the blocks of the DXF file were not imported (%2): outside blocks only POLYLINE "
        "entities of layers other than 1, 8 and 14, and TEXT entities, are read.")
        .arg(total)
        .arg(counts.join(QStringLiteral(", ")));
}

} // namespace

// Each block is imported on its own by ImportDxfBlock, which appends at most one pattern to this
// list. Patterns before firstNewIndex belong to the time before the import and are not moved by
// the layout.
void PatternList::ImportDxfAama(PatternEditor* editor, DxfModel& model, std::size_t firstNewIndex)
{
    // A file that is not AAMA is still imported through the same block code. The flag decides only
    // about this message and about the layout at the end.
    const bool nonAama = model.IsNonAama();
    if (nonAama) {
        ShowMessage(QCoreApplication::translate("PatternList",
            "This software fully supports for DXF-AAMA format only, however, the loaded file is not formatted in "
            "DXF-AAMA. Therefore, its polylines, and the lines and circles inside its blocks, will be loaded as "
            "base lines."));
    }
    SetProgressValue(PROGRESS_START);
    const std::size_t n = model.m_blocks.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Three blocks report 70, 80 and 90. Without blocks the loop does not run, so n is not
        // zero in the division.
        SetProgressValue(PROGRESS_START + static_cast<int>((i + 1) * PROGRESS_SPAN / n));
        ImportDxfBlock(editor, model, model.m_blocks[i]);
    }
    SetProgressValue(PROGRESS_END);
    // The program's own files and files that are not AAMA keep the positions their patterns were
    // read with.
    if (!model.m_ownFile && !nonAama)
        LayOutImportedPatterns(firstNewIndex);
    if (!model.m_notImported.empty())
        ShowMessage(NotImportedMessage(model.m_notImported));
}

// The outline decides the route. Without one the block yields only free shapes; with one that
// converts and validates it yields a pattern, which then receives the inner lines, circles, grain
// lines and notches.
void PatternList::ImportDxfBlock(PatternEditor* editor, const DxfModel& model, DxfBlock& block)
{
    DxfPolyline outline;
    if (!block.PickOutline(outline, model.m_swapCutAndSew)) {
        ImportDxfBlockWithoutOutline(editor, block);
        return;
    }
    // Has to come before the two inner line importers, which take the block as const and only read
    // m_innerLines.
    block.CollectInnerLines();
    std::vector<vec2> points = outline.m_points;
    std::vector<std::int32_t> kinds = outline.m_pointKinds;
    // Points and kinds are parallel lists and must shrink together. A square stored as five points
    // with the first repeated becomes four, so the size test below does not count the repeat.
    if (points.size() >= 2 && Distance(points.front(), points.back()) < SAME_END_DISTANCE) {
        points.pop_back();
        kinds.pop_back();
    }
    if (points.size() < 3 || !HasCorner(kinds)) {
        // Too simple to convert: only the outline comes in, as a free shape.
        if (points.size() >= 2) {
            const bool closed = Distance(points.front(), points.back()) < DXF_JOIN_DISTANCE;
            AddFreeShape(editor, new Shape2D(points, kinds, nullptr, editor, closed, false));
        }
        return;
    }
    std::vector<vec2> converted;
    std::vector<std::int32_t> convertedKinds;
    // A failed conversion ends the block here, so its inner lines, circles and notches do not come
    // in either.
    if (!ConvertDxfPolyline(points, kinds, converted, convertedKinds, true))
        return;
    // Stays null unless the outline becomes a valid pattern. The importers below take null to mean
    // that their shapes go to the editor as free shapes.
    Pattern* pattern = nullptr;
    if (converted.size() >= 3) {
        // The candidate is owned here until it validates, and only then released to the list. An
        // invalid one is destroyed at the end of this branch, and its converted outline survives
        // as a free shape.
        auto candidate = std::make_unique<Pattern>(converted, convertedKinds, editor);
        if (candidate->Validate(false)) {
            pattern = candidate.release();
            pattern->SetName(block.m_name);
            Add(pattern, editor);
        } else {
            const bool closed = Distance(points.front(), points.back()) < DXF_JOIN_DISTANCE;
            AddFreeShape(editor, new Shape2D(converted, convertedKinds, nullptr, editor, closed, false));
        }
    } else {
        // The conversion left fewer than three points, so the unconverted points are used instead.
        bool closed = Distance(points.front(), points.back()) < DXF_JOIN_DISTANCE;
        // An open outline must not end on a point that is not a corner. The first point is
        // appended again as a corner: kinds 0, 1, 1 become 0, 1, 1, 0, and the shape counts as
        // closed.
        if (!closed && kinds.back() != 0) {
            points.push_back(points.front());
            kinds.push_back(0);
            closed = true;
        }
        AddFreeShape(editor, new Shape2D(points, kinds, nullptr, editor, closed, false));
    }
    // Both importers run even without a pattern, so the inner lines of a block with a rejected
    // outline are still kept.
    if (model.m_ownFile)
        ImportOwnDxfInnerLines(editor, model, block, pattern);
    else
        ImportForeignDxfInnerLines(editor, block, pattern, outline);
    if (pattern != nullptr)
        FinishDxfPattern(editor, block, *pattern);
}

void PatternList::ImportOwnDxfInnerLines(
    PatternEditor* editor, const DxfModel& model, const DxfBlock& block, Pattern* pattern)
{
    for (const DxfPolyline& polyline : block.m_innerLines) {
        std::vector<vec2> converted;
        std::vector<std::int32_t> convertedKinds;
        if (!ConvertInnerLine(polyline, converted, convertedKinds))
            continue;
        const bool closed = polyline.IsClosed();
        if (pattern == nullptr) {
            AddFreeShape(editor, new Shape2D(converted, convertedKinds, nullptr, editor, closed, false));
            continue;
        }
        // Files that mark roles say which lines were internal shapes; older
        // ones only allow the cutting and sewing layers.
        const bool mayBeInternal = (model.m_version >= 1 && polyline.m_roleMark >= DxfRoleInternalShape)
            || polyline.m_layer == DxfLayerBoundary || polyline.m_layer == DxfLayerSewLine;
        AddInternalShapeOrBaseLine(editor, *pattern, converted, convertedKinds, closed, mayBeInternal);
    }
    // Circles may become internal shapes whatever their layer, unlike the polylines above.
    for (const DxfCircle& circle : block.m_circles) {
        std::vector<vec2> points;
        std::vector<std::int32_t> kinds;
        MakeImportCirclePolygon(vec2(circle.x, circle.y), circle.radius, points, kinds);
        if (pattern == nullptr)
            AddFreeShape(editor, new Shape2D(points, kinds, nullptr, editor, true, false));
        else
            AddInternalShapeOrBaseLine(editor, *pattern, points, kinds, true, true);
    }
}

// Nothing is lost when a line fails as an internal shape: the same points then come in as a
// reference base line.
void PatternList::AddInternalShapeOrBaseLine(PatternEditor* editor, Pattern& pattern, const std::vector<vec2>& points,
    const std::vector<std::int32_t>& kinds, bool closed, bool mayBeInternal)
{
    // The flag only permits the attempt; the geometry still has to pass. The trial shape is
    // destroyed if it does not, and a new object of the other type is built below.
    if (mayBeInternal) {
        auto shape = std::make_unique<Shape2D>(points, kinds, &pattern, editor, closed, false);
        if (PassesAsInternalShape(pattern, *shape)) {
            pattern.GetInternalShapes().Attach(shape.release(), &pattern);
            return;
        }
    }
    AddBaseLine(pattern,
        new DummyShape2D(points, kinds, &pattern, editor, DummyShape2D::DUMMY_TYPE_REFERENCE, closed, false));
}

// Lines of foreign files are not tried as internal shapes. With a pattern they all become its base
// lines, otherwise free shapes.
void PatternList::ImportForeignDxfInnerLines(
    PatternEditor* editor, const DxfBlock& block, Pattern* pattern, const DxfPolyline& outline)
{
    auto place = [&](DummyShape2D* shape) {
        if (pattern != nullptr)
            AddBaseLine(*pattern, shape);
        else
            AddFreeShape(editor, shape);
    };
    const std::int32_t type = DummyShape2D::DUMMY_TYPE_REFERENCE;
    for (const DxfPolyline& polyline : block.m_innerLines) {
        std::vector<vec2> converted;
        std::vector<std::int32_t> convertedKinds;
        if (!ConvertInnerLine(polyline, converted, convertedKinds))
            continue;
        place(new DummyShape2D(converted, convertedKinds, pattern, editor, type, polyline.IsClosed(), false));
    }
    for (const DxfCircle& circle : block.m_circles) {
        std::vector<vec2> points;
        std::vector<std::int32_t> kinds;
        MakeImportCirclePolygon(vec2(circle.x, circle.y), circle.radius, points, kinds);
        place(new DummyShape2D(points, pattern, editor, type, true, false));
    }
    if (pattern != nullptr) {
        // The outline is also kept with its points as picked from the block, before conversion,
        // under a dummy type of its own.
        AddBaseLine(*pattern,
            new DummyShape2D(outline.m_points, pattern, editor, DummyShape2D::DUMMY_TYPE_AAMA, true, false));
    }
}

void PatternList::FinishDxfPattern(PatternEditor* editor, const DxfBlock& block, Pattern& pattern)
{
    // Grain lines have to be added before the base lines are adopted below, so that they are among
    // them.
    for (const DxfLayerLine& grain : block.m_grainLines) {
        auto* line = new DummyShape2D(grain.m_points, &pattern, editor, DummyShape2D::DUMMY_TYPE_REFERENCE, true, false);
        line->SetExchangeLayer(DummyShape2D::EXCHANGE_LAYER_7);
        AddBaseLine(pattern, line);
    }
    if (!pattern.GetInternalShapes().IsEmpty())
        AdoptAsOwners(pattern.GetInternalShapeOwners(), pattern.GetInternalShapes());
    if (!pattern.GetBaseLines().IsEmpty())
        AdoptAsOwners(pattern.GetBaseLineOwners(), pattern.GetBaseLines());
    // Notches are stored as pairs, the position followed by the direction point, so both must be
    // pushed together.
    std::vector<vec2>& notches = pattern.GetNotchPoints();
    for (const DxfNotch& notch : block.m_notches) {
        const vec2 p(notch.x, notch.y);
        // An angle of 0 counts as none given, and the direction then comes from the outline.
        // Otherwise a notch at (10, 20) with angle 90 is stored as (10, 20) and (10, 35).
        if (notch.angle != 0.0f) {
            notches.push_back(p);
            notches.push_back(p + Rotated(notch.angle, vec2(NOTCH_LENGTH, 0.0f)));
            continue;
        }
        if (pattern.GetLineList().IsEmpty())
            continue;
        const vec2 end = p + Rotated(OutlineNotchAngle(pattern, p), vec2(NOTCH_LENGTH, 0.0f));
        // The same notch twice in a row is kept once.
        if (!notches.empty() && notches.back() == end)
            continue;
        notches.push_back(p);
        notches.push_back(end);
    }
}

void PatternList::ImportDxfBlockWithoutOutline(PatternEditor* editor, DxfBlock& block)
{
    block.CollectBaseLines();
    for (const DxfPolyline& polyline : block.m_baseLines) {
        // Fewer than two points make no line.
        if (polyline.m_points.size() < 2)
            continue;
        // These lines skip the conversion: points and kinds go in as collected, and the shape is
        // open.
        AddFreeShape(editor, new Shape2D(polyline.m_points, polyline.m_pointKinds, nullptr, editor, false, false));
    }
    for (const DxfCircle& circle : block.m_circles) {
        std::vector<vec2> points;
        std::vector<std::int32_t> kinds;
        MakeImportCirclePolygon(vec2(circle.x, circle.y), circle.radius, points, kinds);
        AddFreeShape(
            editor, new DummyShape2D(points, nullptr, editor, DummyShape2D::DUMMY_TYPE_REFERENCE, true, false));
    }
}

void PatternList::LayOutImportedPatterns(std::size_t firstNewIndex)
{
    for (std::size_t i = firstNewIndex; i < Size(); ++i) {
        Pattern& pattern = *(*this)[i];
        // Patterns stay selected until both passes are done, so each Transform call finds its
        // pattern selected.
        pattern.Select();
        const vec2 centre = pattern.GetBoundingBoxCenter();
        // Centring each pattern on the origin first lets the second pass use its offsets as final
        // centre positions.
        const float offset[2] = {-centre.x, -centre.y};
        pattern.Transform(0, offset, 0, vec2(0.0f, 0.0f));
        pattern.UpdateAll();
    }
    float y = 0.0f;
    // The first new pattern stays at the origin as the anchor of the layout. With fewer than two
    // new patterns nothing more moves.
    for (std::size_t m = firstNewIndex + 1; m < Size(); ++m) {
        Pattern& pattern = *(*this)[m];
        const BoundingRectangle& box = pattern.GetBoundingRectangle();
        const BoundingRectangle& previous = (*this)[m - 1]->GetBoundingRectangle();
        float x = 0.0f;
        if (m % PATTERNS_PER_ROW == 0) {
            // A new row starts at x = 0, and its y holds for the rest of the row. A height of 20
            // after a pattern that ends at y = 10 gives 30.
            y = (box.m_MaxY - box.m_MinY) + previous.m_MaxY;
        } else {
            // The left edge touches the right edge of the previous pattern: if that one ends at x
            // = 20, a pattern 30 wide is centred at 35 and spans 20 to 50.
            x = (box.m_MaxX - box.m_MinX) * 0.5f + previous.m_MaxX;
        }
        const float offset[2] = {x, y};
        pattern.Transform(0, offset, 0, vec2(0.0f, 0.0f));
        // The next pattern reads this one's bounding rectangle as its predecessor, so the update
        // must happen within the loop.
        pattern.UpdateAll();
    }
    for (std::size_t i = firstNewIndex; i < Size(); ++i)
        (*this)[i]->Deselect();
}

} // namespace Tandrel
