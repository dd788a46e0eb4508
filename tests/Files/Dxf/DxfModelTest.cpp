/*
 * Loads DXF text into a DxfModel and checks how ImportDrawing sorts the raw entities into records.
 * Loading and sorting are two steps, and the records in m_blocks are examined after the second.
 * Entities inside a block are divided by layer into notches, grain lines, boundaries and further
 * lists, while those outside the blocks supply author and version or become records of their own.
 */
#include "Files/Dxf/DxfModel.h"

#include "Files/Dxf/DxfTestText.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Tandrel;
using namespace TandrelTest;

// The model of a text, loaded through a memory stream and sorted.
std::unique_ptr<DxfModel> Imported(const std::string& text, float scale = 1.0f, bool swap = false)
{
    auto model = std::make_unique<DxfModel>(scale, swap);
    // fmemopen reads from this buffer and does not copy it, so the buffer must outlive the stream.
    std::string buffer = text;
    FILE* stream = fmemopen(buffer.data(), buffer.size(), "rb");
    EXPECT_TRUE(model->LoadStream(stream));
    std::fclose(stream);
    model->ImportDrawing();
    return model;
}

std::string InBlock(const std::string& entities)
{
    // Layers 2 and 5 are used by the first test but not declared here, which shows that sorting
    // goes by the number on the entity.
    return LineTypeAndLayerTables("0,1,3,4,7,8,14") + Section("BLOCKS", Block("PIECE", entities)) + Group(0, "EOF");
}

TEST(DxfModel, BlockEntitiesAreSortedByLayerAndScaled)
{
    const std::string entities = PointText("4", 1, 2, 30) + PointText("3", 1, 1, 0) + PointText("2", 5, 5, 0)
        + LineText("7", 0, 0, 0, 10) + LineText("1", 1, 1, 2, 2)
        + PolylineText("0", "1", {{0, 0}, {4, 0}, {4, 4}}, 128) + PolylineText("0", "14", {{0, 0}, {2, 0}}, 0)
        + PolylineText("0", "8", {{0, 0}, {1, 1}}, 0) + PolylineText("0", "5", {{0, 0}, {1, 0}}, 0)
        + Group(0, "CIRCLE") + Group(8, "8") + Group(10, "2") + Group(20, "3") + Group(40, "0.5");
    // The scale applies to coordinates and radii but not to angles: the point (1, 2) becomes
    // (25.4, 50.8), the radius 0.5 becomes 12.7, and the 30 degrees stay.
    std::unique_ptr<DxfModel> model = Imported(InBlock(entities), 25.4f);
    ASSERT_EQ(model->m_blocks.size(), 1u);
    const DxfBlock& block = model->m_blocks[0];
    EXPECT_EQ(block.m_name, QStringLiteral("PIECE"));
    ASSERT_EQ(block.m_notches.size(), 1u);
    EXPECT_FLOAT_EQ(block.m_notches[0].x, 25.4f);
    EXPECT_FLOAT_EQ(block.m_notches[0].y, 50.8f);
    EXPECT_FLOAT_EQ(block.m_notches[0].angle, 30.0f);
    // Holds the point on layer 3; the one on layer 2 goes neither here nor to the notches.
    ASSERT_EQ(block.m_curvePoints.size(), 1u);
    ASSERT_EQ(block.m_grainLines.size(), 1u);
    EXPECT_FLOAT_EQ(block.m_grainLines[0].m_points[1].y, 254.0f);
    ASSERT_EQ(block.m_boundaryPolylines.size(), 1u);
    // Any non-zero group 70 closes a polyline.
    EXPECT_TRUE(block.m_boundaryPolylines[0].m_closed);
    ASSERT_EQ(block.m_sewPolylines.size(), 1u);
    // The LINE on layer 1 and the layer-8 POLYLINE are internal lines.
    ASSERT_EQ(block.m_internalPolylines.size(), 2u);
    // The polyline comes first although the LINE stands before it in the text, so the order of
    // this list is not that of the file.
    EXPECT_EQ(block.m_internalPolylines[0].m_layer, 8);
    EXPECT_FALSE(block.m_internalPolylines[0].m_closed);
    ASSERT_EQ(block.m_otherPolylines.size(), 1u);
    EXPECT_EQ(block.m_otherPolylines[0].m_layer, 5);
    ASSERT_EQ(block.m_circles.size(), 1u);
    EXPECT_FLOAT_EQ(block.m_circles[0].radius, 12.7f);
    EXPECT_FALSE(model->IsNonAama());
}

TEST(DxfModel, AuthorAndVersionTextsTellOwnFiles)
{
    struct Case {
        std::vector<std::string> texts;
        bool own;
        int version;
        const char* author;
    } cases[] = {
        {{"author : tandrel keldar 2", "Version:1"}, true, 1, "tandrel keldar 2"},
        {{"Author:Trevik 3D 2011"}, true, 0, "Trevik 3D 2011"},
        {{"Author:Trevik 3D 2011", "Author: Other CAD"}, false, 0, "Other CAD"},
        {{"Author:Tandrel Keldar 2", "Version: none"}, true, 0, "Tandrel Keldar 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.author);
        std::string entities;
        for (const std::string& text : c.texts)
            entities += TextEntity(text);
        entities += Group(0, "INSERT") + Group(8, "1") + Group(2, "PIECE") + Group(10, "0") + Group(20, "0");
        std::unique_ptr<DxfModel> model = Imported(LineTypeAndLayerTables("0,1")
            + Section("BLOCKS", Block("PIECE", LineText("8", 0, 0, 1, 1))) + Section("ENTITIES", entities)
            + Group(0, "EOF"));
        EXPECT_EQ(model->m_ownFile, c.own);
        EXPECT_EQ(model->m_version, c.version);
        EXPECT_EQ(model->m_author, QString::fromUtf8(c.author));
        // Only the block makes a record.
        EXPECT_EQ(model->m_blocks.size(), 1u);
    }
}

TEST(DxfModel, TopLevelPolylinesOfOtherLayersBecomeNumberedRecords)
{
    const std::string entities = PolylineText("0", "0", {{0, 0}, {1, 0}}, 0) + PolylineText("0", "14", {{0, 0}, {1, 0}}, 0)
        + PolylineText("0", "", {{0, 0}, {2, 0}}, 0) + TextEntity("Note");
    std::unique_ptr<DxfModel> model
        = Imported(LineTypeAndLayerTables("0,14") + Section("ENTITIES", entities) + Group(0, "EOF"));
    // Three polylines and a text give two records: the polyline on layer 14 and the text make
    // none. The names count records, so the skipped polyline leaves no gap in the numbers.
    ASSERT_EQ(model->m_blocks.size(), 2u);
    EXPECT_EQ(model->m_blocks[0].m_name, QStringLiteral("Pattern 0"));
    EXPECT_EQ(model->m_blocks[1].m_name, QStringLiteral("Pattern 1"));
    EXPECT_TRUE(model->IsNonAama());
}

TEST(DxfModel, BlocksWithoutKeptEntitiesStillMakeRecords)
{
    const std::string arc = Group(0, "ARC") + Group(8, "1") + Group(10, "0") + Group(20, "0") + Group(40, "5")
        + Group(50, "0") + Group(51, "90");
    std::unique_ptr<DxfModel> model = Imported(LineTypeAndLayerTables("0,1")
        + Section("BLOCKS", Block("TEXTS", TextEntity("label")) + Block("ARCS", arc) + Block("EMPTY", ""))
        + Group(0, "EOF"));
    // A block whose entities are not kept still makes a record, empty of geometry; the block with
    // no entities at all makes none.
    ASSERT_EQ(model->m_blocks.size(), 2u);
    EXPECT_EQ(model->m_blocks[0].m_name, QStringLiteral("TEXTS"));
    EXPECT_TRUE(model->m_blocks[1].m_boundaryPolylines.empty());
}

TEST(DxfModel, AamaFixtureGivesBothPiecesWithCurvePointsMarked)
{
    DxfModel model(1.0f, false);
    ASSERT_TRUE(model.LoadFile(DataFolder() + QStringLiteral("/dxf/aama-r12.dxf")));
    model.ImportDrawing();
    ASSERT_EQ(model.m_blocks.size(), 2u);
    EXPECT_FALSE(model.m_ownFile);
    EXPECT_EQ(model.m_author, QStringLiteral("Other Pattern CAD"));
    const DxfBlock& front = model.m_blocks[0];
    EXPECT_EQ(front.m_notches.size(), 2u);
    EXPECT_EQ(front.m_grainLines.size(), 1u);
    EXPECT_EQ(front.m_circles.size(), 1u);
    const DxfBlock& back = model.m_blocks[1];
    ASSERT_EQ(back.m_sewPolylines.size(), 1u);
    const std::vector<std::int32_t>& kinds = back.m_sewPolylines[0].m_pointKinds;
    // The 19 inner vertices of the hem arc lie on layer-3 points.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 2), 19);
    EXPECT_EQ(kinds.front(), 0);
}

} // namespace
