// Reads a partner XML pattern document (".amx") into plain records: the
// pieces of the master size with their lines checked and their point codes
// turned into curve codes, the seams and the arrangement records (with the
// mirror placements they ask for). It creates no patterns; the pattern
// editor hands the records to PatternList::ImportAmxParts and its own seam
// and arrangement steps. The reader owns its records; a second Load appends.
#pragma once

#include "Files/Amx/AmxRecords.h"

#include <QString>

#include <vector>

class QDomElement;
class QIODevice;

namespace Tandrel {

class AmxReader {
public:
    AmxReader() = default;
    AmxReader(const AmxReader&) = delete;
    AmxReader& operator=(const AmxReader&) = delete;

    // False, after a message (nothing for an empty path), when the file
    // cannot be opened or is not well-formed XML.
    bool Load(const QString& path);
    // Parses the device's whole content and closes it.
    bool Parse(QIODevice& device);

    std::vector<AmxPart> parts;
    std::vector<AmxSeam> seams;
    std::vector<AmxArrangement> arrangements;

private:
    static std::int32_t ReadSizeTable(const QDomElement& element);
    void ReadPart(const QDomElement& element, std::int32_t masterSize);
    static AmxLine ReadLine(const QDomElement& element, std::int32_t kind, bool reverse, std::int32_t gid);
    static void ReadNotch(const QDomElement& element, AmxPart& part);
    static void ReadButton(const QDomElement& element, AmxPart& part);
    static void ReadLinkMark(const QDomElement& element, AmxPart& part);
    static void ReadInternalLines(const QDomElement& element, AmxPart& part);
    static void ReadInternalPoint(const QDomElement& element, AmxPart& part);
    static bool CheckLines(std::vector<AmxLine>& lines);
    static bool CheckInternalShapes(std::vector<AmxInternalShape>& shapes);
    static void RemoveZeroTypePoints(AmxLine& line);
    static void ConvertPointTypes(AmxLine& line);
    void ReadSewing(const QDomElement& element);
    static void ReadSeamSegments(const QDomElement& element, AmxSeamSide& side);
    void ReadArrangement(const QDomElement& element);
    void Finish();
    bool IsInternalShapeGid(std::int32_t gid) const;
};

} // namespace Tandrel
