// The "Pattern" elements of a document the pattern writers produced, parsed
// into the builders' records without the garment reader's checks. Enough for
// round trips; a document from elsewhere needs the real reader.
#pragma once

#include "PatternEditor/Patterns/PacxRecords.h"
#include "PatternEditor/Patterns/PatternList.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace TandrelTest {

inline float Attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toFloat();
}

inline mat3 ReadPacxMatrix(const QXmlStreamAttributes& a)
{
    mat3 m = mat3::Identity();
    m[0] = Attribute(a, "R0");
    m[3] = Attribute(a, "R1");
    m[1] = Attribute(a, "R2");
    m[4] = Attribute(a, "R3");
    m[6] = Attribute(a, "X");
    m[7] = Attribute(a, "Y");
    return m;
}

// Each line loses an end point that repeats another line's start, as the
// reader hands lines to the builder of new patterns.
inline void DropSharedEndPoints(std::vector<Tandrel::ParsedLineRecord>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t j = 0; j < lines.size(); ++j) {
            if (i != j && !lines[i].positions.empty() && !lines[j].positions.empty()
                && lines[i].positions.back() == lines[j].positions.front()) {
                lines[i].positions.pop_back();
                break;
            }
        }
    }
}

inline bool IsClosed(const std::vector<Tandrel::ParsedLineRecord>& lines)
{
    return !lines.empty() && !lines.front().positions.empty() && !lines.back().positions.empty()
        && lines.front().positions.front() == lines.back().positions.back();
}

// The arrangement positions come back as offsets from a point at (0, 0).
inline std::vector<Tandrel::PacxPatternRecord> ParsePacxPatterns(const QString& xml, bool dropSharedEnds)
{
    std::vector<Tandrel::PacxPatternRecord> patterns;
    std::vector<Tandrel::ParsedLineRecord>* lines = nullptr;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.name();
        const QXmlStreamAttributes a = reader.attributes();
        if (name == QLatin1String("Pattern")) {
            patterns.emplace_back();
        } else if (name == QLatin1String("Instance")) {
            Tandrel::PacxInstanceRecord instance;
            instance.gid = a.value(QLatin1String("GID")).toUInt();
            instance.patternName = a.value(QLatin1String("PatternName")).toString();
            instance.transform = ReadPacxMatrix(a);
            patterns.back().instances.push_back(instance);
        } else if (name == QLatin1String("Arrangement")) {
            Tandrel::PacxArrangementRecord& r = patterns.back().instances.back().arrangement;
            r.name = a.value(QLatin1String("Name")).toString();
            r.type = a.value(QLatin1String("Type")).toInt();
            r.upDownReverse = a.value(QLatin1String("UpDownReverse")) == QLatin1String("true");
            r.leftRightReverse = a.value(QLatin1String("LeftRightReverse")) == QLatin1String("true");
            r.positionX = (Attribute(a, "PositionX") - 50.0f) / 100.0f;
            r.positionY = (Attribute(a, "PositionY") - 50.0f) / 100.0f;
            r.orientation = Attribute(a, "Orientation") - 180.0f;
            r.offset = (Attribute(a, "Offset") - 50.0f) * 2.0f;
            r.hasArrangement = a.value(QLatin1String("ForceToUpdate")) == QLatin1String("true");
        } else if (name == QLatin1String("BoundaryShape")) {
            lines = &patterns.back().boundaryLines;
        } else if (name == QLatin1String("InternalShape")) {
            Tandrel::PacxInternalShapeRecord shape;
            shape.gid = a.value(QLatin1String("GID")).toUInt();
            shape.hole = a.value(QLatin1String("Hole")) == QLatin1String("true");
            shape.transform = ReadPacxMatrix(a);
            patterns.back().internalShapes.push_back(shape);
            lines = &patterns.back().internalShapes.back().lines;
        } else if (name == QLatin1String("Line")) {
            lines->push_back({a.value(QLatin1String("GID")).toInt(), a.value(QLatin1String("Type")).toInt(), {}});
        } else if (name == QLatin1String("Point")) {
            lines->back().positions.push_back({Attribute(a, "X"), Attribute(a, "Y")});
        } else if (name == QLatin1String("NotchPoint")) {
            patterns.back().notchPoints.push_back({Attribute(a, "StartPointX"), Attribute(a, "StartPointY")});
            patterns.back().notchPoints.push_back({Attribute(a, "EndPointX"), Attribute(a, "EndPointY")});
        } else if (name == QLatin1String("LinkMark")) {
            patterns.back().linkMarkLineGids.push_back(a.value(QLatin1String("LineGID")).toUInt());
        }
    }
    for (Tandrel::PacxPatternRecord& pattern : patterns) {
        pattern.boundaryClosed = IsClosed(pattern.boundaryLines);
        for (Tandrel::PacxInternalShapeRecord& shape : pattern.internalShapes)
            shape.closed = IsClosed(shape.lines);
        if (!dropSharedEnds)
            continue;
        DropSharedEndPoints(pattern.boundaryLines);
        for (Tandrel::PacxInternalShapeRecord& shape : pattern.internalShapes)
            DropSharedEndPoints(shape.lines);
    }
    return patterns;
}

// The "Pattern" elements of the list inside a document root.
inline QString WritePacxPatterns(Tandrel::PatternList& patterns, std::uint32_t& gidCounter)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement("Pacx");
    std::vector<std::int32_t> gids;
    patterns.WritePacX(writer, gids, gidCounter);
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace TandrelTest
