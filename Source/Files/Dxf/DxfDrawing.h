// The in-memory DXF drawing that DxfReadFile fills and DxfModel walks: four
// symbol tables of fixed capacity, up to 256 blocks and one packed entity
// stream per block plus one for the ENTITIES section. Every table entry,
// block and entity carries an id from one counter (the first is 16).
// Callers never hold pointers into the drawing: every query copies the found
// record into a record of the caller's and returns its id, 0 for nothing.
// Navigation is by cursor (first, last, next, previous) or by search (name
// or id); the cursors are shared by all callers. Coordinates are kept as the
// file gives them. The drawing owns its stores and the POLYLINE vertex
// arrays; it is created with DxfDrawingCreate and freed with
// DxfDrawingDestroy. Every refusal is silent.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tandrel {

// Widths of the text fields, terminator included; longer texts are cut.
constexpr std::size_t DXF_NAME_SIZE = 512;
constexpr std::size_t DXF_TEXT_SIZE = 2048;
constexpr std::size_t DXF_ARROW_NAME_SIZE = 16;
constexpr std::size_t DXF_DASH_COUNT = 30;

constexpr std::size_t DXF_MAX_LAYERS = 128;
constexpr std::size_t DXF_MAX_LINE_TYPES = 128;
constexpr std::size_t DXF_MAX_TEXT_STYLES = 128;
constexpr std::size_t DXF_MAX_DIM_STYLES = 64;
constexpr std::size_t DXF_MAX_BLOCKS = 256;

// The section and table codes of the reader.
enum DxfSectionType : std::int32_t {
    DxfSectionNone = 0,
    DxfSectionHeader = 1,
    DxfSectionTables = 4,
    DxfSectionBlocks = 8,
    DxfSectionEntities = 16,
    DxfSectionOther = 64,
};

enum DxfTableType : std::int32_t {
    DxfTableNone = 0,
    DxfTableDimStyle = 4,
    DxfTableLayer = 8,
    DxfTableLineType = 16,
    DxfTableStyle = 32,
    DxfTableOther = 512,
};

enum DxfEntityType : std::uint16_t {
    DxfEntityLine = 1,
    DxfEntityPoint = 2,
    DxfEntityCircle = 3,
    DxfEntityEllipse = 5,
    DxfEntityText = 7,
    DxfEntityArc = 8,
    DxfEntitySolid = 11,
    DxfEntityInsert = 14,
    // Also LWPOLYLINE and SPLINE.
    DxfEntityPolyline = 19,
    // Read and dropped: the store refuses it.
    DxfEntityDimension = 23,
};

enum DxfFindMode : std::int32_t {
    DxfFindFirst = 1,
    DxfFindLast = 2,
    DxfFindNext = 4,
    DxfFindPrevious = 8,
    DxfFindByName = 0x200,
    DxfFindById = 0x400,
};

struct DxfVec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Table entries; the group that fills each field is given in brackets.
struct DxfLayer {
    std::int32_t id = 0;
    char name[DXF_NAME_SIZE] = {};
    std::uint8_t flags = 0; // [70]
    std::int16_t colour = 0; // [62]
    // Of the line type named by [6].
    std::int32_t lineTypeId = 0;
};

struct DxfLineType {
    std::int32_t id = 0;
    char name[DXF_NAME_SIZE] = {};
    std::uint8_t flags = 0; // [70]
    char description[DXF_NAME_SIZE] = {}; // [3]
    std::int16_t elementCount = 0; // [73]
    // The successive [49] groups; unused slots 0.
    double dashes[DXF_DASH_COUNT] = {};
    double patternLength = 0.0; // [40]
};

struct DxfTextStyle {
    std::int32_t id = 0;
    char name[DXF_NAME_SIZE] = {};
    std::uint8_t flags = 0; // [70]
    std::uint8_t generationFlags = 0; // [71]
    char fontFile[DXF_NAME_SIZE] = {}; // [3]
    double obliqueAngle = 0.0; // [50]
    double fixedHeight = 0.0; // [40]
    double widthFactor = 0.0; // [41]
    double lastHeight = 0.0; // [42]
};

struct DxfDimStyle {
    std::int32_t id = 0;
    char name[DXF_NAME_SIZE] = {};
    std::uint8_t flags = 0; // [70]
    double arrowSize = 0.0; // [41]
    char firstArrowBlock[DXF_ARROW_NAME_SIZE] = {}; // [6]
    char secondArrowBlock[DXF_ARROW_NAME_SIZE] = {}; // [7]
    std::int16_t dimensionLineColour = 0; // [176]
    std::int16_t extensionLineColour = 0; // [177]
    std::int16_t textColour = 0; // [178]
    double dimensionLineExtension = 0.0; // [46]
    double extensionLineExtension = 0.0; // [44]
    double extensionLineOffset = 0.0; // [42]
    double textGap = 0.0; // [147]
    double textHeight = 0.0; // [140]
    std::uint8_t textPlacement = 0; // [77]
    // No group fills the name it would be found by, so no dimension style
    // passes the reference check.
    std::int32_t textStyleId = 0;
};

struct DxfBlockHeader {
    std::int32_t id = 0;
    char name[DXF_NAME_SIZE] = {}; // [2], overwritten by [3]
    std::uint8_t flags = 0; // [70]
    DxfVec3 basePoint; // [10, 20, 30]
    // Of the layer named by [8]; 0 when the table has none.
    std::int32_t layerId = 0;
};

struct DxfEntityHeader {
    std::uint16_t type = 0;
    std::int32_t id = 0;
    std::int32_t layerId = 0;
    std::int32_t lineTypeId = 0;
    // 0 for every stored entity; the importer passes over any other.
    std::uint8_t status = 0;
    std::int16_t colour = 256; // [62]
    double thickness = 0.0; // [39]
    double lineTypeScale = 1.0; // [48]
    DxfVec3 extrusion {0.0, 0.0, 1.0};
    // Byte offsets in the store.
    std::uint32_t previousOffset = 0;
    std::uint32_t nextOffset = 0;
};

// The layer name read as a decimal integer: the AAMA layer number.
struct DxfLineData {
    std::int16_t layerCode = 0;
    DxfVec3 start; // [10, 20, 30]
    DxfVec3 end; // [11, 21, 31]
};

struct DxfPointData {
    std::int16_t layerCode = 0;
    DxfVec3 position; // [10, 20, 30]
    double angle = 0.0; // [50], degrees
};

struct DxfCircleData {
    DxfVec3 centre;
    double radius = 0.0; // [40]
};

struct DxfEllipseData {
    DxfVec3 centre;
    DxfVec3 majorAxisEnd; // [11, 21, 31]
    double ratio = 0.0; // [40]
    double startParameter = 0.0; // [41]
    double endParameter = 0.0; // [42]
};

struct DxfTextData {
    DxfVec3 insertion;
    double height = 0.0; // [40]
    double rotation = 0.0; // [50]
    double widthFactor = 0.0; // [41]
    std::int8_t horizontalJustification = 0; // [72]
    std::int8_t verticalJustification = 0; // [73]
    DxfVec3 alignment; // [11, 21, 31]
    // Of the text style named by [7].
    std::int32_t textStyleId = 0;
    char text[DXF_TEXT_SIZE] = {}; // [1]
};

struct DxfArcData {
    DxfVec3 centre;
    double radius = 0.0; // [40]
    double startAngle = 0.0; // [50]
    double endAngle = 0.0; // [51]
};

struct DxfSolidData {
    DxfVec3 corners[4];
};

struct DxfInsertData {
    DxfVec3 insertion;
    DxfVec3 scale {1.0, 1.0, 1.0}; // [41, 42, 43]
    double rotation = 0.0; // [50]
    // Of the first block named by [2].
    std::int32_t blockId = 0;
};

struct DxfVertexData {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0; // [42]
};

// The vertices belong to the drawing (or, before adding, to the caller)
// and stay valid until the drawing is destroyed.
struct DxfPolylineData {
    const DxfVertexData* vertices = nullptr;
    std::int32_t vertexCount = 0;
    std::int16_t flags = 0; // [70]
    std::int16_t group250 = 0; // [250], the role mark of own files
    // From the [8] of the VERTEX records, the last one winning.
    std::int16_t layerCode = 0;
};

// A buffer for any payload a store returns.
union DxfEntityPayload {
    DxfEntityPayload()
        : text()
    {
    }
    DxfLineData line;
    DxfPointData point;
    DxfCircleData circle;
    DxfEllipseData ellipse;
    DxfTextData text;
    DxfArcData arc;
    DxfSolidData solid;
    DxfInsertData insert;
    DxfPolylineData polyline;
};

// One packed entity stream: header and payload back to back. It grows
// geometrically, at least by 64 KiB at a time.
struct DxfEntityStore {
    std::unique_ptr<std::uint8_t[]> buffer;
    std::uint32_t capacity = 0;
    std::uint32_t used = 0;
    std::uint32_t lastOffset = 0;
    std::uint32_t cursor = 0;
    std::uint32_t count = 0;
};

struct DxfDrawing {
    std::array<DxfLayer, DXF_MAX_LAYERS> layers;
    std::array<DxfLineType, DXF_MAX_LINE_TYPES> lineTypes;
    std::array<DxfTextStyle, DXF_MAX_TEXT_STYLES> textStyles;
    std::array<DxfDimStyle, DXF_MAX_DIM_STYLES> dimStyles;
    // Counts and cursors in the order layers, line types, text styles,
    // dimension styles.
    std::array<std::uint32_t, 4> tableCounts {};
    std::array<std::uint32_t, 4> tableCursors {};
    DxfEntityStore entities;
    std::array<DxfBlockHeader, DXF_MAX_BLOCKS> blocks;
    std::array<DxfEntityStore, DXF_MAX_BLOCKS> blockStores;
    std::uint32_t blockCount = 0;
    std::uint32_t blockCursor = 0;
    // The id given last; the first id given is 16.
    std::int32_t lastId = 15;
    bool valid = true;
    std::vector<std::unique_ptr<DxfVertexData[]>> vertexArrays;
    // Entities of the ENTITIES section that the reader passed over or
    // dropped (kinds it does not read, ELLIPSE, DIMENSION, an INSERT of an
    // undefined block), counted by entity name.
    std::map<std::string, std::uint32_t> unstoredTopLevel;
};

// Null when memory is short.
DxfDrawing* DxfDrawingCreate();
bool DxfDrawingDestroy(DxfDrawing* drawing);

// mode: a set of DxfFindMode bits, tested in the order First, Last,
// Previous, Next, search (ByName, ById); the record supplies the name or id
// and receives the entry. The found entry's id, 0 when none.
std::int32_t DxfFindTableEntry(DxfDrawing* drawing, std::int32_t mode, DxfLayer& record);
std::int32_t DxfFindTableEntry(DxfDrawing* drawing, std::int32_t mode, DxfLineType& record);
std::int32_t DxfFindTableEntry(DxfDrawing* drawing, std::int32_t mode, DxfTextStyle& record);
std::int32_t DxfFindTableEntry(DxfDrawing* drawing, std::int32_t mode, DxfDimStyle& record);
// The new id, 0 when refused: a name already in the table (the existing
// entry is copied into record), a full table, a layer whose line type or a
// dimension style whose text style is not in the drawing.
std::int32_t DxfAddTableEntry(DxfDrawing* drawing, DxfLayer& record);
std::int32_t DxfAddTableEntry(DxfDrawing* drawing, DxfLineType& record);
std::int32_t DxfAddTableEntry(DxfDrawing* drawing, DxfTextStyle& record);
std::int32_t DxfAddTableEntry(DxfDrawing* drawing, DxfDimStyle& record);

// mode: exactly one DxfFindMode value; moves the block cursor to the block
// found (searches too).
std::int32_t DxfFindBlock(DxfDrawing* drawing, std::int32_t mode, DxfBlockHeader& block);
// Index of the first block with that name, -1 when none.
int DxfBlockIndexByName(const DxfDrawing* drawing, const char* name);
// Refuses the 257th block. A name already in the drawing gets "_Add%1"
// appended, %1 a process-wide counter from 0 (cut to the name width).
std::int32_t DxfAddBlock(DxfDrawing* drawing, DxfBlockHeader& block);

// To the store of the block with that id, or to ENTITIES for 0. A POLYLINE's
// vertices are copied. DIMENSION and unknown types are refused.
std::int32_t DxfAddEntity(
    DxfDrawing* drawing, std::int32_t blockId, DxfEntityHeader& header, const DxfEntityPayload& payload);
// The store of the first block named blockName, or ENTITIES for null. ById
// overrides the other bits; Previous yields nothing (stores are walked
// forwards). offset, when given, receives the entry's byte offset.
std::int32_t DxfFindEntity(DxfDrawing* drawing, const char* blockName, DxfEntityHeader& header,
    DxfEntityPayload& payload, std::int32_t mode, std::uint32_t* offset = nullptr);

// Copies a text into a fixed field, cut to its width.
void DxfCopyName(char* field, std::size_t size, const char* text);

} // namespace Tandrel
