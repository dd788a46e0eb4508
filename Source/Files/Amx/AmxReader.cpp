/*
 * Turns the XML tree into records in three stages: the size table gives the master size, the
 * root's children are read in document order, and seam sides are marked once the pieces are known.
 * Each piece is built in a local record and joins parts only after its lines pass the checks, so
 * later stages see accepted pieces only. ReadLine stores the file's raw point codes; the check
 * methods convert them once, in place. Seams and arrangement entries refer to pieces and
 * placements by gid. The arrangement stage also extends pieces already read, so a mirror placement
 * needs its piece to come earlier in the document.
 */
#include "Files/Amx/AmxReader.h"

#include "Common/ErrorReport.h"
#include "Files/XmlReading.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

// The reader's single-precision link-mark angles: pi / 2 and pi / 6.
constexpr float LINK_MARK_START_ANGLE = 1.5707964f;
constexpr float LINK_MARK_ANGLE_STEP = 0.5235988f;
// Seven points make six steps of 30 degrees, which is the half turn from 90 to 270 degrees. The
// literal type list in ReadLinkMark has one entry per point and must change with this count.
constexpr int LINK_MARK_POINTS = 7;
// An internal point becomes a line this long towards -x.
constexpr float INTERNAL_POINT_LENGTH = 0.5f;
constexpr float FLAT_FOLD_ANGLE = 180.0f;

QString Tr(const char* text)
{
    return QCoreApplication::translate("AmxReader", text);
}

QString Attribute(const QDomElement& element, const char* name)
{
    return element.attribute(QLatin1String(name));
}

float FloatOf(const QDomElement& element, const char* name)
{
    return XmlFloatAttribute(element, QLatin1String(name));
}

std::int32_t IntOf(const QDomElement& element, const char* name)
{
    return XmlIntAttribute(element, QLatin1String(name));
}

bool FlagOf(const QDomElement& element, const char* name)
{
    return XmlFlagAttribute(element, QLatin1String(name));
}

// Every child node, whatever its kind: comments and text count too. A node
// that is not an element reads with every attribute absent.
template <typename Visit> void ForEachChildNode(const QDomElement& element, Visit visit)
{
    // The visitor cannot end the walk: a return inside it only finishes the current child. Callers
    // that test the name skip comments and text, while callers that ignore the name take those
    // nodes as well.
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        visit(child.toElement(), child.nodeName());
}

} // namespace

// A piece rejected for its lines does not make the load fail: ReadPart shows its message, and the
// result stays true as long as the file opened and parsed as XML.
bool AmxReader::Load(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    return OpenXmlFile(file, "AmxReader") && Parse(file);
}

bool AmxReader::Parse(QIODevice& device)
{
    QDomDocument document;
    if (!ParseXmlDocument(device, document, "AmxReader"))
        return false;
    const QDomElement root = document.documentElement();
    // Without a size table the master size is 0: the pieces without a
    // "size" attribute are read.
    std::int32_t masterSize = 0;
    // The size table gets a pass of its own because ReadPart filters on the master size, so a
    // "size" element may stand after the pieces it governs. With several such elements the last
    // one counts.
    ForEachChildNode(root, [&](const QDomElement& child, const QString& name) {
        if (name == QLatin1String("size"))
            masterSize = ReadSizeTable(child);
    });
    // Order matters within this pass only for the arrangement, which searches the pieces read so
    // far. Seams merely store gids here and may come before the pieces they name.
    ForEachChildNode(root, [&](const QDomElement& child, const QString& name) {
        if (name == QLatin1String("parts"))
            ReadPart(child, masterSize);
        else if (name == QLatin1String("sewing"))
            ReadSewing(child);
        else if (name == QLatin1String("arrangement"))
            ReadArrangement(child);
    });
    // Runs after the whole pass, since a seam can name an internal shape of a piece that follows
    // it.
    Finish();
    return true;
}

// Finds the cell of the "indexes" grid at the master row and column and returns its value. The
// result is 0 when there is no grid or no cell matches, the same as for a document without a size
// table.
std::int32_t AmxReader::ReadSizeTable(const QDomElement& element)
{
    const std::int32_t masterRow = IntOf(element, "masterRow");
    const std::int32_t masterCol = IntOf(element, "masterCol");
    const QDomElement indexes = element.firstChildElement(QStringLiteral("indexes"));
    std::int32_t size = 0;
    if (indexes.isNull())
        return size;
    // The walk goes on after a match, so of two cells with the same row and column the later one
    // wins.
    ForEachChildNode(indexes, [&](const QDomElement& cell, const QString&) {
        if (IntOf(cell, "row") == masterRow && IntOf(cell, "col") == masterCol)
            size = IntOf(cell, "value");
    });
    return size;
}

// Reads one piece if it is of the master size; pieces of other sizes are skipped without a
// message.
void AmxReader::ReadPart(const QDomElement& element, std::int32_t masterSize)
{
    if (IntOf(element, "size") != masterSize)
        return;
    AmxPart part;
    part.name = Attribute(element, "name");
    // The piece's point is read before the children because each "pos" copies it into its
    // placement.
    part.x = FloatOf(element, "x");
    part.y = FloatOf(element, "y");
    part.gid = IntOf(element, "gid");
    ForEachChildNode(element, [&](const QDomElement& child, const QString& name) {
        if (name == QLatin1String("pos")) {
            AmxPlacement placement;
            placement.isMirrored = FlagOf(child, "isMirrored");
            placement.gid = IntOf(child, "gid");
            placement.x0 = FloatOf(child, "x0");
            placement.y0 = FloatOf(child, "y0");
            placement.x1 = FloatOf(child, "x1");
            placement.y1 = FloatOf(child, "y1");
            placement.partX = part.x;
            placement.partY = part.y;
            part.placements.push_back(placement);
        } else if (name == QLatin1String("line")) {
            part.lines.push_back(ReadLine(child, AmxLineOutline, false, 0));
        } else if (name == QLatin1String("sewlines")) {
            // The nesting is flattened: each piece of a sew line becomes a line of its own,
            // carrying the parent's gid and direction. The shared gid is what still ties them
            // together.
            ForEachChildNode(child, [&](const QDomElement& sewLine, const QString&) {
                const bool reverse = FlagOf(sewLine, "reverse");
                const std::int32_t gid = IntOf(sewLine, "gid");
                ForEachChildNode(sewLine, [&](const QDomElement& piece, const QString&) {
                    part.sewLines.push_back(ReadLine(piece, AmxLineSewLine, reverse, gid));
                });
            });
        } else if (name == QLatin1String("notch")) {
            ReadNotch(child, part);
        } else if (name == QLatin1String("button")) {
            ReadButton(child, part);
        } else if (name == QLatin1String("linkmark")) {
            ReadLinkMark(child, part);
        } else if (name == QLatin1String("internallines")) {
            ReadInternalLines(child, part);
        } else if (name == QLatin1String("internalpnt")) {
            ReadInternalPoint(child, part);
        }
    });
    // The checks also rewrite the lines: they drop points, convert codes and set the closed flag.
    // The first failure skips the remaining checks, which is harmless because the whole piece is
    // then discarded; the other pieces still load.
    if (!CheckLines(part.lines) || !CheckLines(part.sewLines) || !CheckInternalShapes(part.internalShapes)) {
        ShowMessage(Tr("Failed to load - Invalid line."));
        return;
    }
    parts.push_back(std::move(part));
}

// Collects the "startpt" and "pt" children in document order and skips other nodes. It judges
// nothing: startCount is kept so that the checks can refuse a line with more than one start.
AmxLine AmxReader::ReadLine(const QDomElement& element, std::int32_t kind, bool reverse, std::int32_t gid)
{
    AmxLine line;
    line.kind = kind;
    line.reverse = reverse;
    line.gid = gid;
    ForEachChildNode(element, [&](const QDomElement& child, const QString& name) {
        const bool start = name == QLatin1String("startpt");
        if (!start && name != QLatin1String("pt"))
            return;
        line.points.push_back({FloatOf(child, "x"), FloatOf(child, "y"), IntOf(child, "type")});
        if (start)
            ++line.startCount;
    });
    return line;
}

void AmxReader::ReadNotch(const QDomElement& element, AmxPart& part)
{
    ForEachChildNode(element, [&](const QDomElement& child, const QString& name) {
        if (name == QLatin1String("line"))
            part.notches.push_back(ReadLine(child, AmxLineNotch, false, 0));
    });
}

void AmxReader::ReadButton(const QDomElement& element, AmxPart& part)
{
    ForEachChildNode(element, [&](const QDomElement& child, const QString& name) {
        if (name != QLatin1String("unibutton"))
            return;
        AmxButton button;
        ForEachChildNode(child, [&](const QDomElement& item, const QString& itemName) {
            if (itemName == QLatin1String("line")) {
                button.lines.push_back(ReadLine(item, AmxLineButton, false, 0));
            } else if (itemName == QLatin1String("ellipse")) {
                const float width = FloatOf(item, "width");
                // The centre is taken from any ellipse, but the radius only from a circle: 4 by 4
                // gives 2, while 4 by 3 leaves the radius as it was.
                if (FloatOf(item, "height") == width)
                    button.radius = width * 0.5f;
                button.centreX = FloatOf(item, "x");
                button.centreY = FloatOf(item, "y");
            }
        });
        // A button is kept for its lines; one with only an ellipse is dropped.
        if (!button.lines.empty())
            part.buttons.push_back(std::move(button));
    });
}

void AmxReader::ReadLinkMark(const QDomElement& element, AmxPart& part)
{
    AmxLinkMark mark;
    mark.kind = 1;
    mark.radius0 = FloatOf(element, "radiuses0");
    mark.radius1 = FloatOf(element, "radiuses1");
    mark.centreX = FloatOf(element, "center.x");
    mark.centreY = FloatOf(element, "center.y");
    mark.mirrorType = IntOf(element, "mirrorType");
    mark.isMirror = FlagOf(element, "isMirror");
    for (const float radius : {mark.radius0, mark.radius1}) {
        std::vector<vec2> points;
        for (int j = 0; j < LINK_MARK_POINTS; ++j) {
            const float angle = LINK_MARK_START_ANGLE + static_cast<float>(j) * LINK_MARK_ANGLE_STEP;
            // Subtracting the cosine and sine puts the arc on the +x side. For centre (0, 0) and
            // radius 2 it starts at (0, -2), passes (2, 0) at the fourth point, where the angle is
            // 180 degrees, and ends at (0, 2).
            points.push_back({mark.centreX - radius * std::cos(angle), mark.centreY - radius * std::sin(angle)});
        }
        mark.polylines.push_back(std::move(points));
        // These are curve codes already, a corner at each end and curve points between. Link marks
        // do not pass through ConvertPointTypes, which would turn each 3 into 4.
        mark.polylineTypes.push_back({0, 3, 3, 3, 3, 3, 0});
    }
    part.linkMarks.push_back(std::move(mark));
}

void AmxReader::ReadInternalLines(const QDomElement& element, AmxPart& part)
{
    AmxInternalShape shape;
    shape.isHole = FlagOf(element, "isHole");
    shape.foldAngle = FloatOf(element, "foldAngle");
    shape.gid = IntOf(element, "gid");
    ForEachChildNode(element, [&](const QDomElement& child, const QString& name) {
        if (name != QLatin1String("internalline"))
            return;
        // Direction and gid come from the "internalline" element and go to its lines; the shape
        // keeps the gid of the enclosing element.
        const bool reverse = FlagOf(child, "reverse");
        const std::int32_t gid = IntOf(child, "gid");
        ForEachChildNode(child, [&](const QDomElement& line, const QString& lineName) {
            if (lineName == QLatin1String("line"))
                shape.lines.push_back(ReadLine(line, AmxLineInternal, reverse, gid));
        });
    });
    part.internalShapes.push_back(std::move(shape));
}

void AmxReader::ReadInternalPoint(const QDomElement& element, AmxPart& part)
{
    AmxInternalShape shape;
    shape.foldAngle = FLAT_FOLD_ANGLE;
    shape.gid = IntOf(element, "gid");
    const float x = FloatOf(element, "x");
    const float y = FloatOf(element, "y");
    AmxLine line;
    line.kind = AmxLineInternal;
    line.gid = shape.gid;
    // The codes 1 and 0 are chosen for CheckInternalShapes. A point at (10, 5) is stored with a
    // second one at (9.5, 5); the check removes the second for its code 0, finds a single point,
    // calls the shape open and appends (9.5, 5) again as a corner.
    line.points = {{x, y, 1}, {x - INTERNAL_POINT_LENGTH, y, 0}};
    shape.lines.push_back(std::move(line));
    part.internalShapes.push_back(std::move(shape));
}

// Converts the point codes of outline and sew lines in place. A line with more than one start
// point is left untouched and makes the result false, yet the remaining lines are still converted.
bool AmxReader::CheckLines(std::vector<AmxLine>& lines)
{
    bool ok = true;
    for (AmxLine& line : lines) {
        if (line.startCount > 1) {
            ok = false;
            continue;
        }
        // Removal has to come before conversion, because conversion gives corners the code 0 and
        // they would be removed too. Outline lines keep their zero-code points, which become
        // corners.
        if (line.kind == AmxLineSewLine)
            RemoveZeroTypePoints(line);
        ConvertPointTypes(line);
    }
    return ok;
}

// Normalises each internal shape, decides whether it is closed and drops shapes left without
// usable ends. Dropping a shape is no failure; only a line with more than one start point makes
// the result false.
bool AmxReader::CheckInternalShapes(std::vector<AmxInternalShape>& shapes)
{
    bool ok = true;
    for (std::size_t i = 0; i < shapes.size();) {
        AmxInternalShape& shape = shapes[i];
        // A shape whose first or last line has no point before or after the
        // checks has nothing for the closed test to compare: it is dropped.
        if (shape.lines.empty() || shape.lines.back().points.empty()) {
            // The index stays put after an erase, since the next shape has moved into this slot.
            shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Copied by value before the filter below, which may remove this very point; an open shape
        // gets it back at the end.
        const AmxPoint end = shape.lines.back().points.back();
        for (AmxLine& line : shape.lines) {
            if (line.startCount > 1) {
                ok = false;
                continue;
            }
            RemoveZeroTypePoints(line);
            ConvertPointTypes(line);
        }
        if (shape.lines.front().points.empty() || shape.lines.back().points.empty()) {
            shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const AmxPoint& first = shape.lines.front().points.front();
        const AmxPoint& last = shape.lines.back().points.back();
        // A lone point equals itself, so without this test it would count as closed.
        const bool singlePoint = shape.lines.size() == 1 && shape.lines.front().points.size() == 1;
        // Compares the first point of the first line with the last point of the last line, exactly
        // and after filtering. Lines at (0, 0), (10, 0), (10, 10) and back to (0, 0) are closed;
        // gaps between lines inside the shape are not looked at.
        shape.closed = first.x == last.x && first.y == last.y && !singlePoint;
        if (!shape.closed)
            shape.lines.back().points.push_back({end.x, end.y, 0});
        ++i;
    }
    return ok;
}

void AmxReader::RemoveZeroTypePoints(AmxLine& line)
{
    std::erase_if(line.points, [](const AmxPoint& point) { return point.type == 0; });
}

// Must run once per line, because the two sets of codes overlap: a file code 5 becomes 3, and a
// second run would turn that 3 into 4 and then 0. Codes without a case of their own become
// corners.
void AmxReader::ConvertPointTypes(AmxLine& line)
{
    for (AmxPoint& point : line.points) {
        switch (point.type) {
        case 3:
            point.type = 4;
            break;
        case 5:
        case 6:
            point.type = 3;
            break;
        default:
            point.type = 0;
            break;
        }
    }
}

void AmxReader::ReadSewing(const QDomElement& element)
{
    // Element names are not tested at any level here: each child is a seam, each of its children a
    // side, and each child of a side a segment.
    ForEachChildNode(element, [&](const QDomElement& seamElement, const QString&) {
        AmxSeam seam;
        seam.gid = IntOf(seamElement, "gid");
        seam.foldAngle = FloatOf(seamElement, "foldAngle");
        ForEachChildNode(seamElement, [&](const QDomElement& sideElement, const QString&) {
            AmxSeamSide side;
            side.partsId = IntOf(sideElement, "partsId");
            side.posId = IntOf(sideElement, "posId");
            side.gid = IntOf(sideElement, "gid");
            side.isMirrored = FlagOf(sideElement, "isMirrored");
            side.isReverse = FlagOf(sideElement, "isReverse");
            ReadSeamSegments(sideElement, side);
            seam.sides.push_back(std::move(side));
        });
        seams.push_back(std::move(seam));
    });
}

void AmxReader::ReadSeamSegments(const QDomElement& element, AmxSeamSide& side)
{
    ForEachChildNode(element, [&](const QDomElement& segment, const QString&) {
        side.segments.push_back({FloatOf(segment, "ratio"), IntOf(segment, "gid")});
    });
}

// Records each "normalPos" and turns a visible "mirrorPos" into a mirrored copy of the placement
// named by the latest "normalPos". With normalPos gid 7 and mirrorPos gid 8, placement 7 is copied
// with its mirror flag flipped, gid 8 and source gid 7, and record 8 is added.
void AmxReader::ReadArrangement(const QDomElement& element)
{
    // Declared outside the group loop, so it carries over from one group to the next. Zero means
    // there is nothing to mirror: no "normalPos" yet, or one whose gid is 0.
    std::int32_t lastNormalGid = 0;
    auto recordWithGid = [this](std::int32_t gid) {
        return std::any_of(arrangements.begin(), arrangements.end(),
            [gid](const AmxArrangement& record) { return record.gid == gid; });
    };
    auto readRecord = [](const QDomElement& item) {
        AmxArrangement record;
        record.gid = IntOf(item, "gid");
        record.placement = Attribute(item, "placement");
        record.orientation = FloatOf(item, "orientation");
        record.offset = IntOf(item, "offset");
        record.visible = FlagOf(item, "visible");
        return record;
    };
    ForEachChildNode(element, [&](const QDomElement& group, const QString&) {
        ForEachChildNode(group, [&](const QDomElement& item, const QString& name) {
            if (name == QLatin1String("normalPos")) {
                arrangements.push_back(readRecord(item));
                lastNormalGid = arrangements.back().gid;
                return;
            }
            if (name != QLatin1String("mirrorPos") || lastNormalGid == 0)
                return;
            // A hidden "mirrorPos" leaves no trace, whereas a hidden "normalPos" is still recorded
            // with its flag clear.
            if (!FlagOf(item, "visible"))
                return;
            AmxArrangement record = readRecord(item);
            for (AmxPart& part : parts) {
                // Walks by index because the push_back below can reallocate the vector, which
                // would invalidate iterators.
                for (std::size_t i = 0; i < part.placements.size(); ++i) {
                    // The gid test gives each "mirrorPos" at most one copy: once its record is
                    // added, later matches are skipped. It also refuses a gid that an earlier
                    // record already uses.
                    if (part.placements[i].gid != lastNormalGid || recordWithGid(record.gid))
                        continue;
                    AmxPlacement mirror = part.placements[i];
                    mirror.isMirrored = !mirror.isMirrored;
                    mirror.transform = mat3::Identity();
                    mirror.gid = record.gid;
                    mirror.mirrorSourceGid = lastNormalGid;
                    part.placements.push_back(mirror);
                    record.visible = true;
                    arrangements.push_back(record);
                }
            }
        });
    });
}

void AmxReader::Finish()
{
    for (AmxSeam& seam : seams) {
        // The flag is worked out afresh for every seam held, including those from an earlier Load.
        for (AmxSeamSide& side : seam.sides)
            side.onInternalShape = IsInternalShapeGid(side.gid);
    }
}

// Searches the internal shapes of all accepted pieces, whichever piece the seam side names; shapes
// dropped by the checks no longer count.
bool AmxReader::IsInternalShapeGid(std::int32_t gid) const
{
    for (const AmxPart& part : parts) {
        for (const AmxInternalShape& shape : part.internalShapes) {
            if (shape.gid == gid)
                return true;
        }
    }
    return false;
}

} // namespace Tandrel
