// The DXF export of the pattern editor: every pattern becomes one block in
// the DXF-AAMA layer convention (outline on layer 1, or 14 with the swap
// option; turn, curve and notch points on layers 2, 3 and 4; grain line on
// 7; internal shapes and base lines on 8), in editor coordinates, with the
// role mark in group 250 that the import reads back. Of a pattern only its
// outline, notches, internal shapes, base lines and grain line are written.
#pragma once

#include "Files/Dxf/DxfBlock.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace Tandrel {

class Line;
class PatternList;
class Shape2D;

// One exported outline, internal shape or base line.
struct DxfShape {
    bool m_open = false;
    std::vector<vec2> m_vertices;
    // Written as POINTs on layer 3.
    std::vector<vec2> m_curvePoints;
    // The end point of every line, written as POINTs on layer 2.
    std::vector<vec2> m_turnPoints;
    // A pattern outline's notches, angle in degrees (layer 4).
    std::vector<DxfNotch> m_notches;
};

// One pattern.
struct DxfExportBlock {
    QString m_name;
    DxfShape m_shape;
    std::vector<DxfShape> m_internalShapes;
    std::vector<DxfShape> m_baseLineShapes;
    // The ends of the grain line's segments.
    std::vector<vec2> m_grainPoints;
};

// Refers to the editor's pattern list for one export.
class DxfExporter {
public:
    explicit DxfExporter(const PatternList& patterns)
        : m_patterns(patterns)
    {
    }
    const PatternList& Patterns() const { return m_patterns; }

private:
    const PatternList& m_patterns;
};

// One block per pattern in list order, sampled in editor coordinates.
std::vector<DxfExportBlock> DxfBuildExportBlocks(const DxfExporter& exporter);
// The whole file text; the blocks are emptied afterwards.
QByteArray DxfWriteDrawing(std::vector<DxfExportBlock>& blocks, bool swapCutAndSew);
// Builds and writes the file beside path, then renames it into place. False,
// with a message and the old file kept, when it cannot be written.
bool DxfExportPatterns(const DxfExporter& exporter, const QString& path, bool swapCutAndSew);

// The conversion steps.
void DxfExportLine(DxfShape& shape, const Line& line, const mat3& matrix, bool closed);
// A shape without lines adds nothing.
void DxfExportShape(DxfShape& shape, const Shape2D& source, const mat3& matrix);
// Pairs of (position, direction point); a last unpaired point is ignored.
void DxfExportNotches(DxfShape& shape, const std::vector<vec2>& notchPoints, const mat3& matrix);

} // namespace Tandrel
