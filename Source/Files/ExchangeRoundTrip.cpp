/*
 * Each round trip writes the editor's patterns to path, reads that file into a temporary
 * PatternEditor and measures how far the outline points moved. A failed write or read returns at
 * once with the later fields at their defaults, so IsIdentical is false. After the comparison
 * ReleasePatterns empties the temporary editor; the file stays at path.
 */
#include "Files/ExchangeRoundTrip.h"

#include "Files/Dxf/DxfExporter.h"
#include "Files/Dxf/DxfModel.h"
#include "Files/Pacx/PacxFile.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Lines/LineGeometry.h"

#include <algorithm>
#include <vector>

namespace Tandrel {

namespace {

// Each line's start and control points, in the editor's coordinates.
std::vector<vec2> OutlinePoints(const Pattern& pattern)
{
    // The world matrix brings position and rotation into the points, so a pattern that kept its
    // shape but came back elsewhere shows as a deviation.
    const mat3 world = pattern.GetWorldMatrix();
    std::vector<vec2> points;
    for (const Line* line : pattern.GetLineList()) {
        points.push_back(LineGeometry::Transform(world, line->GetStart()->GetPosition()));
        for (const Point* control : line->GetControlPoints())
            points.push_back(LineGeometry::Transform(world, control->GetPosition()));
    }
    return points;
}

// Pairs patterns and points by index, so both must come back in the order they were written. With
// 3 patterns written and 2 read, samePointCounts is false from the start, yet the first two are
// still measured.
void Compare(const PatternList& written, const PatternList& read, ExchangeRoundTrip& result)
{
    result.patternsWritten = written.Size();
    result.patternsRead = read.Size();
    result.samePointCounts = written.Size() == read.Size();
    for (std::size_t i = 0; i < std::min(written.Size(), read.Size()); ++i) {
        const std::vector<vec2> a = OutlinePoints(*written[i]);
        const std::vector<vec2> b = OutlinePoints(*read[i]);
        result.samePointCounts = result.samePointCounts && a.size() == b.size();
        for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
            result.maxDeviation = std::max(result.maxDeviation, (a[k] - b[k]).Length());
    }
}

// The read editor's patterns go the way the scene root releases them.
void ReleasePatterns(PatternEditor& editor)
{
    PatternList& patterns = editor.GetPatternList();
    for (Pattern* pattern : patterns) {
        editor.RemoveChild(pattern);
        // Patterns held by the library are released through it; the others drop their reference
        // and are deleted here. The list still holds these pointers until Clear, so nothing may
        // follow them after the loop.
        if (g_Library.GetPatterns().Contains(pattern)) {
            g_Library.ReleasePattern(pattern);
        } else {
            pattern->ReleaseReference();
            delete pattern;
        }
    }
    patterns.Clear();
}

} // namespace

ExchangeRoundTrip RoundTripDxf(PatternEditor& editor, const QString& path)
{
    ExchangeRoundTrip result;
    result.written = DxfExportPatterns(DxfExporter(editor.GetPatternList()), path, false);
    if (!result.written)
        return result;
    // A unit factor of 1 and no swapping of cutting and sewing lines keep the coordinates as
    // exported.
    DxfModel model(1.0f, false);
    result.read = model.LoadFile(path);
    if (!result.read)
        return result;
    model.ImportDrawing();
    PatternEditor readEditor;
    readEditor.GetPatternList().ImportDxfAama(&readEditor, model, 0);
    Compare(editor.GetPatternList(), readEditor.GetPatternList(), result);
    ReleasePatterns(readEditor);
    return result;
}

ExchangeRoundTrip RoundTripPacx(PatternEditor& editor, const QString& path)
{
    ExchangeRoundTrip result;
    std::vector<std::int32_t> gids;
    result.written = PacxFile(&editor, false).Write(path, gids);
    if (!result.written)
        return result;
    PatternEditor readEditor;
    PacxFile document(&readEditor, false);
    result.read = document.Read(path);
    if (!result.read)
        return result;
    // Needs the patterns and version that Read has just put into document.
    readEditor.GetPatternList().BuildFromPacX(document.patterns, &readEditor, document.version);
    Compare(editor.GetPatternList(), readEditor.GetPatternList(), result);
    ReleasePatterns(readEditor);
    return result;
}

} // namespace Tandrel
