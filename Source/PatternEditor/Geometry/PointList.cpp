#include "PatternEditor/Geometry/PointList.h"

#include "Common/BinaryIO.h"
#include "Common/StoredValues.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <cfloat>
#include <unordered_set>

namespace Tandrel {

namespace {

// Garment files store point lists in binary from this version on.
constexpr unsigned FIRST_BINARY_VERSION = 50;
constexpr long long BINARY_POINT_SIZE = 8;
// Every text number takes at least a digit and a separator.
constexpr long long TEXT_POINT_MIN_SIZE = 3;

} // namespace

void PointList::Renumber()
{
    for (std::size_t i = 0; i < Size(); ++i)
        (*this)[i]->SetIndex(static_cast<std::int32_t>(i));
}

int PointList::IndexOf(Point* const& point) const
{
    if (!point)
        return -1;
    return SelectionVector<Point*>::IndexOf(point);
}

Point* PointList::Nearest(const vec2& position) const
{
    Point* best = nullptr;
    float bestDistance = FLT_MAX;
    for (Point* point : *this) {
        const float distance = (point->GetPosition() - position).Length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = point;
        }
    }
    return best;
}

bool PointList::AllSelected() const
{
    for (const Point* point : *this) {
        if (!point->IsSelected())
            return false;
    }
    return true;
}

void PointList::AddPoint(const vec2& position)
{
    PushBack(new Point(position, true, 0));
}

void PointList::AddPoints(std::vector<vec2> positions)
{
    for (const vec2& position : positions)
        PushBack(new Point(position, false, 0));
}

void PointList::CopyFrom(const PointList& other)
{
    Clear();
    for (const Point* source : other) {
        Point* copy = new Point(source->GetPosition(), source->IsSelected(), source->GetCurveTag());
        copy->SetIndex(source->GetIndex());
        copy->SetMarked(source->IsMarked());
        PushBack(copy);
    }
}

void PointList::CollectLineEndPoints(const LineList& lines)
{
    SetOwns(false);
    Clear();
    std::unordered_set<Point*> taken;
    const auto take = [&](Point* point) {
        if (point && taken.insert(point).second)
            PushBack(point);
    };
    for (const Line* line : lines) {
        const bool whole = line->IsSelected();
        if (whole || line->GetStart()->IsSelected())
            take(line->GetStart());
        if (whole || line->GetEnd()->IsSelected())
            take(line->GetEnd());
    }
}

void PointList::CollectPointsOfKind(const LineList& lines, int mode)
{
    SetOwns(false);
    Clear();
    for (const Line* line : lines) {
        const PointList& controls = line->GetControlPoints();
        if (mode == 2) {
            for (Point* control : controls) {
                if (control->IsSelected()) {
                    PushBack(control);
                    return;
                }
            }
            continue;
        }
        if (mode != 0 && mode != 1)
            return;
        if (line->GetKind() == Line::QUADRATIC_CURVE) {
            if (line->IsSelected() && !controls.IsEmpty())
                PushBack(controls[0]);
        } else if (line->GetKind() == Line::CUBIC_CURVE) {
            const bool endSelected = line->GetStart()->IsSelected() || line->GetEnd()->IsSelected();
            if (line->IsSelected() || (mode == 0 && endSelected)) {
                for (Point* control : controls)
                    PushBack(control);
            }
        }
    }
}

void PointList::WriteBinary(FILE* file) const
{
    WriteInt32(file, Count());
    for (const Point* point : *this) {
        WriteFloat(file, point->GetPosition().x);
        WriteFloat(file, point->GetPosition().y);
    }
}

bool PointList::Read(FILE* file, unsigned version)
{
    Clear(true);
    std::int32_t count = 0;
    std::vector<vec2> positions;
    if (version >= FIRST_BINARY_VERSION) {
        if (!ReadInt32(file, count) || !HasBytesFor(file, count, BINARY_POINT_SIZE))
            return false;
        positions.resize(static_cast<std::size_t>(count));
        for (vec2& position : positions) {
            if (!ReadFloat(file, position.x) || !ReadFloat(file, position.y) || !IsStoredPosition(position))
                return false;
        }
    } else {
        TextRecordReader text(file);
        if (!text.Expect("PointCount:") || !text.ReadInt(count) || !HasBytesFor(file, count, TEXT_POINT_MIN_SIZE))
            return false;
        positions.resize(static_cast<std::size_t>(count));
        for (vec2& position : positions) {
            if (!text.ReadFloat(position.x) || !text.ReadFloat(position.y) || !IsStoredPosition(position))
                return false;
        }
        text.SkipWhitespace();
    }
    AddPoints(std::move(positions));
    return true;
}

bool IsNearAnyPoint(const std::list<vec2>& positions, const vec2& position, float radius)
{
    for (const vec2& candidate : positions) {
        if ((candidate - position).Length() < radius)
            return true;
    }
    return false;
}

} // namespace Tandrel
