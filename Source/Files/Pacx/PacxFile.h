// The XML garment document (".pacx") in memory: one object serves one read
// or one write and is discarded afterwards. Read parses and checks a
// document into the records of PacxRecords.h, reporting each broken rule in
// a message box and repairing, skipping or dropping what breaks it; Write
// saves the pattern editor's garment. The object owns its records; the
// pattern editor is the caller's.
#pragma once

#include "PatternEditor/Patterns/PacxRecords.h"

#include <QString>

#include <cstdint>
#include <unordered_set>
#include <vector>

class QDomElement;
class QDomNode;
class QIODevice;

namespace Tandrel {

class PatternEditor;

class PacxFile {
public:
    PacxFile(PatternEditor* patternEditor, bool keepSharedEndPoints);
    // usedGids: ids the caller already uses; a document id among them is
    // replaced while reading.
    PacxFile(PatternEditor* patternEditor, const std::vector<std::int32_t>& usedGids, bool keepSharedEndPoints);
    PacxFile(const PacxFile&) = delete;
    PacxFile& operator=(const PacxFile&) = delete;
    PacxFile(PacxFile&&) = default;
    PacxFile& operator=(PacxFile&&) = default;

    // True when at least one pattern was accepted. Appends to patterns and
    // overwrites avatar; nothing is rolled back after a message.
    bool Read(const QString& path);
    // The same on an open device (the whole content is parsed); the device
    // is closed afterwards.
    bool ReadDevice(QIODevice& device);
    // Writes the editor's garment beside the path and renames it into place;
    // appends every GID written to gids. False, with a message and the old
    // file kept, when the file cannot be written.
    bool Write(const QString& path, std::vector<std::int32_t>& gids);

    PatternEditor* patternEditor = nullptr;
    // False: each line loses an end point that repeats the start point of
    // another line of the same shape.
    bool keepSharedEndPoints = false;
    std::vector<std::int32_t> usedGids;
    // Source of replacement GIDs.
    std::uint32_t gidCounter = 0;
    // The largest GID read, after renumbering.
    std::uint32_t maxGid = 0;
    float version = 0.0f;
    std::vector<PacxPattern> patterns;
    PacxAvatar avatar;
    // The file Read was given; its folder is where a custom avatar file is
    // looked for.
    QString path;

private:
    bool RequireAttribute(const QDomNode& node, const QString& attribute, const QString& gidText) const;
    std::uint32_t UniqueGid(std::uint32_t gid);
    void ReadAvatarElement(const QDomElement& element);
    bool ReadPatternElement(const QDomElement& element);
    void ReadInstanceElement(const QDomElement& element, PacxPattern& pattern);
    mat3 ReadTransformMatrix(const QDomElement& element, const QString& patternName) const;
    void ReadArrangementElement(const QDomElement& element, PacxArrangement& arrangement) const;
    void ReadBoundaryShape(const QDomElement& element, PacxPattern& pattern);
    void ReadInternalShape(const QDomElement& element, PacxPattern& pattern);
    // Reads the "Line" children of a shape into lines; false when one of
    // them was rejected.
    bool ReadShapeLines(const QDomElement& element, const PacxPattern& pattern, std::vector<PacxLine>& lines);
    bool ReadLineElement(const QDomElement& element, const PacxPattern& pattern, PacxLine& line);
    void ReadNotchPointElement(const QDomElement& element, PacxPattern& pattern) const;
    void ReadLinkMarkElement(const QDomElement& element, PacxPattern& pattern) const;
    static void DropSharedEndPoints(PacxPattern& pattern);

    std::unordered_set<std::uint32_t> m_UsedGidSet;
};

// Outline checks of the reader, on the lines' first and last points.
// Closed: the first point of the first line equals the last point of the
// last line exactly. Joined: every line's last point lies within 0.1 (open
// bounds, single precision) of the next line's first point, and with closed
// the last line's last point of the first line's first point.
bool IsOutlineClosed(const std::vector<PacxLine>& lines);
bool AreLinesJoined(const std::vector<PacxLine>& lines, bool closed);

} // namespace Tandrel
