#include "PatternEditor/Patterns/PatternList.h"

#include "Files/Dxf/DxfExporter.h"
#include "Files/Dxf/DxfModel.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/OwnerLists.h"
#include "PatternEditor/Patterns/ListedPatterns.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace Tandrel;

std::string Group(int code, const std::string& value)
{
    return "  " + std::to_string(code) + "\n" + value + "\n";
}

std::string Polyline(const std::string& layer, const std::vector<vec2>& points, bool closed, int mark = -1)
{
    std::string text = Group(0, "POLYLINE") + Group(8, layer) + Group(66, "1") + Group(70, closed ? "1" : "0");
    if (mark >= 0)
        text += Group(250, std::to_string(mark));
    for (const vec2& p : points)
        text += Group(0, "VERTEX") + Group(8, layer) + Group(10, std::to_string(p.x)) + Group(20, std::to_string(p.y));
    return text + Group(0, "SEQEND");
}

std::string Point(const std::string& layer, float x, float y, float angle)
{
    return Group(0, "POINT") + Group(8, layer) + Group(10, std::to_string(x)) + Group(20, std::to_string(y))
        + Group(50, std::to_string(angle));
}

std::string Drawing(const std::vector<std::pair<std::string, std::string>>& blocks, const std::string& entities = {})
{
    std::string text = Group(0, "SECTION") + Group(2, "BLOCKS");
    for (const auto& [name, body] : blocks)
        text += Group(0, "BLOCK") + Group(8, "0") + Group(2, name) + Group(70, "0") + body + Group(0, "ENDBLK");
    text += Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES") + entities + Group(0, "ENDSEC");
    return text + Group(0, "EOF");
}

std::vector<vec2> Rectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

class PatternListDxf : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override
    {
        TandrelTest::ReleaseListedPatterns(m_Editor.GetPatternList(), m_Editor);
        TandrelTest::MessageBoxes().Clear();
    }
    void Import(DxfModel& model)
    {
        model.ImportDrawing();
        PatternList& patterns = m_Editor.GetPatternList();
        patterns.ImportDxfAama(&m_Editor, model, patterns.Size());
    }
    void ImportText(const std::string& text, bool swap = false)
    {
        DxfModel model(1.0f, swap);
        std::string buffer = text;
        FILE* stream = fmemopen(buffer.data(), buffer.size(), "rb");
        ASSERT_TRUE(model.LoadStream(stream));
        std::fclose(stream);
        Import(model);
    }
    PatternList& Patterns() { return m_Editor.GetPatternList(); }
    Shape2DList& FreeShapes() { return m_Editor.GetBaseShapeList(); }

    PatternEditor m_Editor;
};

TEST_F(PatternListDxf, ForeignAamaPiecesWithBaseLinesNotchesAndGrainLine)
{
    DxfModel model(1.0f, false);
    ASSERT_TRUE(model.LoadFile(TandrelTest::DataFolder() + QStringLiteral("/dxf/aama-r12.dxf")));
    Import(model);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    ASSERT_EQ(Patterns().Size(), 2u);
    EXPECT_TRUE(FreeShapes().IsEmpty());

    Pattern& front = *Patterns()[0];
    EXPECT_EQ(front.GetName(), QStringLiteral("FRONT"));
    // The sew line is the outline; the cutting line, the dart, the drill
    // hole, the outline's copy and the grain line are base lines.
    EXPECT_EQ(front.GetLineList().Size(), 4u);
    EXPECT_TRUE(front.GetInternalShapes().IsEmpty());
    ASSERT_EQ(front.GetBaseLines().Size(), 5u);
    EXPECT_EQ(front.GetBaseLineOwners().Items(), front.GetBaseLines().Items());
    int grainLines = 0;
    int outlineCopies = 0;
    for (const DummyShape2D* line : front.GetBaseLines()) {
        grainLines += line->GetExchangeLayer() == DummyShape2D::EXCHANGE_LAYER_7;
        outlineCopies += line->GetDummyType() == DummyShape2D::DUMMY_TYPE_AAMA;
    }
    EXPECT_EQ(grainLines, 1);
    EXPECT_EQ(outlineCopies, 1);
    // Notch (100, 0) at 90 degrees, and (0, 150) at 0 with the direction
    // across the left side.
    const std::vector<vec2>& notches = front.GetNotchPoints();
    ASSERT_EQ(notches.size(), 4u);
    EXPECT_EQ(notches[0], vec2(100, 0));
    EXPECT_NEAR(notches[1].x, 100.0f, 1e-4f);
    EXPECT_NEAR(notches[1].y, 15.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(notches[3].x), 15.0f, 1e-3f);
    EXPECT_NEAR(notches[3].y, 150.0f, 1e-3f);

    Pattern& back = *Patterns()[1];
    // The hem's vertices on layer-3 points make one curve.
    ASSERT_EQ(back.GetLineList().Size(), 4u);
    int curves = 0;
    for (const Line* line : back.GetLineList())
        curves += line->GetKind() == Line::CUBIC_CURVE;
    EXPECT_EQ(curves, 1);

    // Laid out: the first centred on the origin, the second beside it.
    const BoundingRectangle& first = front.GetBoundingRectangle();
    const BoundingRectangle& second = back.GetBoundingRectangle();
    EXPECT_NEAR(first.m_MinX + first.m_MaxX, 0.0f, 1e-3f);
    EXPECT_NEAR(first.m_MinY + first.m_MaxY, 0.0f, 1e-3f);
    EXPECT_NEAR(second.m_MinX, first.m_MaxX, 1e-3f);
}

TEST_F(PatternListDxf, SwapTakesTheCuttingLineAndTheSewLineBecomesABaseLine)
{
    ImportText(Drawing({{"P", Polyline("1", Rectangle(0, 0, 100, 100), true)
                                     + Polyline("14", Rectangle(10, 10, 90, 90), true)}}),
        true);
    ASSERT_EQ(Patterns().Size(), 1u);
    Patterns()[0]->UpdateBoundingBox(true);
    const BoundingRectangle& box = Patterns()[0]->GetBoundingRectangle();
    EXPECT_NEAR(box.m_MaxX - box.m_MinX, 100.0f, 1e-3f);
    EXPECT_EQ(Patterns()[0]->GetBaseLines().Size(), 2u);
}

TEST_F(PatternListDxf, PlainDrawingsBecomeFreeShapesAfterOneMessage)
{
    const std::string block = Polyline("8", {{0, 0}, {50, 0}, {50, 50}}, false) + Polyline("8", {{5, 5}}, false)
        + Group(0, "CIRCLE") + Group(8, "8") + Group(10, "20") + Group(20, "20") + Group(40, "6");
    ImportText(Drawing({{"A", block}, {"B", Polyline("0", {{0, 0}, {1, 1}}, false)}}));
    EXPECT_TRUE(Patterns().IsEmpty());
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages()[0].text.startsWith(
        QStringLiteral("This software fully supports for DXF-AAMA format only")));
    // The one-point polyline makes nothing; the circle a closed polygon.
    ASSERT_EQ(FreeShapes().Size(), 3u);
    EXPECT_FALSE(FreeShapes()[0]->GetLineList().IsClosed());
    EXPECT_EQ(FreeShapes()[1]->GetLineList().Size(), 12u);
    EXPECT_TRUE(FreeShapes()[1]->GetLineList().IsClosed());
}

TEST_F(PatternListDxf, LaterStylePlainFilesGiveFreeShapes)
{
    DxfModel model(1.0f, false);
    ASSERT_TRUE(model.LoadFile(TandrelTest::DataFolder() + QStringLiteral("/dxf/r2000-plain-crlf.dxf")));
    Import(model);
    // The notice, then what the top level held besides its polylines.
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 2u);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages()[1].text.startsWith(
        QStringLiteral("5 entities outside the blocks of the DXF file were not imported (1 DIMENSION, 1 ELLIPSE, 1 "
                       "HATCH, 1 LINE, 1 MTEXT)")));
    EXPECT_TRUE(Patterns().IsEmpty());
    // The lightweight polyline and the spline's control polygon.
    ASSERT_EQ(FreeShapes().Size(), 2u);
    EXPECT_EQ(FreeShapes()[0]->GetLineList().Size(), 3u);
}

TEST_F(PatternListDxf, OutlinesThatDoNotMakeAPattern)
{
    const std::vector<vec2> eight {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
    std::string curved = Polyline("14", Rectangle(0, 0, 50, 50), true);
    for (const vec2& p : Rectangle(0, 0, 50, 50))
        curved += Point("3", p.x, p.y, 0);
    ImportText(Drawing({{"CROSSED", Polyline("14", eight, true) + Polyline("8", {{10, 10}, {20, 20}}, false)},
        {"CURVES ONLY", curved + Polyline("8", {{10, 10}, {20, 20}}, false)}}));
    EXPECT_TRUE(Patterns().IsEmpty());
    // The crossed outline and its inner line as free shapes; the outline
    // of curve points only, without its inner line.
    EXPECT_EQ(FreeShapes().Size(), 3u);
}

TEST_F(PatternListDxf, AngledNotchesPointAlongTheirAngle)
{
    ImportText(Drawing({{"P", Polyline("14", Rectangle(0, 0, 100, 100), true) + Point("4", 10, 10, 90)
                                     + Point("4", 10, 10, 90) + Point("4", 0, 0, 0) + Point("4", 0, 0, 0)}}));
    ASSERT_EQ(Patterns().Size(), 1u);
    const std::vector<vec2>& notches = Patterns()[0]->GetNotchPoints();
    // Angled notches always count; a notch taking the outline's direction
    // is kept once when it repeats.
    ASSERT_EQ(notches.size(), 6u);
    EXPECT_EQ(notches[0], vec2(10, 10));
    EXPECT_NEAR(notches[1].x, 10.0f, 1e-4f);
    EXPECT_NEAR(notches[1].y, 25.0f, 1e-4f);
    // At the first line's start: the bisector of the corner, 45 degrees
    // between the last line and the first.
    const vec2 direction = notches[5] - notches[4];
    EXPECT_NEAR(std::fabs(direction.x), std::fabs(direction.y), 1e-3f);
}

TEST_F(PatternListDxf, OwnFilesKeepInternalShapesByTheirRoleMarks)
{
    const std::string body = Polyline("1", Rectangle(0, 0, 100, 100), true, 2)
        + Polyline("8", Rectangle(20, 20, 40, 40), true, 1) + Polyline("8", {{50, -20}, {50, 50}}, false, 1)
        + Polyline("8", {{60, 10}, {60, 90}}, false, 0);
    const std::string author = Group(0, "TEXT") + Group(8, "1") + Group(1, "Author:Tandrel Keldar 2");
    const std::string version = Group(0, "TEXT") + Group(8, "1") + Group(1, "Version:1");
    struct Case {
        const char* name;
        std::string entities;
        std::size_t internalShapes;
        std::size_t baseLines;
    } cases[] = {
        {"version 1: the inner shape, the crossing line as a base line", author + version, 1, 2},
        {"no version: only cutting and sewing layers may", author, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportText(Drawing({{"OWN", body}}, c.entities));
        ASSERT_EQ(Patterns().Size(), 1u);
        EXPECT_EQ(Patterns()[0]->GetInternalShapes().Size(), c.internalShapes);
        EXPECT_EQ(Patterns()[0]->GetBaseLines().Size(), c.baseLines);
        // An own file is not laid out again.
        const mat3& matrix = Patterns()[0]->GetLocalMatrix();
        EXPECT_EQ(matrix[6], 0.0f);
        EXPECT_EQ(matrix[7], 0.0f);
        TandrelTest::ReleaseListedPatterns(Patterns(), m_Editor);
    }
}

TEST_F(PatternListDxf, ForeignPatternsAreLaidOutInRowsOfFive)
{
    std::vector<std::pair<std::string, std::string>> blocks;
    for (int i = 0; i < 7; ++i)
        blocks.push_back({"P" + std::to_string(i), Polyline("14", Rectangle(0, 0, 40, 20), true)});
    ImportText(Drawing(blocks));
    ASSERT_EQ(Patterns().Size(), 7u);
    std::vector<float> minX;
    std::vector<float> minY;
    for (Pattern* pattern : Patterns()) {
        pattern->UpdateBoundingBox(true);
        minX.push_back(pattern->GetBoundingRectangle().m_MinX);
        minY.push_back(pattern->GetBoundingRectangle().m_MinY);
    }
    EXPECT_NEAR(minX[0], -20.0f, 1e-3f);
    EXPECT_NEAR(minX[1], 20.0f, 1e-3f);
    EXPECT_NEAR(minX[4], 140.0f, 1e-3f);
    EXPECT_NEAR(minX[5], -20.0f, 1e-3f);
    EXPECT_GT(minY[5], minY[4]);
    EXPECT_NEAR(minX[6], 20.0f, 1e-3f);
}

TEST_F(PatternListDxf, ExportedPatternsReadBackIdentical)
{
    auto* pattern = new Pattern(
        std::vector<vec2> {{0, 0}, {100, 0}, {110, 40}, {110, 80}, {100, 120}, {0, 120}},
        std::vector<std::int32_t> {0, 0, 2, 2, 0, 0}, &m_Editor);
    pattern->SetName(QStringLiteral("Panel"));
    pattern->GetInternalShapes().Attach(
        new Shape2D(Rectangle(20, 20, 40, 40), pattern, &m_Editor, true, false), pattern);
    AdoptAsOwners(pattern->GetInternalShapeOwners(), pattern->GetInternalShapes());
    pattern->GetNotchPoints() = {{50, 0}, {50, 15}};
    auto* grain = new DummyShape2D({{50, 20}, {50, 100}}, pattern, &m_Editor, DummyShape2D::DUMMY_TYPE_REFERENCE, false, false);
    grain->SetExchangeLayer(DummyShape2D::EXCHANGE_LAYER_7);
    pattern->GetBaseLines().PushBack(grain);
    AdoptAsOwners(pattern->GetBaseLineOwners(), pattern->GetBaseLines());
    Patterns().Add(pattern, &m_Editor);

    std::vector<DxfExportBlock> blocks = DxfBuildExportBlocks(DxfExporter(Patterns()));
    const QByteArray text = DxfWriteDrawing(blocks, false);
    const std::size_t before = Patterns().Size();
    ImportText(text.toStdString());
    ASSERT_EQ(Patterns().Size(), before + 1);
    Pattern& read = *Patterns()[before];
    EXPECT_EQ(read.GetName(), QStringLiteral("Panel"));
    ASSERT_EQ(read.GetLineList().Size(), pattern->GetLineList().Size());
    for (std::size_t i = 0; i < read.GetLineList().Size(); ++i) {
        const Line& a = *read.GetLineList()[i];
        const Line& b = *pattern->GetLineList()[i];
        EXPECT_EQ(a.GetKind(), b.GetKind());
        EXPECT_NEAR((a.GetStart()->GetPosition() - b.GetStart()->GetPosition()).Length(), 0.0f, 1e-3f);
        EXPECT_EQ(a.GetControlPoints().Size(), b.GetControlPoints().Size());
    }
    EXPECT_EQ(read.GetInternalShapes().Size(), 1u);
    ASSERT_EQ(read.GetNotchPoints().size(), 2u);
    EXPECT_NEAR((read.GetNotchPoints()[1] - vec2(50, 15)).Length(), 0.0f, 1e-3f);
    // The grain line comes back on layer 7, and once more as its base line.
    int grainLines = 0;
    for (const DummyShape2D* line : read.GetBaseLines())
        grainLines += line->GetExchangeLayer() == DummyShape2D::EXCHANGE_LAYER_7;
    EXPECT_EQ(grainLines, 1);
}

} // namespace
