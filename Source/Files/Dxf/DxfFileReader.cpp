/*
 * Reads DXF text as pairs of a code line and a value line and adds the table entries, blocks and
 * entities it recognises to a DxfDrawing. DxfReadStream measures the file and starts a reader,
 * which goes from section to section and stores a record once its groups are complete. The levels
 * hand over through the current group and one mark: a record ends at the next group with code 0,
 * which is then examined or put back to be read again. The section, table and block state tells
 * the outer loops when to stop. Names are turned into ids when a record is stored, so what a
 * record refers to has to be in the drawing by then.
 */
#include "Files/Dxf/DxfFileReader.h"

#include "Common/ErrorReport.h"
#include "Files/Dxf/DxfDrawing.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Tandrel {

namespace {

// Bytes fetched from the file in one go. A line may be longer than this or straddle two fetches;
// ReadTextLine joins the pieces.
constexpr std::int64_t WINDOW_SIZE = 32 * 1024;
// Keeps 31 characters and the terminator. A longer code line is still consumed to its end, so the
// value line after it stays paired with its code.
constexpr std::size_t CODE_LINE_SIZE = 32;
constexpr std::size_t SECTION_NAME_SIZE = 32;
constexpr std::int32_t COMMENT_CODE = 999;

// Exact comparison: case counts and blanks are not trimmed, so "line" or " LINE" does not match
// "LINE".
bool Is(const char* value, const char* name)
{
    return std::strcmp(value, name) == 0;
}

// Kinds of entity that are counted by name when they are not stored; the
// others, and names that are no entity name, are counted together.
constexpr std::size_t DXF_MAX_COUNTED_KINDS = 16;
constexpr std::size_t DXF_LONGEST_ENTITY_NAME = 32;
// Lower case keeps this key apart from real names, since IsEntityName accepts capitals only.
constexpr const char* DXF_OTHER_KIND = "other";

// Capitals, digits and underscores, as entity names are written.
bool IsEntityName(const char* value)
{
    const std::size_t length = std::strlen(value);
    // The length test also refuses the empty string, for which all_of alone would be true. The
    // plain character ranges make the result independent of the locale.
    return length > 0 && length <= DXF_LONGEST_ENTITY_NAME && std::all_of(value, value + length, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A decimal integer as the reader takes codes, integer groups and layer
// names: leading blanks skipped, an optional sign, digits up to the first
// other character; 0 without digits. Clamped to 32 bits.
std::int32_t ParseInt(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Capping after each digit keeps the value small enough for the next multiplication by
        // ten, however many digits follow. The cap is 2147483648, one above the positive limit, so
        // that "-9999999999" becomes exactly -2147483648, while "9999999999" is brought down to
        // 2147483647 by the clamp below.
        if (value > std::numeric_limits<std::int32_t>::max())
            value = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A real in "." notation whatever the locale; text that is not a number,
// and values that are not finite, read as 0.
double ParseReal(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand; a
    // minus sign is left for it.
    if (*text == '+')
        ++text;
    double value = 0.0;
    // Conversion stops at the first character that does not fit, so "12.5 mm" gives 12.5. An
    // exponent out of range, as in "1e999", is reported as an error and gives 0.
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    (void)end;
    // The finite test is needed as well as the error test, because from_chars accepts "inf" and
    // "nan" as valid numbers.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

// Keeps the low eight bits of the integer: 255 stays 255, 256 becomes 0 and -1 becomes 255.
std::uint8_t ParseByte(const char* text)
{
    return static_cast<std::uint8_t>(ParseInt(text));
}

// Keeps the low sixteen bits, so negative numbers such as -7 survive, while 70000 becomes 4464.
std::int16_t ParseShort(const char* text)
{
    return static_cast<std::int16_t>(ParseInt(text));
}

// A numeric field of a table entry, by the group that fills it.
template <typename Entry> struct FieldOf {
    std::int32_t code;
    // The type of the member pointer selects the parser in SetField. Changing a field's type in
    // its struct therefore changes how its group is read, and a type outside these three no longer
    // compiles here.
    std::variant<double Entry::*, std::int16_t Entry::*, std::uint8_t Entry::*> field;
};

// Sets the field of the group's code; false when no field has that code.
template <typename Entry>
bool SetField(Entry& entry, std::int32_t code, const char* value, std::initializer_list<FieldOf<Entry>> fields)
{
    for (const FieldOf<Entry>& f : fields) {
        if (f.code != code)
            continue;
        // get_if yields a pointer to the stored member pointer, hence the two stars: one reaches
        // the member pointer, and the other, as part of .*, applies it to the entry.
        if (const auto* real = std::get_if<double Entry::*>(&f.field))
            entry.**real = ParseReal(value);
        else if (const auto* small = std::get_if<std::int16_t Entry::*>(&f.field))
            entry.**small = ParseShort(value);
        else
            entry.*std::get<std::uint8_t Entry::*>(f.field) = ParseByte(value);
        return true;
    }
    // Nothing was changed, so the caller can go on to test the code for its text fields.
    return false;
}

// An entity as read: the header fields and the names the drawing turns
// into ids.
struct EntityRecord {
    DxfEntityHeader header;
    // Only the part that header.type selects is set up by Reset and used afterwards; the other
    // parts must not be read.
    DxfEntityPayload payload;
    char layerName[DXF_NAME_SIZE] = {};
    char lineTypeName[DXF_NAME_SIZE] = {};
    char styleName[DXF_NAME_SIZE] = {};
    char blockName[DXF_NAME_SIZE] = {};
    // Filled while a polyline is read. The payload is pointed at this storage in StoreEntity, once
    // no more vertices are added, because growth may move the elements.
    std::vector<DxfVertexData> vertices;

    // One record serves for the whole file, so whatever the previous entity left has to be cleared
    // here. Groups that an entity omits then keep the defaults of its data struct.
    void Reset(std::uint16_t type)
    {
        header = DxfEntityHeader();
        header.type = type;
        switch (type) {
        case DxfEntityLine:
            payload.line = DxfLineData();
            break;
        case DxfEntityPoint:
            payload.point = DxfPointData();
            break;
        case DxfEntityCircle:
            payload.circle = DxfCircleData();
            break;
        case DxfEntityEllipse:
            payload.ellipse = DxfEllipseData();
            break;
        case DxfEntityArc:
            payload.arc = DxfArcData();
            break;
        case DxfEntitySolid:
            payload.solid = DxfSolidData();
            break;
        case DxfEntityInsert:
            payload.insert = DxfInsertData();
            break;
        case DxfEntityPolyline:
            payload.polyline = DxfPolylineData();
            break;
        // TEXT comes here, and so does DIMENSION, whose own groups are not kept.
        default:
            payload.text = DxfTextData();
            break;
        }
        // Clearing the first character is enough, since the names are used as terminated strings
        // and an empty one means that the entity gave none.
        layerName[0] = lineTypeName[0] = styleName[0] = blockName[0] = '\0';
        vertices.clear();
    }
};

// Holds the position and state for one pass over one file. It owns the window but neither the
// drawing nor the file, which must both outlive it; the file is not closed here.
class DxfFileReader {
public:
    // base is the file offset where the DXF text begins and size the number of bytes from there.
    // The window starts with no valid bytes, so the first PeekByte loads it.
    DxfFileReader(DxfDrawing* drawing, FILE* file, std::int64_t base, std::int64_t size)
        : m_Drawing(drawing)
        , m_File(file)
        , m_Base(base)
        , m_FileSize(size)
        , m_Window(new std::uint8_t[WINDOW_SIZE])
    {
    }

    void Read(std::int32_t targetBlockId);

private:
    // --- Bytes, lines and groups ---
    bool AtEnd() const { return m_Position >= m_FileSize; }
    int ReadByte();
    int PeekByte();
    void LoadWindow(std::int64_t at);
    // False at the end of the file, before anything was read.
    bool ReadTextLine(char* buffer, std::size_t size);
    // False, with nothing read, when the code line is empty or the file
    // ends before the value line.
    bool ReadGroup();
    // There is just one mark, and ReadGroupsUpToCodeZero moves it at each group. A position needed
    // across such a call has to be kept in a local variable.
    void Mark() { m_Mark = m_Position; }
    void Restore() { m_Position = m_Mark; }
    bool FindGroup(std::int32_t code, const char* value);
    // Reads groups up to the next with code 0, which stays current with the
    // mark at its start; visit gets every other group. False when the file
    // or the record is cut short first.
    template <typename Visit> bool ReadGroupsUpToCodeZero(Visit visit);

    // --- Sections ---
    std::int32_t NextSection();
    void ReadTables();
    std::int32_t BeginTable();
    bool ReadTableEntry(std::int32_t table);
    template <typename Entry, typename Fill> bool ReadEntryGroups(Entry& entry, Fill fill);
    // Finds the next entry of the name, reads it (fill sees each group that
    // is not its name or flags), lets finish resolve its references and adds
    // it; false when there is no further entry.
    template <typename Entry, typename Fill, typename Finish>
    bool ReadAndAddEntry(const char* name, Fill fill, Finish finish);
    void FinishTableEntry();
    void ReadBlocks();
    void ReadEntities(std::int32_t blockId);

    // --- Entities ---
    bool ReadNextEntity();
    bool ReadKnownEntity();
    void CheckEntityEnd();
    void StoreEntity(std::int32_t blockId);
    // Groups 8, 6, 62 (with layerCode, 8 also sets it) and, unless
    // noThickness, 39 and 48. True when the group was one of them.
    bool ReadCommonGroup(std::int16_t* layerCode, bool noThickness);
    void ReadPolylineVertices();
    void ReadLightweightPolyline();
    // Counts an entity of the name that is not stored, at the top level.
    void CountUnstored(const char* name)
    {
        // Entities inside block definitions are not counted, because the counts describe the top
        // level of the drawing.
        if (!m_InEntitiesSection)
            return;
        std::map<std::string, std::uint32_t>& counts = m_Drawing->unstoredTopLevel;
        // A new name gets its own count while there are fewer than 16 keys; a name already present
        // goes on being counted after that. With 16 keys taken, a new HATCH is added to "other",
        // which may itself become a seventeenth key.
        const bool named = IsEntityName(name) && (counts.size() < DXF_MAX_COUNTED_KINDS || counts.count(name) != 0);
        std::uint32_t& count = counts[named ? std::string(name) : std::string(DXF_OTHER_KIND)];
        // The count stays at its maximum instead of wrapping round to 0.
        if (count < std::numeric_limits<std::uint32_t>::max())
            ++count;
    }
    // Makes the table, block and entity loops stop. Read still looks for another SECTION from the
    // position reached, so a record broken off by a blank code line does not by itself rule out
    // later sections.
    void EndReading()
    {
        m_Section = DxfSectionNone;
        m_InBlock = false;
    }

    DxfDrawing* m_Drawing;
    FILE* m_File;
    // m_Position, m_Mark and m_WindowStart count from this offset, not from the start of the file.
    std::int64_t m_Base;
    // Lowered to the current position when bytes cannot be read, which makes AtEnd true for the
    // rest of the pass.
    std::int64_t m_FileSize;
    std::int64_t m_Mark = 0;
    std::int32_t m_Section = DxfSectionNone;
    // The table being read. FinishTableEntry resets it at ENDTAB, which ends the entry loop in
    // ReadTables.
    std::int32_t m_Table = DxfTableNone;
    // True from a block's header until its ENDBLK is reached; outside that span ReadNextEntity
    // refuses to read in the BLOCKS section.
    bool m_InBlock = false;
    bool m_InEntitiesSection = false;
    std::unique_ptr<std::uint8_t[]> m_Window;
    // The window is valid for positions from m_WindowStart up to, but not including, m_WindowStart
    // + m_WindowBytes.
    std::int64_t m_WindowBytes = 0;
    std::int64_t m_WindowStart = 0;
    std::int64_t m_Position = 0;
    // The current group.
    std::int32_t m_Code = 0;
    // Overwritten by the next ReadGroup, so a value needed later must be copied or compared first.
    char m_Value[DXF_TEXT_SIZE] = {};
    EntityRecord m_Entity;
};

void DxfFileReader::LoadWindow(std::int64_t at)
{
    // The window is declared empty before the seek, so that a failure cannot leave old bytes
    // standing under the new start position.
    m_WindowStart = at;
    m_WindowBytes = 0;
    if (std::fseek(m_File, static_cast<long>(m_Base + at), SEEK_SET) != 0)
        return;
    // The last window is cut to the measured size. PeekByte has excluded the end beforehand, so at
    // least one byte is wanted.
    const auto wanted = static_cast<std::size_t>(std::min(WINDOW_SIZE, m_FileSize - at));
    m_WindowBytes = static_cast<std::int64_t>(std::fread(m_Window.get(), 1, wanted, m_File));
}

// Returns 0 to 255, or -1 at the end, without moving the position. Both window bounds are tested
// because Restore and a failed FindGroup can go back to before the window.
int DxfFileReader::PeekByte()
{
    if (AtEnd())
        return -1;
    if (m_Position < m_WindowStart || m_Position >= m_WindowStart + m_WindowBytes) {
        LoadWindow(m_Position);
        // A file that shrank or failed to read ends here.
        if (m_WindowBytes == 0) {
            m_FileSize = m_Position;
            return -1;
        }
    }
    return m_Window[static_cast<std::size_t>(m_Position - m_WindowStart)];
}

int DxfFileReader::ReadByte()
{
    const int byte = PeekByte();
    if (byte >= 0)
        ++m_Position;
    return byte;
}

// An empty line gives true and an empty buffer, which sets it apart from the end of the file. A
// last line without a line break counts as a line.
bool DxfFileReader::ReadTextLine(char* buffer, std::size_t size)
{
    std::size_t length = 0;
    buffer[0] = '\0';
    if (AtEnd())
        return false;
    for (;;) {
        if (PeekByte() < 0)
            break;
        // The rest of the line inside the window, scanned in place.
        const std::uint8_t* window = m_Window.get();
        std::int64_t at = m_Position - m_WindowStart;
        const std::int64_t end = std::min(m_WindowBytes, m_FileSize - m_WindowStart);
        const std::int64_t from = at;
        while (at < end && window[at] != '\n' && window[at] != '\r')
            ++at;
        // Bytes past the field's width are read and dropped.
        const auto taken = static_cast<std::size_t>(std::min<std::int64_t>(at - from, static_cast<std::int64_t>(size - 1 - length)));
        std::memcpy(buffer + length, window + from, taken);
        length += taken;
        m_Position = m_WindowStart + at;
        // The window ended before the line did. The next PeekByte loads the following window, and
        // the line goes on at the length reached.
        if (at == end)
            continue;
        const int byte = ReadByte();
        // LF, CR and CR LF each end one line. The peek may load a new window, so the pair is
        // recognised even when it is split between two windows.
        if (byte == '\r' && PeekByte() == '\n')
            ReadByte();
        break;
    }
    buffer[length] = '\0';
    return true;
}

// A failed call may already have moved past the code line. Callers that want to return to the
// group's start must call Mark first.
bool DxfFileReader::ReadGroup()
{
    char codeLine[CODE_LINE_SIZE];
    if (!ReadTextLine(codeLine, sizeof codeLine) || codeLine[0] == '\0')
        return false;
    m_Code = ParseInt(codeLine);
    return ReadTextLine(m_Value, sizeof m_Value);
}

// Searches forward from the current position and does not stop at the end of a table or section;
// noticing ENDTAB and ENDSEC is left to the callers. After a match the position is behind the
// group, but the mark is still where the search began. Without a match both are back at that
// start.
bool DxfFileReader::FindGroup(std::int32_t code, const char* value)
{
    Mark();
    const std::int64_t start = m_Mark;
    while (!AtEnd()) {
        // A blank code line is passed over like any other line.
        if (ReadGroup() && m_Code == code && Is(m_Value, value))
            return true;
    }
    m_Position = start;
    m_Mark = start;
    return false;
}

// visit works on m_Code and m_Value and must not read or mark anything itself. For the groups
// 10/1.5, 20/2, 0/LINE it is called twice, then the result is true with "LINE" in m_Value; Restore
// would make that group be read again.
template <typename Visit> bool DxfFileReader::ReadGroupsUpToCodeZero(Visit visit)
{
    for (;;) {
        Mark();
        if (!ReadGroup())
            return false;
        if (m_Code == 0)
            return true;
        visit();
    }
}

// Sections are handled in file order, without a second pass to resolve names. targetBlockId
// receives the entities of ENTITIES, while those in BLOCKS go to the id of their own block.
void DxfFileReader::Read(std::int32_t targetBlockId)
{
    while (NextSection() != DxfSectionNone) {
        switch (m_Section) {
        case DxfSectionTables:
            ReadTables();
            break;
        case DxfSectionBlocks:
            ReadBlocks();
            break;
        case DxfSectionEntities:
            ReadEntities(targetBlockId);
            break;
        default:
            // HEADER and other sections: the next search passes over them.
            break;
        }
    }
}

std::int32_t DxfFileReader::NextSection()
{
    m_Section = DxfSectionNone;
    // The group after SECTION supplies the name through its value; its code is not tested.
    if (!FindGroup(0, "SECTION") || AtEnd() || !ReadGroup())
        return DxfSectionNone;
    char name[SECTION_NAME_SIZE];
    DxfCopyName(name, sizeof name, m_Value);
    if (Is(name, "HEADER"))
        m_Section = DxfSectionHeader;
    else if (Is(name, "TABLES"))
        m_Section = DxfSectionTables;
    else if (Is(name, "BLOCKS"))
        m_Section = DxfSectionBlocks;
    else if (Is(name, "ENTITIES"))
        m_Section = DxfSectionEntities;
    else
        m_Section = DxfSectionOther;
    return m_Section;
}

// --- Tables ---

void DxfFileReader::ReadTables()
{
    while (m_Section == DxfSectionTables) {
        const std::int32_t table = BeginTable();
        if (table == DxfTableNone)
            return;
        // The entries of a table that is not kept are passed over by the next search for TABLE.
        if (table == DxfTableOther)
            continue;
        // Ends when no further entry is found, when an entry is cut short, or when
        // FinishTableEntry has met ENDTAB and reset m_Table.
        while (ReadTableEntry(table) && m_Table == table) {
        }
    }
}

std::int32_t DxfFileReader::BeginTable()
{
    m_Table = DxfTableNone;
    // If the last table is one that is not kept, nothing has consumed its ENDSEC. This search then
    // runs to the end of the file, finds no TABLE and goes back, so that NextSection can still
    // find the sections that follow.
    if (!FindGroup(0, "TABLE") || !ReadGroup())
        return DxfTableNone;
    if (Is(m_Value, "LAYER"))
        m_Table = DxfTableLayer;
    else if (Is(m_Value, "LTYPE"))
        m_Table = DxfTableLineType;
    else if (Is(m_Value, "STYLE"))
        m_Table = DxfTableStyle;
    else if (Is(m_Value, "DIMSTYLE"))
        m_Table = DxfTableDimStyle;
    else
        m_Table = DxfTableOther;
    return m_Table;
}

// Handles the name (2) and flags (70) that the four kinds of entry share and passes the other
// groups to fill. The result is true only for an entry that ended at a group with code 0.
template <typename Entry, typename Fill> bool DxfFileReader::ReadEntryGroups(Entry& entry, Fill fill)
{
    const bool complete = ReadGroupsUpToCodeZero([&]() {
        if (m_Code == 2)
            DxfCopyName(entry.name, DXF_NAME_SIZE, m_Value);
        else if (m_Code == 70)
            entry.flags = ParseByte(m_Value);
        else
            fill();
    });
    if (!complete) {
        // A cut-off entry is dropped and the reading ends.
        EndReading();
        return false;
    }
    // The group that ended the entry may begin the next one, so it is put back for
    // FinishTableEntry to look at.
    Restore();
    FinishTableEntry();
    return true;
}

// Looks past an entry for the end of its table. ENDTAB then ENDSEC ends both table and section;
// ENDTAB then TABLE ends the table and leaves TABLE for BeginTable; another entry is put back and
// changes nothing.
void DxfFileReader::FinishTableEntry()
{
    Mark();
    if (!ReadGroup() || m_Code != 0 || !Is(m_Value, "ENDTAB")) {
        Restore();
        return;
    }
    m_Table = DxfTableNone;
    Mark();
    if (ReadGroup() && m_Code == 0 && Is(m_Value, "ENDSEC"))
        m_Section = DxfSectionNone;
    else
        Restore();
}

template <typename Entry, typename Fill, typename Finish>
bool DxfFileReader::ReadAndAddEntry(const char* name, Fill fill, Finish finish)
{
    if (!FindGroup(0, name))
        return false;
    Entry entry;
    if (!ReadEntryGroups(entry, [&]() { fill(entry); }))
        return false;
    // References are resolved after the last group, since the name may stand anywhere in the
    // entry, and before the entry is added, so that it goes in with its ids set.
    finish(entry);
    DxfAddTableEntry(m_Drawing, entry);
    return true;
}

bool DxfFileReader::ReadTableEntry(std::int32_t table)
{
    const auto nothing = [](auto&) {};
    switch (table) {
    case DxfTableLayer: {
        // The layer has a field for an id but none for the line type's name, so the name is held
        // here until finish looks it up.
        char lineTypeName[DXF_NAME_SIZE] = {};
        return ReadAndAddEntry<DxfLayer>(
            "LAYER",
            [&](DxfLayer& layer) {
                if (!SetField(layer, m_Code, m_Value, {{62, &DxfLayer::colour}}) && m_Code == 6)
                    DxfCopyName(lineTypeName, sizeof lineTypeName, m_Value);
            },
            [&](DxfLayer& layer) {
                DxfLineType lineType;
                DxfCopyName(lineType.name, DXF_NAME_SIZE, lineTypeName);
                // Finds a line type only if it is already in the drawing, so the LTYPE table has
                // to come before LAYER in the file.
                layer.lineTypeId = DxfFindTableEntry(m_Drawing, DxfFindByName, lineType);
            });
    }
    case DxfTableLineType: {
        // The next free dash slot, starting at 0 for each entry. Group 49 values beyond
        // DXF_DASH_COUNT are ignored, while elementCount keeps the number from group 73, so the
        // two need not agree.
        std::size_t dashes = 0;
        return ReadAndAddEntry<DxfLineType>(
            "LTYPE",
            [&](DxfLineType& lineType) {
                if (SetField(lineType, m_Code, m_Value,
                        {{73, &DxfLineType::elementCount}, {40, &DxfLineType::patternLength}}))
                    return;
                if (m_Code == 3)
                    DxfCopyName(lineType.description, DXF_NAME_SIZE, m_Value);
                else if (m_Code == 49 && dashes < DXF_DASH_COUNT)
                    lineType.dashes[dashes++] = ParseReal(m_Value);
            },
            nothing);
    }
    case DxfTableStyle:
        return ReadAndAddEntry<DxfTextStyle>(
            "STYLE",
            [&](DxfTextStyle& style) {
                if (SetField(style, m_Code, m_Value,
                        {{71, &DxfTextStyle::generationFlags}, {50, &DxfTextStyle::obliqueAngle},
                            {40, &DxfTextStyle::fixedHeight}, {41, &DxfTextStyle::widthFactor},
                            {42, &DxfTextStyle::lastHeight}}))
                    return;
                if (m_Code == 3)
                    DxfCopyName(style.fontFile, DXF_NAME_SIZE, m_Value);
            },
            nothing);
    case DxfTableDimStyle:
        return ReadAndAddEntry<DxfDimStyle>(
            "DIMSTYLE",
            [&](DxfDimStyle& style) {
                if (SetField(style, m_Code, m_Value,
                        {{41, &DxfDimStyle::arrowSize}, {176, &DxfDimStyle::dimensionLineColour},
                            {177, &DxfDimStyle::extensionLineColour}, {178, &DxfDimStyle::textColour},
                            {46, &DxfDimStyle::dimensionLineExtension}, {44, &DxfDimStyle::extensionLineExtension},
                            {42, &DxfDimStyle::extensionLineOffset}, {147, &DxfDimStyle::textGap},
                            {140, &DxfDimStyle::textHeight}, {77, &DxfDimStyle::textPlacement}}))
                    return;
                if (m_Code == 6)
                    DxfCopyName(style.firstArrowBlock, DXF_ARROW_NAME_SIZE, m_Value);
                else if (m_Code == 7)
                    DxfCopyName(style.secondArrowBlock, DXF_ARROW_NAME_SIZE, m_Value);
            },
            [&](DxfDimStyle& style) {
                // No group names the text style: the empty name finds none.
                DxfTextStyle textStyle;
                style.textStyleId = DxfFindTableEntry(m_Drawing, DxfFindByName, textStyle);
            });
    default:
        return false;
    }
}

// --- Blocks ---

void DxfFileReader::ReadBlocks()
{
    while (m_Section == DxfSectionBlocks) {
        Mark();
        if (!FindGroup(0, "BLOCK")) {
            Restore();
            return;
        }
        DxfBlockHeader header;
        char layerName[DXF_NAME_SIZE] = {};
        const bool complete = ReadGroupsUpToCodeZero([&]() {
            switch (m_Code) {
            case 2:
            // Groups 2 and 3 both set the name; if both are present, the later one stands.
            case 3:
                DxfCopyName(header.name, DXF_NAME_SIZE, m_Value);
                break;
            case 8:
                DxfCopyName(layerName, sizeof layerName, m_Value);
                break;
            case 10:
                header.basePoint.x = ParseReal(m_Value);
                break;
            case 20:
                header.basePoint.y = ParseReal(m_Value);
                break;
            case 30:
                header.basePoint.z = ParseReal(m_Value);
                break;
            case 70:
                header.flags = ParseByte(m_Value);
                break;
            default:
                break;
            }
        });
        if (!complete) {
            EndReading();
            return;
        }
        // The group after the header decides: ENDBLK means a block without entities. The groups
        // belonging to ENDBLK itself are then passed over to see whether the section ends or
        // another BLOCK follows.
        if (Is(m_Value, "ENDBLK")) {
            m_InBlock = false;
            if (ReadGroupsUpToCodeZero([] {}) && Is(m_Value, "ENDSEC"))
                m_Section = DxfSectionNone;
            else
                Restore();
        } else {
            // This is the first entity's name, put back so that ReadNextEntity can start with it.
            Restore();
            m_InBlock = true;
        }
        DxfLayer layer;
        DxfCopyName(layer.name, DXF_NAME_SIZE, layerName);
        header.layerId = DxfFindTableEntry(m_Drawing, DxfFindByName, layer);
        // The 257th block is refused: its entities go to ENTITIES.
        ReadEntities(DxfAddBlock(m_Drawing, header));
    }
}

// --- Entities ---

void DxfFileReader::ReadEntities(std::int32_t blockId)
{
    // The last entity ends the section before it is stored.
    m_InEntitiesSection = m_Section == DxfSectionEntities;
    // When the last entity is returned, the section or block may already be marked as ended. It is
    // still stored, and the next call returns false at its first test.
    while (ReadNextEntity())
        StoreEntity(blockId);
    m_InEntitiesSection = false;
}

// True when m_Entity holds an entity to store. Kinds that are not known are passed over within the
// call: for HATCH followed by LINE, HATCH is counted, its groups are skipped and the LINE is
// returned.
bool DxfFileReader::ReadNextEntity()
{
    if (m_Section != DxfSectionEntities && !(m_Section == DxfSectionBlocks && m_InBlock))
        return false;
    // Comments (group 999) may stand between entities.
    do {
        Mark();
        if (!ReadGroup()) {
            Restore();
            return false;
        }
    } while (m_Code == COMMENT_CODE);
    if (m_Code != 0) {
        Restore();
        return false;
    }
    bool read = false;
    for (;;) {
        if (ReadKnownEntity()) {
            read = true;
            break;
        }
        // ReadKnownEntity returns false both for an unknown name and for a record that was cut
        // short; the cleared section identifies the second case.
        if (m_Section == DxfSectionNone)
            return false;
        // Unknown: its groups are passed over up to the next entity. The
        // SEQEND that closes a POLYLINE's vertices is part of it, and a
        // section's end is no entity.
        if (!Is(m_Value, "SEQEND") && !Is(m_Value, "ENDSEC") && !Is(m_Value, "ENDBLK") && !Is(m_Value, "EOF"))
            CountUnstored(m_Value);
        if (!ReadGroupsUpToCodeZero([] {})) {
            EndReading();
            return false;
        }
        if (Is(m_Value, "ENDBLK") || Is(m_Value, "ENDSEC"))
            break;
    }
    if (m_Section == DxfSectionNone)
        return false;
    CheckEntityEnd();
    return read;
}

// Expects the group that ended the entity to be current, with the mark at its start. A further
// entity is put back. ENDBLK ends the block and its own groups are passed over; ENDSEC ends the
// section and is consumed.
void DxfFileReader::CheckEntityEnd()
{
    if (m_Section == DxfSectionBlocks && m_InBlock) {
        if (!Is(m_Value, "ENDBLK")) {
            Restore();
            return;
        }
        m_InBlock = false;
        if (ReadGroupsUpToCodeZero([] {}) && Is(m_Value, "ENDSEC"))
            m_Section = DxfSectionNone;
        else
            Restore();
        return;
    }
    if (Is(m_Value, "ENDSEC"))
        m_Section = DxfSectionNone;
    else
        Restore();
}

bool DxfFileReader::ReadCommonGroup(std::int16_t* layerCode, bool noThickness)
{
    switch (m_Code) {
    case 8:
        DxfCopyName(m_Entity.layerName, DXF_NAME_SIZE, m_Value);
        // The layer name doubles as a number: "14" gives 14, and a name that does not begin with a
        // number gives 0.
        if (layerCode != nullptr)
            *layerCode = ParseShort(m_Value);
        return true;
    case 6:
        DxfCopyName(m_Entity.lineTypeName, DXF_NAME_SIZE, m_Value);
        return true;
    case 62:
        m_Entity.header.colour = ParseShort(m_Value);
        return true;
    case 39:
        // Returning false leaves groups 39 and 48 to the caller's switch; for an INSERT that
        // switch ignores them.
        if (noThickness)
            return false;
        m_Entity.header.thickness = ParseReal(m_Value);
        return true;
    case 48:
        if (noThickness)
            return false;
        m_Entity.header.lineTypeScale = ParseReal(m_Value);
        return true;
    default:
        return false;
    }
}

// Sets the coordinate of a point for groups base (x), base + 10 (y) and
// base + 20 (z); false for other codes.
bool ReadCoordinate(std::int32_t code, std::int32_t base, const char* value, DxfVec3& point)
{
    if (code == base)
        point.x = ParseReal(value);
    else if (code == base + 10)
        point.y = ParseReal(value);
    else if (code == base + 20)
        point.z = ParseReal(value);
    else
        return false;
    return true;
}

bool DxfFileReader::ReadKnownEntity()
{
    static const struct {
        const char* name;
        std::uint16_t type;
    } known[] = {{"LINE", DxfEntityLine}, {"POINT", DxfEntityPoint}, {"CIRCLE", DxfEntityCircle},
        {"ELLIPSE", DxfEntityEllipse}, {"TEXT", DxfEntityText}, {"ARC", DxfEntityArc}, {"SOLID", DxfEntitySolid},
        {"INSERT", DxfEntityInsert}, {"POLYLINE", DxfEntityPolyline}, {"LWPOLYLINE", DxfEntityPolyline},
        {"SPLINE", DxfEntityPolyline}, {"DIMENSION", DxfEntityDimension}};
    const auto* entry = std::find_if(std::begin(known), std::end(known), [&](const auto& k) { return Is(m_Value, k.name); });
    if (entry == std::end(known))
        return false;
    // LWPOLYLINE and SPLINE share the polyline type but carry their points in their own groups.
    // They must be told apart now, before the next ReadGroup overwrites the name.
    const bool lightweight = entry->type == DxfEntityPolyline && !Is(m_Value, "POLYLINE");
    m_Entity.Reset(entry->type);
    DxfEntityPayload& p = m_Entity.payload;
    if (lightweight) {
        ReadLightweightPolyline();
        return m_Section != DxfSectionNone;
    }
    const bool noThickness = entry->type == DxfEntityInsert;
    // LINE and POINT take the layer number from their own group 8. A POLYLINE takes it from its
    // vertices instead.
    std::int16_t* layerCode = entry->type == DxfEntityLine ? &p.line.layerCode
        : entry->type == DxfEntityPoint                    ? &p.point.layerCode
                                                           : nullptr;
    // On success the next record's name is in m_Value with the mark at its start, which
    // ReadPolylineVertices and CheckEntityEnd both depend on.
    const bool complete = ReadGroupsUpToCodeZero([&]() {
        // Tested first, so the layer, line type and colour groups never reach the switch below.
        if (ReadCommonGroup(layerCode, noThickness))
            return;
        const char* v = m_Value;
        const std::int32_t c = m_Code;
        switch (entry->type) {
        case DxfEntityLine:
            if (!ReadCoordinate(c, 10, v, p.line.start))
                ReadCoordinate(c, 11, v, p.line.end);
            break;
        case DxfEntityPoint:
            if (!ReadCoordinate(c, 10, v, p.point.position) && c == 50)
                p.point.angle = ParseReal(v);
            break;
        case DxfEntityCircle:
            if (!ReadCoordinate(c, 10, v, p.circle.centre) && c == 40)
                p.circle.radius = ParseReal(v);
            break;
        case DxfEntityEllipse:
            if (!ReadCoordinate(c, 10, v, p.ellipse.centre) && !ReadCoordinate(c, 11, v, p.ellipse.majorAxisEnd)) {
                if (c == 40)
                    p.ellipse.ratio = ParseReal(v);
                else if (c == 41)
                    p.ellipse.startParameter = ParseReal(v);
                else if (c == 42)
                    p.ellipse.endParameter = ParseReal(v);
            }
            break;
        case DxfEntityText:
            if (ReadCoordinate(c, 10, v, p.text.insertion) || ReadCoordinate(c, 11, v, p.text.alignment))
                break;
            if (c == 1)
                DxfCopyName(p.text.text, DXF_TEXT_SIZE, v);
            else if (c == 7)
                DxfCopyName(m_Entity.styleName, DXF_NAME_SIZE, v);
            else if (c == 40)
                p.text.height = ParseReal(v);
            else if (c == 41)
                p.text.widthFactor = ParseReal(v);
            else if (c == 50)
                p.text.rotation = ParseReal(v);
            else if (c == 72)
                p.text.horizontalJustification = static_cast<std::int8_t>(ParseInt(v));
            else if (c == 73)
                p.text.verticalJustification = static_cast<std::int8_t>(ParseInt(v));
            break;
        case DxfEntityArc:
            if (ReadCoordinate(c, 10, v, p.arc.centre))
                break;
            if (c == 40)
                p.arc.radius = ParseReal(v);
            else if (c == 50)
                p.arc.startAngle = ParseReal(v);
            else if (c == 51)
                p.arc.endAngle = ParseReal(v);
            break;
        case DxfEntitySolid:
            // Corner 2, for example, uses the codes 12, 22 and 32. The last digit differs between
            // corners, so a code fits at most one of them.
            for (int corner = 0; corner < 4; ++corner) {
                if (ReadCoordinate(c, 10 + corner, v, p.solid.corners[corner]))
                    break;
            }
            break;
        case DxfEntityInsert:
            if (ReadCoordinate(c, 10, v, p.insert.insertion))
                break;
            if (c == 2)
                DxfCopyName(m_Entity.blockName, DXF_NAME_SIZE, v);
            else if (c == 41)
                p.insert.scale.x = ParseReal(v);
            else if (c == 42)
                p.insert.scale.y = ParseReal(v);
            else if (c == 43)
                p.insert.scale.z = ParseReal(v);
            else if (c == 50)
                p.insert.rotation = ParseReal(v);
            break;
        // The coordinates in the POLYLINE record itself are not kept; its points come from the
        // VERTEX records that follow.
        case DxfEntityPolyline:
            if (c == 70)
                p.polyline.flags = ParseShort(v);
            else if (c == 250)
                p.polyline.group250 = ParseShort(v);
            break;
        default:
            // DIMENSION: read, not kept.
            break;
        }
    });
    if (!complete) {
        EndReading();
        return false;
    }
    if (entry->type == DxfEntityPolyline)
        ReadPolylineVertices();
    return m_Section != DxfSectionNone;
}

// Starts with the group that ended the POLYLINE header. Each vertex stops at the next group with
// code 0, which the loop condition then tests. Whatever is not a VERTEX, usually SEQEND, stays
// current for CheckEntityEnd to put back.
void DxfFileReader::ReadPolylineVertices()
{
    DxfPolylineData& polyline = m_Entity.payload.polyline;
    while (m_Code == 0 && Is(m_Value, "VERTEX")) {
        DxfVertexData vertex;
        const bool complete = ReadGroupsUpToCodeZero([&]() {
            switch (m_Code) {
            case 8:
                // The last vertex that has a group 8 determines the number: vertices on layer "1"
                // give the polyline layer code 1.
                polyline.layerCode = ParseShort(m_Value);
                break;
            case 10:
                vertex.x = ParseReal(m_Value);
                break;
            case 20:
                vertex.y = ParseReal(m_Value);
                break;
            case 30:
                vertex.z = ParseReal(m_Value);
                break;
            case 42:
                vertex.bulge = ParseReal(m_Value);
                break;
            default:
                break;
            }
        });
        if (!complete) {
            EndReading();
            return;
        }
        m_Entity.vertices.push_back(vertex);
    }
}

void DxfFileReader::ReadLightweightPolyline()
{
    // The group right after the name is passed over unexamined, unless it
    // already begins the next entity.
    Mark();
    if (!ReadGroup()) {
        EndReading();
        return;
    }
    // The mark is at this group, so CheckEntityEnd can put it back; the polyline is left without
    // vertices.
    if (m_Code == 0)
        return;
    // A point arrives as two groups, x first, and the vertex is made when y is read. The groups
    // 10/1, 20/2, 10/4, 20/5 give (1, 2) and (4, 5).
    double x = 0.0;
    const bool complete = ReadGroupsUpToCodeZero([&]() {
        if (m_Code == 10) {
            x = ParseReal(m_Value);
        } else if (m_Code == 20) {
            DxfVertexData vertex;
            vertex.x = x;
            vertex.y = ParseReal(m_Value);
            m_Entity.vertices.push_back(vertex);
        }
    });
    if (!complete)
        EndReading();
}

// Turns the names into ids, then adds the entity to the block. A name that was not given is not
// looked up, so its id keeps the header's default.
void DxfFileReader::StoreEntity(std::int32_t blockId)
{
    DxfEntityHeader& header = m_Entity.header;
    DxfEntityPayload& payload = m_Entity.payload;
    if (m_Entity.layerName[0] != '\0') {
        DxfLayer layer;
        DxfCopyName(layer.name, DXF_NAME_SIZE, m_Entity.layerName);
        header.layerId = DxfFindTableEntry(m_Drawing, DxfFindByName, layer);
    }
    if (m_Entity.lineTypeName[0] != '\0') {
        DxfLineType lineType;
        DxfCopyName(lineType.name, DXF_NAME_SIZE, m_Entity.lineTypeName);
        header.lineTypeId = DxfFindTableEntry(m_Drawing, DxfFindByName, lineType);
    }
    switch (header.type) {
    case DxfEntityText:
        if (m_Entity.styleName[0] != '\0') {
            DxfTextStyle style;
            DxfCopyName(style.name, DXF_NAME_SIZE, m_Entity.styleName);
            payload.text.textStyleId = DxfFindTableEntry(m_Drawing, DxfFindByName, style);
        }
        break;
    case DxfEntityInsert: {
        // An INSERT must follow the definition of its block.
        DxfBlockHeader block;
        DxfCopyName(block.name, DXF_NAME_SIZE, m_Entity.blockName);
        payload.insert.blockId = DxfFindBlock(m_Drawing, DxfFindByName, block);
        // Id 0 means that no block of this name has been added so far. The INSERT would refer to
        // nothing, so it is counted instead of stored.
        if (payload.insert.blockId == 0) {
            CountUnstored("INSERT");
            return;
        }
        break;
    }
    case DxfEntityPolyline:
        // Points into the record's own vector, which the next Reset clears. The pointer must
        // therefore not be used after the next entity has begun.
        payload.polyline.vertices = m_Entity.vertices.data();
        payload.polyline.vertexCount = static_cast<std::int32_t>(
            std::min<std::size_t>(m_Entity.vertices.size(), std::numeric_limits<std::int32_t>::max()));
        break;
    // The record was read to its end so that the position is right for the next entity, but it is
    // only counted.
    case DxfEntityEllipse:
        CountUnstored("ELLIPSE");
        return;
    case DxfEntityDimension:
        CountUnstored("DIMENSION");
        return;
    default:
        break;
    }
    DxfAddEntity(m_Drawing, blockId, header, payload);
}

} // namespace

// Reads from the file's current position to its end and leaves the file open for the caller. True
// means that the file could be measured and was gone through; it does not say that records were
// found or that none was cut short.
bool DxfReadStream(DxfDrawing* drawing, FILE* file, std::int32_t targetBlockId)
{
    if (drawing == nullptr) {
        ShowMessageBox(QCoreApplication::translate("DxfModel", "Failed to Initialize DXF Loader"), MessageBoxWarning);
        return false;
    }
    if (file == nullptr)
        return false;
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long end = std::ftell(file);
    // A failed ftell gives -1, which is below start and so is refused here too. A file of exactly
    // DXF_MAX_FILE_SIZE bytes is already too large.
    if (end < start || end - start >= DXF_MAX_FILE_SIZE)
        return false;
    // The file now stands at its end, which does not matter: LoadWindow seeks to an absolute
    // offset before it reads.
    DxfFileReader reader(drawing, file, start, end - start);
    reader.Read(targetBlockId);
    return true;
}

bool DxfReadFile(DxfDrawing* drawing, const char* path, std::int32_t targetBlockId)
{
    // Tested here as well as in DxfReadStream, so that no file is opened without a drawing to
    // fill.
    if (drawing == nullptr) {
        ShowMessageBox(QCoreApplication::translate("DxfModel", "Failed to Initialize DXF Loader"), MessageBoxWarning);
        return false;
    }
    if (path == nullptr || path[0] == '\0')
        return false;
    // Binary mode keeps byte offsets and the measured size in step with what is read; ReadTextLine
    // deals with the line endings itself.
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    const bool read = DxfReadStream(drawing, file, targetBlockId);
    // fclose stands on the left of the && so that the file is closed even when reading failed. A
    // failed close also makes the result false, although the drawing keeps what was read.
    return std::fclose(file) == 0 && read;
}

} // namespace Tandrel
