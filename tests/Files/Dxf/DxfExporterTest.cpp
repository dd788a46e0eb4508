/*
 * Builds small patterns in memory, exports them as DXF and checks the result at two levels. Tests
 * of the written text get it from Written, cut it into code and value pairs with Groups and pick
 * entities out of those pairs; tests of the sampled geometry stop after DxfBuildExportBlocks and
 * look at the shapes before they become text. The fixture owns the patterns and gives the exporter
 * a list of pointers to them, so a test sets up its patterns first and exports afterwards. The
 * last test runs the export through to a file on disk.
 */
#include "Files/Dxf/DxfExporter.h"

#include "PatternEditor/Geometry/OwnerLists.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tandrel;

// One DXF pair: a line with a numeric code, then a line with its value. The value keeps its
// blanks, so comparisons with it are exact.
struct Group {
    int code;
    std::string value;
};

// Code and value lines alternate, so the text is walked two lines at a time. A code line that is
// no number becomes 0 through toInt and would pass for the start of an entity.
std::vector<Group> Groups(const QByteArray& text)
{
    std::vector<Group> groups;
    const QList<QByteArray> lines = text.split('\n');
    // The line end after the last value makes split return one more, empty element. "  0\nEOF\n"
    // gives three elements, and i + 1 < 3 ends the loop after the pair (0, EOF).
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        groups.push_back({lines[i].trimmed().toInt(), lines[i + 1].toStdString()});
    return groups;
}

// The groups of every entity named kind, each up to the next group 0.
std::vector<std::vector<Group>> EntitiesOf(const std::vector<Group>& groups, const std::string& kind)
{
    std::vector<std::vector<Group>> entities;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code != 0 || groups[i].value != kind)
            continue;
        std::vector<Group> entity;
        // The next group 0 ends the entity, so the VERTEX entities after a POLYLINE are not part
        // of its groups.
        for (std::size_t j = i + 1; j < groups.size() && groups[j].code != 0; ++j)
            entity.push_back(groups[j]);
        entities.push_back(entity);
    }
    return entities;
}

std::string Value(const std::vector<Group>& entity, int code)
{
    for (const Group& group : entity) {
        if (group.code == code)
            return group.value;
    }
    // Sets an absent code apart from a code with an empty value.
    return "?";
}

// The POLYLINEs with their vertex counts, in file order.
struct WrittenPolyline {
    std::string layer;
    std::string flags;
    std::string mark;
    int vertices;
};

std::vector<WrittenPolyline> Polylines(const std::vector<Group>& groups)
{
    std::vector<WrittenPolyline> polylines;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code == 0 && groups[i].value == "POLYLINE") {
            std::vector<Group> head;
            // Needs a group 0 somewhere after the POLYLINE; the ENDSEC and EOF that close a
            // drawing provide one.
            for (std::size_t j = i + 1; groups[j].code != 0; ++j)
                head.push_back(groups[j]);
            // Layer, flags and mark come from the groups before the first VERTEX. The count starts
            // at 0 and grows with the VERTEX entities that follow, up to the next POLYLINE.
            polylines.push_back({Value(head, 8), Value(head, 70), Value(head, 250), 0});
        } else if (groups[i].code == 0 && groups[i].value == "VERTEX") {
            ++polylines.back().vertices;
        }
    }
    return polylines;
}

class DxfExport : public ::testing::Test {
protected:
    // A pattern of the corners with its own matrix at the identity.
    Pattern& AddPattern(const std::vector<vec2>& corners, const QString& name)
    {
        // The pattern lives on the heap, so the returned reference and the pointer in m_List stay
        // valid when later patterns make m_Patterns grow.
        m_Patterns.push_back(std::make_unique<Pattern>(corners, nullptr));
        Pattern& pattern = *m_Patterns.back();
        pattern.SetName(name);
        m_List.PushBack(&pattern);
        return pattern;
    }
    void AddInternalShape(Pattern& pattern, const std::vector<vec2>& points, bool closed)
    {
        pattern.GetInternalShapes().Attach(new Shape2D(points, &pattern, nullptr, closed, false), &pattern);
        // Runs after the shape is attached, because it works from the finished shape list.
        AdoptAsOwners(pattern.GetInternalShapeOwners(), pattern.GetInternalShapes());
    }
    DummyShape2D& AddBaseLine(Pattern& pattern, const std::vector<vec2>& points, bool closed, std::int32_t type)
    {
        auto* line = new DummyShape2D(points, &pattern, nullptr, type, closed, false);
        pattern.GetBaseLines().PushBack(line);
        AdoptAsOwners(pattern.GetBaseLineOwners(), pattern.GetBaseLines());
        // The reference lets a test change the line further, such as its exchange layer, before
        // the export.
        return *line;
    }
    QByteArray Written(bool swap = false)
    {
        // The swap flag goes to the writer and not to the building step, so the blocks are the
        // same with and without it.
        std::vector<DxfExportBlock> blocks = DxfBuildExportBlocks(DxfExporter(m_List));
        return DxfWriteDrawing(blocks, swap);
    }

    // Owns the patterns, while m_List refers to them by address. Members are destroyed in reverse
    // order, so the list goes before the patterns do.
    std::vector<std::unique_ptr<Pattern>> m_Patterns;
    PatternList m_List;
};

const std::vector<vec2> SQUARE = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

TEST_F(DxfExport, FileFrameHeaderBlocksTextsAndInserts)
{
    AddPattern(SQUARE, QStringLiteral("Front"));
    AddPattern(SQUARE, QStringLiteral("Back"));
    const QByteArray text = Written();
    // Compares just the start and the end of the text, which leaves the entities inside the blocks
    // to the other tests. The base point of a block is written as a plain 0, unlike the six
    // decimals of the entities at the end.
    EXPECT_TRUE(text.startsWith("  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n"
                                "  2\nFront\n  70\n64\n  10\n0\n  20\n0\n"));
    // The author and version texts come before the INSERTs, and there is one INSERT per pattern,
    // in the order of the list.
    EXPECT_TRUE(text.endsWith("  0\nTEXT\n  8\n1\n  10\n0.000000\n  20\n0.000000\n  40\n0.250000\n  50\n0.000000\n"
                              "  1\nAuthor:Tandrel Keldar 2\n  7\nSTANDARD\n"
                              "  0\nTEXT\n  8\n1\n  10\n0.000000\n  20\n0.000000\n  40\n0.250000\n  50\n0.000000\n"
                              "  1\nVersion:1\n  7\nSTANDARD\n"
                              "  0\nINSERT\n  8\n1\n  2\nFront\n  10\n0.000000\n  20\n0.000000\n"
                              "  0\nINSERT\n  8\n1\n  2\nBack\n  10\n0.000000\n  20\n0.000000\n"
                              "  0\nENDSEC\n  0\nEOF\n"));
}

TEST_F(DxfExport, OutlineInternalShapesAndBaseLinesCarryTheirRoles)
{
    Pattern& pattern = AddPattern(SQUARE, QStringLiteral("Front"));
    AddInternalShape(pattern, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, true);
    AddBaseLine(pattern, {{50, 50}, {70, 60}}, false, DummyShape2D::DUMMY_TYPE_REFERENCE);
    AddBaseLine(pattern, {{0, 0}, {1, 1}, {2, 0}}, true, DummyShape2D::DUMMY_TYPE_AAMA);
    const std::vector<Group> groups = Groups(Written());
    const std::vector<WrittenPolyline> polylines = Polylines(groups);
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_EQ(polylines[0].layer, "1");
    EXPECT_EQ(polylines[0].flags, "1");
    EXPECT_EQ(polylines[0].mark, "2");
    EXPECT_EQ(polylines[0].vertices, 4);
    EXPECT_EQ(polylines[1].layer, "8");
    EXPECT_EQ(polylines[1].flags, "1");
    EXPECT_EQ(polylines[1].mark, "1");
    // One vertex more than the four corners, although the closed flag is set too; the outline
    // above has the same flag and just its four corners.
    EXPECT_EQ(polylines[1].vertices, 5);
    EXPECT_EQ(polylines[2].flags, "0");
    EXPECT_EQ(polylines[2].mark, "0");
    EXPECT_EQ(polylines[2].vertices, 2);
    std::vector<std::string> pointLayers;
    for (const std::vector<Group>& point : EntitiesOf(groups, "POINT"))
        pointLayers.push_back(Value(point, 8));
    // Outline corners, the shape's line ends, the base line's end.
    EXPECT_EQ(pointLayers, std::vector<std::string>(4 + 4 + 1, "2"));
    // The base line of type AAMA has no exchange layer set here. It shows up neither among the
    // three polylines, nor among the nine points, nor as a LINE.
    const std::vector<std::vector<Group>> lines = EntitiesOf(groups, "LINE");
    EXPECT_TRUE(lines.empty());
}

TEST_F(DxfExport, GrainLineNotchesNamesAndSwap)
{
    Pattern& first = AddPattern(SQUARE, QStringLiteral("pattern2d"));
    AddPattern(SQUARE, QStringLiteral("Pattern2D copy"));
    // Points are read in pairs, a position and a second point that gives the direction. (50, 0) to
    // (51, 0) is 0 degrees, (100, 50) to (100, 51) is 90, then 180 and 270; the pair of equal
    // points has no direction.
    first.GetNotchPoints() = {{50, 0}, {51, 0}, {100, 50}, {100, 51}, {50, 100}, {49, 100}, {0, 50}, {0, 49},
        {20, 0}, {20, 0}, {7, 7}};
    DummyShape2D& grain = AddBaseLine(first, {{50, 20}, {50, 80}}, false, DummyShape2D::DUMMY_TYPE_AAMA);
    grain.SetExchangeLayer(DummyShape2D::EXCHANGE_LAYER_7);
    const std::vector<Group> groups = Groups(Written(true));
    const std::vector<std::vector<Group>> blocks = EntitiesOf(groups, "BLOCK");
    ASSERT_EQ(blocks.size(), 2u);
    // The bare name pattern2d is replaced by a numbered one, while a name with more text behind it
    // is kept as it is.
    EXPECT_EQ(Value(blocks[0], 2), "Pattern_0");
    EXPECT_EQ(Value(blocks[1], 2), "Pattern2D copy");
    std::vector<std::string> angles;
    for (const std::vector<Group>& point : EntitiesOf(groups, "POINT")) {
        // Layer 4 picks the notches out of the other POINTs, and group 50 holds their angle.
        if (Value(point, 8) == "4")
            angles.push_back(Value(point, 50));
    }
    // The unpaired last point is no notch; a zero direction gives 0.
    EXPECT_EQ(angles,
        std::vector<std::string>({"0.000000", "90.000000", "180.000000", "270.000000", "0.000000"}));
    // A grain line of dummy type 2: not a base line, but the grain line.
    const std::vector<std::vector<Group>> lines = EntitiesOf(groups, "LINE");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Value(lines[0], 8), "7");
    // Groups 20 and 21 are the y values of the two ends. They stay 20 and 80 with the swap on,
    // which moves outlines from layer 1 to 14 but leaves coordinates alone.
    EXPECT_EQ(Value(lines[0], 20), "20.000000");
    EXPECT_EQ(Value(lines[0], 21), "80.000000");
    const std::vector<WrittenPolyline> polylines = Polylines(groups);
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(polylines[0].layer, "14");
    for (const std::vector<Group>& vertex : EntitiesOf(groups, "VERTEX"))
        EXPECT_EQ(Value(vertex, 8), "14");
}

TEST_F(DxfExport, CurvesGiveVerticesAndCurvePoints)
{
    m_Patterns.push_back(std::make_unique<Pattern>(std::vector<vec2> {{0, 0}, {100, 0}, {110, 30}, {110, 70},
                                                       {100, 100}, {0, 100}},
        std::vector<std::int32_t> {0, 0, 2, 2, 0, 0}, nullptr));
    Pattern& pattern = *m_Patterns.back();
    m_List.PushBack(&pattern);
    // Six points make four lines: the two points of kind 2 do not end a line but shape the one
    // from (100, 0) to (100, 100).
    ASSERT_EQ(pattern.GetLineList().Size(), 4u);
    ASSERT_EQ(pattern.GetLineList()[1]->GetKind(), Line::CUBIC_CURVE);
    std::vector<DxfExportBlock> blocks = DxfBuildExportBlocks(DxfExporter(m_List));
    ASSERT_EQ(blocks.size(), 1u);
    const DxfShape& outline = blocks[0].m_shape;
    // The two inner points of the curve are vertices of the outline as they stand and are also
    // listed as curve points; the four line ends are the turn points.
    EXPECT_EQ(outline.m_vertices,
        (std::vector<vec2> {{0, 0}, {100, 0}, {110, 30}, {110, 70}, {100, 100}, {0, 100}}));
    EXPECT_EQ(outline.m_curvePoints, (std::vector<vec2> {{110, 30}, {110, 70}}));
    EXPECT_EQ(outline.m_turnPoints.size(), 4u);
}

TEST_F(DxfExport, BezierAndArcLinesAreSampledAndEmptyShapesSkipped)
{
    Pattern& pattern = AddPattern(SQUARE, QStringLiteral("Front"));
    Line& top = *pattern.GetLineList()[2];
    top.SetKind(Line::CUBIC_BEZIER);
    top.GetControlPoints().PushBack(new Point({80, 120}, false, Line::CUBIC_BEZIER));
    top.GetControlPoints().PushBack(new Point({20, 120}, false, Line::CUBIC_BEZIER));
    for (Point* control : top.GetControlPoints())
        top.GetOwnedControlPoints().PushBack(control);
    top.GetOwnedControlPoints().SetOwns(true);
    // Has to follow the new kind and control points, since the samples are computed from them and
    // the checks below count them.
    top.UpdateSamples();
    ASSERT_GT(top.GetSamples().size(), 2u);
    // A shape without lines would reach the line list's closedness check.
    pattern.GetInternalShapes().Attach(new Shape2D(), &pattern);
    AdoptAsOwners(pattern.GetInternalShapeOwners(), pattern.GetInternalShapes());

    std::vector<DxfExportBlock> blocks = DxfBuildExportBlocks(DxfExporter(m_List));
    const DxfShape& outline = blocks[0].m_shape;
    // Each line adds its points without its last, which is the first of the next line. The three
    // straight lines add one each and the curve adds its samples less one: 10 samples would give
    // 12 vertices and, without both ends, 8 curve points.
    EXPECT_EQ(outline.m_vertices.size(), 3 + top.GetSamples().size() - 1);
    EXPECT_EQ(outline.m_curvePoints.size(), top.GetSamples().size() - 2);
    EXPECT_TRUE(blocks[0].m_internalShapes.empty());
}

TEST_F(DxfExport, WritesBesideTheTargetAndReportsAFailure)
{
    AddPattern(SQUARE, QStringLiteral("Front"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.dxf"));
    TandrelTest::WriteFileBytes(path, "old");
    ASSERT_TRUE(DxfExportPatterns(DxfExporter(m_List), path, false));
    EXPECT_TRUE(TandrelTest::FileBytes(path).rfind("  0\nSECTION\n", 0) == 0);
    // One file in the folder means that the old content was replaced and no temporary file was
    // left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // The message list is shared between tests, so it is emptied to make the count below belong to
    // this export.
    TandrelTest::MessageBoxes().Clear();
    const QString missing = folder.filePath(QStringLiteral("no/such/folder/out.dxf"));
    EXPECT_FALSE(DxfExportPatterns(DxfExporter(m_List), missing, false));
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages()[0].text.startsWith(QStringLiteral("Cannot write file")));
}

} // namespace
