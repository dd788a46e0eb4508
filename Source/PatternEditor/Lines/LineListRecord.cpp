// The line-list record of garment files and the outline builder of the XML
// garment format.
#include "PatternEditor/Lines/LineList.h"

#include "Common/BinaryIO.h"
#include "PatternEditor/Geometry/PointList.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <memory>

namespace Tandrel {

namespace {

constexpr unsigned FIRST_BINARY_VERSION = 50;
// The smallest binary line record: kind, gid, two indices, the three counts,
// the elastic byte and two floats.
constexpr std::int64_t MIN_BINARY_LINE_SIZE = 29;
// A text line record holds at least a kind token and four numbers.
constexpr std::int64_t MIN_TEXT_LINE_SIZE = 8;

} // namespace

void LineList::WriteBinary(FILE* file) const
{
    WriteInt32(file, Count());
    for (const Line* line : *this)
        line->WriteBinary(file);
}

bool LineList::Read(FILE* file, unsigned version, const PointList& points)
{
    Clear(true);
    std::int32_t count = 0;
    if (version >= FIRST_BINARY_VERSION) {
        if (!ReadInt32(file, count) || !HasBytesFor(file, count, MIN_BINARY_LINE_SIZE))
            return false;
    } else {
        TextRecordReader text(file);
        if (!text.Expect("LineCount:") || !text.ReadInt(count) || !HasBytesFor(file, count, MIN_TEXT_LINE_SIZE))
            return false;
    }
    std::vector<std::unique_ptr<Line>> lines;
    for (std::int32_t i = 0; i < count; ++i) {
        auto line = std::make_unique<Line>();
        if (!line->Read(file, version, points))
            return false;
        lines.push_back(std::move(line));
    }
    if (version < FIRST_BINARY_VERSION)
        TextRecordReader(file).SkipWhitespace();
    for (auto& line : lines)
        PushBack(line.release());
    return true;
}

void LineList::WriteXml(QXmlStreamWriter& writer, std::vector<std::int32_t>& usedGids, std::uint32_t& gidCounter)
{
    for (Line* line : *this)
        line->WriteXml(writer, usedGids, gidCounter);
}

bool LineList::BuildFromRecords(const std::vector<PacxLine>& records, PointList& rawPoints, bool closed)
{
    Clear(true);
    const std::size_t m = records.size();
    std::vector<std::unique_ptr<Line>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t n = records[i].points.size();
        if (n == 0)
            return false;
        const bool last = i + 1 == m;
        // The last record of an open outline also lists its end point.
        const std::size_t end = (!closed && (m < 2 || last)) ? start + n - 1 : start + n;
        auto line = std::make_unique<Line>();
        if (!BuildFromRecordsHelper(*line, records[i], start, end, rawPoints, closed, last))
            return false;
        lines.push_back(std::move(line));
        start = end;
    }
    for (auto& line : lines)
        PushBack(line.release());
    return true;
}

bool LineList::BuildFromRecordsHelper(Line& line, const PacxLine& record, std::size_t startIndex,
    std::size_t endIndex, PointList& rawPoints, bool closed, bool lastRecord)
{
    const std::int32_t kind = record.type;
    const std::size_t n = record.points.size();
    const std::size_t rawCount = rawPoints.Size();
    if (kind < Line::STRAIGHT || kind > Line::CIRCULAR_ARC || startIndex >= rawCount)
        return false;
    if (kind == Line::QUADRATIC_CURVE && (n < 2 || startIndex + 1 >= rawCount))
        return false;
    // Controls listed by the record; the end point of an open outline's
    // last record is not one of them.
    std::size_t controlCount = 0;
    if (kind >= Line::CUBIC_CURVE && n >= 2)
        controlCount = (lastRecord && !closed) ? n - 2 : n - 1;
    if (startIndex + controlCount >= rawCount)
        return false;

    line.Reset();
    line.SetKind(kind);
    line.SetGid(static_cast<std::int32_t>(record.gid));
    const std::size_t end = endIndex < rawCount ? endIndex : 0;
    line.SetStart(rawPoints[startIndex]);
    line.SetEnd(rawPoints[end]);
    if (kind == Line::QUADRATIC_CURVE) {
        line.GetControlPoints().PushBack(new Point(record.points[1], false, Line::QUADRATIC_CURVE));
        rawPoints[startIndex + 1]->SetCurveTag(Line::QUADRATIC_CURVE);
    } else if (kind != Line::STRAIGHT) {
        for (std::size_t k = 1; k <= controlCount; ++k) {
            line.GetControlPoints().PushBack(new Point(record.points[k], false, kind));
            rawPoints[startIndex + k]->SetCurveTag(kind);
        }
    }
    rawPoints[startIndex]->SetCurveTag(0);
    rawPoints[end]->SetCurveTag(0);
    line.GetControlPoints().Renumber();
    PointList& owned = line.GetOwnedControlPoints();
    owned.SetOwns(true);
    for (Point* control : line.GetControlPoints())
        owned.PushBack(control);
    return true;
}

} // namespace Tandrel
