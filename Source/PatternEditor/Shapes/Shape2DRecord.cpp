// The shape record of garment files (binary from version 50, text before)
// and the shape's XML exchange element, with the two rebuilds from parsed
// exchange records.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/StringIO.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/ListRecordReader.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <QString>
#include <QXmlStreamWriter>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace Tandrel {

namespace {

constexpr unsigned FIRST_BINARY_VERSION = 50;
constexpr unsigned FIRST_FOLDED_VERSION = 43;
constexpr unsigned FIRST_BENDING_VERSION = 34;
// Files up to this version stored an inner bending scale that is not used.
constexpr unsigned LAST_UNUSED_BENDING_SCALE_VERSION = 37;
constexpr unsigned LAST_MODIF_MODE_VERSION = 30;
// The shortest shape records: the fixed binary fields, the matrix and two
// empty list counts; in text the label lines alone.
constexpr std::int64_t MIN_BINARY_SHAPE_SIZE = 1 + 1 + 4 + 4 + 4 + 36 + 4 + 4;
constexpr std::int64_t MIN_TEXT_SHAPE_SIZE = 32;
// The shortest text form of one index: a digit and its separator.
constexpr std::int64_t MIN_TEXT_INDEX_SIZE = 2;

// Index stored + base; false when the sum leaves the uint32 range.
bool OffsetIndex(std::int64_t stored, int base, std::uint32_t& index)
{
    const std::int64_t value = stored + base;
    if (value < 0 || value > std::numeric_limits<std::uint32_t>::max())
        return false;
    index = static_cast<std::uint32_t>(value);
    return true;
}

// The text matrix line "Transformer: a c tx b d ty", read without the C
// library's locale.
bool ReadTextMatrix(FILE* file, mat3& matrix)
{
    TextRecordReader text(file);
    mat3 read = mat3::Identity();
    const int order[6] = {0, 3, 6, 1, 4, 7};
    if (!text.Expect("Transformer:"))
        return false;
    for (const int i : order) {
        if (!text.ReadFloat(read[i]))
            return false;
    }
    matrix = read;
    return true;
}

// The lines already are what the records would rebuild: same count and
// closure, and line for line the same GID, kind, end and control positions.
bool LinesMatchRecords(const LineList& lines, const std::vector<PacxLine>& records, bool closed)
{
    if (lines.Size() != records.size() || lines.IsClosed() != closed)
        return false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Line& line = *lines[i];
        const PacxLine& record = records[i];
        const std::vector<vec2>& p = record.points;
        if (p.empty() || line.GetGid() != static_cast<std::int32_t>(record.gid) || line.GetKind() != record.type
            || line.GetStart()->GetPosition() != p.front())
            return false;
        const bool closing = closed && i + 1 == records.size();
        if (!closing && line.GetEnd()->GetPosition() != p.back())
            return false;
        const std::size_t controls = record.type != Line::STRAIGHT && p.size() > 2 ? p.size() - 2 : 0;
        const PointList& stored = line.GetControlPoints();
        if (stored.Size() != controls)
            return false;
        for (std::size_t k = 0; k < controls; ++k) {
            if (stored[k]->GetPosition() != p[k + 1])
                return false;
        }
    }
    return true;
}

} // namespace

void Shape2D::WriteBinary(FILE* file)
{
    m_PointList.Renumber();
    m_LineList.Renumber();
    WriteBool(file, m_IsHole);
    WriteBool(file, m_Folded);
    WriteFloat(file, m_InnerBendingScale);
    WriteFloat(file, m_FoldValue);
    WriteUInt32(file, static_cast<std::uint32_t>(m_BendingWingIndices.size()));
    for (const std::uint32_t index : m_BendingWingIndices)
        WriteUInt32(file, index);
    WriteMatrix(file);
    m_PointList.WriteBinary(file);
    m_LineList.WriteBinary(file);
    WriteInt32(file, m_Memos.Count());
    m_Memos.Write(file);
}

bool Shape2D::Read(FILE* file, unsigned version, PatternEditor* editor, Pattern* pattern, int bendingWingBase)
{
    m_Editor = editor;
    ReleaseLists();
    m_BendingWingIndices.clear();
    // The nested text readers of older files read '.' whatever the locale.
    std::optional<CNumericLocaleScope> cLocale;
    if (version < FIRST_BINARY_VERSION)
        cLocale.emplace();
    if (version >= FIRST_BINARY_VERSION) {
        std::uint32_t count = 0;
        if (!ReadBool(file, m_IsHole) || !ReadBool(file, m_Folded) || !ReadFloat(file, m_InnerBendingScale)
            || !ReadFloat(file, m_FoldValue) || !ReadUInt32(file, count)
            || !HasBytesFor(file, static_cast<std::int64_t>(count), sizeof(std::uint32_t)))
            return false;
        m_BendingWingIndices.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t stored = 0;
            std::uint32_t index = 0;
            if (!ReadUInt32(file, stored) || !OffsetIndex(stored, bendingWingBase, index))
                return false;
            m_BendingWingIndices.push_back(index);
        }
    } else {
        TextRecordReader text(file);
        float ignored = 0.0f;
        std::int32_t value = 0;
        if (!text.Expect("Color:") || !text.ReadFloat(ignored) || !text.ReadFloat(ignored) || !text.ReadFloat(ignored)
            || !text.Expect("IsHole:") || !text.ReadInt(value))
            return false;
        m_IsHole = value != 0;
        if (version >= FIRST_FOLDED_VERSION) {
            if (!text.Expect("Folded:") || !text.ReadInt(value))
                return false;
            m_Folded = value != 0;
        }
        if (version >= FIRST_BENDING_VERSION) {
            std::int32_t count = 0;
            if (!text.Expect("Bending") || !text.ReadFloat(m_InnerBendingScale) || !text.ReadFloat(m_FoldValue)
                || !text.Expect("BendingWingIndexCount:") || !text.ReadInt(count))
                return false;
            if (count > 0) {
                if (!HasBytesFor(file, count, MIN_TEXT_INDEX_SIZE))
                    return false;
                for (std::int32_t i = 0; i < count; ++i) {
                    std::int32_t stored = 0;
                    std::uint32_t index = 0;
                    if (!text.ReadInt(stored) || !OffsetIndex(stored, bendingWingBase, index))
                        return false;
                    m_BendingWingIndices.push_back(index);
                }
            }
        }
        if (version <= LAST_UNUSED_BENDING_SCALE_VERSION)
            m_InnerBendingScale = 1.0f;
        if (version <= LAST_MODIF_MODE_VERSION && (!text.Expect("ModifMode:") || !text.ReadInt(value)))
            return false;
        text.SkipWhitespace();
    }
    m_EditState = EDIT_STATE_LOADED;
    m_Changed = false;
    const bool matrixRead
        = version >= FIRST_BINARY_VERSION ? ReadMatrix(file, version) : ReadTextMatrix(file, m_LocalMatrix);
    const bool ok = matrixRead && m_PointList.Read(file, version) && m_LineList.Read(file, version, m_PointList)
        && m_Memos.Read(file, version, editor, pattern, this);
    ResetColor();
    return AdoptReadOutline(ok);
}

bool Shape2D::AdoptReadOutline(bool ok)
{
    AdoptOutlineLists();
    if (!ok) {
        ReleaseLists();
        return false;
    }
    UpdateGeometry();
    return true;
}

void Shape2D::WritePacXMatrix(QXmlStreamWriter& writer) const
{
    writer.writeAttribute("R0", XmlNumberText(m_LocalMatrix(0, 0)));
    writer.writeAttribute("R1", XmlNumberText(m_LocalMatrix(0, 1)));
    writer.writeAttribute("R2", XmlNumberText(m_LocalMatrix(1, 0)));
    writer.writeAttribute("R3", XmlNumberText(m_LocalMatrix(1, 1)));
    writer.writeAttribute("X", XmlNumberText(m_LocalMatrix(0, 2)));
    writer.writeAttribute("Y", XmlNumberText(m_LocalMatrix(1, 2)));
}

void Shape2D::WritePacX(
    QXmlStreamWriter& writer, bool asElement, std::vector<std::int32_t>& writtenGids, std::uint32_t& gidCounter)
{
    if (asElement) {
        if (GetFileId() == 0)
            SetFileId(static_cast<int>(++gidCounter));
        writer.writeStartElement("InternalShape");
        writer.writeAttribute("GID", QString::number(GetFileId()));
        writer.writeAttribute("Hole", m_IsHole ? "true" : "false");
        WritePacXMatrix(writer);
        writtenGids.push_back(GetFileId());
    }
    m_LineList.WriteXml(writer, writtenGids, gidCounter);
    if (asElement)
        writer.writeEndElement();
}

bool Shape2D::BuildFromParsedRecords(int fileId, const float matrix[9], const std::vector<PacxLine>& records,
    PatternEditor* editor, bool setHole, bool hole, bool closed)
{
    m_Editor = editor;
    if (setHole)
        m_IsHole = hole;
    SetFileId(fileId);
    for (int i = 0; i < 9; ++i)
        m_LocalMatrix[i] = matrix[i];
    ReleaseLists();
    for (const PacxLine& record : records)
        m_PointList.AddPoints(record.points);
    const bool built = m_LineList.BuildFromRecords(records, m_PointList, closed);
    // The builder tagged the points it turned into control points; they
    // leave the outline (one at position 0 stays).
    m_PointList.SetOwns(true);
    for (std::size_t pass = 0, n = m_PointList.Size(); pass < n; ++pass) {
        for (std::size_t i = 1; i < m_PointList.Size(); ++i) {
            if (m_PointList[i]->GetCurveTag() != 0) {
                m_PointList.EraseAt(i);
                break;
            }
        }
    }
    m_PointList.Renumber();
    AdoptOutlineLists();
    UpdateGeometry();
    return built;
}

void Shape2D::ApplyPacXRecords(int fileId, const std::vector<PacxLine>& records, PatternEditor* editor,
    bool setHole, bool hole, bool closed, bool& changed)
{
    // With no records the outline is kept as it is.
    if (fileId != GetFileId() || records.empty())
        return;
    m_Editor = editor;
    // The lines are replaced either way; only a different outline counts
    // as a change.
    const bool unchanged = LinesMatchRecords(m_LineList, records, closed);
    if (setHole && hole != m_IsHole) {
        m_IsHole = hole;
        changed = true;
    }
    // The old points stay alive while the replaced lines refer to them.
    std::vector<Point*> oldPoints = m_PointList.Items();
    m_OwnedPoints.SetOwns(false);
    m_OwnedPoints.Clear();
    m_OwnedLines.SetOwns(false);
    m_OwnedLines.Clear();
    m_PointList.SetOwns(false);
    m_PointList.Clear();

    LineList newLines;
    const std::size_t n = records.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PacxLine& record = records[i];
        const std::vector<vec2>& p = record.points;
        if (p.empty())
            continue;
        if (m_PointList.IsEmpty())
            m_PointList.PushBack(new Point(p.front(), false, record.type));
        Point* start = m_PointList.Back();
        Point* end = nullptr;
        if (i + 1 == n && closed) {
            end = m_PointList.Front();
        } else {
            end = new Point(p.back(), false, record.type);
            m_PointList.PushBack(end);
        }
        std::vector<vec2> controls;
        if (record.type != Line::STRAIGHT && p.size() > 2)
            controls.assign(p.begin() + 1, p.end() - 1);
        const auto gid = static_cast<std::int32_t>(record.gid);
        Line* kept = FindLineById(gid);
        Line* line = nullptr;
        if (kept) {
            line = new Line(*kept);
            const bool elastic = kept->IsRubberBand();
            const float ratio = kept->GetRubberBandRatio();
            const float stiffness = kept->GetRubberBandStiffness();
            std::vector<VirtualSeamPointPair*> seamLinks = kept->GetSeamLinks();
            line->ReleaseOwnedPoints();
            line->Init(start, end, controls, record.type, false, gid);
            line->SetRubberBand(elastic);
            line->SetRubberBandRatio(ratio);
            line->SetRubberBandStiffness(stiffness);
            line->GetSeamLinks() = std::move(seamLinks);
        } else {
            line = new Line(start, end, controls, record.type, false, gid);
        }
        newLines.PushBack(line);
    }
    if (!newLines.IsEmpty() && !unchanged)
        changed = true;
    if (!newLines.IsEmpty()) {
        // The lines replaced last time and their points are no longer
        // referred to by any line of the shape.
        m_PreviousLines.Clear(true);
        m_RetiredPoints.Clear(true);
        m_PreviousLines.Items() = m_LineList.Items();
        m_PreviousLines.SetOwns(true);
        m_LineList.Items() = newLines.Items();
        newLines.Items().clear();
    }
    for (Point* point : oldPoints)
        m_RetiredPoints.PushBack(point);
    m_LineList.Renumber();
    m_PointList.Renumber();
    AdoptOutlineLists();
    UpdateGeometry();
    m_EditState = EDIT_STATE_REBUILT;
}

void Shape2DList::WriteBinary(FILE* file) const
{
    WriteInt32(file, Count());
    for (Shape2D* shape : *this)
        shape->WriteBinary(file);
}

bool Shape2DList::Read(FILE* file, unsigned version, PatternEditor* editor, Pattern* pattern, int bendingWingBase)
{
    const bool binary = version >= FIRST_BINARY_VERSION;
    return ReadListRecord(
        file, binary, "ShapeCount:", "Shape[", binary ? MIN_BINARY_SHAPE_SIZE : MIN_TEXT_SHAPE_SIZE, [&]() {
            auto shape = std::make_unique<Shape2D>();
            if (!shape->Read(file, version, editor, pattern, bendingWingBase))
                return false;
            Attach(shape.release(), pattern);
            return true;
        });
}

void Shape2DList::WritePacX(
    QXmlStreamWriter& writer, std::vector<std::int32_t>& writtenGids, std::uint32_t& gidCounter) const
{
    for (Shape2D* shape : *this)
        shape->WritePacX(writer, true, writtenGids, gidCounter);
}

} // namespace Tandrel
