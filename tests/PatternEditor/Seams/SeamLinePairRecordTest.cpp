#include "PatternEditor/Seams/SeamLinePair.h"

#include "Common/BinaryIO.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Seams/SeamRecordFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using Tandrel::ClothBendingWing;
using Tandrel::SeamLinePair;
using Tandrel::SeamLinePairList;
using TandrelTest::ExpectSameRun;
using TandrelTest::RecordBytes;
using TandrelTest::RecordFile;

namespace {

constexpr std::uint32_t VERSION = 75;
constexpr std::int32_t STORED_SERIAL = 123456;
// Read after a record to show that the reader stopped at its end; its first
// byte is a tab, which a text reader would take for white space.
constexpr std::int32_t TRAILER = 9;
// Two outline seam lines with two mesh points each.
constexpr std::size_t SEAM_LINES_SIZE = 2 * (41 + 8);

void Append(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

void Append(std::vector<std::uint8_t>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

class SeamLinePairRecordFixture : public TandrelTest::SeamRecordFixture {
protected:
    SeamLinePair Pair(int wings, int springs) const
    {
        SeamLinePair pair(Seam(0, -1, 2), Seam(1, -1, 2));
        pair.SetSerialId(STORED_SERIAL);
        pair.SetFirstSolverWing(5);
        pair.SetBendingScale(0.5f);
        pair.SetFoldValue(0.25f);
        pair.SetActive(false);
        for (int i = 0; i < wings; ++i) {
            ClothBendingWing wing;
            wing.m_FirstTriangle = 10 + i;
            wing.m_SecondTriangle = 20 + i;
            wing.m_FirstCorner = i % 3;
            wing.m_SecondCorner = 2;
            wing.m_FoldValue = 0.5f * static_cast<float>(i);
            wing.m_SecondValue = 0.125f;
            pair.GetBendingWings().push_back(wing);
        }
        for (int i = 0; i < springs; ++i)
            pair.GetSeamSpringIndices().push_back(3 * i);
        return pair;
    }

    // The record of an older version with one wing and one seam spring, as
    // that version's writer laid it out, then the trailer.
    std::vector<std::uint8_t> OlderRecord(std::uint32_t version) const
    {
        std::vector<std::uint8_t> bytes = BytesOf(Seam(0, -1, 2));
        Append(bytes, BytesOf(Seam(1, -1, 2)));
        RecordBytes fields;
        if (version >= 64)
            fields.Add(STORED_SERIAL);
        fields.Add<std::int32_t>(1).Add<std::int32_t>(3).Add(2.5f).Add(0.125f);
        if (version >= 52)
            fields.Add<std::int32_t>(1).Add<std::int32_t>(2).Add<std::int32_t>(0).Add<std::int32_t>(2).Add(0.5f).Add(
                0.25f);
        Append(bytes, fields.Get());
        if (version < 52)
            Append(bytes, std::string("1 2 0 2 0.5 0.25 "));
        RecordBytes tail;
        if (version >= 69)
            tail.Add<std::int32_t>(1).Add<std::int32_t>(11);
        if (version >= 75)
            tail.Add<std::uint8_t>(0);
        tail.Add(TRAILER);
        Append(bytes, tail.Get());
        return bytes;
    }

    // A text seam line record of the versions from 32, on line 1 from 0.25
    // to line 3 at 0.75, backward.
    static std::string TextSeam(int pattern)
    {
        return "1 " + std::to_string(pattern) + " 0.1 0.2 0.3 1 3 0.25 0.75 0 \nMeshPointCount: 1\n4 \n";
    }

    bool Read(SeamLinePair& pair, const std::vector<std::uint8_t>& bytes, std::uint32_t version, int baseWing = 0,
        std::int32_t* trailer = nullptr)
    {
        RecordFile file(bytes);
        const bool ok = pair.Read(file.Get(), version, &m_Root, 0, baseWing);
        if (trailer != nullptr)
            Tandrel::ReadInt32(file.Get(), *trailer);
        return ok;
    }

    bool ReadText(SeamLinePair& pair, const std::string& text, std::uint32_t version, int baseWing = 0)
    {
        RecordFile file(text);
        return pair.Read(file.Get(), version, &m_Root, 0, baseWing);
    }

    // Releases what a list read registered with the scene root.
    static void Release(SeamLinePairList& list)
    {
        for (SeamLinePair* pair : list)
            Tandrel::g_Library.ReleaseSeamLinePair(pair);
        list.Clear();
    }
};

} // namespace

TEST_F(SeamLinePairRecordFixture, RecordIsTheTwoSeamLinesThen25BytesAndWingsAndSpringsAndRoundTrips)
{
    struct Case {
        int wings;
        int springs;
    };
    for (const Case c : {Case {0, 0}, Case {2, 0}, Case {0, 3}, Case {1, 4}}) {
        SCOPED_TRACE(testing::Message() << c.wings << " wings, " << c.springs << " springs");
        const SeamLinePair written = Pair(c.wings, c.springs);
        const std::vector<std::uint8_t> bytes = BytesOf(written);
        EXPECT_EQ(bytes.size(), SEAM_LINES_SIZE + 25 + 24 * c.wings + 4 * c.springs);

        SeamLinePair read;
        ASSERT_TRUE(Read(read, bytes, VERSION));
        ExpectSameRun(read.GetFirst(), written.GetFirst());
        ExpectSameRun(read.GetSecond(), written.GetSecond());
        EXPECT_EQ(read.GetSerialId(), STORED_SERIAL);
        EXPECT_EQ(read.GetFirstSolverWing(), 5);
        EXPECT_EQ(read.GetBendingScale(), 0.5f);
        EXPECT_EQ(read.GetFoldValue(), 0.25f);
        EXPECT_FALSE(read.IsActive());
        ASSERT_EQ(read.GetBendingWings().size(), written.GetBendingWings().size());
        for (std::size_t i = 0; i < read.GetBendingWings().size(); ++i) {
            const ClothBendingWing& a = read.GetBendingWings()[i];
            const ClothBendingWing& b = written.GetBendingWings()[i];
            EXPECT_EQ(a.m_FirstTriangle, b.m_FirstTriangle);
            EXPECT_EQ(a.m_SecondCorner, b.m_SecondCorner);
            EXPECT_EQ(a.m_FoldValue, b.m_FoldValue);
            EXPECT_EQ(a.m_SecondValue, b.m_SecondValue);
        }
        EXPECT_EQ(read.GetSeamSpringIndices(), written.GetSeamSpringIndices());
        EXPECT_EQ(read.GetRibbonVertices().size(), 4u);
    }
}

TEST_F(SeamLinePairRecordFixture, OlderBinaryRecordsReadTheFieldsOfTheirVersion)
{
    for (const std::uint32_t version : {50u, 51u, 52u, 63u, 64u, 69u, 74u, 75u}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        SeamLinePair read;
        const std::int32_t drawn = read.GetSerialId();
        std::int32_t trailer = 0;
        ASSERT_TRUE(Read(read, OlderRecord(version), version, 0, &trailer));
        EXPECT_EQ(trailer, TRAILER);
        // Init drew the next serial id; older files keep it.
        EXPECT_EQ(read.GetSerialId(), version >= 64 ? STORED_SERIAL : drawn + 1);
        EXPECT_EQ(read.GetFirstSolverWing(), 3);
        EXPECT_EQ(read.GetBendingScale(), 2.5f);
        ASSERT_EQ(read.GetBendingWings().size(), 1u);
        EXPECT_EQ(read.GetBendingWings()[0].m_SecondTriangle, 2);
        EXPECT_EQ(read.GetBendingWings()[0].m_SecondValue, 0.25f);
        EXPECT_EQ(read.IsActive(), version < 75);
        // An active outline seam with solver wings drops its seam springs.
        EXPECT_EQ(read.GetSeamSpringIndices().size(), version >= 75 ? 1u : 0u);
    }
}

TEST_F(SeamLinePairRecordFixture, BaseWingIndexShiftsOnlyAStoredSolverWing)
{
    for (const std::int32_t stored : {3, -1}) {
        SeamLinePair written = Pair(0, 0);
        written.SetFirstSolverWing(stored);
        SeamLinePair read;
        ASSERT_TRUE(Read(read, BytesOf(written), VERSION, 40));
        EXPECT_EQ(read.GetFirstSolverWing(), stored < 0 ? -1 : 43);
    }
}

TEST_F(SeamLinePairRecordFixture, TextRecordsReadByVersion)
{
    // Version 35: a bending scale that is not used, a wing flag of 0 and
    // the dropped distance list.
    const std::string v35
        = "1 " + TextSeam(0) + TextSeam(1) + "\n0 1 0 4 2.5 0.5 1 2 0 2 0.5 0.25 \n" + "DistanceCount: 2\n1.5 2.5 \n";
    SeamLinePair old;
    ASSERT_TRUE(ReadText(old, v35, 35));
    EXPECT_EQ(old.GetBendingScale(), 1.0f);
    EXPECT_EQ(old.GetFirstSolverWing(), -1);
    EXPECT_EQ(old.GetFoldValue(), 0.5f);
    EXPECT_EQ(old.GetBendingWings().size(), 1u);
    EXPECT_EQ(old.GetSecond().GetStartLine(), m_Patterns[1]->GetLineList()[1]);

    // Version 45: the second seam line stored the other way round.
    const std::string v45 = "0 " + TextSeam(0) + TextSeam(1) + "\n0 0 1 4 2.5 0.5 \n";
    SeamLinePair reversed;
    ASSERT_TRUE(ReadText(reversed, v45, 45, 40));
    EXPECT_EQ(reversed.GetBendingScale(), 2.5f);
    EXPECT_EQ(reversed.GetFirstSolverWing(), 44);
    const Tandrel::SeamLine& second = reversed.GetSecond();
    EXPECT_EQ(second.GetStartLine(), m_Patterns[1]->GetLineList()[3]);
    EXPECT_EQ(second.GetStartParameter(), 0.75f);
    EXPECT_EQ(second.GetEndParameter(), 0.25f);
    EXPECT_TRUE(second.IsForward());
    EXPECT_FALSE(reversed.GetFirst().IsForward());

    const std::string broken[] = {
        "1 " + TextSeam(0) + TextSeam(9) + "\n0 0 1 4 2.5 0.5 \n",
        "1 " + TextSeam(0) + TextSeam(1) + "\n0 1 1 4 2.5 0.5 1 2 3 2 0.5 0.25 \n",
        "1 " + TextSeam(0) + TextSeam(1) + "\n0 900 1 4 2.5 0.5 \n",
    };
    for (const std::string& text : broken) {
        SeamLinePair read;
        EXPECT_FALSE(ReadText(read, text, 45));
    }
}

TEST_F(SeamLinePairRecordFixture, OutOfRangeCountsAndIndicesRefuseThePair)
{
    // Offsets after the seam lines of a pair with one wing and one spring.
    constexpr std::size_t WING_COUNT = SEAM_LINES_SIZE + 4;
    constexpr std::size_t FIRST_WING = SEAM_LINES_SIZE + 8;
    constexpr std::size_t WING = SEAM_LINES_SIZE + 20;
    constexpr std::size_t SPRING_COUNT = WING + 24;
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
        int baseWing;
    };
    const Case cases[] = {
        {"broken seam line path", 0, 0, 0},
        {"wing count beyond the file", WING_COUNT, 1000, 0},
        {"negative wing count", WING_COUNT, -1, 0},
        {"negative wing triangle", WING, -4, 0},
        {"wing corner 3", WING + 8, 3, 0},
        {"spring count beyond the file", SPRING_COUNT, 5, 0},
        {"negative spring", SPRING_COUNT + 4, -1, 0},
        {"solver wing past the index range", FIRST_WING, std::numeric_limits<std::int32_t>::max(), 40},
    };
    const std::vector<std::uint8_t> good = BytesOf(Pair(1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(&bytes[c.offset], &c.value, sizeof c.value);
        SeamLinePair read;
        EXPECT_FALSE(Read(read, bytes, VERSION, c.baseWing));
        EXPECT_TRUE(read.GetBendingWings().empty());
        EXPECT_EQ(read.GetFirst().GetShape(), nullptr);
    }
}

TEST_F(SeamLinePairRecordFixture, ListAddsItsPairsOnlyWhenAllOfThemRead)
{
    SeamLinePair first = Pair(1, 0);
    SeamLinePair second = Pair(0, 2);
    SeamLinePairList written;
    written.PushBack(&first);
    written.PushBack(&second);
    const std::vector<std::uint8_t> bytes = BytesOf(written);
    written.Clear();
    const std::size_t registered = Tandrel::g_Library.GetSeamLinePairs().Size();

    SeamLinePairList read;
    {
        RecordFile file(bytes);
        ASSERT_TRUE(read.Read(file.Get(), VERSION, &m_Root, 0, 0));
    }
    ASSERT_EQ(read.Size(), 2u);
    EXPECT_TRUE(read.AreSeamsBuilt());
    EXPECT_EQ(read[1]->GetSeamSpringIndices().size(), 2u);
    EXPECT_EQ(read[0]->GetReferenceCount(), 1);
    EXPECT_TRUE(Tandrel::g_Library.GetSeamLinePairs().Contains(read[0]));
    Release(read);

    // The second pair's path leads to no pattern.
    std::vector<std::uint8_t> broken = bytes;
    const std::int32_t noPattern = PATTERN_COUNT;
    std::memcpy(&broken[4 + BytesOf(first).size() + 4], &noPattern, sizeof noPattern);
    SeamLinePairList refused;
    RecordFile file(broken);
    EXPECT_FALSE(refused.Read(file.Get(), VERSION, &m_Root, 0, 0));
    EXPECT_TRUE(refused.IsEmpty());
    EXPECT_FALSE(refused.AreSeamsBuilt());
    EXPECT_EQ(Tandrel::g_Library.GetSeamLinePairs().Size(), registered);
}

TEST_F(SeamLinePairRecordFixture, TextListHasACountLineAndALabelPerPair)
{
    const std::string pair = TextSeam(0) + TextSeam(1) + "\n0 0 1 4 2.5 0.5 \n";
    SeamLinePairList read;
    RecordFile file("SeamLinePairCount 2\nSeamLinePair[0]\n1 " + pair + "SeamLinePair[1]\n0 " + pair);
    ASSERT_TRUE(read.Read(file.Get(), 45, &m_Root, 0, 0));
    ASSERT_EQ(read.Size(), 2u);
    EXPECT_FALSE(read.AreSeamsBuilt());
    EXPECT_NE(read[0]->GetSecond().IsForward(), read[1]->GetSecond().IsForward());
    Release(read);
}
