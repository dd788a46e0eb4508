#include "PatternEditor/Geometry/MemoList.h"

#include "Common/BinaryIO.h"

#include "PatternEditor/Geometry/RecordFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tandrel::Memo;
using Tandrel::MemoList;
using TandrelTest::RecordFile;

const mat3 IDENTITY = mat3::Identity();

// Two triangles sharing the diagonal (0,0)-(10,10) of a square.
const std::vector<vec2> SQUARE = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<std::uint32_t> TRIANGLES = {0, 1, 2, 0, 2, 3};

TEST(Memo, LocatesOnTheFirstTriangleHoldingIt)
{
    struct Case {
        vec2 position;
        int triangle;
    } cases[] = {{{8, 2}, 0}, {{2, 8}, 1}, {{5, 5}, 0}, {{20, 5}, -1}};
    for (const Case& c : cases) {
        Memo memo(nullptr, nullptr, nullptr, "note", c.position);
        memo.LocateOnMesh(SQUARE, 2, TRIANGLES, IDENTITY);
        EXPECT_EQ(memo.GetTriangle(), c.triangle) << c.position.x << "," << c.position.y;
    }
}

TEST(Memo, LocationUsesTheWorldMatrixAndSkipsIndicesOutsideTheMesh)
{
    mat3 shift = IDENTITY;
    shift[6] = 7.0f;
    Memo memo(nullptr, nullptr, nullptr, "note", vec2(1, 2));
    memo.LocateOnMesh(SQUARE, 2, TRIANGLES, shift);
    ASSERT_EQ(memo.GetTriangle(), 0);
    EXPECT_NEAR(memo.GetWeights().x, 0.6f, 1e-5f);
    EXPECT_NEAR(memo.GetWeights().y, 0.2f, 1e-5f);

    const std::vector<std::uint32_t> broken = {0, 1, 9};
    memo.LocateOnMesh(SQUARE, 5, broken, shift);
    EXPECT_EQ(memo.GetTriangle(), -1);
}

TEST(MemoList, RecordsRoundTripFromVersion53)
{
    MemoList memos;
    memos.PushBack(new Memo(nullptr, nullptr, nullptr, "", vec2(1.5f, -2)));
    memos.PushBack(new Memo(nullptr, nullptr, nullptr, QString::fromUtf8("Säum"), vec2(3, 4)));
    memos[1]->SetWeights(vec2(0.25f, 0.5f));
    memos[1]->SetTriangle(7);
    RecordFile file;
    Tandrel::WriteInt32(file.Get(), memos.Count());
    memos.Write(file.Get());
    file.Rewind();

    MemoList read;
    ASSERT_TRUE(read.Read(file.Get(), 75, nullptr, nullptr, nullptr));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read[0]->GetText(), "");
    EXPECT_EQ(read[0]->GetPosition().x, 1.5f);
    EXPECT_EQ(read[0]->GetTriangle(), -1);
    EXPECT_EQ(read[1]->GetText(), QString::fromUtf8("Säum"));
    EXPECT_EQ(read[1]->GetWeights().y, 0.5f);
    EXPECT_EQ(read[1]->GetTriangle(), 7);
}

TEST(MemoList, OlderVersionsHoldNoMemos)
{
    RecordFile file(std::vector<std::uint8_t> {1, 0, 0, 0});
    MemoList memos;
    ASSERT_TRUE(memos.Read(file.Get(), 52, nullptr, nullptr, nullptr));
    EXPECT_TRUE(memos.IsEmpty());
    EXPECT_EQ(file.Position(), 0);
}

TEST(MemoList, CountBeyondTheFileIsRejected)
{
    RecordFile file(std::vector<std::uint8_t> {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0});
    MemoList memos;
    EXPECT_FALSE(memos.Read(file.Get(), 75, nullptr, nullptr, nullptr));
    EXPECT_TRUE(memos.IsEmpty());
}

} // namespace
