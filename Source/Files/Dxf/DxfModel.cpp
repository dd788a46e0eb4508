/*
 * Loading fills m_drawing from a file or stream, and ImportDrawing then sorts that drawing into
 * m_blocks, scaling coordinates on the way. Named blocks with entities come first, one record
 * each; loose top-level polylines follow as records of their own. FinishBlocks works on the
 * complete list at the end, after which IsNonAama and HasImportableLines can judge the result.
 * ImportDrawing needs a load before it and appends to m_blocks, so a second call on the same
 * drawing would add its records again.
 */
#include "Files/Dxf/DxfModel.h"

#include "Files/Dxf/DxfDrawing.h"
#include "Files/Dxf/DxfFileReader.h"

#include <QFile>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace Tandrel {

namespace {

// A binary DXF file opens with this text (then CR, LF, SUB and NUL).
constexpr char BINARY_DXF_SENTINEL[] = "AutoCAD Binary DXF";

// The stream begins with the binary sentinel; it is left where it was.
bool StartsAsBinaryDxf(FILE* file)
{
    const long start = std::ftell(file);
    if (start < 0)
        return false;
    // The array leaves out the terminating NUL, so exactly 18 characters are compared; a shorter
    // file gives a short read and counts as not binary.
    char head[sizeof BINARY_DXF_SENTINEL - 1] = {};
    const bool binary = std::fread(head, 1, sizeof head, file) == sizeof head
        && std::memcmp(head, BINARY_DXF_SENTINEL, sizeof head) == 0;
    // A file shorter than the sentinel has raised the end-of-file flag here. Clearing it and going
    // back to start lets the ASCII reader begin with the first group.
    std::clearerr(file);
    std::fseek(file, start, SEEK_SET);
    return binary;
}

// The name of a stored kind of entity, as the file writes it; LWPOLYLINE
// and SPLINE are stored as POLYLINE.
const char* EntityName(std::uint16_t type)
{
    switch (type) {
    case DxfEntityLine:
        return "LINE";
    case DxfEntityPoint:
        return "POINT";
    case DxfEntityCircle:
        return "CIRCLE";
    case DxfEntityEllipse:
        return "ELLIPSE";
    case DxfEntityText:
        return "TEXT";
    case DxfEntityArc:
        return "ARC";
    case DxfEntitySolid:
        return "SOLID";
    case DxfEntityInsert:
        return "INSERT";
    case DxfEntityPolyline:
        return "POLYLINE";
    default:
        return "other";
    }
}

// A double as a float when it is one, else 0.
float ToFloat(double value)
{
    // The range test comes before the cast because converting a double beyond the float range is
    // undefined: 1e39 gives 0, as do NaN and the infinities.
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
}

} // namespace

DxfModel::DxfModel(float unitFactor, bool swapCutAndSew)
    : m_swapCutAndSew(swapCutAndSew)
    , m_scale(unitFactor)
    , m_drawing(DxfDrawingCreate())
{
}

DxfModel::~DxfModel()
{
    DxfDrawingDestroy(m_drawing);
}

// The file is opened twice: here to look for the sentinel, then by DxfReadFile under the same
// encoded name. A file that cannot be opened leaves m_binary false, so the failure comes from
// DxfReadFile and IsBinary does not claim it.
bool DxfModel::LoadFile(const QString& path)
{
    m_author.clear();
    const QByteArray name = QFile::encodeName(path);
    m_binary = false;
    if (FILE* file = std::fopen(name.constData(), "rb")) {
        m_binary = StartsAsBinaryDxf(file);
        std::fclose(file);
    }
    return !m_binary && DxfReadFile(m_drawing, name.constData(), 0);
}

bool DxfModel::LoadStream(FILE* file)
{
    m_author.clear();
    // The null test must come first, since the sentinel check uses the stream at once.
    m_binary = file != nullptr && StartsAsBinaryDxf(file);
    return !m_binary && DxfReadStream(m_drawing, file, 0);
}

// The product is formed in double and narrowed once, so a coordinate too large for a float still
// gets through when the factor brings it into range: 1e39 with a factor of 0.1 gives 1e38.
float DxfModel::Scaled(double value) const
{
    return ToFloat(static_cast<double>(m_scale) * value);
}

void DxfModel::ImportDrawing()
{
    if (m_drawing == nullptr)
        return;
    DxfEntityHeader header;
    DxfEntityPayload payload;
    DxfBlockHeader block;
    for (std::int32_t id = DxfFindBlock(m_drawing, DxfFindFirst, block); id != 0;
         id = DxfFindBlock(m_drawing, DxfFindNext, block)) {
        // The walk over the block's entities must not move the block walk.
        const std::uint32_t cursor = m_drawing->blockCursor;
        // The record is made as soon as the block has one entity, before any status is looked at.
        // A block whose entities all have a nonzero status therefore still gives a record, an
        // empty one.
        if (DxfFindEntity(m_drawing, block.name, header, payload, DxfFindFirst) != 0) {
            DxfBlock record;
            record.m_name = QString::fromLocal8Bit(block.name);
            do {
                if (header.status == 0)
                    AddBlockEntity(record, header, payload);
            } while (DxfFindEntity(m_drawing, block.name, header, payload, DxfFindNext) != 0);
            m_blocks.push_back(std::move(record));
        }
        // Puts the block walk back where it stood, so that DxfFindNext goes on from this block and
        // not from wherever the entity walk left the cursor.
        m_drawing->blockCursor = cursor;
    }
    // Starts from the reader's own counts; the loop below adds the stored entities that gave no
    // record, so this assignment has to come before it.
    m_notImported = m_drawing->unstoredTopLevel;
    int topLevel = 0;
    for (std::int32_t id = DxfFindEntity(m_drawing, nullptr, header, payload, DxfFindFirst); id != 0;
         id = DxfFindEntity(m_drawing, nullptr, header, payload, DxfFindNext)) {
        DxfBlock record;
        // The number advances only when a record is kept, so the names run "Pattern 0", "Pattern
        // 1" without gaps even when other entities lie between the polylines.
        record.m_name = QStringLiteral("Pattern %1").arg(topLevel);
        if (header.status == 0)
            ReadTopLevelEntity(record, header, payload);
        // Only the default case of CollectLayerPolylines fills this list. A top-level polyline on
        // the sew, boundary or internal layer leaves it empty, so its record is dropped and it is
        // counted under "POLYLINE" below.
        if (!record.m_otherPolylines.empty()) {
            m_blocks.push_back(std::move(record));
            ++topLevel;
        } else if (header.status == 0 && header.type != DxfEntityText && header.type != DxfEntityInsert) {
            ++m_notImported[EntityName(header.type)];
        }
    }
    FinishBlocks();
}

bool DxfModel::IsNonAama() const
{
    // True for an empty m_blocks as well. Records from top-level polylines never change the
    // answer, because they are kept only for their unclassified lines.
    for (const DxfBlock& block : m_blocks) {
        if (!block.m_boundaryPolylines.empty() || !block.m_sewPolylines.empty())
            return false;
    }
    return true;
}

bool DxfModel::HasImportableLines() const
{
    const auto hasLine = [](const std::vector<DxfPolyline>& polylines) {
        return std::any_of(polylines.begin(), polylines.end(),
            [](const DxfPolyline& polyline) { return polyline.m_points.size() >= 2; });
    };
    return std::any_of(m_blocks.begin(), m_blocks.end(), [&](const DxfBlock& block) {
        // Grain lines, notches and curve points do not count here, so a block holding nothing else
        // has no importable lines.
        return !block.m_circles.empty() || hasLine(block.m_sewPolylines) || hasLine(block.m_boundaryPolylines)
            || hasLine(block.m_internalPolylines) || hasLine(block.m_otherPolylines);
    });
}

void DxfModel::CollectLayerPolylines(DxfBlock& block, const DxfVertexData* vertices, std::int32_t count,
    std::int32_t flags, std::int32_t layer, std::int32_t roleMark) const
{
    std::vector<vec2> points;
    // A null vertex array gives a polyline without points. It is stored all the same, and
    // HasImportableLines passes over it because it asks for two points.
    for (std::int32_t i = 0; i < count && vertices != nullptr; ++i)
        points.push_back({Scaled(vertices[i].x), Scaled(vertices[i].y)});
    DxfPolyline polyline(std::move(points), flags != 0, layer, roleMark);
    switch (layer) {
    case DxfLayerSewLine:
        block.m_sewPolylines.push_back(std::move(polyline));
        break;
    case DxfLayerBoundary:
        block.m_boundaryPolylines.push_back(std::move(polyline));
        break;
    case DxfLayerInternalLine:
        block.m_internalPolylines.push_back(std::move(polyline));
        break;
    default:
        block.m_otherPolylines.push_back(std::move(polyline));
        break;
    }
}

void DxfModel::AddLineEntity(std::int32_t layer, DxfBlock& block, double x1, double y1, double x2, double y2) const
{
    std::vector<vec2> points {{Scaled(x1), Scaled(y1)}, {Scaled(x2), Scaled(y2)}};
    // Only the grain layer is told apart. A LINE on any other layer, the boundary layer included,
    // becomes a two-point internal line with the base line role, so LINE entities never make a
    // block count as AAMA.
    if (layer == DxfLayerGrainLine)
        block.m_grainLines.push_back({std::move(points), DxfLayerGrainLine});
    else
        block.m_internalPolylines.emplace_back(std::move(points), false, DxfLayerInternalLine, DxfRoleBaseLine);
}

void DxfModel::AddBlockEntity(DxfBlock& block, const DxfEntityHeader& header, const DxfEntityPayload& payload) const
{
    switch (header.type) {
    case DxfEntityLine: {
        const DxfLineData& line = payload.line;
        AddLineEntity(line.layerCode, block, line.start.x, line.start.y, line.end.x, line.end.y);
        break;
    }
    case DxfEntityPoint: {
        const DxfPointData& point = payload.point;
        const vec2 position(Scaled(point.position.x), Scaled(point.position.y));
        // Points on other layers are dropped. A notch's position is scaled but its angle is not,
        // since the unit factor applies to lengths: with a factor of 25.4, x = 2 becomes 50.8
        // while an angle of 90 stays 90.
        if (point.layerCode == DxfLayerCurvePoint)
            block.m_curvePoints.push_back(position);
        else if (point.layerCode == DxfLayerNotch)
            block.m_notches.push_back({position.x, position.y, ToFloat(point.angle)});
        break;
    }
    case DxfEntityCircle: {
        const DxfCircleData& circle = payload.circle;
        block.m_circles.push_back({Scaled(circle.centre.x), Scaled(circle.centre.y), Scaled(circle.radius)});
        break;
    }
    case DxfEntityPolyline: {
        const DxfPolylineData& polyline = payload.polyline;
        CollectLayerPolylines(block, polyline.vertices, polyline.vertexCount, polyline.flags, polyline.layerCode,
            polyline.group250);
        break;
    }
    // Other kinds inside a block are dropped without being counted; m_notImported covers top-level
    // entities only.
    default:
        break;
    }
}

// A TEXT changes the model and leaves the record empty, which is why ImportDrawing leaves TEXT out
// of its count of entities that gave nothing.
void DxfModel::ReadTopLevelEntity(DxfBlock& block, const DxfEntityHeader& header, const DxfEntityPayload& payload)
{
    if (header.type == DxfEntityText) {
        ReadTextEntity(payload.text.text);
    } else if (header.type == DxfEntityPolyline) {
        const DxfPolylineData& polyline = payload.polyline;
        CollectLayerPolylines(block, polyline.vertices, polyline.vertexCount, polyline.flags, polyline.layerCode,
            polyline.group250);
    }
}

// Takes the author or version out of a text that starts with that word, in any case. "Author:
// Tandrel 5" loses the word and the colon, is trimmed to "Tandrel 5" and sets m_ownFile. "Version:
// 12" gives 12, while "Version 1.5" is no whole number and gives 0. Other texts change nothing,
// and a later matching text replaces the value of an earlier one.
void DxfModel::ReadTextEntity(const char* text)
{
    QString t = QString::fromLocal8Bit(text).trimmed();
    const QString author = QStringLiteral("Author");
    const QString version = QStringLiteral("Version");
    if (t.left(author.size()).compare(author, Qt::CaseInsensitive) == 0) {
        t.remove(author, Qt::CaseInsensitive);
        t.remove(QLatin1Char(':'));
        m_author = t.trimmed();
        m_ownFile = m_author.startsWith(QLatin1String("Tandrel"), Qt::CaseInsensitive)
            || m_author.startsWith(QLatin1String("Trevik 3D"), Qt::CaseInsensitive);
    }
    if (t.startsWith(version, Qt::CaseInsensitive)) {
        t.remove(version, Qt::CaseInsensitive);
        t.remove(QLatin1Char(':'));
        bool ok = false;
        const int number = t.trimmed().toInt(&ok, 10);
        m_version = ok ? number : 0;
    }
}

// Loops are closed before points are marked, so MarkCoincidentPoints sees the sew and boundary
// polylines as CloseLoops left them. Internal polylines are marked but not closed; the
// unclassified ones are left alone.
void DxfModel::FinishBlocks()
{
    for (DxfBlock& block : m_blocks) {
        block.CloseLoops(block.m_sewPolylines);
        block.CloseLoops(block.m_boundaryPolylines);
        block.MarkCoincidentPoints(block.m_sewPolylines);
        block.MarkCoincidentPoints(block.m_boundaryPolylines);
        block.MarkCoincidentPoints(block.m_internalPolylines);
    }
}

} // namespace Tandrel
