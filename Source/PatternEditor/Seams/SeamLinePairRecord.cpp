// The seam line pair record of garment files and the list record around it:
// binary from version 50, the text form before it. Newer fields are read
// only from the versions that carry them.
#include "PatternEditor/Seams/SeamLinePair.h"

#include "Common/BinaryIO.h"
#include "PatternEditor/Geometry/ListRecordReader.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <cctype>
#include <limits>
#include <memory>
#include <vector>

namespace Tandrel {

namespace {

constexpr std::uint32_t FIRST_BINARY_VERSION = 50;
// Versions 50 and 51 hold the wings in their text form inside the binary
// record.
constexpr std::uint32_t FIRST_BINARY_WING_VERSION = 52;
constexpr std::uint32_t FIRST_SERIAL_VERSION = 64;
constexpr std::uint32_t FIRST_SPRING_VERSION = 69;
constexpr std::uint32_t FIRST_ACTIVE_VERSION = 75;
constexpr std::uint32_t FIRST_TEXT_SECOND_WING_VALUE_VERSION = 24;
constexpr std::uint32_t FIRST_TEXT_WING_FLAG_VERSION = 31;
constexpr std::uint32_t FIRST_TEXT_SOLVER_WING_VERSION = 33;
// Up to this version the stored bending scale is not used.
constexpr std::uint32_t LAST_UNUSED_BENDING_SCALE_VERSION = 37;
constexpr std::uint32_t FIRST_DISTANCE_LIST_VERSION = 32;
constexpr std::uint32_t LAST_DISTANCE_LIST_VERSION = 41;

constexpr std::int64_t BINARY_WING_SIZE = 24;
constexpr std::int64_t INDEX_SIZE = 4;
// The shortest text form of one number: a digit and its separator.
constexpr std::int64_t MIN_TEXT_NUMBER_SIZE = 2;
constexpr std::int64_t TEXT_WING_NUMBERS = 5;
// Two outline seam lines and the four fixed fields of the oldest binary
// pair; in text the two shortest seam lines and the counts.
constexpr std::int64_t MIN_BINARY_PAIR_SIZE = 2 * 41 + 4 * 4;
constexpr std::int64_t MIN_TEXT_PAIR_SIZE = 32;
constexpr std::int32_t CORNER_COUNT = 3;

bool IsSoundWing(const ClothBendingWing& wing)
{
    return wing.m_FirstTriangle >= 0 && wing.m_SecondTriangle >= 0 && wing.m_FirstCorner >= 0
        && wing.m_FirstCorner < CORNER_COUNT && wing.m_SecondCorner >= 0 && wing.m_SecondCorner < CORNER_COUNT;
}

bool ReadBinaryWing(FILE* file, ClothBendingWing& wing)
{
    return ReadInt32(file, wing.m_FirstTriangle) && ReadInt32(file, wing.m_SecondTriangle)
        && ReadInt32(file, wing.m_FirstCorner) && ReadInt32(file, wing.m_SecondCorner)
        && ReadFloat(file, wing.m_FoldValue) && ReadFloat(file, wing.m_SecondValue);
}

bool ReadTextWing(TextRecordReader& text, std::uint32_t version, ClothBendingWing& wing)
{
    if (!text.ReadInt(wing.m_FirstTriangle) || !text.ReadInt(wing.m_SecondTriangle) || !text.ReadInt(wing.m_FirstCorner)
        || !text.ReadInt(wing.m_SecondCorner) || !text.ReadFloat(wing.m_FoldValue))
        return false;
    return version < FIRST_TEXT_SECOND_WING_VALUE_VERSION || text.ReadFloat(wing.m_SecondValue);
}

bool ReadWings(FILE* file, std::uint32_t version, bool binary, std::int32_t count, std::vector<ClothBendingWing>& wings)
{
    const std::int64_t size = binary ? BINARY_WING_SIZE : TEXT_WING_NUMBERS * MIN_TEXT_NUMBER_SIZE;
    if (!HasBytesFor(file, count, size))
        return false;
    TextRecordReader text(file);
    for (std::int32_t i = 0; i < count; ++i) {
        ClothBendingWing wing;
        if (!(binary ? ReadBinaryWing(file, wing) : ReadTextWing(text, version, wing)) || !IsSoundWing(wing))
            return false;
        wings.push_back(wing);
    }
    return true;
}

// The one blank that ends the text wings of a binary record; the bytes after
// it are binary and may look like white space.
void SkipWingSeparator(FILE* file)
{
    const int c = std::fgetc(file);
    if (c != EOF && !std::isspace(c))
        std::ungetc(c, file);
}

bool OffsetWing(std::int32_t& wing, int baseWingIndex)
{
    if (wing < 0)
        return true;
    const std::int64_t offset = static_cast<std::int64_t>(wing) + baseWingIndex;
    if (offset < 0 || offset > std::numeric_limits<std::int32_t>::max())
        return false;
    wing = static_cast<std::int32_t>(offset);
    return true;
}

bool ReadSprings(FILE* file, std::vector<std::int32_t>& springs)
{
    std::int32_t count = 0;
    if (!ReadInt32(file, count) || !HasBytesFor(file, count, INDEX_SIZE))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t index = 0;
        if (!ReadInt32(file, index) || index < 0)
            return false;
        springs.push_back(index);
    }
    return true;
}

bool SkipDistanceList(TextRecordReader& text, FILE* file)
{
    std::int32_t count = 0;
    if (!text.Expect("DistanceCount:") || !text.ReadInt(count) || !HasBytesFor(file, count, MIN_TEXT_NUMBER_SIZE))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        float dropped = 0.0f;
        if (!text.ReadFloat(dropped))
            return false;
    }
    return true;
}

} // namespace

void SeamLinePair::WriteBinary(FILE* file) const
{
    m_First.WriteBinary(file);
    m_Second.WriteBinary(file);
    WriteInt32(file, m_SerialId);
    WriteInt32(file, static_cast<std::int32_t>(m_BendingWings.size()));
    WriteInt32(file, m_FirstSolverWing);
    WriteFloat(file, m_BendingScale);
    WriteFloat(file, m_FoldValue);
    for (const ClothBendingWing& wing : m_BendingWings) {
        WriteInt32(file, wing.m_FirstTriangle);
        WriteInt32(file, wing.m_SecondTriangle);
        WriteInt32(file, wing.m_FirstCorner);
        WriteInt32(file, wing.m_SecondCorner);
        WriteFloat(file, wing.m_FoldValue);
        WriteFloat(file, wing.m_SecondValue);
    }
    WriteInt32(file, static_cast<std::int32_t>(m_SeamSpringIndices.size()));
    for (const std::int32_t index : m_SeamSpringIndices)
        WriteInt32(file, index);
    WriteBool(file, m_Active);
}

bool SeamLinePair::Read(FILE* file, std::uint32_t version, Transformer* parent, int baseIndex, int baseWingIndex)
{
    Init();
    // Init keeps the wings; a record brings its own.
    m_BendingWings.clear();
    bool ok = false;
    if (version >= FIRST_BINARY_VERSION) {
        std::int32_t wingCount = 0;
        ok = m_First.Read(file, version, parent, baseIndex) && m_Second.Read(file, version, parent, baseIndex)
            && (version < FIRST_SERIAL_VERSION || ReadInt32(file, m_SerialId)) && ReadInt32(file, wingCount)
            && ReadInt32(file, m_FirstSolverWing) && ReadFloat(file, m_BendingScale) && ReadFloat(file, m_FoldValue)
            && OffsetWing(m_FirstSolverWing, baseWingIndex);
        if (ok && version < FIRST_BINARY_WING_VERSION) {
            ok = ReadWings(file, version, false, wingCount, m_BendingWings);
            if (ok && wingCount > 0)
                SkipWingSeparator(file);
        } else if (ok) {
            ok = ReadWings(file, version, true, wingCount, m_BendingWings);
        }
        ok = ok && (version < FIRST_SPRING_VERSION || ReadSprings(file, m_SeamSpringIndices))
            && (version < FIRST_ACTIVE_VERSION || ReadBool(file, m_Active));
    } else {
        ok = ReadText(file, version, parent, baseIndex, baseWingIndex);
    }
    if (!ok) {
        Init();
        m_BendingWings.clear();
        return false;
    }
    if (IsOutlineToOutline() && HasSolverBendingWings() && m_Active)
        m_SeamSpringIndices.clear();
    AllocateDisplayArrays();
    return true;
}

bool SeamLinePair::ReadText(FILE* file, std::uint32_t version, Transformer* parent, int baseIndex, int baseWingIndex)
{
    TextRecordReader text(file);
    std::int32_t sameDirection = 0;
    if (!text.ReadInt(sameDirection) || !m_First.Read(file, version, parent, baseIndex)
        || !m_Second.Read(file, version, parent, baseIndex))
        return false;
    // The second seam line was stored in the other direction of travel.
    if (sameDirection == 0)
        m_Second.Reverse();

    std::int32_t unused = 0;
    std::int32_t wingCount = 0;
    std::int32_t wingFlag = 0;
    if (!text.ReadInt(unused) || !text.ReadInt(wingCount)
        || (version >= FIRST_TEXT_WING_FLAG_VERSION && !text.ReadInt(wingFlag)))
        return false;
    if (version >= FIRST_TEXT_SOLVER_WING_VERSION
        && (!text.ReadInt(m_FirstSolverWing) || !text.ReadFloat(m_BendingScale) || !text.ReadFloat(m_FoldValue)))
        return false;
    if (version <= LAST_UNUSED_BENDING_SCALE_VERSION) {
        m_BendingScale = 1.0f;
        if (wingFlag <= 0)
            m_FirstSolverWing = -1;
    }
    if (!OffsetWing(m_FirstSolverWing, baseWingIndex) || !ReadWings(file, version, false, wingCount, m_BendingWings))
        return false;
    return version < FIRST_DISTANCE_LIST_VERSION || version > LAST_DISTANCE_LIST_VERSION
        || SkipDistanceList(text, file);
}

void SeamLinePairList::WriteBinary(FILE* file) const
{
    WriteInt32(file, Count());
    for (const SeamLinePair* pair : *this)
        pair->WriteBinary(file);
}

bool SeamLinePairList::Read(FILE* file, std::uint32_t version, Transformer* parent, int baseIndex, int baseWingIndex)
{
    const bool binary = version >= FIRST_BINARY_VERSION;
    std::vector<std::unique_ptr<SeamLinePair>> pairs;
    const bool ok = ReadListRecord(
        file, binary, "SeamLinePairCount", "SeamLinePair[", binary ? MIN_BINARY_PAIR_SIZE : MIN_TEXT_PAIR_SIZE, [&]() {
            auto pair = std::make_unique<SeamLinePair>();
            if (!pair->Read(file, version, parent, baseIndex, baseWingIndex))
                return false;
            pairs.push_back(std::move(pair));
            return true;
        });
    if (!ok)
        return false;
    for (std::unique_ptr<SeamLinePair>& pair : pairs)
        Add(pair.release());
    if (version >= FIRST_SPRING_VERSION)
        SetSeamsBuilt(true);
    return true;
}

} // namespace Tandrel
