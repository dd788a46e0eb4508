// The pattern records of an XML garment document handed to the builders
// (PatternList::BuildFromPacX), then a second document that updates the
// patterns it built (Pattern::BuildFromPacX) while a seam runs along the
// first one. The builders alone: the input is decoded into the records
// directly (structure-aware), so that values the document reader would
// refuse or repair still reach them; pacx_file feeds whole documents
// through the reader (PacxFile::Read). Every value is
// one byte, except that a coordinate byte of 0xF0 or more is followed by
// the four bytes of a raw float, so that NaN, infinities and huge values
// are reachable. The encoder below writes the seeds and the reproducers.
#include "FuzzTarget.h"
#include "ReadScope.h"

#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/PacxRecords.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePair.h"

#include <cstring>

namespace {

using Tandrel::PacxInstance;
using Tandrel::PacxInternalShape;
using Tandrel::PacxPattern;
using Tandrel::PacxLine;

constexpr unsigned MaxPatterns = 3;
constexpr unsigned MaxInstances = 2;
constexpr unsigned MaxLines = 12;
constexpr unsigned MaxPositions = 6;
constexpr unsigned MaxInternalShapes = 3;
constexpr unsigned MaxNotches = 3;
constexpr unsigned CurveKinds = 5;
constexpr std::uint8_t RawFloat = 0xF0;
constexpr float GridStep = 5.0f;
constexpr int GridCentre = 120;

class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size)
        : m_Input(data, size)
    {
    }
    unsigned Count(unsigned limit) { return m_Input.TakeByte() % (limit + 1); }
    std::uint8_t Byte() { return m_Input.TakeByte(); }
    bool Empty() const { return m_Input.Empty(); }
    float Coordinate()
    {
        const std::uint8_t tag = m_Input.TakeByte();
        if (tag < RawFloat)
            return static_cast<float>(static_cast<int>(tag) - GridCentre) * GridStep;
        std::uint8_t bytes[4];
        for (std::uint8_t& b : bytes)
            b = m_Input.TakeByte();
        float value = 0.0f;
        std::memcpy(&value, bytes, sizeof(value));
        return value;
    }
    vec2 Position() { return {Coordinate(), Coordinate()}; }
    std::vector<PacxLine> Lines()
    {
        std::vector<PacxLine> lines(Count(MaxLines));
        for (PacxLine& line : lines) {
            line.gid = Byte();
            line.type = static_cast<std::int32_t>(Byte() % CurveKinds);
            line.points.resize(Count(MaxPositions));
            for (vec2& p : line.points)
                p = Position();
        }
        return lines;
    }
    mat3 Transform()
    {
        mat3 m = mat3::Identity();
        if (Byte() % 2 == 1) {
            for (const int i : {0, 3, 1, 4, 6, 7})
                m[i] = Coordinate();
        }
        return m;
    }

private:
    TandrelFuzz::InputBytes m_Input;
};

std::vector<PacxPattern> Decode(Decoder& in)
{
    std::vector<PacxPattern> patterns(1 + in.Count(MaxPatterns - 1));
    for (PacxPattern& pattern : patterns) {
        pattern.instances.resize(1 + in.Count(MaxInstances - 1));
        for (PacxInstance& instance : pattern.instances) {
            instance.gid = in.Byte();
            instance.patternName = QStringLiteral("Pattern %1").arg(instance.gid);
            instance.transform = in.Transform();
        }
        pattern.boundaryClosed = in.Byte() % 2 == 0;
        pattern.boundaryLines = in.Lines();
        pattern.internalShapes.resize(in.Count(MaxInternalShapes));
        for (PacxInternalShape& shape : pattern.internalShapes) {
            shape.gid = in.Byte();
            const std::uint8_t flags = in.Byte();
            shape.hole = (flags & 1) != 0;
            shape.closed = (flags & 2) == 0;
            shape.transform = in.Transform();
            shape.lines = in.Lines();
        }
        pattern.notchPoints.resize(2 * in.Count(MaxNotches));
        for (vec2& p : pattern.notchPoints)
            p = in.Position();
        if (in.Byte() % 4 == 1 && !pattern.boundaryLines.empty())
            pattern.linkMarks.push_back({pattern.boundaryLines[0].gid});
    }
    return patterns;
}

// A seam along the first two lines of the first pattern, as a garment being
// updated from a document has them.
void SewFirstPattern(Tandrel::PatternEditor& editor)
{
    if (editor.GetPatternList().IsEmpty())
        return;
    Tandrel::Pattern& pattern = *editor.GetPatternList()[0];
    if (pattern.GetLineList().Size() < 2)
        return;
    Tandrel::Line* first = pattern.GetLineList()[0];
    Tandrel::Line* second = pattern.GetLineList()[1];
    Tandrel::SeamLine a;
    a.Setup(&pattern, Tandrel::SeamLine::DefaultColour(), first, first, 0.0f, 1.0f, true);
    Tandrel::SeamLine b;
    b.Setup(&pattern, Tandrel::SeamLine::DefaultColour(), second, second, 1.0f, 0.0f, false);
    editor.GetSeamLinePairList().Add(new Tandrel::SeamLinePair(a, b));
}

// The first document builds the patterns; what the input holds after it is
// a second document that updates them, pattern by pattern, by file id.
void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::EditorScope scope;
    Tandrel::PatternEditor& editor = scope.Editor();
    Decoder in(data, size);
    editor.GetPatternList().BuildFromPacX(Decode(in), &editor, 1.2f);
    if (in.Empty())
        return;
    SewFirstPattern(editor);
    for (const PacxPattern& record : Decode(in)) {
        for (const PacxInstance& instance : record.instances) {
            if (Tandrel::Pattern* pattern = editor.GetPatternList().FindByGid(static_cast<std::int32_t>(instance.gid))) {
                bool changed = false;
                pattern->BuildFromPacX(record, instance, &editor, changed);
            }
        }
    }
}

// Writes records in the decoder's form; coordinates off the grid go raw.
class Encoder {
public:
    void Byte(unsigned value) { m_Bytes += static_cast<char>(value); }
    void Coordinate(float value)
    {
        const float grid = value / GridStep + static_cast<float>(GridCentre);
        if (grid >= 0.0f && grid < static_cast<float>(RawFloat) && grid == static_cast<float>(static_cast<int>(grid))) {
            Byte(static_cast<unsigned>(grid));
            return;
        }
        Byte(RawFloat);
        char bytes[4];
        std::memcpy(bytes, &value, sizeof(value));
        m_Bytes.append(bytes, sizeof(bytes));
    }
    void Lines(const std::vector<PacxLine>& lines)
    {
        Byte(static_cast<unsigned>(lines.size()));
        for (const PacxLine& line : lines) {
            Byte(static_cast<unsigned>(line.gid));
            Byte(static_cast<unsigned>(line.type));
            Byte(static_cast<unsigned>(line.points.size()));
            for (const vec2& p : line.points) {
                Coordinate(p.x);
                Coordinate(p.y);
            }
        }
    }
    // A document of one closed pattern of one instance at identity, with
    // the inner shapes given, no notches and no link mark.
    void Document(unsigned gid, const std::vector<PacxLine>& outline,
        const std::vector<PacxInternalShape>& shapes = {})
    {
        Byte(0); // one pattern
        Byte(0); // one instance
        Byte(gid);
        Byte(0); // identity
        Byte(0); // closed
        Lines(outline);
        Byte(static_cast<unsigned>(shapes.size()));
        for (const PacxInternalShape& shape : shapes) {
            Byte(shape.gid);
            Byte((shape.hole ? 1u : 0u) | (shape.closed ? 0u : 2u));
            Byte(0);
            Lines(shape.lines);
        }
        Byte(0);
        Byte(0);
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

std::vector<PacxLine> Square(float side, std::uint32_t firstGid)
{
    return {{firstGid, 0, {{0, 0}}}, {firstGid + 1, 0, {{side, 0}}}, {firstGid + 2, 0, {{side, side}}},
        {firstGid + 3, 0, {{0, side}}}};
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    Encoder square;
    square.Document(11, Square(200, 1));
    seeds.Add("square", square.Bytes());

    Encoder curved;
    curved.Document(12,
        {{1, 0, {{0, 0}}}, {2, 1, {{200, 0}, {250, 100}}}, {3, 2, {{200, 200}, {150, 250}, {100, 260}}},
            {4, 3, {{0, 200}, {-40, 150}, {-40, 50}}}});
    seeds.Add("curves", curved.Bytes());

    PacxInternalShape hole;
    hole.gid = 30;
    hole.hole = true;
    hole.lines = {{31, 0, {{50, 50}}}, {32, 0, {{100, 50}}}, {33, 0, {{100, 100}}}};
    PacxInternalShape inner;
    inner.gid = 40;
    inner.closed = false;
    inner.lines = {{41, 0, {{150, 20}, {150, 180}}}};
    Encoder holes;
    holes.Document(13, Square(200, 1), {hole, inner});
    seeds.Add("hole-and-inner-line", holes.Bytes());

    // The square again, then updated to a triangle of the same file id: the
    // seam on its second line loses that line.
    Encoder update;
    update.Document(11, Square(200, 1));
    update.Document(11, {{1, 0, {{0, 0}}}, {2, 0, {{200, 0}}}, {3, 0, {{0, 200}}}});
    seeds.Add("square-updated-to-a-triangle", update.Bytes());
    Encoder withHole;
    withHole.Document(13, Square(200, 1), {hole, inner});
    withHole.Document(13, Square(200, 1), {inner});
    seeds.Add("hole-removed-by-an-update", withHole.Bytes());
}

} // namespace

TANDREL_FUZZ_TARGET(pacx_records, Run, Seeds)
