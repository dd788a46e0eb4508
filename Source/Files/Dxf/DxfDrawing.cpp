/*
 * Holds a DXF drawing in memory: four fixed-capacity tables, a list of blocks, and entities packed
 * one after another into growing byte stores, one per block plus one for entities outside blocks.
 * Table entries, blocks and entities draw their ids from the same lastId counter, which moves on
 * only when an addition succeeds, and a result of 0 means nothing was added or found. What an
 * entry refers to must be added before it: line types before layers, text styles before dimension
 * styles, blocks before their entities. The find functions keep their position in the drawing
 * itself, so two walks over the same table or store disturb each other.
 */
#include "Files/Dxf/DxfDrawing.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <new>

namespace Tandrel {

namespace {

constexpr std::uint32_t ENTITIES_STORE_SIZE = 64 * 1024;
constexpr std::uint32_t BLOCK_STORE_SIZE = 16 * 1024;
constexpr std::uint32_t STORE_GROWTH = 64 * 1024;
// The largest signed 32-bit value; Reserve refuses to grow a store beyond it.
constexpr std::uint32_t MAX_STORE_SIZE = 0x7fffffffu;

// Positions in tableCounts and tableCursors, which the four tables share.
enum TableIndex { LayerIndex = 0, LineTypeIndex = 1, TextStyleIndex = 2, DimStyleIndex = 3 };

// This template and the two after it have no general body, so a new table type needs its own
// specialization of each before it can be used with FindEntry and AddEntry.
template <typename Entry> constexpr TableIndex IndexOf();
template <> constexpr TableIndex IndexOf<DxfLayer>() { return LayerIndex; }
template <> constexpr TableIndex IndexOf<DxfLineType>() { return LineTypeIndex; }
template <> constexpr TableIndex IndexOf<DxfTextStyle>() { return TextStyleIndex; }
template <> constexpr TableIndex IndexOf<DxfDimStyle>() { return DimStyleIndex; }

template <typename Entry> Entry* TableSlots(DxfDrawing& drawing);
template <> DxfLayer* TableSlots(DxfDrawing& d) { return d.layers.data(); }
template <> DxfLineType* TableSlots(DxfDrawing& d) { return d.lineTypes.data(); }
template <> DxfTextStyle* TableSlots(DxfDrawing& d) { return d.textStyles.data(); }
template <> DxfDimStyle* TableSlots(DxfDrawing& d) { return d.dimStyles.data(); }

template <typename Entry> constexpr std::uint32_t Capacity();
template <> constexpr std::uint32_t Capacity<DxfLayer>() { return DXF_MAX_LAYERS; }
template <> constexpr std::uint32_t Capacity<DxfLineType>() { return DXF_MAX_LINE_TYPES; }
template <> constexpr std::uint32_t Capacity<DxfTextStyle>() { return DXF_MAX_TEXT_STYLES; }
template <> constexpr std::uint32_t Capacity<DxfDimStyle>() { return DXF_MAX_DIM_STYLES; }

// Case counts: "Front" and "FRONT" are different names.
bool NamesEqual(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// record is both the search key and the result. The mode is tested as bits, the positional ones
// first, and only those move the cursor; a search by id or name leaves a running walk where it
// was.
template <typename Entry> std::int32_t FindEntry(DxfDrawing* drawing, std::int32_t mode, Entry& record)
{
    if (drawing == nullptr)
        return 0;
    Entry* tableEntries = TableSlots<Entry>(*drawing);
    const std::uint32_t count = drawing->tableCounts[IndexOf<Entry>()];
    std::uint32_t& cursor = drawing->tableCursors[IndexOf<Entry>()];
    auto take = [&](std::uint32_t index) {
        cursor = index;
        record = tableEntries[index];
        return record.id;
    };
    if (mode & DxfFindFirst)
        return count > 0 ? take(0) : 0;
    if (mode & DxfFindLast)
        return count > 0 ? take(count - 1) : 0;
    // The cursor is the index of the entry returned last. With three entries, First gives 0, Next
    // gives 1 and 2, and a further Next returns 0 with the cursor still on 2.
    if (mode & DxfFindPrevious)
        return cursor > 0 && cursor - 1 < count ? take(cursor - 1) : 0;
    // The test for count > 0 comes first because count - 1 would wrap around on an empty table.
    if (mode & DxfFindNext)
        return count > 0 && cursor < count - 1 ? take(cursor + 1) : 0;
    std::int32_t found = 0;
    // The loop runs on after a match, so the last match would win; AddEntry keeps names and ids
    // distinct within a table.
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry& entry = tableEntries[i];
        if (((mode & DxfFindById) && entry.id == record.id)
            || ((mode & DxfFindByName) && NamesEqual(entry.name, record.name))) {
            record = entry;
            found = entry.id;
        }
    }
    return found;
}

template <typename Entry> bool HasId(DxfDrawing* drawing, std::int32_t id)
{
    if (id == 0)
        return false;
    // A separate probe is needed because a successful search overwrites the record it is given.
    Entry probe;
    probe.id = id;
    return FindEntry(drawing, DxfFindById, probe) != 0;
}

// Line types and text styles refer to no other entry; layers and dimension styles have their own
// versions below.
template <typename Entry> bool ReferencesResolve(DxfDrawing*, const Entry&)
{
    return true;
}
template <> bool ReferencesResolve(DxfDrawing* drawing, const DxfLayer& layer)
{
    return HasId<DxfLineType>(drawing, layer.lineTypeId);
}
template <> bool ReferencesResolve(DxfDrawing* drawing, const DxfDimStyle& style)
{
    return HasId<DxfTextStyle>(drawing, style.textStyleId);
}

template <typename Entry> std::int32_t AddEntry(DxfDrawing* drawing, Entry& record)
{
    if (drawing == nullptr)
        return 0;
    // When the name is taken, the search has already copied the existing entry into record, so the
    // caller gets 0 as the result but finds the old entry's id in record.id. The other refusals
    // leave record unchanged.
    if (FindEntry(drawing, DxfFindByName, record) != 0)
        return 0;
    std::uint32_t& count = drawing->tableCounts[IndexOf<Entry>()];
    if (count >= Capacity<Entry>() || !ReferencesResolve(drawing, record))
        return 0;
    record.id = drawing->lastId + 1;
    TableSlots<Entry>(*drawing)[count] = record;
    ++count;
    drawing->lastId = record.id;
    return record.id;
}

// Sets only the buffer and its capacity; the fill level, entry count and offsets are left as they
// are, so it suits a store that has not been filled yet.
bool InitStore(DxfEntityStore& store, std::uint32_t size)
{
    store.buffer.reset(new (std::nothrow) std::uint8_t[size]);
    if (!store.buffer)
        return false;
    store.capacity = size;
    return true;
}

// Room for size more bytes: the store at least doubles, and grows by at
// least STORE_GROWTH, so filling it costs a linear amount of copying.
bool Reserve(DxfEntityStore& store, std::uint32_t size)
{
    // The comparison is strict, so a store is never filled to its last byte, and the + 1 below
    // matches it. With capacity 16384, 16300 bytes used and 84 to add, the store grows to 81920,
    // as 16384 + 65536 exceeds twice 16384.
    if (static_cast<std::uint64_t>(store.used) + size < store.capacity)
        return true;
    const std::uint64_t needed = static_cast<std::uint64_t>(store.used) + size + 1;
    std::uint64_t capacity = std::max<std::uint64_t>(store.capacity * 2ull, store.capacity + STORE_GROWTH);
    capacity = std::max(capacity, needed);
    // A refusal here or a failed allocation leaves the old buffer and its entries in place.
    if (capacity > MAX_STORE_SIZE)
        return false;
    std::unique_ptr<std::uint8_t[]> grown(new (std::nothrow) std::uint8_t[capacity]);
    if (!grown)
        return false;
    if (store.used > 0)
        std::memcpy(grown.get(), store.buffer.get(), store.used);
    // The entries move to a new address but keep their offsets, so the links between them and the
    // cursor stay valid, while pointers into the old buffer do not.
    store.buffer = std::move(grown);
    store.capacity = static_cast<std::uint32_t>(capacity);
    return true;
}

// Gives the bytes an entry of this type occupies after its header. 0 marks a type that cannot be
// stored, so a new entity type needs a case here before DxfAddEntity accepts it.
std::size_t PayloadSize(std::uint16_t type)
{
    switch (type) {
    case DxfEntityLine:
        return sizeof(DxfLineData);
    case DxfEntityPoint:
        return sizeof(DxfPointData);
    case DxfEntityCircle:
        return sizeof(DxfCircleData);
    case DxfEntityEllipse:
        return sizeof(DxfEllipseData);
    case DxfEntityText:
        return sizeof(DxfTextData);
    case DxfEntityArc:
        return sizeof(DxfArcData);
    case DxfEntitySolid:
        return sizeof(DxfSolidData);
    case DxfEntityInsert:
        return sizeof(DxfInsertData);
    case DxfEntityPolyline:
        return sizeof(DxfPolylineData);
    default:
        return 0;
    }
}

// Id 0 stands for the drawing's own entities. A block and its store share one index in blocks and
// blockStores.
DxfEntityStore* StoreOfBlockId(DxfDrawing* drawing, std::int32_t blockId)
{
    if (blockId == 0)
        return &drawing->entities;
    for (std::uint32_t i = 0; i < drawing->blockCount; ++i) {
        if (drawing->blocks[i].id == blockId)
            return &drawing->blockStores[i];
    }
    return nullptr;
}

std::uint32_t ReadEntry(
    const DxfEntityStore& store, std::uint32_t offset, DxfEntityHeader& header, DxfEntityPayload& payload)
{
    // Entries are packed without padding between them, so they are copied out instead of being
    // read in place, where they might be misaligned.
    std::memcpy(&header, store.buffer.get() + offset, sizeof(DxfEntityHeader));
    // The payload's length is not stored; it is what remains between this header and the next
    // entry. Bytes of payload beyond that length keep what the caller had in them.
    const std::size_t size = header.nextOffset - offset - sizeof(DxfEntityHeader);
    std::memcpy(static_cast<void*>(&payload), store.buffer.get() + offset + sizeof(DxfEntityHeader),
        std::min(size, sizeof(DxfEntityPayload)));
    return header.nextOffset;
}

} // namespace

// Cuts text to fit and always terminates it: a field of size 4 takes "ABC" from "ABCDE". size must
// be at least 1, since size - 1 would wrap around at 0.
void DxfCopyName(char* field, std::size_t size, const char* text)
{
    const std::size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// Returns null when either the drawing or its first store cannot be allocated. The caller owns the
// result and ends it with DxfDrawingDestroy.
DxfDrawing* DxfDrawingCreate()
{
    DxfDrawing* drawing = new (std::nothrow) DxfDrawing();
    if (drawing == nullptr)
        return nullptr;
    if (!InitStore(drawing->entities, ENTITIES_STORE_SIZE)) {
        delete drawing;
        return nullptr;
    }
    return drawing;
}

// Also frees the vertex arrays, so the vertices pointer of a polyline read from this drawing must
// not be used afterwards.
bool DxfDrawingDestroy(DxfDrawing* drawing)
{
    if (drawing == nullptr)
        return false;
    drawing->valid = false;
    delete drawing;
    return true;
}

// These overloads give callers a plain function per table while the shared template stays private
// to this file.
std::int32_t DxfFindTableEntry(DxfDrawing* drawing, std::int32_t mode, DxfLayer& record)
{
    return FindEntry(drawing, mode, record);
}
std::int32_t DxfFindTableEntry(DxfDrawing* drawing, std::int32_t mode, DxfLineType& record)
{
    return FindEntry(drawing, mode, record);
}
std::int32_t DxfFindTableEntry(DxfDrawing* drawing, std::int32_t mode, DxfTextStyle& record)
{
    return FindEntry(drawing, mode, record);
}
std::int32_t DxfFindTableEntry(DxfDrawing* drawing, std::int32_t mode, DxfDimStyle& record)
{
    return FindEntry(drawing, mode, record);
}

// On success record.id holds the new id, which is also the result.
std::int32_t DxfAddTableEntry(DxfDrawing* drawing, DxfLayer& record)
{
    return AddEntry(drawing, record);
}
std::int32_t DxfAddTableEntry(DxfDrawing* drawing, DxfLineType& record)
{
    return AddEntry(drawing, record);
}
std::int32_t DxfAddTableEntry(DxfDrawing* drawing, DxfTextStyle& record)
{
    return AddEntry(drawing, record);
}
std::int32_t DxfAddTableEntry(DxfDrawing* drawing, DxfDimStyle& record)
{
    return AddEntry(drawing, record);
}

// Unlike the table search, the mode must equal one value exactly, as combined bits match no case.
// A successful search by name or id moves the cursor too, so Next and Previous continue from the
// block found.
std::int32_t DxfFindBlock(DxfDrawing* drawing, std::int32_t mode, DxfBlockHeader& block)
{
    if (drawing == nullptr || drawing->blockCount == 0)
        return 0;
    const std::uint32_t count = drawing->blockCount;
    std::uint32_t& cursor = drawing->blockCursor;
    // Signed and 64 bits wide, so that -1 can mean "none" beside the full range of block indexes.
    std::int64_t index = -1;
    switch (mode) {
    case DxfFindFirst:
        index = 0;
        break;
    case DxfFindLast:
        index = count - 1;
        break;
    case DxfFindNext:
        if (cursor < count - 1)
            index = cursor + 1;
        break;
    case DxfFindPrevious:
        if (cursor > 0)
            index = cursor - 1;
        break;
    case DxfFindByName:
        index = DxfBlockIndexByName(drawing, block.name);
        break;
    case DxfFindById:
        for (std::uint32_t i = 0; i < count && index < 0; ++i) {
            if (drawing->blocks[i].id == block.id)
                index = i;
        }
        break;
    default:
        break;
    }
    if (index < 0)
        return 0;
    cursor = static_cast<std::uint32_t>(index);
    block = drawing->blocks[cursor];
    return block.id;
}

int DxfBlockIndexByName(const DxfDrawing* drawing, const char* name)
{
    if (drawing == nullptr)
        return -1;
    for (std::uint32_t i = 0; i < drawing->blockCount; ++i) {
        if (NamesEqual(drawing->blocks[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

std::int32_t DxfAddBlock(DxfDrawing* drawing, DxfBlockHeader& block)
{
    // The renaming counter lives as long as the program.
    static int renameCounter = 0;
    if (drawing == nullptr || drawing->blockCount >= DXF_MAX_BLOCKS)
        return 0;
    // A block whose name is taken is renamed instead of refused: a second "Front" becomes
    // "Front_Add0" while the counter is 0. The new name is written to the caller's block, which
    // needs it to find the block by name later.
    if (DxfBlockIndexByName(drawing, block.name) >= 0) {
        const QByteArray renamed = QByteArray(block.name) + "_Add" + QByteArray::number(renameCounter++);
        DxfCopyName(block.name, DXF_NAME_SIZE, renamed.constData());
    }
    DxfEntityStore& store = drawing->blockStores[drawing->blockCount];
    // The store comes before the id and the count, so a failed allocation adds no block and uses
    // up no id.
    if (!InitStore(store, BLOCK_STORE_SIZE))
        return 0;
    block.id = drawing->lastId + 1;
    drawing->blocks[drawing->blockCount] = block;
    ++drawing->blockCount;
    drawing->lastId = block.id;
    return block.id;
}

// Appends a header and its payload to the store of the block. The caller's header receives its id
// before the later steps can fail, so it counts only when the result is not 0.
std::int32_t DxfAddEntity(
    DxfDrawing* drawing, std::int32_t blockId, DxfEntityHeader& header, const DxfEntityPayload& payload)
{
    if (drawing == nullptr)
        return 0;
    DxfEntityStore* store = StoreOfBlockId(drawing, blockId);
    const std::size_t payloadSize = PayloadSize(header.type);
    if (store == nullptr || payloadSize == 0)
        return 0;
    header.status = 0;
    header.id = drawing->lastId + 1;
    // Only a POLYLINE's payload changes on the way in: it points at the
    // drawing's copy of the vertices.
    const void* stored = &payload;
    DxfPolylineData polyline;
    std::unique_ptr<DxfVertexData[]> vertices;
    if (header.type == DxfEntityPolyline) {
        polyline = payload.polyline;
        // A negative count is stored as 0, and a polyline without vertices gets a null pointer.
        polyline.vertexCount = std::max<std::int32_t>(polyline.vertexCount, 0);
        if (polyline.vertexCount > 0) {
            // The local pointer owns the copy until the entry is stored, so a failure in Reserve
            // frees it again.
            vertices.reset(new (std::nothrow) DxfVertexData[static_cast<std::size_t>(polyline.vertexCount)]);
            if (!vertices)
                return 0;
            std::copy(payload.polyline.vertices, payload.polyline.vertices + polyline.vertexCount, vertices.get());
        }
        polyline.vertices = vertices.get();
        stored = &polyline;
    }
    const auto size = static_cast<std::uint32_t>(sizeof(DxfEntityHeader) + payloadSize);
    if (!Reserve(*store, size))
        return 0;
    header.previousOffset = store->lastOffset;
    // An entry of 100 bytes added at used 300 gets nextOffset 400; afterwards lastOffset is 300
    // and used is 400, where the next entry will start.
    header.nextOffset = store->used + size;
    std::memcpy(store->buffer.get() + store->used, &header, sizeof(DxfEntityHeader));
    std::memcpy(store->buffer.get() + store->used + sizeof(DxfEntityHeader), stored, payloadSize);
    store->lastOffset = store->used;
    store->used += size;
    ++store->count;
    // Handing over ownership does not move the array itself, so the address already written into
    // the store stays right.
    if (vertices)
        drawing->vertexArrays.push_back(std::move(vertices));
    drawing->lastId = header.id;
    return header.id;
}

// A null blockName searches the drawing's own entities. header.id is the key for a search by id,
// and header and payload are filled only on success. The store's cursor is the offset of the entry
// to read next, not of the one returned last.
std::int32_t DxfFindEntity(DxfDrawing* drawing, const char* blockName, DxfEntityHeader& header,
    DxfEntityPayload& payload, std::int32_t mode, std::uint32_t* offset)
{
    if (drawing == nullptr)
        return 0;
    DxfEntityStore* store = &drawing->entities;
    if (blockName != nullptr) {
        const int index = DxfBlockIndexByName(drawing, blockName);
        if (index < 0)
            return 0;
        store = &drawing->blockStores[static_cast<std::size_t>(index)];
    }
    if (store->count == 0)
        return 0;
    auto readAt = [&](std::uint32_t at) {
        if (offset != nullptr)
            *offset = at;
        return ReadEntry(*store, at, header, payload);
    };
    if (mode & DxfFindById) {
        const std::int32_t id = header.id;
        for (std::uint32_t at = 0; at < store->used;) {
            DxfEntityHeader probe;
            std::memcpy(&probe, store->buffer.get() + at, sizeof(DxfEntityHeader));
            // The cursor follows the search, so Next continues behind the entity found; after a
            // failed search it stands at the end and Next returns 0.
            store->cursor = probe.nextOffset;
            if (probe.id == id) {
                readAt(at);
                return header.id;
            }
            at = probe.nextOffset;
        }
        return 0;
    }
    if (mode & DxfFindFirst) {
        store->cursor = readAt(0);
        return header.id;
    }
    if (mode & DxfFindLast) {
        readAt(store->lastOffset);
        // Nothing follows the last entity, but one added later starts at this very offset and is
        // then found by Next.
        store->cursor = store->used;
        return header.id;
    }
    // Walking backwards is not offered for entities, even though their headers carry
    // previousOffset.
    if (mode & DxfFindPrevious)
        return 0;
    if ((mode & DxfFindNext) && store->cursor < store->used) {
        store->cursor = readAt(store->cursor);
        return header.id;
    }
    return 0;
}

} // namespace Tandrel
