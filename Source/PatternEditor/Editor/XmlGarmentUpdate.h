// Pieces of the XML garment updates that stand alone: the fold value of a
// sewing record's angle, a partner-XML seam as the editor's sewing record,
// and one pattern's arrangement brought in line with its record.
#pragma once

#include <cstdint>
#include <vector>

namespace Tandrel {

struct AmxArrangement;
struct AmxReader;
struct AmxSeam;
class Pattern;
class PatternEditor;
struct SewingRecord;

// sin(((angle - 180) / 360) x pi) for an angle in degrees: 180 is flat (0),
// 360 gives 1 and 0 gives -1.
float SewingFoldValue(float angleDegrees);

// The two sides of the seam as the editor links them: a side's pattern is
// its placement's id. A side on a sew line runs along that line, between
// the first and last segment's ratios when it has two segments or more,
// else along the whole line; a side on an inner shape runs from the first
// segment's line at its ratio to the last segment's line at its ratio.
// False for a seam without exactly two sides, a side on an inner shape
// without segments, or a side whose ratios are not fractions of a line
// (0 to 1).
bool SewingRecordFromAmxSeam(const AmxSeam& seam, SewingRecord& record);

// Every placed outline and inner shape of the document is one the outline
// builder can build whole: finite positions within reach, cubic Bezier
// lines of whole chains, a span of its own on the outline for every line.
// Empty outlines are left to the importer, which skips them.
bool HasBuildableParts(const AmxReader& reader);

// The arrangement point named by the record (the last of equal names), the
// offset (offset - 50) x 2 and the orientation, each where it differs
// (changed is then set); an invisible record puts the pattern's file id on
// removals.
void ApplyArrangementFromXml(PatternEditor& editor, Pattern& pattern, const AmxArrangement& record, bool& changed,
    std::vector<std::int32_t>& removals);

} // namespace Tandrel
