#include "Files/Dxf/DxfDrawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tandrel;

struct DrawingDeleter {
    void operator()(DxfDrawing* drawing) const { DxfDrawingDestroy(drawing); }
};
using DrawingPtr = std::unique_ptr<DxfDrawing, DrawingDeleter>;

DrawingPtr NewDrawing()
{
    return DrawingPtr(DxfDrawingCreate());
}

template <typename Entry> Entry Named(const std::string& name)
{
    Entry entry;
    DxfCopyName(entry.name, DXF_NAME_SIZE, name.c_str());
    return entry;
}

std::int32_t AddLineType(DxfDrawing* drawing, const std::string& name)
{
    DxfLineType lineType = Named<DxfLineType>(name);
    return DxfAddTableEntry(drawing, lineType);
}

std::int32_t AddLayer(DxfDrawing* drawing, const std::string& name, std::int32_t lineTypeId)
{
    DxfLayer layer = Named<DxfLayer>(name);
    layer.lineTypeId = lineTypeId;
    return DxfAddTableEntry(drawing, layer);
}

std::int32_t AddLine(DxfDrawing* drawing, std::int32_t blockId, double x)
{
    DxfEntityHeader header;
    header.type = DxfEntityLine;
    DxfEntityPayload payload;
    payload.line = DxfLineData();
    payload.line.start.x = x;
    return DxfAddEntity(drawing, blockId, header, payload);
}

TEST(DxfDrawing, IdsStartAt16AndSkipNothingAfterARefusal)
{
    DrawingPtr drawing = NewDrawing();
    ASSERT_NE(drawing, nullptr);
    const std::int32_t continuous = AddLineType(drawing.get(), "CONTINUOUS");
    EXPECT_EQ(continuous, 16);
    // Refused: the line type is no line type's id.
    EXPECT_EQ(AddLayer(drawing.get(), "1", 999), 0);
    EXPECT_EQ(AddLayer(drawing.get(), "1", continuous), 17);
    DxfBlockHeader block = Named<DxfBlockHeader>("A");
    EXPECT_EQ(DxfAddBlock(drawing.get(), block), 18);
    EXPECT_EQ(AddLine(drawing.get(), 0, 1.0), 19);
    EXPECT_EQ(AddLine(drawing.get(), 18, 1.0), 20);
    // A block id that names no block refuses the entity.
    EXPECT_EQ(AddLine(drawing.get(), 77, 1.0), 0);
    EXPECT_EQ(AddLine(drawing.get(), 0, 2.0), 21);
}

TEST(DxfDrawing, TableNamesAreUniqueByteForByte)
{
    DrawingPtr drawing = NewDrawing();
    const std::int32_t continuous = AddLineType(drawing.get(), "CONTINUOUS");
    const std::int32_t first = AddLayer(drawing.get(), "CUT", continuous);
    DxfLayer again = Named<DxfLayer>("CUT");
    again.lineTypeId = continuous;
    again.colour = 5;
    EXPECT_EQ(DxfAddTableEntry(drawing.get(), again), 0);
    // The existing entry is copied into the record.
    EXPECT_EQ(again.id, first);
    EXPECT_EQ(again.colour, 0);
    EXPECT_EQ(drawing->tableCounts[0], 1u);
    EXPECT_NE(AddLayer(drawing.get(), "cut", continuous), 0);
    EXPECT_EQ(drawing->tableCounts[0], 2u);
}

TEST(DxfDrawing, DimensionStylesNeedAnExistingTextStyle)
{
    DrawingPtr drawing = NewDrawing();
    DxfTextStyle style = Named<DxfTextStyle>("STANDARD");
    const std::int32_t styleId = DxfAddTableEntry(drawing.get(), style);
    DxfDimStyle dangling = Named<DxfDimStyle>("D1");
    dangling.textStyleId = styleId + 100;
    EXPECT_EQ(DxfAddTableEntry(drawing.get(), dangling), 0);
    DxfDimStyle good = Named<DxfDimStyle>("D1");
    good.textStyleId = styleId;
    EXPECT_NE(DxfAddTableEntry(drawing.get(), good), 0);
}

TEST(DxfDrawing, FullTablesAndTheBlockListRefuseTheNextEntry)
{
    DrawingPtr drawing = NewDrawing();
    const std::int32_t continuous = AddLineType(drawing.get(), "CONTINUOUS");
    for (std::size_t i = 1; i < DXF_MAX_LINE_TYPES; ++i)
        ASSERT_NE(AddLineType(drawing.get(), "LT" + std::to_string(i)), 0);
    EXPECT_EQ(AddLineType(drawing.get(), "ONE_TOO_MANY"), 0);
    for (std::size_t i = 0; i < DXF_MAX_LAYERS; ++i)
        ASSERT_NE(AddLayer(drawing.get(), std::to_string(i), continuous), 0);
    EXPECT_EQ(AddLayer(drawing.get(), "129th", continuous), 0);
    for (std::size_t i = 0; i < DXF_MAX_TEXT_STYLES; ++i) {
        DxfTextStyle style = Named<DxfTextStyle>("S" + std::to_string(i));
        ASSERT_NE(DxfAddTableEntry(drawing.get(), style), 0);
    }
    DxfTextStyle extraStyle = Named<DxfTextStyle>("EXTRA");
    EXPECT_EQ(DxfAddTableEntry(drawing.get(), extraStyle), 0);
    for (std::size_t i = 0; i < DXF_MAX_DIM_STYLES; ++i) {
        DxfDimStyle style = Named<DxfDimStyle>("D" + std::to_string(i));
        style.textStyleId = drawing->textStyles[0].id;
        ASSERT_NE(DxfAddTableEntry(drawing.get(), style), 0);
    }
    DxfDimStyle extraDim = Named<DxfDimStyle>("EXTRA");
    extraDim.textStyleId = drawing->textStyles[0].id;
    EXPECT_EQ(DxfAddTableEntry(drawing.get(), extraDim), 0);
    for (std::size_t i = 0; i < DXF_MAX_BLOCKS; ++i) {
        DxfBlockHeader block = Named<DxfBlockHeader>("B" + std::to_string(i));
        ASSERT_NE(DxfAddBlock(drawing.get(), block), 0);
    }
    DxfBlockHeader extraBlock = Named<DxfBlockHeader>("B256");
    EXPECT_EQ(DxfAddBlock(drawing.get(), extraBlock), 0);
}

TEST(DxfDrawing, TableCursorWalksAndSearches)
{
    DrawingPtr drawing = NewDrawing();
    DxfLineType record;
    EXPECT_EQ(DxfFindTableEntry(drawing.get(), DxfFindNext, record), 0);
    const std::int32_t a = AddLineType(drawing.get(), "A");
    const std::int32_t b = AddLineType(drawing.get(), "B");
    EXPECT_EQ(DxfFindTableEntry(drawing.get(), DxfFindFirst, record), a);
    EXPECT_EQ(DxfFindTableEntry(drawing.get(), DxfFindPrevious, record), 0);
    EXPECT_EQ(DxfFindTableEntry(drawing.get(), DxfFindNext, record), b);
    EXPECT_EQ(DxfFindTableEntry(drawing.get(), DxfFindNext, record), 0);
    EXPECT_EQ(DxfFindTableEntry(drawing.get(), DxfFindLast, record), b);
    DxfLineType byName = Named<DxfLineType>("A");
    EXPECT_EQ(DxfFindTableEntry(drawing.get(), DxfFindByName, byName), a);
    DxfLineType byId;
    byId.id = b;
    EXPECT_EQ(DxfFindTableEntry(drawing.get(), DxfFindById, byId), b);
    EXPECT_STREQ(byId.name, "B");
}

TEST(DxfDrawing, BlockCursorAndDuplicateNames)
{
    DrawingPtr drawing = NewDrawing();
    DxfBlockHeader block;
    EXPECT_EQ(DxfFindBlock(drawing.get(), DxfFindFirst, block), 0);
    DxfBlockHeader first = Named<DxfBlockHeader>("A");
    const std::int32_t id = DxfAddBlock(drawing.get(), first);
    EXPECT_EQ(DxfFindBlock(drawing.get(), DxfFindFirst, block), id);
    EXPECT_EQ(DxfFindBlock(drawing.get(), DxfFindNext, block), 0);
    EXPECT_EQ(DxfFindBlock(drawing.get(), DxfFindPrevious, block), 0);
    // A combination of bits is no mode.
    EXPECT_EQ(DxfFindBlock(drawing.get(), DxfFindFirst | DxfFindNext, block), 0);

    // A second "A" is renamed with a counter that never restarts.
    DxfBlockHeader second = Named<DxfBlockHeader>("A");
    ASSERT_NE(DxfAddBlock(drawing.get(), second), 0);
    const std::string renamed = second.name;
    ASSERT_EQ(renamed.rfind("A_Add", 0), 0u);
    DxfBlockHeader third = Named<DxfBlockHeader>("A");
    ASSERT_NE(DxfAddBlock(drawing.get(), third), 0);
    EXPECT_EQ(std::stoi(std::string(third.name).substr(5)), std::stoi(renamed.substr(5)) + 1);
    EXPECT_EQ(DxfBlockIndexByName(drawing.get(), "A"), 0);

    // A name at the field's width keeps the width with its suffix cut.
    DxfBlockHeader longName = Named<DxfBlockHeader>(std::string(DXF_NAME_SIZE + 40, 'x'));
    ASSERT_NE(DxfAddBlock(drawing.get(), longName), 0);
    DxfBlockHeader longAgain = Named<DxfBlockHeader>(std::string(DXF_NAME_SIZE + 40, 'x'));
    ASSERT_NE(DxfAddBlock(drawing.get(), longAgain), 0);
    EXPECT_EQ(std::string(longAgain.name).size(), DXF_NAME_SIZE - 1);
}

TEST(DxfDrawing, StoresAreWalkedForwardsInTheOrderAdded)
{
    DrawingPtr drawing = NewDrawing();
    DxfEntityHeader header;
    DxfEntityPayload payload;
    EXPECT_EQ(DxfFindEntity(drawing.get(), nullptr, header, payload, DxfFindFirst), 0);
    // Enough entities to grow the store several times.
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 5000; ++i)
        ids.push_back(AddLine(drawing.get(), 0, i));
    std::vector<std::int32_t> walked;
    for (std::int32_t id = DxfFindEntity(drawing.get(), nullptr, header, payload, DxfFindFirst); id != 0;
         id = DxfFindEntity(drawing.get(), nullptr, header, payload, DxfFindNext)) {
        EXPECT_EQ(payload.line.start.x, static_cast<double>(walked.size()));
        walked.push_back(id);
    }
    EXPECT_EQ(walked, ids);
    EXPECT_EQ(DxfFindEntity(drawing.get(), nullptr, header, payload, DxfFindPrevious), 0);
    EXPECT_EQ(DxfFindEntity(drawing.get(), nullptr, header, payload, DxfFindLast), ids.back());
    EXPECT_EQ(DxfFindEntity(drawing.get(), nullptr, header, payload, DxfFindNext), 0);
    header.id = ids[1234];
    std::uint32_t offset = 0;
    EXPECT_EQ(DxfFindEntity(drawing.get(), nullptr, header, payload, DxfFindById, &offset), ids[1234]);
    EXPECT_EQ(payload.line.start.x, 1234.0);
    EXPECT_GT(offset, 0u);
    // A block name no block has yields nothing.
    EXPECT_EQ(DxfFindEntity(drawing.get(), "NONE", header, payload, DxfFindFirst), 0);
}

TEST(DxfDrawing, PolylineVerticesAreCopiedAndDimensionsRefused)
{
    DrawingPtr drawing = NewDrawing();
    DxfEntityHeader header;
    header.type = DxfEntityPolyline;
    DxfEntityPayload payload;
    payload.polyline = DxfPolylineData();
    {
        std::vector<DxfVertexData> vertices(3);
        vertices[2].x = 7.5;
        payload.polyline.vertices = vertices.data();
        payload.polyline.vertexCount = 3;
        ASSERT_NE(DxfAddEntity(drawing.get(), 0, header, payload), 0);
    }
    DxfEntityHeader read;
    DxfEntityPayload copy;
    ASSERT_NE(DxfFindEntity(drawing.get(), nullptr, read, copy, DxfFindFirst), 0);
    ASSERT_EQ(copy.polyline.vertexCount, 3);
    EXPECT_EQ(copy.polyline.vertices[2].x, 7.5);

    const std::int32_t lastId = drawing->lastId;
    DxfEntityHeader dimension;
    dimension.type = DxfEntityDimension;
    EXPECT_EQ(DxfAddEntity(drawing.get(), 0, dimension, payload), 0);
    EXPECT_EQ(drawing->lastId, lastId);
    EXPECT_EQ(drawing->entities.count, 1u);
}

} // namespace
