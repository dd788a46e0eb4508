// The editor operations the drawing tools end in: new patterns and inner
// shapes with one undo record each, memos, the circle outline, and the line
// collection and chain selection of the trace tool.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Geometry/DummyShape2D.h"
#include "PatternEditor/Geometry/Memo.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Editor/TraceLoopResult.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <deque>

namespace Tandrel {

namespace {

constexpr float PI = 3.14159265f;
constexpr float HALF_PI = 1.57079633f;
// Radii below these get 9 and 12 circle points, the others 15.
constexpr float SMALL_CIRCLE_RADIUS = 5.0f;
constexpr float MEDIUM_CIRCLE_RADIUS = 10.0f;
constexpr int CIRCLE_CURVE_KIND = Line::CUBIC_CURVE;
// The trace chain joins line ends closer than this (pattern units).
constexpr float CHAIN_DISTANCE = 1.0f;
constexpr int PICK_LINES_AND_INSIDE = Shape2D::PICK_LINES | Shape2D::PICK_INSIDE;

QString Tr(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

// A picked line counts even when it is not selected.
bool IsChosenForTrace(const Line* line)
{
    return line->IsSelected() || line->IsPicked();
}

} // namespace

// Appends to both vectors without clearing them, one kind for each point, so they must have equal
// length on entry for the entries to stay matched.
void MakeCirclePolygon(vec2 centre, float radius, std::vector<vec2>& points, std::vector<std::int32_t>& kinds)
{
    // The limits are exclusive: radius 4.9 gives 9 points, 5 gives 12 and 10 gives 15. Each count
    // must be divisible by 3 for the corners below to be evenly spaced.
    const int n = radius < SMALL_CIRCLE_RADIUS ? 9 : radius < MEDIUM_CIRCLE_RADIUS ? 12 : 15;
    for (int i = 0; i < n; ++i) {
        // The added quarter turn puts point 0 at centre + (0, radius). With 12 points each step is
        // 30 degrees, so point 1 lies at 120 degrees.
        const float angle = static_cast<float>(i) * (360.0f / static_cast<float>(n)) / 180.0f * PI + HALF_PI;
        points.push_back(centre + vec2(std::cos(angle) * radius, std::sin(angle) * radius));
        kinds.push_back(CIRCLE_CURVE_KIND);
    }
    // Counted back from the end so that kinds already in the vector are not touched. For n = 12
    // the points 0, 4 and 8 become straight, which leaves three curve points between neighbouring
    // corners; 9 points leave two and 15 leave four.
    const std::size_t firstKind = kinds.size() - static_cast<std::size_t>(n);
    for (const int corner : {0, n / 3, 2 * n / 3})
        kinds[firstKind + static_cast<std::size_t>(corner)] = Line::STRAIGHT;
}

void PatternEditor::CreatePatternsFromShapes(const std::vector<vec2>& points, const std::vector<std::int32_t>& kinds)
{
    if (points.empty())
        return;
    // Without kinds the plain constructor is used; otherwise kinds is expected to run parallel to
    // points.
    auto* pattern = kinds.empty() ? new Pattern(points, this) : new Pattern(points, kinds, this);
    AddPatternWithUndo(pattern);
}

void PatternEditor::CreateInnerShapes(
    vec2 probe, const std::vector<vec2>& points, const std::vector<std::int32_t>& kinds, bool isHole)
{
    if (points.empty())
        return;
    Shape2D* hit = PickShape(this, probe, PickPixels(), false, PICK_LINES_AND_INSIDE);
    if (!hit) {
        Tandrel::ShowMessage(Tr("Inner shape shoud be inside of pattern."));
        return;
    }
    // The hit may be an inner shape and not the pattern itself, so the owning pattern is looked
    // up. A shape without one adds nothing and shows no message.
    if (Pattern* pattern = FindParentPattern(hit))
        AddInnerShapeIfValid(pattern, points, kinds, true, isHole);
}

// Returns a new shape that knows its parent but is not yet in the parent's lists; the caller has
// to insert or delete it.
Shape2D* PatternEditor::MakeShape(const std::vector<vec2>& points, const std::vector<std::int32_t>& kinds,
    Shape2D* parent, bool closed, bool hole)
{
    if (kinds.empty())
        return new Shape2D(points, parent, this, closed, hole);
    return new Shape2D(points, kinds, parent, this, closed, hole);
}

bool PatternEditor::AddInnerShapeIfValid(Pattern* pattern, const std::vector<vec2>& points,
    const std::vector<std::int32_t>& kinds, bool closed, bool hole)
{
    // Validity is tried on a full copy, so the real pattern is not touched unless the shape fits.
    auto* copy = new Pattern(*pattern, false, vec2(0.0f, 0.0f), Pattern::CopyKind::Full);
    Shape2D* trial = MakeShape(points, kinds, copy, closed, hole);
    copy->AddChild(trial);
    copy->GetInternalShapes().PushBack(trial);
    const bool valid = copy->Validate(true);
    // The trial shape is taken out of both lists before it is deleted, so that the copy holds no
    // pointer to it when its own destructor runs.
    copy->RemoveChild(trial);
    copy->GetInternalShapes().Remove(trial);
    delete trial;
    delete copy;
    // The shape is built a second time because the trial had the copy as its parent and is gone by
    // now.
    if (valid)
        AddInnerShapeWithUndo(pattern, MakeShape(points, kinds, pattern, closed, hole));
    return valid;
}

void PatternEditor::AddMemo(Shape2D* shape, const QString& text, vec2 position)
{
    if (!shape)
        return;
    // The memo needs both the shape and its pattern, so a shape that belongs to no pattern gets
    // none.
    if (Pattern* pattern = FindParentPattern(shape))
        shape->GetMemos().PushBack(new Memo(this, pattern, shape, text, position));
}

// Wraps the pattern in a list and passes no seam pairs, so a single new pattern takes the same
// route as a paste of several.
void PatternEditor::AddPatternWithUndo(Pattern* pattern)
{
    PatternList patterns;
    patterns.PushBack(pattern);
    AddPatternsAndSeamLinePairs(patterns, SeamLinePairList());
}

void PatternEditor::AddInnerShapeWithUndo(Pattern* pattern, Shape2D* shape)
{
    Shape2DList shapes;
    shapes.PushBack(shape);
    AddInnerShapes(pattern, shapes);
}

// --- Trace lines ---

template <typename Visit> void PatternEditor::ForEachTraceLine(Visit visit)
{
    const auto visitShape = [&visit](Shape2D& shape) {
        // Read once for each shape and handed out with every line, since lines store positions in
        // their shape's own coordinates.
        const mat3 world = shape.GetWorldMatrix();
        for (Line* line : shape.GetLineList())
            visit(line, world);
    };
    // The order here, base shapes first and then each pattern with its children and base lines, is
    // also the order of the vectors collected below.
    for (Shape2D* shape : m_BaseShapeList)
        visitShape(*shape);
    for (Pattern* pattern : m_PatternList) {
        visitShape(*pattern);
        for (Transformer* child : pattern->GetChildren()) {
            // Children of other types are passed over.
            if (auto* shape = dynamic_cast<Shape2D*>(child))
                visitShape(*shape);
        }
        for (DummyShape2D* baseLine : pattern->GetBaseLines())
            visitShape(*baseLine);
    }
}

void PatternEditor::CollectAllTraceLines(std::vector<Line*>& lines, std::vector<mat3>& matrices)
{
    // Both vectors grow together: matrix i belongs to line i. Callers index them with the same
    // number.
    ForEachTraceLine([&](Line* line, const mat3& world) {
        lines.push_back(line);
        matrices.push_back(world);
    });
}

void PatternEditor::CollectChosenTraceLines(std::vector<Line*>& lines, std::vector<mat3>& matrices)
{
    ForEachTraceLine([&](Line* line, const mat3& world) {
        if (!IsChosenForTrace(line))
            return;
        lines.push_back(line);
        matrices.push_back(world);
    });
}

void PatternEditor::SelectTraceChain(Shape2D* shape)
{
    // The chain starts from the picked line, so without one nothing is selected.
    if (!shape || !shape->GetPickedLine())
        return;
    std::vector<Line*> lines;
    std::vector<mat3> matrices;
    CollectAllTraceLines(lines, matrices);
    Line* picked = shape->GetPickedLine();
    // Selected before the search so that the loop skips it and does not join it to itself.
    picked->Select();
    const mat3 world = shape->GetWorldMatrix();
    // The two open ends of the chain, in world coordinates because the lines to join can come from
    // shapes with different matrices.
    vec2 a = LineGeometry::Transform(world, picked->GetStart()->GetPosition());
    vec2 b = LineGeometry::Transform(world, picked->GetEnd()->GetPosition());
    const auto meets = [](const vec2& p, const vec2& q) { return (p - q).Length() < CHAIN_DISTANCE; };
    bool grew = true;
    // A line found late in the list may connect one seen earlier, so the list is searched again
    // until a pass adds nothing. Each useful pass selects at least one line, so lines.size()
    // passes are enough.
    for (std::size_t pass = 0; pass < lines.size() && grew; ++pass) {
        grew = false;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            Line* line = lines[j];
            // This also skips lines that were selected before the call, so the chain does not run
            // on through them.
            if (line->IsSelected())
                continue;
            const vec2 s = LineGeometry::Transform(matrices[j], line->GetStart()->GetPosition());
            const vec2 e = LineGeometry::Transform(matrices[j], line->GetEnd()->GetPosition());
            // The joined end moves to the line's far end. With b at (10, 0), a line from (10.4, 0)
            // to (20, 0) is 0.4 away, gets selected and moves b to (20, 0).
            if (meets(s, b)) {
                line->Select();
                b = e;
            } else if (meets(e, b)) {
                line->Select();
                b = s;
            }
            // The other end is tried only if b did not take the line, so a line touching both ends
            // extends b alone.
            if (!line->IsSelected()) {
                if (meets(s, a)) {
                    line->Select();
                    a = e;
                } else if (meets(e, a)) {
                    line->Select();
                    a = s;
                }
            }
            grew = grew || line->IsSelected();
        }
    }
}

void PatternEditor::TraceClosedLoop(std::span<Line* const> lines, std::span<const mat3> matrices, TraceLoopResult& out)
{
    const std::size_t n = std::min(lines.size(), matrices.size());
    if (n == 0)
        return;
    const auto start = [&](std::size_t k) { return LineGeometry::Transform(matrices[k], lines[k]->GetStart()->GetPosition()); };
    const auto end = [&](std::size_t k) { return LineGeometry::Transform(matrices[k], lines[k]->GetEnd()->GetPosition()); };
    // Control points are moved to world coordinates and turned round where needed, so that they
    // follow the chain and not the line's own direction.
    const auto record = [&](std::size_t k, bool reversed) {
        TraceLineRecord entry;
        entry.m_Kind = lines[k]->GetKind();
        for (const Point* control : lines[k]->GetControlPoints())
            entry.m_ControlPoints.push_back(LineGeometry::Transform(matrices[k], control->GetPosition()));
        if (reversed)
            std::reverse(entry.m_ControlPoints.begin(), entry.m_ControlPoints.end());
        return entry;
    };
    const auto meets = [](const vec2& p, const vec2& q) { return (p - q).Length() < CHAIN_DISTANCE; };

    // Points and records stay equal in number: record k describes the line that leaves point k.
    std::deque<vec2> points {start(0)};
    std::deque<TraceLineRecord> records {record(0, false)};
    const auto onChain = [&](const vec2& p) {
        return std::any_of(points.begin(), points.end(), [&](const vec2& q) { return meets(p, q); });
    };
    // A line joins the chain once: the chain's points alone would let the
    // last line of an open chain be taken again at its far end.
    std::vector<bool> used(n, false);
    used[0] = true;

    // Shared by both growth directions: once the back has run into the chain, the front does not
    // grow either.
    bool stopped = false;
    // Grows the chain at one end from the anchor point; the new chain point
    // is the near end of a line joined at the back, its far end at the
    // front.
    const auto grow = [&](vec2& anchor, bool atBack) {
        for (std::size_t pass = 0; pass + 1 < n && !stopped; ++pass) {
            for (std::size_t i = 1; i < n && !stopped; ++i) {
                if (used[i])
                    continue;
                const vec2 s = start(i);
                const vec2 e = end(i);
                bool reversed = false;
                // A line whose end meets the anchor is walked backwards. With the anchor at (10,
                // 0), a line stored from (20, 0) to (10.3, 0) is reversed, its near end is (10.3,
                // 0) and the anchor moves on to (20, 0). If both ends meet the anchor, the stored
                // direction wins.
                if (meets(anchor, e) && !meets(anchor, s))
                    reversed = true;
                else if (!meets(anchor, s))
                    continue;
                const vec2 nearEnd = reversed ? e : s;
                const vec2 farEnd = reversed ? s : e;
                const vec2 added = atBack ? nearEnd : farEnd;
                // A point already on the chain means a branch or a return to it, so the line is
                // not added and growth ends.
                stopped = onChain(added);
                if (stopped)
                    break;
                if (atBack) {
                    points.push_back(added);
                    records.push_back(record(i, reversed));
                } else {
                    points.push_front(added);
                    // At the front the line is walked from its far end towards the chain, the
                    // opposite of the walk at the back, hence the negated flag.
                    records.push_front(record(i, !reversed));
                }
                anchor = farEnd;
                used[i] = true;
            }
        }
    };
    vec2 back = end(0);
    grow(back, true);
    if (meets(points.front(), back)) {
        out.m_Closed = true;
        out.m_Points.assign(points.begin(), points.end());
        out.m_Lines.assign(records.begin(), records.end());
        return;
    }
    constexpr float SAME_CHAIN_POINT = 0.01f;
    // An open chain lacks its last point, because back growth stores near ends only. It is added
    // unless a point within 0.01 is already there, together with an empty record that keeps the
    // counts equal, as no line leaves it.
    if (std::none_of(points.begin(), points.end(), [&](const vec2& q) { return (q - back).Length() < SAME_CHAIN_POINT; })) {
        points.push_back(back);
        records.emplace_back();
    }
    // Starts after the last point is stored, so growth at the front also stops when it reaches the
    // far end of the chain.
    vec2 front = start(0);
    grow(front, false);
    out.m_Points.assign(points.begin(), points.end());
    out.m_Lines.assign(records.begin(), records.end());
}

} // namespace Tandrel
