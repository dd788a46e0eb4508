#include "PatternEditor/Geometry/PointList.h"

#include "PatternEditor/Geometry/RecordFile.h"

#include <gtest/gtest.h>

#include <clocale>

using Tandrel::Point;
using Tandrel::PointList;
using TandrelTest::RecordFile;

TEST(PointList, EmptyListAnswers)
{
    PointList points(true);
    EXPECT_EQ(points.Nearest(vec2(0.0f, 0.0f)), nullptr);
    EXPECT_TRUE(points.AllSelected());
    RecordFile file;
    points.WriteBinary(file.Get());
    EXPECT_EQ(file.Bytes(), (std::vector<std::uint8_t> {0, 0, 0, 0}));
    EXPECT_TRUE(points.Read(file.Get(), 50));
    EXPECT_TRUE(points.IsEmpty());
}

TEST(PointList, NearestPrefersTheEarlierOnTies)
{
    PointList points(true);
    points.AddPoints({vec2(-1.0f, 0.0f), vec2(1.0f, 0.0f), vec2(5.0f, 5.0f)});
    EXPECT_EQ(points.Nearest(vec2(0.0f, 0.0f)), points[0]);
    EXPECT_EQ(points.Nearest(vec2(4.0f, 4.0f)), points[2]);
}

TEST(PointList, IndexOfNullIsMinusOneEvenWithANullEntry)
{
    PointList points(false);
    Point a(vec2(0.0f, 0.0f), false);
    points.PushBack(nullptr);
    points.PushBack(&a);
    EXPECT_EQ(points.IndexOf(nullptr), -1);
    EXPECT_EQ(points.IndexOf(&a), 1);
}

TEST(PointList, CopyFromCopiesEveryInMemoryField)
{
    PointList source(true);
    source.PushBack(new Point(vec2(1.0f, 2.0f), true, 2));
    source[0]->SetMarked(true);
    source.Renumber();
    PointList copy(true);
    copy.AddPoint(vec2(7.0f, 7.0f));
    copy.CopyFrom(source);
    ASSERT_EQ(copy.Size(), 1u);
    EXPECT_NE(copy[0], source[0]);
    EXPECT_EQ(copy[0]->GetPosition(), vec2(1.0f, 2.0f));
    EXPECT_EQ(copy[0]->GetCurveTag(), 2);
    EXPECT_TRUE(copy[0]->IsSelected());
    EXPECT_TRUE(copy[0]->IsMarked());
    EXPECT_EQ(copy[0]->GetIndex(), 0);
}

TEST(PointList, BinaryRoundTripGivesPlainPoints)
{
    PointList points(true);
    points.AddPoint(vec2(1.25f, -3.5f));
    points.PushBack(new Point(vec2(8.0f, 9.0f), false, 3));
    RecordFile file;
    points.WriteBinary(file.Get());
    EXPECT_EQ(file.Bytes().size(), 4u + 16u);

    PointList read(true);
    ASSERT_TRUE(read.Read(file.Get(), 72));
    ASSERT_EQ(read.Size(), 2u);
    EXPECT_EQ(read[0]->GetPosition(), vec2(1.25f, -3.5f));
    EXPECT_FALSE(read[0]->IsSelected());
    EXPECT_EQ(read[1]->GetCurveTag(), 0);
}

TEST(PointList, ReadDeletesPreviousPointsEvenWhenNotOwning)
{
    PointList points(false);
    points.PushBack(new Point(vec2(0.0f, 0.0f), false)); // freed by Read; ASan reports a leak otherwise
    RecordFile file(std::vector<std::uint8_t> {0, 0, 0, 0});
    EXPECT_TRUE(points.Read(file.Get(), 50));
    EXPECT_TRUE(points.IsEmpty());
}

TEST(PointList, TextFormBelowVersion50ReadsDotsWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    RecordFile file(std::string("PointCount: 2\r\n1.5 -2.25 3 4 \n"));
    PointList points(true);
    const bool ok = points.Read(file.Get(), 49);
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(ok);
    ASSERT_EQ(points.Size(), 2u);
    EXPECT_EQ(points[0]->GetPosition(), vec2(1.5f, -2.25f));
    EXPECT_EQ(points[1]->GetPosition(), vec2(3.0f, 4.0f));
}

TEST(PointList, BrokenRecordsFailAndKeepNothing)
{
    struct Case {
        const char* name;
        unsigned version;
        std::string data;
    };
    const Case cases[] = {
        {"negative count", 50, std::string("\xff\xff\xff\xff", 4)},
        {"count beyond the file", 50, std::string("\x03\x00\x00\x00", 4) + std::string(16, '\0')},
        {"truncated count", 50, std::string("\x01\x00", 2)},
        {"text count beyond the file", 40, "PointCount: 1000000\n1 2\n"},
        {"text label wrong", 40, "Points: 1\n1 2\n"},
        {"text number broken", 40, "PointCount: 2\n1 2 x 4\n"},
        {"NaN coordinate", 50, std::string("\x01\x00\x00\x00", 4) + std::string("\x00\x00\xc0\x7f\x00\x00\x00\x00", 8)},
        {"infinite coordinate", 50,
            std::string("\x01\x00\x00\x00", 4) + std::string("\x00\x00\x00\x00\x00\x00\x80\xff", 8)},
        {"coordinate past a kilometre", 50,
            std::string("\x01\x00\x00\x00", 4) + std::string("\x10\x24\x74\x49\x00\x00\x00\x00", 8)},
        {"text coordinate of 1e30", 40, "PointCount: 1\n1e30 2\n"},
        {"text coordinate nan", 40, "PointCount: 1\nnan 2\n"},
    };
    for (const Case& c : cases) {
        RecordFile file(c.data);
        PointList points(true);
        EXPECT_FALSE(points.Read(file.Get(), c.version)) << c.name;
        EXPECT_TRUE(points.IsEmpty()) << c.name;
    }
}

TEST(IsNearAnyPoint, IsStrictlyInsideTheRadius)
{
    const std::list<vec2> visited = {vec2(0.0f, 0.0f), vec2(10.0f, 0.0f)};
    EXPECT_TRUE(Tandrel::IsNearAnyPoint(visited, vec2(10.5f, 0.0f), 1.0f));
    EXPECT_FALSE(Tandrel::IsNearAnyPoint(visited, vec2(11.0f, 0.0f), 1.0f));
    EXPECT_FALSE(Tandrel::IsNearAnyPoint({}, vec2(0.0f, 0.0f), 1.0f));
}
