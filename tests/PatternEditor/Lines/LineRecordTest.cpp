/*
 * Pins down how a line of a pattern outline is stored and restored in three forms: binary records,
 * text records and XML elements. The fixture supplies four corner points, and records name their
 * ends by index into that list, so a read must be given the same points as the write. Binary tests
 * build bytes by hand or write a filled line and read it back, while text tests feed literal
 * strings, and both pass a format version that decides which fields are expected. The XML tests go
 * from list to document to plain records and then rebuild the list over a separate set of raw
 * points. Damaged input must make the read return false and leave the target empty, not half
 * filled.
 */
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Geometry/PointList.h"

#include "PatternEditor/Geometry/RecordFile.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using Tandrel::Line;
using Tandrel::LineList;
using Tandrel::PacxLine;
using Tandrel::Pin;
using Tandrel::Point;
using Tandrel::PointList;
using TandrelTest::FloatAt;
using TandrelTest::Int32At;
using TandrelTest::RecordFile;

namespace {

constexpr unsigned CURRENT_VERSION = 72;

// Little-endian record bytes built field by field.
class Bytes {
public:
    // Appends the low byte first, so 77 becomes 4D 00 00 00 whatever the byte order of the host.
    // The cast to unsigned gives negative values a defined bit pattern before the shift: -1
    // becomes four FF bytes. Calls chain through the returned reference, so a chain started on a
    // temporary has to be copied into a value within the same expression.
    Bytes& I32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& F32(float v)
    {
        std::uint32_t bits;
        // Copies the bit pattern instead of converting the number, so NaN and huge values reach
        // the record unchanged for the corruption cases.
        std::memcpy(&bits, &v, 4);
        return I32(static_cast<std::int32_t>(bits));
    }
    Bytes& U8(std::uint8_t v)
    {
        m_data.push_back(v);
        return *this;
    }
    const std::vector<std::uint8_t>& Data() const { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

// Holds the corner points that the records refer to. With four points the valid indexes are 0 to
// 3, which the corrupt cases step just outside of with 4 and -1.
class LineRecordFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_points.AddPoints({vec2(0, 0), vec2(100, 0), vec2(100, 100), vec2(0, 100)});
        m_points.Renumber();
    }

    // A line of the kind with every stored field set.
    std::unique_ptr<Line> FullLine(std::int32_t kind)
    {
        std::vector<vec2> controls;
        // Quadratic curves and arcs take one control point, straight lines none, and the two cubic
        // kinds three here. The coordinates have exact binary fractions or are whole, so they can
        // be compared without a tolerance.
        if (kind == Line::QUADRATIC_CURVE || kind == Line::CIRCULAR_ARC)
            controls = {vec2(120.5f, 50.25f)};
        else if (kind != Line::STRAIGHT)
            controls = {vec2(110, 30), vec2(115, 60), vec2(105, 80)};
        // The gid depends on the kind, so a quadratic line gets 41 in the XML test and a mix-up
        // between lines shows. Being nonzero, it also counts as already assigned when the XML is
        // written.
        auto line = std::make_unique<Line>(m_points[1], m_points[2], controls, kind, false, 40 + kind);
        line->GetParticlePath() = {7, 8, 9};
        line->GetParticleFlags() = {true, false, true};
        line->GetSpringIndices() = {3, 5};
        line->SetRubberBand(true);
        line->SetRubberBandStiffness(1234.5f);
        line->SetRubberBandRatio(0.65f);
        // Ownership is switched on before the pin goes in. The same pointer is then pushed to both
        // lists: one describes the pins on the line, the other decides who deletes them.
        line->GetOwnedPins().SetOwns(true);
        Pin* pin = new Pin(0.4f, 12);
        pin->Activate(1, 2, vec3(0.1f, 0.2f, 0.7f), 30, 40);
        line->GetPins().PushBack(pin);
        line->GetOwnedPins().PushBack(pin);
        return line;
    }

    // Start and end are compared as pointers, so both lines must refer to the same entries of the
    // shared point list; control points are separate objects and are compared by position. The
    // size assertions come before the indexed loops because a shorter list would otherwise be read
    // past its end. A failed assertion leaves just this helper, and the calling test goes on.
    static void ExpectSameStoredFields(const Line& read, const Line& written)
    {
        EXPECT_EQ(read.GetKind(), written.GetKind());
        EXPECT_EQ(read.GetGid(), written.GetGid());
        EXPECT_EQ(read.GetStart(), written.GetStart());
        EXPECT_EQ(read.GetEnd(), written.GetEnd());
        ASSERT_EQ(read.GetControlPoints().Size(), written.GetControlPoints().Size());
        for (std::size_t i = 0; i < read.GetControlPoints().Size(); ++i)
            EXPECT_EQ(read.GetControlPoints()[i]->GetPosition(), written.GetControlPoints()[i]->GetPosition());
        EXPECT_EQ(read.GetParticlePath(), written.GetParticlePath());
        EXPECT_EQ(read.GetParticleFlags(), written.GetParticleFlags());
        EXPECT_EQ(read.GetSpringIndices(), written.GetSpringIndices());
        EXPECT_EQ(read.IsRubberBand(), written.IsRubberBand());
        EXPECT_EQ(read.GetRubberBandStiffness(), written.GetRubberBandStiffness());
        EXPECT_EQ(read.GetRubberBandRatio(), written.GetRubberBandRatio());
        ASSERT_EQ(read.GetPins().Size(), written.GetPins().Size());
        for (std::size_t i = 0; i < read.GetPins().Size(); ++i) {
            EXPECT_EQ(read.GetPins()[i]->GetParameter(), written.GetPins()[i]->GetParameter());
            EXPECT_EQ(read.GetPins()[i]->GetTriangle(), written.GetPins()[i]->GetTriangle());
        }
    }

    PointList m_points {true};
};

} // namespace

// Fixes the smallest current record byte by byte: six 4-byte integers fill offsets 0 to 23, one
// flag byte sits at 24, two floats follow at 25 and 29, and the pin count at 33 ends it, so 9 * 4
// + 1 = 37. There is no padding after the flag, which leaves the later fields unaligned. Changing
// a default or a field's width here changes what existing readers see.
TEST_F(LineRecordFixture, PlainStraightLineIs37BytesWithExactDefaults)
{
    Line line(m_points[0], m_points[1], false, 9);
    RecordFile file;
    line.WriteBinary(file.Get());
    const auto bytes = file.Bytes();
    ASSERT_EQ(bytes.size(), 37u);
    EXPECT_EQ(Int32At(bytes, 0), Line::STRAIGHT);
    EXPECT_EQ(Int32At(bytes, 4), 9);
    EXPECT_EQ(Int32At(bytes, 8), 0);
    EXPECT_EQ(Int32At(bytes, 12), 1);
    EXPECT_EQ(Int32At(bytes, 16), 0); // particles
    EXPECT_EQ(Int32At(bytes, 20), 0); // springs
    EXPECT_EQ(bytes[24], 0);
    EXPECT_EQ(FloatAt(bytes, 25), 100000.0f);
    EXPECT_EQ(FloatAt(bytes, 29), 0.8f);
    EXPECT_EQ(Int32At(bytes, 33), 0); // pins
}

// A quadratic record has no control point count, so a reader takes exactly one 8-byte position.
// Writing the stray second point as well would give 53 bytes instead of 45 and shift each field
// behind it for the reader.
TEST_F(LineRecordFixture, QuadraticWritesExactlyOneControlPoint)
{
    Line line(m_points[0], m_points[1], {vec2(50, 50)}, Line::QUADRATIC_CURVE, false, 0);
    line.GetControlPoints().PushBack(new Point(vec2(60, 60), false)); // stray extra point
    line.GetOwnedControlPoints().PushBack(line.GetControlPoints()[1]);
    RecordFile file;
    line.WriteBinary(file.Get());
    EXPECT_EQ(file.Bytes().size(), 37u + 8u);
}

TEST_F(LineRecordFixture, BinaryRoundTripKeepsEveryFieldOfEveryKind)
{
    // The loop relies on the kinds being consecutive integers from STRAIGHT to CIRCULAR_ARC; a new
    // kind outside that range would not be covered here.
    for (std::int32_t kind = Line::STRAIGHT; kind <= Line::CIRCULAR_ARC; ++kind) {
        SCOPED_TRACE(kind);
        const auto written = FullLine(kind);
        RecordFile file;
        written->WriteBinary(file.Get());
        // Writing leaves the stream position at the end of the record, so it must go back to the
        // start before the same stream is read.
        file.Rewind();
        Line read;
        ASSERT_TRUE(read.Read(file.Get(), CURRENT_VERSION, m_points));
        ExpectSameStoredFields(read, *written);
        // The tag on a control point is not simply the kind of its line: both cubic kinds share
        // tag 2, while quadratic curves use 1 and arcs 4.
        const std::int64_t tag = kind == Line::QUADRATIC_CURVE ? 1 : (kind == Line::CIRCULAR_ARC ? 4 : 2);
        if (kind != Line::STRAIGHT) {
            EXPECT_EQ(read.GetControlPoints()[0]->GetCurveTag(), tag);
            // The read creates the control points itself, so each of them must also be in the
            // owned list, unlike the end points, which belong to the shared list.
            EXPECT_EQ(read.GetOwnedControlPoints().Size(), read.GetControlPoints().Size());
        }
        EXPECT_TRUE(read.GetSamples().empty()); // the shape rebuilds them
    }
}

// Checks that the version alone decides which fields are read. The gid is absent at 60 and present
// at 64, the pin count is absent at 69 and present at 70, and flag bytes are absent at 71 and
// present at 72. Missing values get defaults: gid 0 and a true flag for each particle.
TEST_F(LineRecordFixture, OlderVersionsReadTheirShorterRecords)
{
    struct Case {
        const char* name;
        unsigned version;
        Bytes record;
        std::int32_t gid;
        std::vector<bool> flags;
    };
    // Takes the bytes by value and returns a copy, so each case appends the shared ending to its
    // own record. The ending is one spring with index 6, the elastic flag, stiffness 500 and ratio
    // 0.9.
    const auto tail = [](Bytes b) { return b.I32(1).I32(6).U8(1).F32(500.0f).F32(0.9f); }; // spring 6, elastic
    // The cases describe one straight line from point 2 to point 3 over particles 4 and 5. In the
    // version 72 record each flag byte directly follows its particle index (4, 0, 5, 1), which
    // gives {false, true}; the flags do not form a block of their own after the indexes.
    const Case cases[] = {
        {"60: no gid, no flags, no pins", 60, tail(Bytes().I32(0).I32(2).I32(3).I32(2).I32(4).I32(5)), 0, {true, true}},
        {"64: gid", 64, tail(Bytes().I32(0).I32(77).I32(2).I32(3).I32(2).I32(4).I32(5)), 77, {true, true}},
        {"69: no pin count", 69, tail(Bytes().I32(0).I32(77).I32(2).I32(3).I32(2).I32(4).I32(5)), 77, {true, true}},
        {"70: pin count", 70, tail(Bytes().I32(0).I32(77).I32(2).I32(3).I32(2).I32(4).I32(5)).I32(0), 77, {true, true}},
        {"71: no flag bytes", 71, tail(Bytes().I32(0).I32(77).I32(2).I32(3).I32(2).I32(4).I32(5)).I32(0), 77,
            {true, true}},
        {"72: flag bytes", 72, tail(Bytes().I32(0).I32(77).I32(2).I32(3).I32(2).I32(4).U8(0).I32(5).U8(1)).I32(0), 77,
            {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = c.record.Data();
        RecordFile file(data);
        Line line;
        ASSERT_TRUE(line.Read(file.Get(), c.version, m_points));
        // Records in a list follow each other without a separator, so stopping even one byte early
        // or late would misread the next line. Correct field values alone would not reveal an
        // unread pin count.
        EXPECT_EQ(std::ftell(file.Get()), static_cast<long>(data.size())) << "read the whole record";
        EXPECT_EQ(line.GetGid(), c.gid);
        EXPECT_EQ(line.GetStart(), m_points[2]);
        EXPECT_EQ(line.GetEnd(), m_points[3]);
        EXPECT_EQ(line.GetParticlePath(), (std::vector<std::uint32_t> {4, 5}));
        EXPECT_EQ(line.GetParticleFlags(), c.flags);
        EXPECT_EQ(line.GetSpringIndices(), (std::vector<std::int32_t> {6}));
        EXPECT_TRUE(line.IsRubberBand());
        EXPECT_EQ(line.GetRubberBandStiffness(), 500.0f);
        EXPECT_EQ(line.GetRubberBandRatio(), 0.9f);
    }
}

// Each record breaks in one place, and the line must come back without a start point, control
// points, particles or pins, even if some of those were read before the bad field.
TEST_F(LineRecordFixture, CorruptBinaryRecordsFailAndLeaveTheLineEmpty)
{
    // Builds a complete straight record in which just the end indexes vary, so a failure can come
    // from nothing but the index check.
    const auto plain = [](std::int32_t start, std::int32_t end) {
        return Bytes().I32(0).I32(0).I32(start).I32(end).I32(0).I32(0).U8(0).F32(1).F32(1).I32(0);
    };
    struct Case {
        const char* name;
        Bytes record;
    };
    // Counts have to be checked against the bytes left before memory is reserved or loops run on
    // them; 0x7fffffff springs of 4 bytes each would also overflow a 32-bit size. The arc at 1e30
    // is a finite number and must still fail, so testing for NaN and infinity is not enough: the
    // magnitude of a coordinate is limited too.
    const Case cases[] = {
        {"start index past the points", plain(4, 1)},
        {"negative end index", plain(0, -1)},
        {"unknown kind", Bytes().I32(9).I32(0).I32(0).I32(1)},
        {"control count beyond the file", Bytes().I32(2).I32(0).I32(1000000).I32(0).I32(1).F32(1).F32(2)},
        {"negative control count", Bytes().I32(3).I32(0).I32(-2).I32(0).I32(1)},
        {"particle count beyond the file", Bytes().I32(0).I32(0).I32(0).I32(1).I32(50).I32(1)},
        {"spring count beyond the file", Bytes().I32(0).I32(0).I32(0).I32(1).I32(0).I32(0x7fffffff)},
        {"pin count beyond the file", Bytes().I32(0).I32(0).I32(0).I32(1).I32(0).I32(0).U8(0).F32(1).F32(1).I32(1)},
        {"truncated after the ratio", Bytes().I32(0).I32(0).I32(0).I32(1).I32(0).I32(0).U8(0).F32(1)},
        {"NaN control point",
            Bytes().I32(1).I32(0).I32(0).I32(1).F32(std::nanf("")).F32(0).I32(0).I32(0).U8(0).F32(1).F32(1).I32(0)},
        {"arc control point a light year away",
            Bytes().I32(4).I32(0).I32(1).I32(0).I32(1).F32(1e30f).F32(1).I32(0).I32(0).U8(0).F32(1).F32(1).I32(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFile file(c.record.Data());
        Line line;
        EXPECT_FALSE(line.Read(file.Get(), CURRENT_VERSION, m_points));
        EXPECT_EQ(line.GetStart(), nullptr);
        EXPECT_TRUE(line.GetControlPoints().IsEmpty());
        EXPECT_TRUE(line.GetParticlePath().empty());
        EXPECT_TRUE(line.GetPins().IsEmpty());
    }
}

// In text, straight and quadratic records put the two end indexes right after the kind, while
// cubic ones put a control point count first. "CUBIC_BEZIER 2 0 1 1 2 3 4 0" therefore means two
// control points, ends 0 and 1, positions (1, 2) and (3, 4), and no particles. At version 30 the
// record ends with the particle list; at version 40 springs, the elastic flag, stiffness and ratio
// follow.
TEST_F(LineRecordFixture, TextRecordsOfEveryTextKindWhateverTheLocale)
{
    struct Case {
        const char* name;
        unsigned version;
        const char* text;
        std::int32_t kind;
        std::vector<vec2> controls;
        std::vector<std::uint32_t> particles;
        std::vector<std::int32_t> springs;
    };
    const Case cases[] = {
        {"CURVE before 35", 30, "CURVE 0 1 10.5 20 0 ", Line::QUADRATIC_CURVE, {vec2(10.5f, 20)}, {}, {}},
        {"QUADRATIC_CURVE", 40, "QUADRATIC_CURVE 0 1 -1.25 2 1 6 0 0 100000.000000 0.800000\n", Line::QUADRATIC_CURVE,
            {vec2(-1.25f, 2)}, {6}, {}},
        {"LINE", 40, "LINE 0 1 2 4 5 1 3 1 250.5 0.5\r\n", Line::STRAIGHT, {}, {4, 5}, {3}},
        {"STRAIGHT", 30, "STRAIGHT 0 1 0\n", Line::STRAIGHT, {}, {}, {}},
        {"CUBIC_CURVE", 40, "CUBIC_CURVE 1 0 1 50.5 60.75 0 0 0 1 0.5 ", Line::CUBIC_CURVE, {vec2(50.5f, 60.75f)}, {},
            {}},
        {"CUBIC_BEZIER", 30, "CUBIC_BEZIER 2 0 1 1 2 3 4 0 ", Line::CUBIC_BEZIER, {vec2(1, 2), vec2(3, 4)}, {}, {}},
    };
    // Copied into a string because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // German number formatting uses a decimal comma, so a locale-dependent parser would stop at
    // the period and read 10.5 as 10. Where the system lacks this locale, the call changes nothing
    // and the cases run under the current one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFile file(std::string(c.text));
        Line line;
        ASSERT_TRUE(line.Read(file.Get(), c.version, m_points));
        EXPECT_EQ(line.GetKind(), c.kind);
        EXPECT_EQ(line.GetStart(), m_points[0]);
        EXPECT_EQ(line.GetEnd(), m_points[1]);
        ASSERT_EQ(line.GetControlPoints().Size(), c.controls.size());
        for (std::size_t i = 0; i < c.controls.size(); ++i)
            EXPECT_EQ(line.GetControlPoints()[i]->GetPosition(), c.controls[i]);
        EXPECT_EQ(line.GetParticlePath(), c.particles);
        // Text records carry no particle flags, so each particle read from one gets true.
        EXPECT_EQ(line.GetParticleFlags(), std::vector<bool>(c.particles.size(), true));
        EXPECT_EQ(line.GetSpringIndices(), c.springs);
    }
    // Reads a LINE record once more for the elastic values, which the table above does not
    // compare: flag 1, stiffness 250.5 and ratio 0.5.
    RecordFile lineText(std::string("LINE 0 1 2 4 5 1 3 1 250.5 0.5\n"));
    Line elastic;
    ASSERT_TRUE(elastic.Read(lineText.Get(), 40, m_points));
    EXPECT_TRUE(elastic.IsRubberBand());
    EXPECT_EQ(elastic.GetRubberBandStiffness(), 250.5f);
    EXPECT_EQ(elastic.GetRubberBandRatio(), 0.5f);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(LineRecordFixture, BrokenTextRecordsFail)
{
    // The last token has 18 letters, more than the 15 of QUADRATIC_CURVE, the longest kind
    // accepted above. It must be refused without being cut to fit or running over a token buffer.
    const char* records[] = {
        "ARC 0 1 0 ", // unknown token: no geometry follows
        "CURVE 0 9 1 2 0 ", // end index past the points
        "CUBIC_CURVE 5 0 1 1 2 ", // fewer control points than announced
        "LINE 0 1 -3 ", // negative particle count
        "LINE 0 1,5 0 ", // not a number
        "AVERYLONGKINDTOKEN 0 1 0 ",
    };
    for (const char* text : records) {
        SCOPED_TRACE(text);
        // The extra parentheses are needed: without them this would declare a function named file
        // that takes a string parameter called text.
        RecordFile file((std::string(text)));
        Line line;
        // Version 30 records end after the particle list, so the failure comes from the defect in
        // the text and not from absent spring fields.
        EXPECT_FALSE(line.Read(file.Get(), 30, m_points));
        EXPECT_EQ(line.GetStart(), nullptr);
    }
}

TEST_F(LineRecordFixture, LineListRoundTripsAndRejectsCorruptLists)
{
    LineList lines(true);
    // Gives up the unique_ptr's ownership because the list, created as owning, takes over the raw
    // pointer.
    lines.PushBack(FullLine(Line::STRAIGHT).release());
    lines.PushBack(FullLine(Line::CUBIC_BEZIER).release());
    RecordFile file;
    lines.WriteBinary(file.Get());
    file.Rewind();
    LineList read(true);
    read.PushBack(new Line()); // replaced by the read
    ASSERT_TRUE(read.Read(file.Get(), CURRENT_VERSION, m_points));
    ASSERT_EQ(read.Size(), 2u);
    // Comparing the second line also checks the length of the first, since a misread first record
    // would shift everything after it.
    ExpectSameStoredFields(*read[1], *lines[1]);

    auto bytes = file.Bytes();
    // Losing three bytes damages just the end of the data, yet the whole list must end up empty:
    // neither the lines from the earlier read nor an intact first record may remain.
    bytes.resize(bytes.size() - 3);
    RecordFile truncated(bytes);
    EXPECT_FALSE(read.Read(truncated.Get(), CURRENT_VERSION, m_points));
    EXPECT_TRUE(read.IsEmpty());

    RecordFile text(std::string("LineCount: 2\nLINE 0 1 0\nCURVE 1 2 5 5 0\n\n"));
    ASSERT_TRUE(read.Read(text.Get(), 30, m_points));
    EXPECT_EQ(read.Size(), 2u);
    // The announced count far exceeds the single record present. The read must fail and discard
    // that valid line together with the two left from the previous read.
    RecordFile hugeCount(std::string("LineCount: 99999\nLINE 0 1 0\n"));
    EXPECT_FALSE(read.Read(hugeCount.Get(), 30, m_points));
    EXPECT_TRUE(read.IsEmpty());
}

namespace {

// Parses the "Line" elements the way the XML garment reader hands them on:
// start point and control points, the end point only in the last record of
// an open outline.
std::vector<PacxLine> ParseLines(const QByteArray& xml, bool closed)
{
    std::vector<PacxLine> records;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("Line")) {
            // Point elements attach to the most recent Line, so a Line must come before the first
            // Point. A missing or unreadable attribute turns into 0.
            records.push_back({});
            records.back().gid = reader.attributes().value("GID").toInt();
            records.back().type = reader.attributes().value("Type").toInt();
        } else if (reader.isStartElement() && reader.name() == QStringLiteral("Point")) {
            records.back().points.push_back(
                vec2(reader.attributes().value("X").toFloat(), reader.attributes().value("Y").toFloat()));
        }
    }
    // The written elements include the end point, which is also the start of the next line, so it
    // is dropped to avoid listing it twice. A quadratic line goes from three points to two. In an
    // open outline the last record keeps its end, as no later record supplies it.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (closed || i + 1 < records.size())
            records[i].points.pop_back();
    }
    return records;
}

// Writes the lines inside a single root element, which a well-formed document needs. The gid list
// and the counter are passed by reference and carry the results of gid assignment back to the
// test.
QByteArray WriteXml(LineList& lines, std::vector<std::int32_t>& usedGids, std::uint32_t& counter)
{
    QByteArray xml;
    QBuffer buffer(&xml);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.writeStartDocument();
    writer.writeStartElement("Shape");
    lines.WriteXml(writer, usedGids, counter);
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace

TEST_F(LineRecordFixture, XmlRoundTripOfEveryKindRebuildsTheOutline)
{
    LineList lines(true);
    // Gid 0 means not assigned yet. With the counter at 10 the writer raises it to 11 and stores
    // that in the line, while the nonzero gids 41, 3 and 4 are kept and do not move the counter.
    lines.PushBack(new Line(m_points[0], m_points[1], false, 0));
    lines.PushBack(FullLine(Line::QUADRATIC_CURVE).release());
    lines.PushBack(new Line(m_points[2], m_points[3], {vec2(50, 120), vec2(20, 110)}, Line::CUBIC_CURVE, false, 3));
    lines.PushBack(new Line(m_points[3], m_points[0], {vec2(-20, 50)}, Line::CIRCULAR_ARC, false, 4));
    std::vector<std::int32_t> usedGids;
    std::uint32_t counter = 10;
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QByteArray xml = WriteXml(lines, usedGids, counter);
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Proves that coordinates are written with a period even under a locale that uses a decimal
    // comma.
    EXPECT_TRUE(xml.contains("X=\"120.5\" Y=\"50.25\"")) << xml.constData();
    EXPECT_EQ(lines[0]->GetGid(), 11); // assigned and kept
    EXPECT_EQ(counter, 11u);
    EXPECT_EQ(usedGids, (std::vector<std::int32_t> {11, 41, 3, 4}));

    const auto records = ParseLines(xml, true);
    PointList raw(true);
    // The raw points must follow the order of the records, since the rebuild matches them up by
    // position in the sequence. The four lines contribute 1, 2, 3 and 2 points, eight in all.
    for (const PacxLine& record : records)
        raw.AddPoints(record.points);
    LineList rebuilt(true);
    ASSERT_TRUE(rebuilt.BuildFromRecords(records, raw, true));
    ASSERT_EQ(rebuilt.Size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rebuilt[i]->GetKind(), lines[i]->GetKind());
        EXPECT_EQ(rebuilt[i]->GetGid(), lines[i]->GetGid());
        // Compared by position, not by pointer, because the rebuilt lines refer to the raw points
        // and not to the fixture's corners.
        EXPECT_EQ(rebuilt[i]->GetStart()->GetPosition(), lines[i]->GetStart()->GetPosition());
        EXPECT_EQ(rebuilt[i]->GetEnd()->GetPosition(), lines[i]->GetEnd()->GetPosition());
        ASSERT_EQ(rebuilt[i]->GetControlPoints().Size(), lines[i]->GetControlPoints().Size());
        for (std::size_t k = 0; k < rebuilt[i]->GetControlPoints().Size(); ++k)
            EXPECT_EQ(rebuilt[i]->GetControlPoints()[k]->GetPosition(), lines[i]->GetControlPoints()[k]->GetPosition());
    }
    EXPECT_TRUE(rebuilt.IsClosed());

    // A second write keeps the assigned gid.
    usedGids.clear();
    WriteXml(lines, usedGids, counter);
    EXPECT_EQ(usedGids.front(), 11);
    EXPECT_EQ(counter, 11u);
}

// Shows how neighbouring records share points. The first record uses raw points 0 to 2 and ends at
// point 3, where the second one starts; the second then wraps round to point 0 because the outline
// is closed. The pointer comparisons prove that the ends are the raw points themselves. Control
// points are tagged with the kind of their curve, and corners keep tag 0.
TEST(LineListBuildFromRecords, ClosedOutlineOfTwoRecords)
{
    PointList raw(true);
    raw.AddPoints({vec2(0, 0), vec2(10, 5), vec2(20, 5), vec2(30, 0)});
    const std::vector<PacxLine> records = {
        {5, Line::CUBIC_CURVE, {vec2(0, 0), vec2(10, 5), vec2(20, 5)}},
        {6, Line::STRAIGHT, {vec2(30, 0)}},
    };
    LineList lines(true);
    ASSERT_TRUE(lines.BuildFromRecords(records, raw, true));
    ASSERT_EQ(lines.Size(), 2u);
    EXPECT_EQ(lines[0]->GetStart(), raw[0]);
    EXPECT_EQ(lines[0]->GetEnd(), raw[3]);
    ASSERT_EQ(lines[0]->GetControlPoints().Size(), 2u);
    EXPECT_EQ(lines[0]->GetControlPoints()[1]->GetPosition(), vec2(20, 5));
    EXPECT_EQ(raw[1]->GetCurveTag(), Line::CUBIC_CURVE);
    EXPECT_EQ(raw[3]->GetCurveTag(), 0);
    EXPECT_EQ(lines[1]->GetStart(), raw[3]);
    EXPECT_EQ(lines[1]->GetEnd(), raw[0]);
    EXPECT_EQ(lines[1]->GetGid(), 6);
}

TEST(LineListBuildFromRecords, MalformedRecordsAreRejected)
{
    struct Case {
        const char* name;
        std::vector<PacxLine> records;
        bool closed;
    };
    // A quadratic record needs two positions, its start and its control point, since the end comes
    // from the next record. The last case lists three positions against two raw points, so the
    // rebuild must compare the totals before it indexes the raw list.
    const Case cases[] = {
        {"quadratic with one position", {{0, Line::QUADRATIC_CURVE, {vec2(0, 0)}}, {0, 0, {vec2(5, 5)}}}, true},
        {"unknown kind", {{0, 7, {vec2(0, 0)}}, {0, 0, {vec2(5, 5)}}}, true},
        {"record without positions", {{0, 0, {vec2(0, 0)}}, {0, 0, {}}}, true},
        {"more positions than raw points", {{0, Line::CUBIC_CURVE, {vec2(0, 0), vec2(1, 1), vec2(2, 2)}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointList raw(true);
        raw.AddPoints({vec2(0, 0), vec2(5, 5)});
        LineList lines(true);
        EXPECT_FALSE(lines.BuildFromRecords(c.records, raw, c.closed));
        EXPECT_TRUE(lines.IsEmpty());
    }
}
