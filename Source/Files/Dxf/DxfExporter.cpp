/*
 * Turns the patterns of an exporter into DXF text and saves it. DxfBuildExportBlocks collects one
 * block per pattern, already transformed: outline, notches, internal shapes, base lines and grain
 * points. DxfWriteDrawing then writes each block as a BLOCK and places it with an INSERT of the
 * same name. DxfExportPatterns runs both and stores the result. The DxfExport functions append to
 * the shape they are given, so a shape must start out empty and its lines must arrive in drawing
 * order.
 */
#include "Files/Dxf/DxfExporter.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/PatternList.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <charconv>

namespace Tandrel {

namespace {

constexpr char AUTHOR_TEXT[] = "Author:Tandrel Keldar 2";
constexpr int WRITTEN_VERSION = 1;
constexpr int BLOCK_FLAGS = 64;
constexpr int TEXT_LAYER = 1;
constexpr double TEXT_HEIGHT = 0.25;
constexpr int GRAIN_LAYER = DxfLayerGrainLine;

// The point is dereferenced unchecked, so callers must pass one that exists.
vec2 Transformed(const mat3& m, const Point* point)
{
    return LineGeometry::Transform(m, point->GetPosition());
}

// The group writer: a two-space code line, then the value line.
class DxfText {
public:
    void String(int code, const QByteArray& value) { Code(code) += value + '\n'; }
    void Integer(int code, int value) { Code(code) += QByteArray::number(value) + '\n'; }
    // Fixed notation with six decimals and a point, whatever the locale.
    void Real(int code, double value)
    {
        // A value in float range fits: at most 39 digits before the point, plus sign, point and
        // six decimals, make 47 characters.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        Code(code).append(buffer, result.ptr - buffer).append('\n');
    }
    QByteArray& Bytes() { return m_Bytes; }

private:
    QByteArray& Code(int code) { return m_Bytes += "  " + QByteArray::number(code) + '\n'; }
    QByteArray m_Bytes;
};

// A value on one line: line breaks in a name would start new groups.
QByteArray OneLine(const QString& text)
{
    // Each break character becomes one space, so a CR LF pair leaves two. The bytes are in the
    // local 8-bit encoding.
    QByteArray bytes = text.toLocal8Bit();
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

// Flags 1 marks the polyline as closed, 0 as open. The role mark goes into group 250, which tells
// outline, internal shape and base line apart where the layer is the same.
void WritePolyline(DxfText& out, int layer, const std::vector<vec2>& vertices, int flags, int roleMark)
{
    out.String(0, "POLYLINE");
    out.Integer(8, layer);
    out.Integer(66, 1);
    out.Integer(70, flags);
    out.Integer(250, roleMark);
    for (const vec2& v : vertices) {
        out.String(0, "VERTEX");
        // The layer is repeated on each vertex because DxfPolylineData takes its layer code from
        // the VERTEX records, not from the POLYLINE.
        out.Integer(8, layer);
        out.Real(10, v.x);
        out.Real(20, v.y);
        out.Real(50, 0.0);
    }
    out.String(0, "SEQEND");
}

void WritePoint(DxfText& out, int layer, const vec2& p, double angle)
{
    out.String(0, "POINT");
    out.Integer(8, layer);
    out.Real(10, p.x);
    out.Real(20, p.y);
    out.Real(50, angle);
}

void WriteLine(DxfText& out, int layer, const std::vector<vec2>& points)
{
    // Writes nothing for another layer or fewer than two points; points after the second are
    // ignored.
    if (layer != GRAIN_LAYER || points.size() < 2)
        return;
    out.String(0, "LINE");
    out.Integer(8, GRAIN_LAYER);
    out.Real(10, points[0].x);
    out.Real(20, points[0].y);
    out.Real(11, points[1].x);
    out.Real(21, points[1].y);
}

void WriteText(DxfText& out, const QByteArray& text, const vec2& position)
{
    out.String(0, "TEXT");
    out.Integer(8, TEXT_LAYER);
    out.Real(10, position.x);
    out.Real(20, position.y);
    out.Real(40, TEXT_HEIGHT);
    out.Real(50, 0.0);
    out.String(1, text);
    out.String(7, "STANDARD");
}

void WriteShapePoints(DxfText& out, const DxfShape& shape)
{
    for (const vec2& p : shape.m_turnPoints)
        WritePoint(out, DxfLayerTurnPoint, p, 0.0);
    for (const vec2& p : shape.m_curvePoints)
        WritePoint(out, DxfLayerCurvePoint, p, 0.0);
}

// The whole name must match, in upper or lower case; "Pattern2D copy" is not a default name.
bool IsDefaultPatternName(const QString& name)
{
    return name.compare(QLatin1String("Pattern2D"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Appends one line's vertices, its inner points as curve points and its end as a turn point. With
// closed set, a straight line from A to B adds only the vertex A, yet B still becomes a turn
// point.
void DxfExportLine(DxfShape& shape, const Line& line, const mat3& matrix, bool closed)
{
    const std::size_t controls = line.GetControlPoints().Size();
    // A closed shape leaves out each line's end point: it is the next
    // line's start point.
    const std::size_t count = closed ? controls + 1 : controls + 2;
    switch (line.GetKind()) {
    case Line::STRAIGHT:
    case Line::CUBIC_CURVE:
        for (std::size_t i = 0; i < count; ++i) {
            const vec2 p = Transformed(matrix, line.GetPointAt(static_cast<unsigned>(i)));
            shape.m_vertices.push_back(p);
            // The control points lie on the curve.
            if (line.GetKind() == Line::CUBIC_CURVE && i >= 1 && i <= controls)
                shape.m_curvePoints.push_back(p);
        }
        break;
    default: {
        // Quadratic curves, Bezier chains and arcs go as their samples.
        const std::vector<Point>& samples = line.GetSamples();
        const std::size_t m = samples.size();
        // With five samples, a closed shape takes the first four, an open one all five. The m > 0
        // test keeps an empty sample list from wrapping around to a huge count.
        const std::size_t taken = closed && m > 0 ? m - 1 : m;
        for (std::size_t i = 0; i < taken; ++i) {
            const vec2 p = Transformed(matrix, &samples[i]);
            shape.m_vertices.push_back(p);
            // Only inner samples are curve points: of five, those at 1, 2 and 3. The end of the
            // line is recorded as a turn point below.
            if (i >= 1 && i + 1 < m)
                shape.m_curvePoints.push_back(p);
        }
        break;
    }
    }
    shape.m_turnPoints.push_back(Transformed(matrix, line.GetEnd()));
}

// A shape without lines leaves the target untouched, with no vertices, by which
// DxfBuildExportBlocks recognises and drops it.
void DxfExportShape(DxfShape& shape, const Shape2D& source, const mat3& matrix)
{
    const LineList& lines = source.GetLineList();
    if (lines.IsEmpty())
        return;
    const bool closed = lines.IsClosed();
    for (const Line* line : lines)
        DxfExportLine(shape, *line, matrix, closed);
    // Since the lines left out their end points, the first point is repeated to finish the ring: a
    // triangle of straight lines gives A, B, C, A.
    if (closed) {
        const PointList& points = source.GetPointList();
        const Point* first = points.IsEmpty() ? lines.Front()->GetStart() : points[0];
        shape.m_vertices.push_back(Transformed(matrix, first));
    }
    shape.m_open = !closed;
}

// The input is a flat list of pairs, the notch position followed by a second point that gives its
// direction. An odd last point is ignored, and an empty list adds nothing.
void DxfExportNotches(DxfShape& shape, const std::vector<vec2>& notchPoints, const mat3& matrix)
{
    for (std::size_t i = 0; i + 1 < notchPoints.size(); i += 2) {
        const vec2& p = notchPoints[i];
        const vec2 own = notchPoints[i + 1] - p;
        // The direction turns with the pattern, like the position.
        vec2 direction(matrix[0] * own.x + matrix[3] * own.y, matrix[1] * own.x + matrix[4] * own.y);
        Normalize2D(direction);
        float angle = AngleDegrees(direction.x, direction.y) - AngleDegrees(1.0f, 0.0f);
        // Brings negative angles into the range up to 360: -90 becomes 270.
        if (angle < 0.0f)
            angle += 360.0f;
        const vec2 position = LineGeometry::Transform(matrix, p);
        shape.m_notches.push_back({position.x, position.y, angle});
    }
}

std::vector<DxfExportBlock> DxfBuildExportBlocks(const DxfExporter& exporter)
{
    std::vector<DxfExportBlock> blocks;
    const PatternList& patterns = exporter.Patterns();
    for (std::size_t i = 0; i < patterns.Size(); ++i) {
        Pattern& pattern = *patterns[i];
        DxfExportBlock block;
        // The index replaces the default name, so patterns that were never renamed get different
        // block names: the first in the list becomes Pattern_0, the third Pattern_2.
        block.m_name = IsDefaultPatternName(pattern.GetName()) ? QStringLiteral("Pattern_%1").arg(i) : pattern.GetName();
        const mat3& own = pattern.GetLocalMatrix();
        // Passed as closed without a repeated first vertex; the closed flag that DxfWriteDrawing
        // sets on the outline supplies the last edge.
        for (const Line* line : pattern.GetLineList())
            DxfExportLine(block.m_shape, *line, own, true);
        DxfExportNotches(block.m_shape, pattern.GetNotchPoints(), own);
        const mat3 world = pattern.GetWorldMatrix();
        for (const Shape2D* shape : pattern.GetInternalShapes()) {
            DxfShape exported;
            // Internal shapes and base lines are chained to the pattern's world matrix, while
            // outline and notches above use its local matrix alone.
            DxfExportShape(exported, *shape, world * shape->GetLocalMatrix());
            if (!exported.m_vertices.empty())
                block.m_internalShapes.push_back(std::move(exported));
        }
        for (const DummyShape2D* baseLine : pattern.GetBaseLines()) {
            if (baseLine->GetDummyType() == DummyShape2D::DUMMY_TYPE_AAMA)
                continue;
            DxfShape exported;
            DxfExportShape(exported, *baseLine, world * baseLine->GetLocalMatrix());
            if (!exported.m_vertices.empty())
                block.m_baseLineShapes.push_back(std::move(exported));
        }
        for (const DummyShape2D* baseLine : pattern.GetBaseLines()) {
            // The first matching base line that has lines supplies the grain; later ones are
            // passed over. AAMA base lines, skipped in the loop above, can still supply it here.
            if (!block.m_grainPoints.empty())
                break;
            if (baseLine->GetExchangeLayer() != DummyShape2D::EXCHANGE_LAYER_7)
                continue;
            const mat3 m = world * baseLine->GetLocalMatrix();
            for (const Line* line : baseLine->GetLineList()) {
                // Start and end of every line are collected, but WriteLine uses the first two
                // points, so the grain is the first line.
                block.m_grainPoints.push_back(Transformed(m, line->GetStart()));
                block.m_grainPoints.push_back(Transformed(m, line->GetEnd()));
            }
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// Empties the caller's blocks once the text is complete, so they cannot be written a second time.
QByteArray DxfWriteDrawing(std::vector<DxfExportBlock>& blocks, bool swapCutAndSew)
{
    DxfText out;
    out.String(0, "SECTION");
    out.String(2, "HEADER");
    out.String(0, "ENDSEC");
    out.String(0, "SECTION");
    out.String(2, "BLOCKS");
    // The swap changes the layer of the pattern outlines only; internal shapes, notches and grain
    // keep theirs.
    const int outlineLayer = swapCutAndSew ? DxfLayerSewLine : DxfLayerBoundary;
    for (const DxfExportBlock& block : blocks) {
        out.String(0, "BLOCK");
        out.Integer(8, 0);
        out.String(2, OneLine(block.m_name));
        out.Integer(70, BLOCK_FLAGS);
        out.Integer(10, 0);
        out.Integer(20, 0);
        WritePolyline(out, outlineLayer, block.m_shape.m_vertices, 1, DxfRoleOutline);
        if (block.m_grainPoints.size() >= 2)
            WriteLine(out, GRAIN_LAYER, block.m_grainPoints);
        WriteShapePoints(out, block.m_shape);
        for (const DxfNotch& notch : block.m_shape.m_notches)
            WritePoint(out, DxfLayerNotch, vec2(notch.x, notch.y), notch.angle);
        for (const DxfShape& shape : block.m_internalShapes) {
            WritePolyline(out, DxfLayerInternalLine, shape.m_vertices, shape.m_open ? 0 : 1, DxfRoleInternalShape);
            WriteShapePoints(out, shape);
        }
        for (const DxfShape& shape : block.m_baseLineShapes) {
            WritePolyline(out, DxfLayerInternalLine, shape.m_vertices, shape.m_open ? 0 : 1, DxfRoleBaseLine);
            WriteShapePoints(out, shape);
        }
        out.String(0, "ENDBLK");
    }
    out.String(0, "ENDSEC");
    out.String(0, "SECTION");
    out.String(2, "ENTITIES");
    WriteText(out, AUTHOR_TEXT, vec2(0.0f, 0.0f));
    WriteText(out, "Version:" + QByteArray::number(WRITTEN_VERSION), vec2(0.0f, 0.0f));
    for (const DxfExportBlock& block : blocks) {
        out.String(0, "INSERT");
        out.Integer(8, TEXT_LAYER);
        // Must pass through OneLine exactly as the BLOCK name did, because an INSERT finds its
        // block by name.
        out.String(2, OneLine(block.m_name));
        out.Real(10, 0.0);
        out.Real(20, 0.0);
    }
    out.String(0, "ENDSEC");
    out.String(0, "EOF");
    blocks.clear();
    return out.Bytes();
}

bool DxfExportPatterns(const DxfExporter& exporter, const QString& path, bool swapCutAndSew)
{
    std::vector<DxfExportBlock> blocks = DxfBuildExportBlocks(exporter);
    const QByteArray text = DxfWriteDrawing(blocks, swapCutAndSew);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    // The steps stop at the first failure, so a short write is never committed. Text mode turns
    // each line feed into the platform's line ending.
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(text) == text.size() && file.commit();
    if (!ok)
        ShowMessage(QCoreApplication::translate("DxfExporter", "Cannot write file %1:\n%2.").arg(path, file.errorString()));
    return ok;
}

} // namespace Tandrel
