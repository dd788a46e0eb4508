// Writes the pattern editor's patterns in an exchange format and reads them
// back into an editor of their own, comparing count and outline points:
// the program's check that what it writes it reads again.
#pragma once

#include <QString>

#include <cstddef>

namespace Tandrel {

class PatternEditor;

struct ExchangeRoundTrip {
    // Outline points may move this far (millimetres) and still be the same.
    static constexpr float TOLERANCE = 0.001f;

    bool written = false;
    bool read = false;
    std::size_t patternsWritten = 0;
    std::size_t patternsRead = 0;
    // Every pattern came back with as many outline points.
    bool samePointCounts = false;
    // The largest distance between a written and a read outline point, in
    // the editor's coordinates.
    float maxDeviation = 0.0f;

    bool IsIdentical() const
    {
        return written && read && patternsRead == patternsWritten && samePointCounts && maxDeviation <= TOLERANCE;
    }
};

// The DXF-AAMA export read back by DxfModel and PatternList::ImportDxfAama.
ExchangeRoundTrip RoundTripDxf(PatternEditor& editor, const QString& path);
// The PacX document read back by PacxFile::Read and PatternList::BuildFromPacX.
ExchangeRoundTrip RoundTripPacx(PatternEditor& editor, const QString& path);

} // namespace Tandrel
