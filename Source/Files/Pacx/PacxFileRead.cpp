// Reading and checking a PacX document into the records of a PacxFile.
#include "Files/Pacx/PacxFile.h"

#include "Avatar/Avatar.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Files/Pacx/PacxAvatarPresets.h"
#include "Files/XmlReading.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Lines/Line.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>

namespace Tandrel {

namespace {

// Two consecutive outline points closer than this (per axis, open bounds)
// count as joined.
constexpr float JOIN_TOLERANCE = 0.1f;
// The document form of an arrangement position: 100 x + 50.
constexpr float POSITION_SCALE = 100.0f;
constexpr float POSITION_BIAS = 50.0f;
// The document counts orientation from 180, so 180 is read as 0 and 270 as 90.
constexpr float ORIENTATION_BIAS = 180.0f;
// An offset is read as twice its distance from 50: 60 gives 20 and 50 gives 0.
constexpr float OFFSET_BIAS = 50.0f;
constexpr float OFFSET_SCALE = 2.0f;

QString Tr(const char* text)
{
    return QCoreApplication::translate("PacxFile", text);
}

// The GIDs, or the names, of the instances read so far, joined by ", ".
QString InstanceGidList(const PacxPattern& pattern)
{
    QStringList gids;
    for (const PacxInstance& instance : pattern.instances)
        gids << QString::number(instance.gid);
    return gids.join(QStringLiteral(", "));
}

QString InstanceNames(const PacxPattern& pattern)
{
    QStringList names;
    for (const PacxInstance& instance : pattern.instances)
        names << instance.patternName;
    return names.join(QStringLiteral(", "));
}

// Empty when no Instance was read ahead of the shape, as messages can name only the instances
// known so far.
QString FirstInstanceName(const PacxPattern& pattern)
{
    return pattern.instances.empty() ? QString() : pattern.instances.front().patternName;
}

// The last arrangement point of the scene with the name, as the pattern
// builder looks it up; null when there is none.
const Arrangement* FindArrangementPoint(const QString& name)
{
    const Arrangement* found = nullptr;
    for (const Arrangement* point : g_Library.GetArrangements()) {
        if (point != nullptr && point->GetName() == name)
            found = point;
    }
    return found;
}

// A NaN coordinate fails the comparisons and so joins nothing.
bool JoinsWithin(float a, float b)
{
    return b - JOIN_TOLERANCE < a && a < b + JOIN_TOLERANCE;
}

bool PointsJoin(const vec2& p, const vec2& q)
{
    return JoinsWithin(p.x, q.x) && JoinsWithin(p.y, q.y);
}

} // namespace

// The comparison is exact where AreLinesJoined allows a gap: an outline that starts at (0, 0) and
// ends at (0.05, 0) is not closed. An empty list, or a first or last line without points, is not
// closed either.
bool IsOutlineClosed(const std::vector<PacxLine>& lines)
{
    if (lines.empty() || lines.front().points.empty() || lines.back().points.empty())
        return false;
    const vec2& first = lines.front().points.front();
    const vec2& last = lines.back().points.back();
    return first.x == last.x && first.y == last.y;
}

// Every line needs at least one point, since back() and front() are taken unchecked;
// ReadLineElement lets through only lines with two or more. An empty list counts as joined, so
// callers have to deal with a shape without lines themselves.
bool AreLinesJoined(const std::vector<PacxLine>& lines, bool closed)
{
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!PointsJoin(lines[i].points.back(), lines[i + 1].points.front()))
            return false;
    }
    return !closed || lines.empty() || PointsJoin(lines.back().points.back(), lines.front().points.front());
}

// Without caller ids the set stays empty, and UniqueGid hands back each document id unchanged.
PacxFile::PacxFile(PatternEditor* editor, bool keepShared)
    : patternEditor(editor)
    , keepSharedEndPoints(keepShared)
{
}

PacxFile::PacxFile(PatternEditor* editor, const std::vector<std::int32_t>& gids, bool keepShared)
    : patternEditor(editor)
    , keepSharedEndPoints(keepShared)
    , usedGids(gids)
{
    // Ids are compared unsigned, as they are read from the document: a caller's -1 is held as
    // 4294967295. The set is filled here alone, so later changes to usedGids do not reach
    // UniqueGid.
    for (const std::int32_t gid : usedGids)
        m_UsedGidSet.insert(static_cast<std::uint32_t>(gid));
}

bool PacxFile::Read(const QString& path)
{
    if (path.isEmpty())
        return false;
    this->path = path;
    QFile file(path);
    if (!OpenXmlFile(file, "PacxFile"))
        return false;
    // As with every garment open, the avatar's motions stop first.
    AnimationController& motion = g_Library.GetMotion();
    // Reached only once the file is open, so a file that cannot be opened leaves the motion
    // running.
    if (motion.HasMotion())
        motion.SetMotionEnabled(false);
    return ReadDevice(file);
}

bool PacxFile::ReadDevice(QIODevice& device)
{
    QDomDocument document;
    if (!ParseXmlDocument(device, document, "PacxFile"))
        return false;
    // The root's own name is not tested, only that it has a Version. No GID is known at this
    // level, so the message gets "0".
    const QDomElement root = document.documentElement();
    if (!RequireAttribute(root, QStringLiteral("Version"), QStringLiteral("0")))
        return false;
    version = XmlFloatAttribute(root, QStringLiteral("Version"));

    // The result rests on these counts and not on the size of patterns, which is only appended to.
    int patternElements = 0;
    int accepted = 0;
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement element = child.toElement();
        if (element.tagName() == QLatin1String("Pattern")) {
            ++patternElements;
            if (ReadPatternElement(element))
                ++accepted;
        } else if (element.tagName() == QLatin1String("Avatar")) {
            ReadAvatarElement(element);
        } else {
            ShowMessage(Tr("Unknown Element - ") + element.tagName());
        }
    }
    // An Avatar element may already have filled avatar by now, so false does not mean that the
    // object is unchanged.
    if (accepted == 0)
        return false;
    if (accepted < patternElements)
        ShowMessage(Tr("Some patterns are not properly loaded."));
    return true;
}

// A node that is not an element, such as text, fails like an element without the attribute.
// gidText only goes into the message.
bool PacxFile::RequireAttribute(const QDomNode& node, const QString& attribute, const QString& gidText) const
{
    const QDomElement element = node.toElement();
    if (!element.isNull() && element.hasAttribute(attribute))
        return true;
    ShowMessage(Tr("Unknown Attribute - ") + attribute + QStringLiteral(", GID = ") + gidText
        + QStringLiteral(", Element = ") + node.nodeName());
    return false;
}

// With caller ids 1, 2 and 7, a document id 7 moves the counter past 1 and 2 and becomes 3. The
// counter keeps its place, so the next replacement starts looking at 4 and no replacement is given
// out twice.
std::uint32_t PacxFile::UniqueGid(std::uint32_t gid)
{
    // The replacement is the next counter value that no caller id uses.
    if (m_UsedGidSet.contains(gid)) {
        do {
            ++gidCounter;
        } while (m_UsedGidSet.contains(gidCounter));
        gid = gidCounter;
    }
    if (gid > maxGid)
        maxGid = gid;
    return gid;
}

void PacxFile::ReadAvatarElement(const QDomElement& element)
{
    // Reset first, and filled only once both type and path are known, so a failed element leaves
    // the type empty, which LoadPacxDocumentAvatar takes as no avatar. A later Avatar element
    // replaces an earlier one.
    avatar = PacxAvatar();
    const QString type = element.attribute(QStringLiteral("AvatarName"));
    if (type.isEmpty()) {
        ShowMessage(Tr("Failed to load avatar - No Avatar Name"));
        return;
    }
    QString path;
    if (type == QLatin1String("custom")) {
        // Kept as written; ResolveDocumentAvatarPath later uses only the bare file name.
        path = element.attribute(QStringLiteral("Path"));
        if (path.isEmpty()) {
            ShowMessage(Tr("Failed to load Avatar - Invalid Avatar file path"));
            return;
        }
    } else {
        const QString presetFile = AvatarFileOfPresetType(type);
        if (presetFile.isEmpty()) {
            ShowMessage(Tr("Unknown Avatar Type."));
            return;
        }
        // Joined without a separator, so the folder text itself has to end in one.
        path = GetApplicationDirPath() + presetFile;
    }
    avatar.type = type;
    avatar.path = path;
    for (const QString& key : Avatar::MeasurementKeys())
        avatar.measurements[key] = XmlFloatAttribute(element, key);
}

// Children are handled in document order, and the order matters: messages name only instances read
// before the shape, and a LinkMark finds only boundary lines already read. The pattern is built
// aside and joins patterns only with at least one instance and an accepted boundary; a lost
// internal shape, notch or mark does not reject it.
bool PacxFile::ReadPatternElement(const QDomElement& element)
{
    PacxPattern pattern;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QDomElement childElement = child.toElement();
        if (name == QLatin1String("Instance"))
            ReadInstanceElement(childElement, pattern);
        else if (name == QLatin1String("BoundaryShape"))
            ReadBoundaryShape(childElement, pattern);
        else if (name == QLatin1String("InternalShape"))
            ReadInternalShape(childElement, pattern);
        else if (name == QLatin1String("NotchPoint"))
            ReadNotchPointElement(childElement, pattern);
        else if (name == QLatin1String("LinkMark"))
            ReadLinkMarkElement(childElement, pattern);
        else
            ShowMessage(Tr("Unknown Element - ") + name);
    }
    if (pattern.instances.empty() || pattern.boundaryLines.empty())
        return false;
    // Has to follow the outline checks: once the shared end points are gone, a closed outline of
    // several lines no longer tests as closed.
    if (!keepSharedEndPoints)
        DropSharedEndPoints(pattern);
    patterns.push_back(std::move(pattern));
    return true;
}

// An instance without a GID is left out; if it was the only one, ReadPatternElement rejects the
// pattern.
void PacxFile::ReadInstanceElement(const QDomElement& element, PacxPattern& pattern)
{
    if (!RequireAttribute(element, QStringLiteral("GID"), QStringLiteral("0")))
        return;
    PacxInstance instance;
    instance.gid = UniqueGid(XmlUIntAttribute(element, QStringLiteral("GID")));
    instance.patternName = element.attribute(QStringLiteral("PatternName"));
    instance.transform = ReadTransformMatrix(element, instance.patternName);
    // Each Arrangement child fills the same record, so the last one wins.
    for (QDomElement child = element.firstChildElement(QStringLiteral("Arrangement")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Arrangement")))
        ReadArrangementElement(child, instance.arrangement);
    pattern.instances.push_back(std::move(instance));
}

// All six attributes are looked for before any is used, so the result is either the full matrix or
// the plain identity, never a mix.
mat3 PacxFile::ReadTransformMatrix(const QDomElement& element, const QString& patternName) const
{
    static const char* const names[] = {"R0", "R1", "R2", "R3", "X", "Y"};
    // Column-major places of R0, R1, R2, R3, X, Y.
    static const int places[] = {0, 3, 1, 4, 6, 7};
    mat3 matrix = mat3::Identity();
    for (const char* name : names) {
        if (!element.hasAttribute(QLatin1String(name))) {
            ShowMessage(Tr("Invalid transformation matrix attributes - GID = ") + element.attribute(QStringLiteral("GID"))
                + Tr(". It will be replaced with the default value.") + QStringLiteral(" Pattern Name : ") + patternName);
            return matrix;
        }
    }
    // The document gives the rotation part row by row: R1 goes to place 3, the first row of the
    // second column, and R2 to place 1. Places 2, 5 and 8 keep the identity's 0, 0 and 1.
    for (int i = 0; i < 6; ++i)
        matrix[places[i]] = XmlFloatAttribute(element, QLatin1String(names[i]));
    return matrix;
}

void PacxFile::ReadArrangementElement(const QDomElement& element, PacxArrangement& arrangement) const
{
    arrangement.name = element.attribute(QStringLiteral("Name"));
    arrangement.boardName.clear();
    arrangement.type = XmlIntAttribute(element, QStringLiteral("Type"));
    arrangement.upDownReverse = XmlFlagAttribute(element, QStringLiteral("UpDownReverse"));
    arrangement.leftRightReverse = XmlFlagAttribute(element, QStringLiteral("LeftRightReverse"));
    arrangement.forceToUpdate = XmlFlagAttribute(element, QStringLiteral("ForceToUpdate"));
    arrangement.orientation = XmlFloatAttribute(element, QStringLiteral("Orientation")) - ORIENTATION_BIAS;
    arrangement.offset = (XmlFloatAttribute(element, QStringLiteral("Offset")) - OFFSET_BIAS) * OFFSET_SCALE;
    // The document holds the absolute board position; the builder adds the
    // named point's position to the offsets it is given.
    float x = (XmlFloatAttribute(element, QStringLiteral("PositionX")) - POSITION_BIAS) / POSITION_SCALE;
    float y = (XmlFloatAttribute(element, QStringLiteral("PositionY")) - POSITION_BIAS) / POSITION_SCALE;
    // A PositionX of 150 gives 1, and with the named point at 0.25 the stored offset is 0.75.
    // Without such a point the board position is stored as it is.
    if (const Arrangement* point = FindArrangementPoint(arrangement.name)) {
        x -= point->GetPositionX();
        y -= point->GetPositionY();
    }
    arrangement.positionX = x;
    arrangement.positionY = y;
}

// Lines read before a rejected one stay in the list, so on false the caller has to discard them. A
// child that is not a Line is reported and skipped without rejecting the shape.
bool PacxFile::ReadShapeLines(const QDomElement& element, const PacxPattern& pattern, std::vector<PacxLine>& lines)
{
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeName() != QLatin1String("Line")) {
            ShowMessage(child.nodeName() + Tr(" Unknown Type"));
            continue;
        }
        PacxLine line;
        if (!ReadLineElement(child.toElement(), pattern, line))
            return false;
        lines.push_back(std::move(line));
    }
    return true;
}

// Leaves either a closed, joined outline in boundaryLines or nothing; the empty list is what makes
// ReadPatternElement reject the pattern.
void PacxFile::ReadBoundaryShape(const QDomElement& element, PacxPattern& pattern)
{
    if (!ReadShapeLines(element, pattern, pattern.boundaryLines)) {
        pattern.boundaryLines.clear();
        return;
    }
    pattern.boundaryClosed = IsOutlineClosed(pattern.boundaryLines);
    // For an outline that is not closed, the gap from the last line back to the first is not
    // tested, so joined then tells only whether the lines follow each other, which picks the
    // message. A shape without lines is joined but not closed.
    const bool joined = AreLinesJoined(pattern.boundaryLines, pattern.boundaryClosed);
    if (joined && pattern.boundaryClosed)
        return;
    if (joined) {
        ShowMessage(Tr("BoundayShape is not closed - Pattern Name : ") + FirstInstanceName(pattern)
            + Tr(" , Pattern's instance GID List : ") + InstanceGidList(pattern));
    } else {
        for (const PacxInstance& instance : pattern.instances)
            ShowMessage(Tr("PacX Spec Violation - ") + QStringLiteral("Pattern Name : ") + instance.patternName);
    }
    pattern.boundaryLines.clear();
}

// Unlike the boundary, an internal shape may stay open, and a bad one costs only itself, not the
// pattern.
void PacxFile::ReadInternalShape(const QDomElement& element, PacxPattern& pattern)
{
    if (!RequireAttribute(element, QStringLiteral("GID"), QStringLiteral("0")))
        return;
    PacxInternalShape shape;
    shape.gid = UniqueGid(XmlUIntAttribute(element, QStringLiteral("GID")));
    const QString gidText = element.attribute(QStringLiteral("GID"));
    // A missing Hole is reported but does not drop the shape. The message shows the GID as
    // written, which can differ from shape.gid after renumbering.
    RequireAttribute(element, QStringLiteral("Hole"), gidText);
    shape.hole = XmlFlagAttribute(element, QStringLiteral("Hole"));
    shape.transform = ReadTransformMatrix(element, FirstInstanceName(pattern));
    if (!ReadShapeLines(element, pattern, shape.lines))
        return;
    shape.closed = IsOutlineClosed(shape.lines);
    // A shape without lines has no outline to build: it goes like one whose
    // lines do not join.
    if (!shape.lines.empty() && AreLinesJoined(shape.lines, shape.closed)) {
        pattern.internalShapes.push_back(std::move(shape));
        return;
    }
    if (!pattern.instances.empty())
        ShowMessage(Tr("PacX Spec Violoation - ") + QStringLiteral("InternalShape GID : ") + QString::number(shape.gid)
            + QStringLiteral("Pattern Name : ") + InstanceNames(pattern));
}

// Collects the points, then fits the type to their number. False makes the caller give up the
// whole shape, which for a boundary means the whole pattern.
bool PacxFile::ReadLineElement(const QDomElement& element, const PacxPattern& pattern, PacxLine& line)
{
    if (!RequireAttribute(element, QStringLiteral("GID"), QStringLiteral("0")))
        return false;
    const QString gidText = element.attribute(QStringLiteral("GID"));
    if (!RequireAttribute(element, QStringLiteral("Type"), gidText))
        return false;
    line.gid = UniqueGid(XmlUIntAttribute(element, QStringLiteral("GID")));
    line.type = XmlIntAttribute(element, QStringLiteral("Type"));
    const QString lineGid = QString::number(line.gid);
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Every child counts as a point, whatever its tag, and one without X or Y rejects the
        // line.
        if (!RequireAttribute(child, QStringLiteral("X"), lineGid) || !RequireAttribute(child, QStringLiteral("Y"), lineGid))
            return false;
        const QDomElement point = child.toElement();
        line.points.push_back({XmlFloatAttribute(point, QStringLiteral("X")), XmlFloatAttribute(point, QStringLiteral("Y"))});
    }
    const std::size_t n = line.points.size();
    const QString names = QStringLiteral(" Pattern Name : ") + InstanceNames(pattern);
    if (n < 2) {
        if (!pattern.instances.empty())
            ShowMessage(Tr("Invalid Point element data - Line GID : ") + lineGid
                + Tr(". Pattern including the point will not be loaded.") + names);
        return false;
    }
    const QString straight = QStringLiteral("Straight Line");
    const QString spline = QStringLiteral("cubic spline curve");
    std::int32_t newType = line.type;
    // At least two points are present here. A straight line with three becomes a cubic curve; a
    // quadratic curve or arc keeps its type with exactly three, turns straight with two and cubic
    // with four or more.
    switch (line.type) {
    case Line::STRAIGHT:
        if (n > 2)
            newType = Line::CUBIC_CURVE;
        break;
    case Line::QUADRATIC_CURVE:
    case Line::CIRCULAR_ARC:
        if (n == 2)
            newType = Line::STRAIGHT;
        else if (n > 3)
            newType = Line::CUBIC_CURVE;
        break;
    case Line::CUBIC_BEZIER:
        // Each Bezier piece adds three points to the first one: 4 or 7 points make one or two
        // pieces, while 5 or 6 fit none, and the line is rejected instead of changing type.
        if (n % 3 != 1) {
            if (!pattern.instances.empty())
                ShowMessage(Tr("Invalid Line Element Data - Line GID : ") + lineGid
                    + Tr(". Pattern including the point will not be loaded.") + names);
            return false;
        }
        break;
    default:
        // Types without a case of their own keep their value from three points up.
        if (n == 2)
            newType = Line::STRAIGHT;
        break;
    }
    if (newType == line.type)
        return true;
    line.type = newType;
    ShowMessage(Tr("Point element data is not consistent with the type of Line - GID = ") + lineGid
        + Tr(". Line type will be changed to") + (newType == Line::STRAIGHT ? straight : spline) + names);
    return true;
}

// All four coordinates are checked before anything is added, so notchPoints grows by whole pairs,
// each start followed by its end.
void PacxFile::ReadNotchPointElement(const QDomElement& element, PacxPattern& pattern) const
{
    static const char* const names[] = {"StartPointX", "StartPointY", "EndPointX", "EndPointY"};
    const QString gids = InstanceGidList(pattern);
    for (const char* name : names) {
        if (!RequireAttribute(element, QLatin1String(name), gids))
            return;
    }
    pattern.notchPoints.push_back({XmlFloatAttribute(element, QStringLiteral("StartPointX")),
        XmlFloatAttribute(element, QStringLiteral("StartPointY"))});
    pattern.notchPoints.push_back(
        {XmlFloatAttribute(element, QStringLiteral("EndPointX")), XmlFloatAttribute(element, QStringLiteral("EndPointY"))});
}

// A mark that matches no boundary line read so far is dropped without a message.
void PacxFile::ReadLinkMarkElement(const QDomElement& element, PacxPattern& pattern) const
{
    if (!RequireAttribute(element, QStringLiteral("LineGID"), InstanceGidList(pattern)))
        return;
    const std::uint32_t gid = XmlUIntAttribute(element, QStringLiteral("LineGID"));
    for (const PacxLine& line : pattern.boundaryLines) {
        if (line.gid == gid)
            pattern.linkMarks.push_back({gid});
    }
}

// Joined lines hold a corner twice, as the end of one and the start of the next; afterwards only
// the line that starts there has it. Lines (0,0)-(1,0) and (1,0)-(1,1) become (0,0) alone and
// (1,0)-(1,1), if no line starts at (1,1).
void PacxFile::DropSharedEndPoints(PacxPattern& pattern)
{
    auto drop = [](std::vector<PacxLine>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<vec2>& points = lines[i].points;
            if (points.empty())
                continue;
            for (std::size_t j = 0; j < lines.size(); ++j) {
                // Exact comparison: ends that join only within the tolerance both stay. A line is
                // not compared with itself, so a single line that closes on itself keeps its end
                // point.
                if (j != i && !lines[j].points.empty() && points.back().x == lines[j].points.front().x
                    && points.back().y == lines[j].points.front().y) {
                    // Lines read from the document have two or more points, so this never removes
                    // a first point that later lines are compared with. The break keeps it to one
                    // point per line, even where several lines start there.
                    points.pop_back();
                    break;
                }
            }
        }
    };
    drop(pattern.boundaryLines);
    for (PacxInternalShape& shape : pattern.internalShapes)
        drop(shape.lines);
}

} // namespace Tandrel
