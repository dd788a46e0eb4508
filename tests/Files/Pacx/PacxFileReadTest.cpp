#include "Files/Pacx/PacxFile.h"

#include "Common/Paths.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Scene/Library.h"
#include "Support/TestEnvironment.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using namespace Tandrel;

bool ReadText(PacxFile& file, const QString& xml)
{
    TandrelTest::MessageBoxes().Clear();
    QByteArray bytes = xml.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return file.ReadDevice(buffer);
}

QString Point(float x, float y)
{
    return QStringLiteral("<Point X=\"%1\" Y=\"%2\"/>").arg(x).arg(y);
}

QString Line(int gid, int type, const std::vector<vec2>& points)
{
    QString text = QStringLiteral("<Line GID=\"%1\" Type=\"%2\">").arg(gid).arg(type);
    for (const vec2& p : points)
        text += Point(p.x, p.y);
    return text + QStringLiteral("</Line>");
}

const QString INSTANCE
    = QStringLiteral("<Instance GID=\"5\" PatternName=\"P\" R0=\"1\" R1=\"0\" R2=\"0\" R3=\"1\" X=\"0\" Y=\"0\"/>");

// A closed outline of four straight lines, each point written in both lines.
QString SquareBoundary(float size = 10.0f)
{
    const float s = size;
    return QStringLiteral("<BoundaryShape>") + Line(11, 0, {{0, 0}, {s, 0}}) + Line(12, 0, {{s, 0}, {s, s}})
        + Line(13, 0, {{s, s}, {0, s}}) + Line(14, 0, {{0, s}, {0, 0}}) + QStringLiteral("</BoundaryShape>");
}

QString Document(const QString& patternBody, const QString& rootExtra = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Pacx Version=\"1.2\">") + rootExtra
        + QStringLiteral("<Pattern>") + patternBody + QStringLiteral("</Pattern></Pacx>");
}

TEST(PacxFileRead, AnotherProducersDocumentWithTwoInstancesAndALinkMark)
{
    PacxFile file(nullptr, false);
    TandrelTest::MessageBoxes().Clear();
    ASSERT_TRUE(file.Read(TandrelTest::DataFolder() + QStringLiteral("/pacx/other-producer.pacx")));
    EXPECT_EQ(TandrelTest::MessageTexts(), (std::vector<QString> {QStringLiteral("Unknown Element - #comment"),
                              QStringLiteral("Unknown Attribute - Hole, GID = 302, Element = InternalShape")}));
    EXPECT_FLOAT_EQ(file.version, 1.2f);
    EXPECT_EQ(file.avatar.type, QStringLiteral("woman_west"));
    EXPECT_EQ(file.avatar.path, GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT/woman_west_V0_2_2.avt"));
    ASSERT_EQ(file.avatar.measurements.size(), 25u);
    EXPECT_FLOAT_EQ(file.avatar.measurements.at(QStringLiteral("HeightToNeck")), 142.5f);
    EXPECT_EQ(file.avatar.measurements.at(QStringLiteral("ChestWidth")), 0.0f);

    ASSERT_EQ(file.patterns.size(), 1u);
    const PacxPattern& pattern = file.patterns[0];
    ASSERT_EQ(pattern.instances.size(), 2u);
    EXPECT_EQ(pattern.instances[1].gid, 102u);
    EXPECT_EQ(pattern.instances[1].patternName, QStringLiteral("Sleeve R"));
    EXPECT_EQ(pattern.instances[1].transform[0], -1.0f);
    EXPECT_EQ(pattern.instances[1].transform[6], 300.0f);
    const PacxArrangement& left = pattern.instances[0].arrangement;
    EXPECT_EQ(left.name, QStringLiteral("Left Arm"));
    EXPECT_EQ(left.type, 1);
    EXPECT_TRUE(left.leftRightReverse);
    EXPECT_FLOAT_EQ(left.positionX, 0.125f);
    EXPECT_FLOAT_EQ(left.positionY, -0.1f);
    EXPECT_FLOAT_EQ(left.orientation, 10.0f);
    EXPECT_FLOAT_EQ(left.offset, 10.0f);
    EXPECT_TRUE(left.forceToUpdate);
    EXPECT_FALSE(pattern.instances[1].arrangement.forceToUpdate);

    // Each line gives its shared end point to the next line's start.
    ASSERT_EQ(pattern.boundaryLines.size(), 4u);
    EXPECT_TRUE(pattern.boundaryClosed);
    EXPECT_EQ(pattern.boundaryLines[0].points, (std::vector<vec2> {{0, 0}}));
    EXPECT_EQ(pattern.boundaryLines[2].points, (std::vector<vec2> {{140, 300}, {100, 360}, {40, 360}}));
    ASSERT_EQ(pattern.internalShapes.size(), 2u);
    EXPECT_TRUE(pattern.internalShapes[0].hole);
    EXPECT_TRUE(pattern.internalShapes[0].closed);
    EXPECT_FALSE(pattern.internalShapes[1].hole);
    EXPECT_FALSE(pattern.internalShapes[1].closed);
    EXPECT_EQ(pattern.internalShapes[1].lines[0].points.size(), 2u);
    EXPECT_EQ(pattern.notchPoints, (std::vector<vec2> {{60, 0}, {60, 15}}));
    ASSERT_EQ(pattern.linkMarks.size(), 1u);
    EXPECT_EQ(pattern.linkMarks[0].lineGid, 201u);
    EXPECT_EQ(file.maxGid, 321u);
}

TEST(PacxFileRead, DocumentLevelFailures)
{
    struct Case {
        const char* name;
        QString xml;
        bool result;
        std::vector<QString> messages;
    } cases[] = {
        {"no version", QStringLiteral("<Pacx><Pattern/></Pacx>"), false,
            {QStringLiteral("Unknown Attribute - Version, GID = 0, Element = Pacx")}},
        {"no pattern", QStringLiteral("<Pacx Version=\"1.2\"/>"), false, {}},
        {"not well-formed", QStringLiteral("<Pacx Version=\"1.2\">"), false,
            {QStringLiteral("Parse error at line 1, column ")}},
        {"any root name", QStringLiteral("<Garment Version=\"1.2\"><Pattern>") + INSTANCE + SquareBoundary()
                + QStringLiteral("</Pattern><Other/></Garment>"),
            true, {QStringLiteral("Unknown Element - Other")}},
        {"a pattern without outline",
            QStringLiteral("<Pacx Version=\"1.2\"><Pattern>") + INSTANCE + QStringLiteral("</Pattern><Pattern>")
                + INSTANCE + SquareBoundary() + QStringLiteral("</Pattern></Pacx>"),
            true, {QStringLiteral("Some patterns are not properly loaded.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacxFile file(nullptr, false);
        EXPECT_EQ(ReadText(file, c.xml), c.result);
        const std::vector<QString> messages = TandrelTest::MessageTexts();
        ASSERT_EQ(messages.size(), c.messages.size());
        for (std::size_t i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(messages[i].startsWith(c.messages[i])) << messages[i].toStdString();
    }
}

TEST(PacxFileRead, OutlinesMustJoinWithinATenthAndCloseExactly)
{
    struct Case {
        const char* name;
        QString boundary;
        bool accepted;
        QString message;
    } cases[] = {
        {"one line closing on itself",
            QStringLiteral("<BoundaryShape>") + Line(1, 2, {{0, 0}, {10, 0}, {10, 10}, {0, 0}})
                + QStringLiteral("</BoundaryShape>"),
            true, {}},
        {"one open line",
            QStringLiteral("<BoundaryShape>") + Line(1, 2, {{0, 0}, {10, 0}, {10, 10}}) + QStringLiteral("</BoundaryShape>"),
            false, QStringLiteral("BoundayShape is not closed - Pattern Name : P , Pattern's instance GID List : 5")},
        {"joined within 0.05",
            QStringLiteral("<BoundaryShape>") + Line(1, 0, {{0, 0}, {10, 0}}) + Line(2, 2, {{10.05f, 0}, {10, 10}, {0, 0}})
                + QStringLiteral("</BoundaryShape>"),
            true, {}},
        {"0.1 apart",
            QStringLiteral("<BoundaryShape>") + Line(1, 0, {{0, 0}, {10, 0}}) + Line(2, 2, {{10.1f, 0}, {10, 10}, {0, 0}})
                + QStringLiteral("</BoundaryShape>"),
            false, QStringLiteral("PacX Spec Violation - Pattern Name : P")},
        {"joined, not closed by 0.01",
            QStringLiteral("<BoundaryShape>") + Line(1, 0, {{0, 0}, {10, 0}}) + Line(2, 2, {{10, 0}, {10, 10}, {0.01f, 0}})
                + QStringLiteral("</BoundaryShape>"),
            false, QStringLiteral("BoundayShape is not closed - Pattern Name : P , Pattern's instance GID List : 5")},
        {"no lines", QStringLiteral("<BoundaryShape/>"), false,
            QStringLiteral("BoundayShape is not closed - Pattern Name : P , Pattern's instance GID List : 5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacxFile file(nullptr, true);
        EXPECT_EQ(ReadText(file, Document(INSTANCE + c.boundary)), c.accepted);
        EXPECT_EQ(TandrelTest::MessageTexts(), c.message.isEmpty() ? std::vector<QString> {} : std::vector<QString> {c.message});
    }
}

TEST(PacxFileRead, PointCountsRepairOrRejectTheLineKind)
{
    const QString names = QStringLiteral(" Pattern Name : P");
    struct Case {
        const char* name;
        QString line;
        int type;
        QString message;
    } cases[] = {
        {"straight with 4 points", Line(21, 0, {{10, 0}, {12, 5}, {12, 8}, {10, 10}}), 2,
            QStringLiteral("Point element data is not consistent with the type of Line - GID = 21. Line type will be "
                           "changed tocubic spline curve")
                + names},
        {"quadratic with 2 points", Line(21, 1, {{10, 0}, {10, 10}}), 0,
            QStringLiteral("Point element data is not consistent with the type of Line - GID = 21. Line type will be "
                           "changed toStraight Line")
                + names},
        {"arc with 5 points", Line(21, 4, {{10, 0}, {11, 2}, {12, 5}, {11, 8}, {10, 10}}), 2,
            QStringLiteral("Point element data is not consistent with the type of Line - GID = 21. Line type will be "
                           "changed tocubic spline curve")
                + names},
        {"Bezier with 4 points", Line(21, 3, {{10, 0}, {14, 3}, {14, 7}, {10, 10}}), 3, {}},
        {"Bezier with 5 points", Line(21, 3, {{10, 0}, {11, 2}, {12, 5}, {11, 8}, {10, 10}}), -1,
            QStringLiteral("Invalid Line Element Data - Line GID : 21. Pattern including the point will not be loaded.")
                + names},
        {"one point", Line(21, 0, {{10, 0}}), -1,
            QStringLiteral("Invalid Point element data - Line GID : 21. Pattern including the point will not be loaded.")
                + names},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacxFile file(nullptr, true);
        const QString boundary = QStringLiteral("<BoundaryShape>") + Line(20, 0, {{0, 0}, {10, 0}}) + c.line
            + Line(22, 0, {{10, 10}, {0, 10}}) + Line(23, 0, {{0, 10}, {0, 0}}) + QStringLiteral("</BoundaryShape>");
        const bool read = ReadText(file, Document(INSTANCE + boundary));
        EXPECT_EQ(read, c.type >= 0);
        if (read) {
            EXPECT_EQ(file.patterns[0].boundaryLines[1].type, c.type);
        }
        EXPECT_EQ(TandrelTest::MessageTexts(), c.message.isEmpty() ? std::vector<QString> {} : std::vector<QString> {c.message});
    }
}

TEST(PacxFileRead, ShapeNotchAndLinkMarkChecks)
{
    PacxFile file(nullptr, true);
    const QString body = QStringLiteral("<LinkMark LineGID=\"11\"/>") + INSTANCE + SquareBoundary()
        + QStringLiteral("<LinkMark LineGID=\"12\"/><LinkMark/>")
        + QStringLiteral("<NotchPoint StartPointX=\"1\" StartPointY=\"2\" EndPointY=\"3\"/>")
        + QStringLiteral("<InternalShape GID=\"40\" Hole=\"false\" R0=\"1\" R1=\"0\"><!-- note -->")
        + Line(41, 0, {{1, 1}, {2, 1}}) + Line(42, 0, {{3, 1}, {3, 2}}) + QStringLiteral("</InternalShape>")
        + QStringLiteral("<InternalShape GID=\"50\" Hole=\"true\" R0=\"1\" R1=\"0\" R2=\"0\" R3=\"1\" X=\"0\" Y=\"0\">")
        + Line(51, 0, {{1, 1}, {2, 1}}) + Line(52, 0, {{2, 1}, {2, 2}}) + Line(53, 0, {{2, 2}, {1, 1}})
        + QStringLiteral("</InternalShape>");
    ASSERT_TRUE(ReadText(file, Document(body)));
    EXPECT_EQ(TandrelTest::MessageTexts(),
        (std::vector<QString> {QStringLiteral("Unknown Attribute - LineGID, GID = 5, Element = LinkMark"),
            QStringLiteral("Unknown Attribute - EndPointX, GID = 5, Element = NotchPoint"),
            QStringLiteral("Invalid transformation matrix attributes - GID = 40. It will be replaced with the default "
                           "value. Pattern Name : P"),
            QStringLiteral("#comment Unknown Type"),
            QStringLiteral("PacX Spec Violoation - InternalShape GID : 40Pattern Name : P")}));
    const PacxPattern& pattern = file.patterns[0];
    // The mark before the outline matches nothing.
    ASSERT_EQ(pattern.linkMarks.size(), 1u);
    EXPECT_EQ(pattern.linkMarks[0].lineGid, 12u);
    EXPECT_TRUE(pattern.notchPoints.empty());
    ASSERT_EQ(pattern.internalShapes.size(), 1u);
    EXPECT_EQ(pattern.internalShapes[0].gid, 50u);
    // keepSharedEndPoints: every line keeps both its points.
    EXPECT_EQ(pattern.boundaryLines[0].points.size(), 2u);
}

TEST(PacxFileRead, SharedEndPointsAreDroppedForNewPatterns)
{
    PacxFile file(nullptr, false);
    ASSERT_TRUE(ReadText(file, Document(INSTANCE + SquareBoundary())));
    for (const PacxLine& line : file.patterns[0].boundaryLines)
        EXPECT_EQ(line.points.size(), 1u);
}

TEST(PacxFileRead, UsedGidsAreReplacedByTheNextFreeValue)
{
    PacxFile file(nullptr, {5, 1, 2, 11}, false);
    ASSERT_TRUE(ReadText(file, Document(INSTANCE + SquareBoundary() + QStringLiteral("<LinkMark LineGID=\"11\"/>"))));
    const PacxPattern& pattern = file.patterns[0];
    EXPECT_EQ(pattern.instances[0].gid, 3u);
    EXPECT_EQ(pattern.boundaryLines[0].gid, 4u);
    EXPECT_EQ(pattern.boundaryLines[1].gid, 12u);
    // The mark named the line's old GID.
    EXPECT_TRUE(pattern.linkMarks.empty());
    EXPECT_EQ(file.usedGids, (std::vector<std::int32_t> {5, 1, 2, 11}));
    EXPECT_EQ(file.maxGid, 14u);
}

TEST(PacxFileRead, AvatarElementsAndNumbersThatAreNotFinite)
{
    struct Case {
        QString avatar;
        QString type;
        QString message;
    } cases[] = {
        {QStringLiteral("<Avatar Path=\"x.avt\"/>"), {}, QStringLiteral("Failed to load avatar - No Avatar Name")},
        {QStringLiteral("<Avatar AvatarName=\"custom\" Path=\"\"/>"), {},
            QStringLiteral("Failed to load Avatar - Invalid Avatar file path")},
        {QStringLiteral("<Avatar AvatarName=\"giant\"/>"), {}, QStringLiteral("Unknown Avatar Type.")},
        {QStringLiteral("<Avatar AvatarName=\"custom\" Path=\"/models/a.avt\" HipWidth=\"inf\"/>"),
            QStringLiteral("custom"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avatar.toStdString());
        PacxFile file(nullptr, false);
        const QString boundary = QStringLiteral("<BoundaryShape>") + Line(1, 0, {{0, 0}, {10, 0}})
            + QStringLiteral("<Line GID=\"2\" Type=\"2\"><Point X=\"10\" Y=\"0\"/><Point X=\"nan\" Y=\"1e99\"/>")
            + Point(0, 0) + QStringLiteral("</Line></BoundaryShape>");
        EXPECT_TRUE(ReadText(file, Document(INSTANCE + boundary, c.avatar)));
        EXPECT_EQ(TandrelTest::MessageTexts(), c.message.isEmpty() ? std::vector<QString> {} : std::vector<QString> {c.message});
        EXPECT_EQ(file.avatar.type, c.type);
        EXPECT_EQ(file.avatar.measurements.empty(), c.type.isEmpty());
        EXPECT_EQ(file.patterns[0].boundaryLines[1].points[1], vec2(0, 0));
    }
}

TEST(PacxFileRead, MissingAndEmptyPaths)
{
    PacxFile file(nullptr, false);
    TandrelTest::MessageBoxes().Clear();
    EXPECT_FALSE(file.Read(QString()));
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_FALSE(file.Read(QStringLiteral("/nonexistent/garment.pacx")));
    ASSERT_EQ(TandrelTest::MessageTexts().size(), 1u);
    EXPECT_TRUE(TandrelTest::MessageTexts()[0].startsWith(QStringLiteral("Cannot read file /nonexistent/garment.pacx:\n")));
}

} // namespace

// Opening a document stops the avatar's motions, as every garment open does
// (the window's open, "-o" and "-r" all read through it); a file that does
// not open leaves them playing.
TEST(PacxFileRead, ADocumentThatOpensStopsEveryAvatarMotion)
{
    AnimationController& motion = g_Library.GetMotion();
    motion.AddInstance(new ArticulatedBodyAnimation(), true);
    motion.SetMotionEnabled(true);
    const struct {
        const char* file;
        bool enabledAfter;
    } cases[] = {
        {"/pacx/missing.pacx", true},
        {"/pacx/other-producer.pacx", false},
    };
    for (const auto& c : cases) {
        PacxFile file(nullptr, false);
        TandrelTest::MessageBoxes().Clear();
        file.Read(TandrelTest::DataFolder() + QLatin1String(c.file));
        EXPECT_EQ(motion.IsAnyMotionEnabled(), c.enabledAfter) << c.file;
    }
    motion.DeleteAllInstances();
    TandrelTest::MessageBoxes().Clear();
}
