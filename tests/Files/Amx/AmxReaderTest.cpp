#include "Files/Amx/AmxReader.h"

#include "Support/TestEnvironment.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using namespace Tandrel;

bool Parse(AmxReader& reader, const QString& xml)
{
    TandrelTest::MessageBoxes().Clear();
    QByteArray bytes = xml.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return reader.Parse(buffer);
}

std::vector<vec2> Positions(const AmxLine& line)
{
    std::vector<vec2> points;
    for (const AmxPoint& point : line.points)
        points.push_back({point.x, point.y});
    return points;
}

std::vector<std::int32_t> Types(const AmxLine& line)
{
    std::vector<std::int32_t> types;
    for (const AmxPoint& point : line.points)
        types.push_back(point.type);
    return types;
}

TEST(AmxReader, PartnerDocumentOfTheMasterSize)
{
    AmxReader reader;
    TandrelTest::MessageBoxes().Clear();
    ASSERT_TRUE(reader.Load(TandrelTest::DataFolder() + QStringLiteral("/amx/partner-pattern.amx")));
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("Failed to load - Invalid line.")});
    ASSERT_EQ(reader.parts.size(), 2u);

    const AmxPart& front = reader.parts[0];
    EXPECT_EQ(front.name, QStringLiteral("Front"));
    ASSERT_EQ(front.placements.size(), 1u);
    EXPECT_EQ(front.placements[0].x0, 100.0f);
    EXPECT_EQ(front.placements[0].y1, 150.0f);
    // The sew lines lose their type-0 points; the codes 5 and 6 mean code 3.
    ASSERT_EQ(front.sewLines.size(), 4u);
    EXPECT_EQ(Positions(front.sewLines[0]), (std::vector<vec2> {{0, 0}}));
    EXPECT_EQ(Types(front.sewLines[2]), (std::vector<std::int32_t> {0, 3, 3}));
    EXPECT_TRUE(front.sewLines[1].reverse);
    EXPECT_EQ(front.sewLines[3].gid, 104);
    // The outline keeps them, as corners.
    ASSERT_EQ(front.lines.size(), 1u);
    EXPECT_EQ(front.lines[0].points.size(), 5u);
    ASSERT_EQ(front.notches.size(), 1u);
    ASSERT_EQ(front.buttons.size(), 1u);
    EXPECT_EQ(front.buttons[0].radius, 3.0f);
    EXPECT_EQ(front.buttons[0].centreY, 202.0f);
    ASSERT_EQ(front.internalShapes.size(), 2u);
    EXPECT_FALSE(front.internalShapes[0].closed);
    EXPECT_EQ(front.internalShapes[0].foldAngle, 270.0f);
    EXPECT_EQ(Positions(front.internalShapes[0].lines[0]), (std::vector<vec2> {{100, 50}, {100, 250}}));
    // An internal point: one open line half a unit long, fold angle 180.
    EXPECT_EQ(Positions(front.internalShapes[1].lines[0]), (std::vector<vec2> {{60, 100}, {59.5f, 100}}));
    EXPECT_EQ(Types(front.internalShapes[1].lines[0]), (std::vector<std::int32_t> {0, 0}));
    EXPECT_EQ(front.internalShapes[1].foldAngle, 180.0f);

    const AmxPart& sleeve = reader.parts[1];
    ASSERT_EQ(sleeve.placements.size(), 2u);
    EXPECT_TRUE(sleeve.placements[1].isMirrored);
    EXPECT_EQ(sleeve.placements[1].gid, 22);
    EXPECT_EQ(sleeve.placements[1].mirrorSourceGid, 21);
    EXPECT_EQ(sleeve.placements[1].partX, 50.0f);
    EXPECT_EQ(Types(sleeve.sewLines[1]), (std::vector<std::int32_t> {0, 4}));
    ASSERT_EQ(sleeve.linkMarks.size(), 1u);
    EXPECT_EQ(sleeve.linkMarks[0].mirrorType, 2);
    EXPECT_TRUE(sleeve.linkMarks[0].isMirror);

    ASSERT_EQ(reader.seams.size(), 2u);
    ASSERT_EQ(reader.seams[0].sides.size(), 2u);
    EXPECT_FALSE(reader.seams[0].sides[0].onInternalShape);
    EXPECT_TRUE(reader.seams[0].sides[1].onInternalShape);
    EXPECT_EQ(reader.seams[0].sides[0].segments[0].ratio, 0.5f);
    EXPECT_EQ(reader.seams[1].gid, 0);
    EXPECT_TRUE(reader.seams[1].sides.empty());

    ASSERT_EQ(reader.arrangements.size(), 3u);
    EXPECT_EQ(reader.arrangements[0].offset, 60);
    EXPECT_EQ(reader.arrangements[2].gid, 22);
    EXPECT_TRUE(reader.arrangements[2].visible);
    EXPECT_EQ(reader.arrangements[2].placement, QStringLiteral("Right Arm"));
}

TEST(AmxReader, LinkMarksAreTwoHalfCircles)
{
    AmxReader reader;
    ASSERT_TRUE(Parse(reader, QStringLiteral("<a><parts><linkmark radiuses0=\"10\" radiuses1=\"4\"/></parts></a>")));
    ASSERT_EQ(reader.parts.size(), 1u);
    const AmxLinkMark& mark = reader.parts[0].linkMarks[0];
    EXPECT_EQ(mark.kind, 1);
    ASSERT_EQ(mark.polylines.size(), 2u);
    const std::vector<vec2> expected {
        {0, -10}, {5, -8.660254f}, {8.660254f, -5}, {10, 0}, {8.660254f, 5}, {5, 8.660254f}, {0, 10}};
    ASSERT_EQ(mark.polylines[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(mark.polylines[0][i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(mark.polylines[0][i].y, expected[i].y, 1e-5f);
    }
    EXPECT_EQ(mark.polylineTypes[0], (std::vector<std::int32_t> {0, 3, 3, 3, 3, 3, 0}));
    EXPECT_NEAR(mark.polylines[1][3].x, 4.0f, 1e-5f);
}

TEST(AmxReader, InternalShapesCloseOnTheirRemainingPoints)
{
    struct Case {
        const char* name;
        QString types;
        std::vector<vec2> points;
        bool closed;
    } cases[] = {
        {"all curve points", QStringLiteral("1,1,1,1"), {{0, 0}, {5, 0}, {5, 5}, {0, 0}}, true},
        {"corner ends", QStringLiteral("0,1,1,0"), {{5, 0}, {5, 5}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList types = c.types.split(',');
        const QString line = QStringLiteral("<line><startpt x=\"0\" y=\"0\" type=\"%1\"/><pt x=\"5\" y=\"0\" type=\"%2\"/>"
                                            "<pt x=\"5\" y=\"5\" type=\"%3\"/><pt x=\"0\" y=\"0\" type=\"%4\"/></line>")
                                 .arg(types[0], types[1], types[2], types[3]);
        AmxReader reader;
        ASSERT_TRUE(Parse(reader, QStringLiteral("<a><parts><internallines gid=\"7\"><internalline>") + line
                + QStringLiteral("</internalline></internallines></parts></a>")));
        ASSERT_EQ(reader.parts.size(), 1u);
        const AmxInternalShape& shape = reader.parts[0].internalShapes[0];
        EXPECT_EQ(shape.closed, c.closed);
        EXPECT_EQ(Positions(shape.lines[0]), c.points);
        EXPECT_EQ(Types(shape.lines[0]), std::vector<std::int32_t>(c.points.size(), 0));
    }
}

TEST(AmxReader, ShapesLeftWithoutPointsAreDropped)
{
    AmxReader reader;
    ASSERT_TRUE(Parse(reader, QStringLiteral("<a><parts>"
                                             "<internallines gid=\"1\"/>"
                                             "<internallines gid=\"2\"><internalline><line/></internalline></internallines>"
                                             "<internallines gid=\"3\"><internalline><line><pt x=\"1\" type=\"0\"/></line>"
                                             "</internalline></internallines>"
                                             "<internalpnt gid=\"4\" x=\"1\" y=\"2\"/></parts></a>")));
    ASSERT_EQ(reader.parts.size(), 1u);
    ASSERT_EQ(reader.parts[0].internalShapes.size(), 1u);
    EXPECT_EQ(reader.parts[0].internalShapes[0].gid, 4);
}

TEST(AmxReader, SizesFlagsAndMirrorPlacements)
{
    struct Case {
        const char* name;
        QString xml;
        std::size_t parts;
        std::size_t placements;
        std::size_t arrangements;
    } cases[] = {
        {"no size table: size 0", QStringLiteral("<a><parts name=\"A\"/><parts size=\"2\"/></a>"), 1, 0, 0},
        {"the later size table decides",
            QStringLiteral("<a><size masterRow=\"0\"><indexes><c row=\"0\" col=\"0\" value=\"2\"/></indexes></size>"
                           "<parts size=\"2\"/><parts size=\"3\"/>"
                           "<size><indexes><c value=\"3\"/></indexes></size></a>"),
            1, 0, 0},
        {"a master cell missing: size 0",
            QStringLiteral("<a><size masterRow=\"4\"><indexes><c row=\"1\" value=\"2\"/></indexes></size>"
                           "<parts/><parts size=\"2\"/></a>"),
            1, 0, 0},
        {"mirror of a placement",
            QStringLiteral("<a><parts><pos gid=\"5\" isMirrored=\"true\"/></parts><arrangement><g>"
                           "<normalPos gid=\"5\" visible=\"true\"/><mirrorPos gid=\"6\" visible=\"true\"/>"
                           "<mirrorPos gid=\"6\" visible=\"true\"/></g></arrangement></a>"),
            1, 2, 2},
        {"flags are exactly true",
            QStringLiteral("<a><parts><pos gid=\"5\"/></parts><arrangement><g>"
                           "<normalPos gid=\"5\" visible=\"True\"/><mirrorPos gid=\"6\" visible=\"1\"/></g></arrangement></a>"),
            1, 1, 1},
        {"a mirror of gid 0 or before its placement",
            QStringLiteral("<a><arrangement><g><normalPos gid=\"5\" visible=\"true\"/><mirrorPos gid=\"6\" visible=\"true\"/>"
                           "</g></arrangement><parts><pos/></parts><arrangement><g><normalPos visible=\"true\"/>"
                           "<mirrorPos gid=\"7\" visible=\"true\"/></g></arrangement></a>"),
            1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmxReader reader;
        ASSERT_TRUE(Parse(reader, c.xml));
        ASSERT_EQ(reader.parts.size(), c.parts);
        EXPECT_EQ(reader.parts[0].placements.size(), c.placements);
        EXPECT_EQ(reader.arrangements.size(), c.arrangements);
    }
    AmxReader mirrored;
    ASSERT_TRUE(Parse(mirrored, cases[3].xml));
    EXPECT_FALSE(mirrored.parts[0].placements[1].isMirrored);
}

TEST(AmxReader, FailuresLeaveTheListsAsTheyWere)
{
    AmxReader reader;
    EXPECT_FALSE(Parse(reader, QStringLiteral("<a><parts>")));
    ASSERT_EQ(TandrelTest::MessageTexts().size(), 1u);
    EXPECT_TRUE(TandrelTest::MessageTexts()[0].startsWith(QStringLiteral("Parse error at line 1, column ")));
    EXPECT_TRUE(reader.parts.empty());
    TandrelTest::MessageBoxes().Clear();
    EXPECT_FALSE(reader.Load(QString()));
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_FALSE(reader.Load(QStringLiteral("/nonexistent/pattern.amx")));
    ASSERT_EQ(TandrelTest::MessageTexts().size(), 1u);
    EXPECT_TRUE(TandrelTest::MessageTexts()[0].startsWith(QStringLiteral("Cannot read file /nonexistent/pattern.amx:\n")));
    // Numbers that are not finite read as 0.
    ASSERT_TRUE(Parse(reader, QStringLiteral("<a><parts x=\"inf\" y=\"nan\"><pos x0=\"1e400\"/></parts></a>")));
    EXPECT_EQ(reader.parts[0].x, 0.0f);
    EXPECT_EQ(reader.parts[0].y, 0.0f);
    EXPECT_EQ(reader.parts[0].placements[0].x0, 0.0f);
}

} // namespace
