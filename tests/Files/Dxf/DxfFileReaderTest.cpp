/*
 * Feeds DXF text to the reader and checks which blocks, tables and entities end up in the drawing.
 * The text comes from data files or is put together from small helpers such as Group, Section and
 * Block, and ReadDxfText turns it into a drawing; the last test calls DxfReadFile on real paths
 * instead. Most checks then go through Entities, which walks the entities of one block, or those
 * outside the blocks when the name is null. Many cases feed malformed or unusual input and expect
 * reading to go on with the next usable part.
 */
#include "Files/Dxf/DxfFileReader.h"

#include "Files/Dxf/DxfTestText.h"
#include "Support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tandrel;
using namespace TandrelTest;

// A copy of one search result, so that a test can look at entities by index after the walk has
// ended.
struct StoredEntity {
    DxfEntityHeader header;
    DxfEntityPayload payload;
};

// Starts with DxfFindFirst and goes on with DxfFindNext until the id is 0. The same header and
// payload are passed to each call and overwritten, so a result is copied into the vector before
// the next search.
std::vector<StoredEntity> Entities(DxfDrawing* drawing, const char* blockName)
{
    std::vector<StoredEntity> entities;
    StoredEntity entity;
    for (std::int32_t id = DxfFindEntity(drawing, blockName, entity.header, entity.payload, DxfFindFirst); id != 0;
         id = DxfFindEntity(drawing, blockName, entity.header, entity.payload, DxfFindNext))
        entities.push_back(entity);
    return entities;
}

std::string Fixture(const char* name)
{
    // Opened without the Text flag, so carriage returns reach the reader exactly as they are
    // stored. A file that cannot be opened fails the test but still returns, with an empty text.
    QFile file(DataFolder() + QStringLiteral("/dxf/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Goes from left to right and does not search the inserted text again, so replacing "\n" by "\n\r"
// ends. The text to replace must not be empty, as i would then never move on.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

TEST(DxfFileReader, LineEndsOfEveryPlatformReadAlike)
{
    // The same drawing with LF, CR LF and CR line ends, in this order; the indexes used after the
    // loop follow it.
    const char* fixtures[] = {"aama-r12.dxf", "aama-r12-crlf.dxf", "aama-r12-cr.dxf"};
    std::vector<std::size_t> counts;
    std::vector<double> lastX;
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        DrawingPtr drawing = ReadDxfText(Fixture(name));
        ASSERT_EQ(drawing->blockCount, 2u);
        EXPECT_STREQ(drawing->blocks[0].name, "FRONT");
        EXPECT_STREQ(drawing->blocks[1].name, "BACK");
        // The layers 0, 1, 2, 3, 4, 7, 8 and 14 on line type CONTINUOUS.
        EXPECT_EQ(drawing->tableCounts[0], 8u);
        const std::vector<StoredEntity> back = Entities(drawing.get(), "BACK");
        counts.push_back(back.size());
        // Relies on the last entity of BACK being a LINE, since the payload is read as one.
        lastX.push_back(back.back().payload.line.end.x);
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(counts[0], counts[2]);
    EXPECT_EQ(lastX[0], lastX[2]);
}

TEST(DxfFileReader, LfCrLineEndsLeaveAnEmptyLineBetweenLines)
{
    // Every value is read from the empty line after its code: nothing is
    // recognised.
    const std::string text = Replaced(Fixture("aama-r12.dxf"), "\n", "\n\r");
    bool read = false;
    DrawingPtr drawing = ReadDxfText(text, &read);
    // A text in which nothing is recognised still counts as read; the empty drawing is the sole
    // sign of it.
    EXPECT_TRUE(read);
    EXPECT_EQ(drawing->blockCount, 0u);
    EXPECT_EQ(drawing->entities.count, 0u);
}

TEST(DxfFileReader, EntitiesAreStoredWithTheirLayerNumbers)
{
    // The first argument of PolylineText is the layer of the POLYLINE itself, the second that of
    // its vertices. The second polyline has layer 1 on its head and none on its vertices, which
    // tells the two sources apart.
    const std::string blocks = Block("P",
        PolylineText("0", "1", {{0, 0}, {10, 0}, {10, 10}}, 1) + PolylineText("1", "", {{0, 0}, {5, 5}}, 0)
            + LineText("14", 0, 0, 1, 1) + LineText("CUT", 0, 0, 2, 2) + PointText("4", 1, 2, 30)
            + Group(0, "LWPOLYLINE") + Group(5, "2A") + Group(8, "14") + Group(90, "4") + Group(10, "0") + Group(20, "0")
            + Group(10, "1") + Group(20, "0") + Group(10, "1") + Group(20, "1") + Group(10, "0") + Group(20, "1"));
    DrawingPtr drawing = ReadDxfText(Section("HEADER", Group(9, "$INSUNITS") + Group(70, "1"))
        + LineTypeAndLayerTables("0,1,14") + Section("BLOCKS", blocks) + Group(0, "EOF"));
    const std::vector<StoredEntity> entities = Entities(drawing.get(), "P");
    ASSERT_EQ(entities.size(), 6u);
    // POLYLINE: the layer of its vertices; its SEQEND is skipped.
    EXPECT_EQ(entities[0].header.type, DxfEntityPolyline);
    EXPECT_EQ(entities[0].payload.polyline.layerCode, 1);
    EXPECT_EQ(entities[0].payload.polyline.vertexCount, 3);
    EXPECT_EQ(entities[0].payload.polyline.flags, 1);
    // The layer code comes from the vertices, which name no layer, and is 0. The layer id comes
    // from the head, whose layer 1 is in the table, and is therefore set.
    EXPECT_EQ(entities[1].payload.polyline.layerCode, 0);
    EXPECT_NE(entities[1].header.layerId, 0);
    EXPECT_EQ(entities[2].payload.line.layerCode, 14);
    // CUT is no number, so the code is 0, and it is not in the layer table, so the id is 0 as
    // well.
    EXPECT_EQ(entities[3].payload.line.layerCode, 0);
    EXPECT_EQ(entities[3].header.layerId, 0);
    EXPECT_EQ(entities[4].payload.point.layerCode, 4);
    EXPECT_EQ(entities[4].payload.point.angle, 30.0);
    EXPECT_EQ(entities[5].header.type, DxfEntityPolyline);
    EXPECT_EQ(entities[5].payload.polyline.vertexCount, 4);
    // An LWPOLYLINE is stored as a polyline, but without its layer: both code and id are 0 even
    // though its layer 14 is in the table.
    EXPECT_EQ(entities[5].payload.polyline.layerCode, 0);
    EXPECT_EQ(entities[5].header.layerId, 0);
}

TEST(DxfFileReader, LaterStyleFilesGiveTheirPolylinesAndSplines)
{
    DrawingPtr drawing = ReadDxfText(Fixture("r2000-plain-crlf.dxf"));
    // Layers 0 and OUTLINE on line type Continuous; the model space block.
    EXPECT_EQ(drawing->tableCounts[0], 2u);
    ASSERT_EQ(drawing->blockCount, 1u);
    // The model space block exists but holds nothing; the three entities below lie outside the
    // blocks.
    EXPECT_EQ(drawing->blockStores[0].count, 0u);
    // The comment is passed over; ELLIPSE and DIMENSION are read and
    // dropped, MTEXT and HATCH skipped.
    const std::vector<StoredEntity> stored = Entities(drawing.get(), nullptr);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].header.type, DxfEntityPolyline);
    EXPECT_EQ(stored[0].payload.polyline.vertexCount, 4);
    EXPECT_EQ(stored[0].payload.polyline.flags, 0);
    EXPECT_EQ(stored[0].payload.polyline.vertices[2].x, 100.0);
    EXPECT_EQ(stored[1].payload.polyline.vertexCount, 4);
    EXPECT_EQ(stored[1].payload.polyline.vertices[1].y, 120.0);
    EXPECT_EQ(stored[2].header.type, DxfEntityLine);
    EXPECT_NE(stored[2].header.layerId, 0);
}

TEST(DxfFileReader, NamesAreComparedExactly)
{
    // A trailing blank, lower case letters and a section name in lower case each prevent a match.
    // The end points differ, so x = 3 proves that the stored LINE is the exactly spelled one and
    // not the one with x = 4.
    const std::string entities = Group(0, "LINE ") + Group(8, "1") + Group(10, "1") + Group(0, "line") + Group(8, "1")
        + LineText("1", 0, 0, 3, 3);
    DrawingPtr drawing = ReadDxfText(Section("ENTITIES", entities) + Section("entities", LineText("1", 0, 0, 4, 4))
        + Group(0, "EOF"));
    const std::vector<StoredEntity> stored = Entities(drawing.get(), nullptr);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].payload.line.end.x, 3.0);
}

TEST(DxfFileReader, LayersBeforeTheirLineTypesAreNotKept)
{
    // The LAYER table stands before the LTYPE table, so the line type CONTINUOUS is still unknown
    // when layer 1 refers to it.
    const std::string tables = Group(0, "TABLE") + Group(2, "LAYER") + Group(0, "LAYER") + Group(2, "1")
        + Group(6, "CONTINUOUS") + Group(0, "ENDTAB") + Group(0, "TABLE") + Group(2, "LTYPE") + Group(0, "LTYPE")
        + Group(2, "CONTINUOUS") + Group(0, "ENDTAB");
    DrawingPtr drawing
        = ReadDxfText(Section("TABLES", tables) + Section("ENTITIES", LineText("1", 0, 0, 1, 1)) + Group(0, "EOF"));
    // Index 0 counts the layers, index 1 the line types.
    EXPECT_EQ(drawing->tableCounts[0], 0u);
    EXPECT_EQ(drawing->tableCounts[1], 1u);
    const std::vector<StoredEntity> stored = Entities(drawing.get(), nullptr);
    ASSERT_EQ(stored.size(), 1u);
    // The layer code is read from the entity's own text and survives without the table; just the
    // id, which needs a stored layer, is 0.
    EXPECT_EQ(stored[0].payload.line.layerCode, 1);
    EXPECT_EQ(stored[0].header.layerId, 0);
}

TEST(DxfFileReader, EmptyDuplicateAndLaterBlocks)
{
    DrawingPtr drawing = ReadDxfText(Fixture("empty-duplicate-blocks.dxf"));
    ASSERT_EQ(drawing->blockCount, 4u);
    EXPECT_STREQ(drawing->blocks[0].name, "EMPTY");
    EXPECT_EQ(drawing->blockStores[0].count, 0u);
    EXPECT_STREQ(drawing->blocks[1].name, "A");
    // The second block named A is kept under a new name that starts with A_Add, together with its
    // own entity.
    EXPECT_EQ(std::string(drawing->blocks[2].name).rfind("A_Add", 0), 0u);
    EXPECT_EQ(drawing->blockStores[2].count, 1u);
    // The empty last block keeps its base point and ends BLOCKS.
    EXPECT_STREQ(drawing->blocks[3].name, "LAST_EMPTY");
    EXPECT_EQ(drawing->blocks[3].basePoint.x, 12.5);
    // The INSERT of the block defined nowhere is dropped; the one of "A"
    // refers to the first block of that name.
    const std::vector<StoredEntity> top = Entities(drawing.get(), nullptr);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].payload.insert.blockId, drawing->blocks[1].id);

    // An INSERT must follow its block's definition: one inside an earlier
    // block is not stored, one after it is.
    const std::string insertOfLater = Group(0, "INSERT") + Group(8, "1") + Group(2, "LATER") + Group(10, "0.0")
        + Group(20, "0.0");
    DrawingPtr ordered = ReadDxfText(Section("BLOCKS", Block("FIRST", insertOfLater) + Block("LATER", ""))
        + Section("ENTITIES", insertOfLater) + Group(0, "EOF"));
    ASSERT_EQ(ordered->blockCount, 2u);
    EXPECT_TRUE(Entities(ordered.get(), "FIRST").empty());
    const std::vector<StoredEntity> after = Entities(ordered.get(), nullptr);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].payload.insert.blockId, ordered->blocks[1].id);
}

TEST(DxfFileReader, The257thBlockGivesItsEntitiesToEntities)
{
    std::string blocks;
    // The x value of each line is the number of its block, so an entity shows which block it came
    // from.
    for (int i = 0; i < 257; ++i)
        blocks += Block("B" + std::to_string(i), LineText("8", i, 0, i, 1));
    DrawingPtr drawing = ReadDxfText(Section("BLOCKS", blocks) + Group(0, "EOF"));
    // The drawing holds 256 blocks, B0 to B255. B256 finds no place, and its line with x = 256
    // lands among the entities outside the blocks.
    EXPECT_EQ(drawing->blockCount, 256u);
    const std::vector<StoredEntity> top = Entities(drawing.get(), nullptr);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].payload.line.start.x, 256.0);
}

TEST(DxfFileReader, AFileCutInsideAnEntityKeepsWhatCameBefore)
{
    bool read = false;
    DrawingPtr drawing = ReadDxfText(Fixture("cut-inside-entity.dxf"), &read);
    // A cut file is not an error for the caller. The entity that was being read at the end is
    // dropped, and the complete one before it stays.
    EXPECT_TRUE(read);
    ASSERT_EQ(drawing->blockCount, 1u);
    const std::vector<StoredEntity> stored = Entities(drawing.get(), "CUT");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].header.type, DxfEntityLine);
}

TEST(DxfFileReader, OverLongLinesAndNumbersOutOfRangeAreCutAndGoOn)
{
    // Each value is longer than the reader keeps. The rest of such a line has to be skipped, or
    // codes and values would change places for the remainder of the file; the x = 2.5 read after
    // the long layer shows that they do not.
    const std::string longText(5000, 't');
    const std::string longLayer(900, '8');
    const std::string entities = Group(0, "TEXT") + Group(8, "1") + Group(1, longText) + Group(10, "inf")
        + Group(20, "1e999") + Group(40, "nan") + Group(0, "LINE") + Group(8, longLayer) + Group(10, "2.5")
        + Group(11, "-1e5000") + std::string(40, ' ') + "0\nPOINT\n" + Group(8, "3") + Group(10, "4");
    DrawingPtr drawing = ReadDxfText(Section("ENTITIES", entities) + Group(0, "EOF"));
    const std::vector<StoredEntity> stored = Entities(drawing.get(), nullptr);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(std::string(stored[0].payload.text.text), std::string(DXF_TEXT_SIZE - 1, 't'));
    // Infinity, not-a-number and values too large for a double are stored as 0, so no such value
    // reaches the geometry.
    EXPECT_EQ(stored[0].payload.text.insertion.x, 0.0);
    EXPECT_EQ(stored[0].payload.text.insertion.y, 0.0);
    EXPECT_EQ(stored[0].payload.text.height, 0.0);
    EXPECT_EQ(stored[1].payload.line.start.x, 2.5);
    EXPECT_EQ(stored[1].payload.line.end.x, 0.0);
    // A code line of 40 and more blanks before its digits is cut to its
    // first characters: it reads as no digits, code 0.
    EXPECT_EQ(stored[2].header.type, DxfEntityPoint);
}

TEST(DxfFileReader, LineTypesKeepThirtyDashesAndNamesTheirWidth)
{
    std::string lineType = Group(0, "LTYPE") + Group(2, std::string(600, 'L')) + Group(3, std::string(700, 'd'))
        + Group(73, "35");
    for (int i = 0; i < 35; ++i)
        lineType += Group(49, std::to_string(i + 1));
    const std::string tables = Group(0, "TABLE") + Group(2, "LTYPE") + lineType + Group(0, "ENDTAB");
    DrawingPtr drawing = ReadDxfText(Section("TABLES", tables) + Group(0, "EOF"));
    ASSERT_EQ(drawing->tableCounts[1], 1u);
    const DxfLineType& read = drawing->lineTypes[0];
    // One character less than the array size, which leaves room for the terminating zero.
    EXPECT_EQ(std::string(read.name).size(), DXF_NAME_SIZE - 1);
    EXPECT_EQ(std::string(read.description).size(), DXF_NAME_SIZE - 1);
    // The count stays as the file gives it, although the array holds fewer dashes. Code that loops
    // over the dashes must stop at DXF_DASH_COUNT as well as at this count.
    EXPECT_EQ(read.elementCount, 35);
    EXPECT_EQ(read.dashes[0], 1.0);
    // The dashes are numbered from 1, so 30 in the last place means that the first thirty were
    // kept and the later five dropped.
    EXPECT_EQ(read.dashes[DXF_DASH_COUNT - 1], 30.0);
}

TEST(DxfFileReader, RefusesMissingFilesAndFilesOf2GiB)
{
    DrawingPtr drawing(DxfDrawingCreate());
    EXPECT_FALSE(DxfReadFile(drawing.get(), "/nonexistent/file.dxf", 0));
    EXPECT_FALSE(DxfReadFile(drawing.get(), "", 0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.dxf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sparse: no disk space is used.
    ASSERT_TRUE(file.resize(DXF_MAX_FILE_SIZE));
    file.close();
    EXPECT_FALSE(DxfReadFile(drawing.get(), QFile::encodeName(path).constData(), 0));
    ASSERT_TRUE(file.resize(1000));
    // The same drawing can be used again after a refusal, and 1000 zero bytes read without an
    // error although they hold no DXF.
    EXPECT_TRUE(DxfReadFile(drawing.get(), QFile::encodeName(path).constData(), 0));

    MessageBoxes().Clear();
    // Without a drawing the call fails with a message of its own.
    EXPECT_FALSE(DxfReadFile(nullptr, "any.dxf", 0));
    ASSERT_EQ(MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(MessageBoxes().Messages()[0].text, QStringLiteral("Failed to Initialize DXF Loader"));
}

} // namespace
