#include "Common/TDGL.h"

#include "Ingredient/Content/Arrangement.h"

#include "Common/BinaryIO.h"
#include "Common/StringIO.h"
#include "Ingredient/Content/Pan.h"

#include "Support/GLTestFixture.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Tandrel;

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File TempFile()
{
    return File(std::tmpfile(), &std::fclose);
}

File FileWithBytes(const std::string& bytes)
{
    File file = TempFile();
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

std::string Contents(FILE* file)
{
    std::rewind(file);
    std::string bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

QString XmlOf(const Arrangement& point)
{
    QString text;
    QXmlStreamWriter writer(&text);
    point.WriteXml(writer);
    return text;
}

// The fields an exchange reader hands over.
struct Record {
    QString name;
    int32_t type = 0;
    bool upDownReverse = false;
    bool leftRightReverse = false;
    float positionX = 0;
    float positionY = 0;
    float orientation = 0;
    float offset = 0;
};

// The exchange reader's inverse of the XML values.
Record RecordFromXml(const QString& xml)
{
    QXmlStreamReader reader(xml);
    Record record;
    while (reader.readNextStartElement()) {
        if (reader.name() != QStringLiteral("Arrangement"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        record.name = a.value("Name").toString();
        record.type = a.value("Type").toInt();
        record.upDownReverse = a.value("UpDownReverse") == QStringLiteral("true");
        record.leftRightReverse = a.value("LeftRightReverse") == QStringLiteral("true");
        record.positionX = (a.value("PositionX").toFloat() - 50) / 100;
        record.positionY = (a.value("PositionY").toFloat() - 50) / 100;
        record.orientation = a.value("Orientation").toFloat() - 180;
        record.offset = (a.value("Offset").toFloat() - 50) * 2;
        break;
    }
    return record;
}

Arrangement SamplePoint()
{
    Arrangement point;
    point.SetName("Back Left");
    point.SetBoardName("Torso");
    point.SetArrangementType(Arrangement::ArrangementFlat);
    point.SetPositionX(0.375f);
    point.SetPositionY(-0.125f);
    point.SetOffset(12.5f);
    point.SetOrientation(-45);
    point.SetUpDownReverse(true);
    point.SetLeftRightReverse(false);
    return point;
}

void ExpectSameRecord(const Arrangement& actual, const Arrangement& expected)
{
    EXPECT_EQ(actual.GetName(), expected.GetName());
    EXPECT_EQ(actual.GetBoardName(), expected.GetBoardName());
    EXPECT_EQ(actual.GetArrangementType(), expected.GetArrangementType());
    EXPECT_EQ(actual.GetPositionX(), expected.GetPositionX());
    EXPECT_EQ(actual.GetPositionY(), expected.GetPositionY());
    EXPECT_EQ(actual.GetOffset(), expected.GetOffset());
    EXPECT_EQ(actual.GetOrientation(), expected.GetOrientation());
    EXPECT_EQ(actual.IsUpDownReverse(), expected.IsUpDownReverse());
    EXPECT_EQ(actual.IsLeftRightReverse(), expected.IsLeftRightReverse());
}

std::string Int32Bytes(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
    return bytes;
}

} // namespace

TEST(Arrangement, NewPointHasTheDefaultsAndTheCentredXml)
{
    const Arrangement point;
    EXPECT_EQ(point.GetName(), QStringLiteral("Arrangement Point"));
    EXPECT_TRUE(point.GetBoardName().isEmpty());
    EXPECT_EQ(point.GetArrangementType(), Arrangement::ArrangementCurved);
    EXPECT_EQ(point.GetPositionX(), 0.0f);
    EXPECT_EQ(point.GetPositionY(), 0.0f);
    EXPECT_EQ(point.GetOffset(), 0.0f);
    EXPECT_EQ(point.GetOrientation(), 0.0f);
    EXPECT_FALSE(point.IsUpDownReverse());
    EXPECT_FALSE(point.IsLeftRightReverse());
    EXPECT_TRUE(point.IsVisible());
    EXPECT_EQ(XmlOf(point),
        QStringLiteral("<Arrangement Name=\"Arrangement Point\" Type=\"1\" UpDownReverse=\"false\" "
                       "LeftRightReverse=\"false\" PositionX=\"50\" PositionY=\"50\" Orientation=\"180\" "
                       "Offset=\"50\" ForceToUpdate=\"true\"/>"));
}

TEST(Arrangement, XmlValuesAreShiftedAndScaled)
{
    Arrangement point;
    point.SetPositionX(0.25f);
    point.SetOffset(10);
    point.SetOrientation(-90);
    point.SetLeftRightReverse(true);
    point.SetPositionY(1.0f / 3.0f);
    const QString xml = XmlOf(point);
    EXPECT_TRUE(xml.contains(QStringLiteral("PositionX=\"75\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Offset=\"55\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Orientation=\"90\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("LeftRightReverse=\"true\""))) << xml.toStdString();
    // Six significant digits.
    EXPECT_TRUE(xml.contains(QStringLiteral("PositionY=\"83.3333\""))) << xml.toStdString();
}

TEST(Arrangement, XmlRoundTripsThroughTheExchangeRecord)
{
    const Arrangement point = SamplePoint();
    Arrangement read;
    read.SetFromRecord(RecordFromXml(XmlOf(point)), SuperVector<Arrangement*>());
    EXPECT_EQ(read.GetName(), point.GetName());
    EXPECT_EQ(read.GetArrangementType(), point.GetArrangementType());
    EXPECT_NEAR(read.GetPositionX(), point.GetPositionX(), 1e-5f);
    EXPECT_NEAR(read.GetPositionY(), point.GetPositionY(), 1e-5f);
    EXPECT_NEAR(read.GetOffset(), point.GetOffset(), 1e-4f);
    EXPECT_NEAR(read.GetOrientation(), point.GetOrientation(), 1e-4f);
    EXPECT_EQ(read.IsUpDownReverse(), point.IsUpDownReverse());
    EXPECT_EQ(read.IsLeftRightReverse(), point.IsLeftRightReverse());
    // The board is not in the XML; without a default point it stays empty.
    EXPECT_TRUE(read.GetBoardName().isEmpty());
}

TEST(Arrangement, SetFromRecordStartsFromTheLastDefaultPointOfTheName)
{
    Arrangement first;
    first.SetName("Chest");
    first.SetBoardName("Torso");
    first.SetPositionX(0.5f);
    Arrangement other;
    other.SetName("Chest ");
    Arrangement last;
    last.SetName("Chest");
    last.SetBoardName("Upper");
    last.SetPositionX(0.25f);
    last.SetPositionY(0.125f);
    SuperVector<Arrangement*> defaults;
    defaults.PushBack(&first);
    defaults.PushBack(&last);
    defaults.PushBack(&other);

    Record record;
    record.name = "Chest";
    record.type = 0;
    record.leftRightReverse = true;
    record.positionX = 0.125f;
    record.positionY = -0.5f;
    record.orientation = 30;
    record.offset = 8;
    Arrangement point;
    point.SetFromRecord(record, defaults);
    EXPECT_EQ(point.GetName(), QStringLiteral("Chest"));
    EXPECT_EQ(point.GetBoardName(), QStringLiteral("Upper"));
    EXPECT_EQ(point.GetPositionX(), 0.375f);
    EXPECT_EQ(point.GetPositionY(), -0.375f);
    EXPECT_EQ(point.GetArrangementType(), Arrangement::ArrangementFlat);
    EXPECT_TRUE(point.IsLeftRightReverse());
    EXPECT_EQ(point.GetOrientation(), 30.0f);
    EXPECT_EQ(point.GetOffset(), 8.0f);

    record.name = "Nowhere";
    point.SetFromRecord(record, defaults);
    EXPECT_TRUE(point.GetBoardName().isEmpty());
    EXPECT_EQ(point.GetPositionX(), 0.125f);
    EXPECT_EQ(point.GetPositionY(), -0.5f);
}

TEST(Arrangement, ResetAndCopyPlacement)
{
    Arrangement point = SamplePoint();
    point.SetVisible(false);
    const Arrangement copy(point);
    EXPECT_NE(copy.GetId(), point.GetId());
    ExpectSameRecord(copy, point);
    EXPECT_FALSE(copy.IsVisible());

    Arrangement target;
    target.SetOrientation(15);
    target.SetArrangementType(Arrangement::ArrangementCurved);
    target.CopyPlacement(point);
    EXPECT_EQ(target.GetName(), point.GetName());
    EXPECT_EQ(target.GetBoardName(), point.GetBoardName());
    EXPECT_EQ(target.GetPositionX(), point.GetPositionX());
    EXPECT_EQ(target.GetPositionY(), point.GetPositionY());
    EXPECT_EQ(target.GetOffset(), point.GetOffset());
    EXPECT_EQ(target.GetOrientation(), 15.0f);
    EXPECT_EQ(target.GetArrangementType(), Arrangement::ArrangementCurved);
    EXPECT_FALSE(target.IsUpDownReverse());

    point.Reset();
    ExpectSameRecord(point, Arrangement());
    EXPECT_TRUE(point.IsVisible());
}

TEST(Arrangement, NewAndResetPointsTakeTheInstalledDefaultType)
{
    Arrangement::SetDefaultTypeSource([] { return Arrangement::ArrangementFlat; });
    const Arrangement fresh;
    Arrangement reset;
    reset.SetArrangementType(Arrangement::ArrangementCurved);
    reset.Reset();
    Arrangement::SetDefaultTypeSource(nullptr);
    EXPECT_EQ(fresh.GetArrangementType(), Arrangement::ArrangementFlat);
    EXPECT_EQ(reset.GetArrangementType(), Arrangement::ArrangementFlat);
    EXPECT_EQ(Arrangement().GetArrangementType(), Arrangement::ArrangementCurved);
}

TEST(Arrangement, BinaryRecordWithOneByteNamesIs32Bytes)
{
    Arrangement point = SamplePoint();
    point.SetName("A");
    point.SetBoardName("B");
    File file = TempFile();
    ASSERT_TRUE(point.Write(file.get()));
    const std::string bytes = Contents(file.get());
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 5), Int32Bytes(1) + "A");
    EXPECT_EQ(bytes.substr(5, 5), Int32Bytes(1) + "B");
    EXPECT_EQ(bytes.substr(10, 4), Int32Bytes(Arrangement::ArrangementFlat));
    float x = 0;
    std::memcpy(&x, bytes.data() + 14, 4);
    EXPECT_EQ(x, 0.375f);
    EXPECT_EQ(bytes[30], 1);
    EXPECT_EQ(bytes[31], 0);
}

TEST(Arrangement, BinaryRecordRoundTrips)
{
    const Arrangement point = SamplePoint();
    File file = TempFile();
    ASSERT_TRUE(point.Write(file.get()));
    ASSERT_TRUE(point.Write(file.get()));
    std::rewind(file.get());
    for (unsigned version : {50u, 75u}) {
        Arrangement read;
        read.SetVisible(false);
        ASSERT_TRUE(read.Read(file.get(), version));
        ExpectSameRecord(read, point);
        // Not stored: stays as it was.
        EXPECT_FALSE(read.IsVisible());
    }
    EXPECT_EQ(std::fgetc(file.get()), EOF);
}

TEST(Arrangement, BrokenBinaryRecordsFailAndLeaveThePointAlone)
{
    File written = TempFile();
    ASSERT_TRUE(SamplePoint().Write(written.get()));
    const std::string good = Contents(written.get());
    std::string withNan = good;
    const float nan = std::nanf("");
    // The x field follows the two names and the type.
    const std::size_t xAt = 4 + 9 + 4 + 5 + 4;
    std::memcpy(withNan.data() + xAt, &nan, 4);

    std::vector<std::pair<std::string, std::string>> cases;
    for (std::size_t size : {0u, 3u, 4u, 12u, 25u, 30u})
        cases.push_back({"cut at " + std::to_string(size), good.substr(0, size)});
    cases.push_back({"cut before the last flag", good.substr(0, good.size() - 1)});
    cases.push_back({"name count beyond the end", Int32Bytes(1000) + good.substr(4)});
    cases.push_back({"negative board count", good.substr(0, 13) + Int32Bytes(-1) + good.substr(17)});
    cases.push_back({"non-finite position", withNan});
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        Arrangement point;
        point.SetName("Kept");
        point.SetPositionX(0.5f);
        File file = FileWithBytes(bytes);
        EXPECT_FALSE(point.Read(file.get(), 75));
        EXPECT_EQ(point.GetName(), QStringLiteral("Kept"));
        EXPECT_TRUE(point.GetBoardName().isEmpty());
        EXPECT_EQ(point.GetPositionX(), 0.5f);
    }
}

TEST(Arrangement, TextRecordsOfOlderVersions)
{
    struct Case {
        unsigned version;
        const char* text;
        bool upDown;
        bool leftRight;
    };
    const Case cases[] = {
        {39, "\"Hip\" \"Waist\" 0 0.25 -0.5 4.5 90\n", false, false},
        {39, "\"Hip\" \"Waist\" 0 0.25 -0.5 4.5 90 1 1\n", false, false},
        {40, "\"Hip\" \"Waist\" 0 0.25 -0.5 4.5 90 1 0\r\n", true, false},
        {49, "\"Hip\" \"Waist\" 0 0.25 -0.5 4.5 90 0 7\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        File file = FileWithBytes(c.text);
        Arrangement point;
        ASSERT_TRUE(point.Read(file.get(), c.version));
        EXPECT_EQ(point.GetName(), QStringLiteral("Hip"));
        EXPECT_EQ(point.GetBoardName(), QStringLiteral("Waist"));
        EXPECT_EQ(point.GetArrangementType(), Arrangement::ArrangementFlat);
        EXPECT_EQ(point.GetPositionX(), 0.25f);
        EXPECT_EQ(point.GetPositionY(), -0.5f);
        EXPECT_EQ(point.GetOffset(), 4.5f);
        EXPECT_EQ(point.GetOrientation(), 90.0f);
        EXPECT_EQ(point.IsUpDownReverse(), c.upDown);
        EXPECT_EQ(point.IsLeftRightReverse(), c.leftRight);
    }
}

TEST(Arrangement, TextRecordsFollowEachOther)
{
    File file = FileWithBytes("\"A\" \"P\" 1 0.1 0.2 3 4 0 1\n\"B\" \"Q\" 0 0.5 0.6 7 8 1 0\n");
    Arrangement a;
    Arrangement b;
    ASSERT_TRUE(a.Read(file.get(), 45));
    ASSERT_TRUE(b.Read(file.get(), 45));
    EXPECT_EQ(a.GetName(), QStringLiteral("A"));
    EXPECT_TRUE(a.IsLeftRightReverse());
    EXPECT_EQ(b.GetName(), QStringLiteral("B"));
    EXPECT_EQ(b.GetBoardName(), QStringLiteral("Q"));
    EXPECT_EQ(b.GetPositionY(), 0.6f);
    EXPECT_TRUE(b.IsUpDownReverse());
}

TEST(Arrangement, TextRecordReadsADotWhateverTheLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    File file = FileWithBytes("\"Hip\" \"Waist\" 1 0.25 0.75 2.5 -30.5 0 0\n");
    Arrangement point;
    const bool read = point.Read(file.get(), 45);
    std::setlocale(LC_ALL, saved.c_str());
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(read);
    EXPECT_EQ(point.GetPositionX(), 0.25f);
    EXPECT_EQ(point.GetPositionY(), 0.75f);
    EXPECT_EQ(point.GetOffset(), 2.5f);
    EXPECT_EQ(point.GetOrientation(), -30.5f);
}

TEST(Arrangement, BrokenTextRecordsFail)
{
    struct Case {
        unsigned version;
        const char* text;
    };
    const Case cases[] = {
        {45, ""},
        {45, "\"Hip\" \"Waist\" 1 0.25"},
        {45, "\"Hip\" \"Waist\" 1 0.25 0.5 1 2"},
        {30, "\"Hip\" \"Waist\" one 0.25 0.5 1 2\n"},
        {30, "\"Hip\" \"Waist\" 1 nan 0.5 1 2\n"},
        {30, "\"Hip\" \"Waist\" 1 0.5 0.5 inf 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        File file = FileWithBytes(c.text);
        Arrangement point;
        point.SetOffset(3);
        EXPECT_FALSE(point.Read(file.get(), c.version));
        EXPECT_EQ(point.GetName(), QStringLiteral("Arrangement Point"));
        EXPECT_EQ(point.GetOffset(), 3.0f);
    }
}

namespace {

// A board of height 100 at the origin, seen down -z over 200 x 200 units:
// the point at (0, 0) of the board lies at the centre pixel.
class ArrangementDrawing : public TandrelTest::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        board.SetName("Front");
        board.SetHeight(100);
        boards.PushBack(&board);
        point.SetBoardName("FRONT");
    }

    void DrawPoint()
    {
        BeginFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-100, 100, -100, 100, -200, 200);
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        point.Draw(10, boards);
    }

    static constexpr std::array<int, 4> kBlack {0, 0, 0, 255};

    Pan board;
    SuperVector<Pan*> boards;
    Arrangement point;
};

} // namespace

TEST_F(ArrangementDrawing, PointIsADiskOnTheBoardMatchedIgnoringCase)
{
    DrawPoint();
    const auto centre = ReadPixel(32, 32);
    EXPECT_NEAR(centre[0], 230, 1);
    EXPECT_NEAR(centre[1], 51, 1);
    EXPECT_NEAR(centre[2], 89, 1);
    EXPECT_NEAR(centre[3], 179, 1);
    // Radius 10 units is about 3 pixels.
    EXPECT_EQ(ReadPixel(32 + 6, 32), kBlack);

    point.SetPositionY(0.25f);
    point.Select();
    DrawPoint();
    EXPECT_EQ(ReadPixel(32, 32), kBlack);
    const auto raised = ReadPixel(32, 40);
    EXPECT_NEAR(raised[0], 189, 1);
    EXPECT_NEAR(raised[1], 255, 1);
    EXPECT_EQ(raised[2], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ArrangementDrawing, PointWithoutItsBoardOrHiddenDrawsNothing)
{
    point.SetBoardName("Back");
    DrawPoint();
    EXPECT_EQ(ReadPixel(32, 32), kBlack);
    point.SetBoardName("Front");
    point.SetVisible(false);
    DrawPoint();
    EXPECT_EQ(ReadPixel(32, 32), kBlack);
}

TEST_F(ArrangementDrawing, PointDrawsUnderItsPickName)
{
    BeginFrame();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-100, 100, -100, 100, -200, 200);
    glMatrixMode(GL_MODELVIEW);
    GLuint hits[16] = {};
    glSelectBuffer(16, hits);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    point.Draw(10, boards);
    ASSERT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(hits[3], static_cast<GLuint>(point.GetId()));
}
