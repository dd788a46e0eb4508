#include "PatternEditor/Patterns/PatternList.h"

#include "Common/BinaryIO.h"
#include "PatternEditor/Patterns/ListedPatterns.h"
#include "PatternEditor/Patterns/PacxRecords.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/RecordFile.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Tandrel::Line;
using Tandrel::PacxInstance;
using Tandrel::PacxPattern;
using Tandrel::Pattern;
using Tandrel::PatternList;
using TandrelTest::RecordFile;

constexpr std::uint32_t VERSION = 75;

// The editor's patterns, released as the scene root would.
class PatternListLoading : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override
    {
        TandrelTest::ReleaseListedPatterns(m_List, m_Editor);
        TandrelTest::MessageBoxes().Clear();
    }
    std::vector<QString> PatternNames() const
    {
        std::vector<QString> names;
        for (const Pattern* pattern : m_List)
            names.push_back(pattern->GetName());
        return names;
    }

    Tandrel::PatternEditor m_Editor;
    PatternList m_List;
};

// Outline records in the form new patterns are built from: each line its
// start point only.
PacxPattern Outline(const std::vector<vec2>& corners, std::vector<PacxInstance> instances)
{
    PacxPattern record;
    record.instances = std::move(instances);
    std::uint32_t gid = 500;
    for (const vec2& corner : corners)
        record.boundaryLines.push_back({++gid, Line::STRAIGHT, {corner}});
    return record;
}

PacxInstance Instance(std::uint32_t gid, const char* name)
{
    PacxInstance instance;
    instance.gid = gid;
    instance.patternName = name;
    return instance;
}

const std::vector<vec2> SQUARE = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
const std::vector<vec2> FIGURE_EIGHT = {{0, 0}, {40, 40}, {40, 0}, {0, 40}};

TEST_F(PatternListLoading, EveryInstanceBecomesAPatternAndAnInvalidOneIsReported)
{
    const std::vector<PacxPattern> document = {
        Outline(SQUARE, {Instance(11, "Good"), Instance(13, "Twin")}),
        Outline(FIGURE_EIGHT, {Instance(12, "Bad")}),
    };
    m_List.BuildFromPacX(document, &m_Editor, 1.2f);
    EXPECT_EQ(PatternNames(), std::vector<QString>({"Good", "Twin"}));
    ASSERT_EQ(m_List.Size(), 2u);
    EXPECT_EQ(m_List[1]->GetFileId(), 13);
    EXPECT_EQ(m_List[1]->GetPointList().Size(), 4u);
    EXPECT_EQ(m_List[0]->GetParent(), &m_Editor);
    EXPECT_EQ(m_List[0]->GetReferenceCount(), 1);
    const auto& messages = TandrelTest::MessageBoxes().Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Boundary lines or hole shapes are intersected each other."));
    EXPECT_EQ(messages[1].text,
        QStringLiteral("Failed to load - Invalid Shape. Pattern/InternalShape GID = 12 Pattern Name : Bad"));
}

TEST_F(PatternListLoading, ADocumentOfInvalidShapesChangesNothing)
{
    PacxPattern broken = Outline(SQUARE, {Instance(21, "Hole outside")});
    Tandrel::PacxInternalShape hole;
    hole.gid = 22;
    hole.hole = true;
    hole.lines = {{1, Line::STRAIGHT, {{50, 5}}}, {2, Line::STRAIGHT, {{60, 5}}}, {3, Line::STRAIGHT, {{60, 15}}}};
    broken.internalShapes.push_back(hole);
    PacxPattern unbuildable = Outline(SQUARE, {Instance(23, "No points")});
    unbuildable.boundaryLines[2].points.clear();

    m_List.BuildFromPacX({broken, unbuildable}, &m_Editor, 1.2f);
    EXPECT_TRUE(m_List.IsEmpty());
    EXPECT_TRUE(m_Editor.GetChildren().IsEmpty());
    const auto& messages = TandrelTest::MessageBoxes().Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Hole shape should be inside of pattern."));
    EXPECT_TRUE(messages[1].text.endsWith("GID = 21 Pattern Name : Hole outside"));
    EXPECT_TRUE(messages[2].text.endsWith("GID = 23 Pattern Name : No points"));
}

TEST_F(PatternListLoading, GarmentFileListReadsEveryRecordAndRefusesABrokenOne)
{
    Pattern first;
    Pattern second;
    TandrelTest::BuildOutline(first, TandrelTest::SQUARE, true);
    TandrelTest::BuildOutline(second, TandrelTest::UNIT_TRIANGLE, true);
    first.SetName("Front");
    second.SetName("Back");
    RecordFile file;
    Tandrel::WriteInt32(file.Get(), 2);
    first.WriteBinary(file.Get());
    second.WriteBinary(file.Get());
    const std::vector<std::uint8_t> bytes = file.Bytes();

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool ok;
        std::vector<QString> names;
    } cases[] = {
        {"whole", bytes, true, {"Front", "Back"}},
        {"second record cut short", {bytes.begin(), bytes.end() - 10}, false, {"Front"}},
        {"count past the end", {0x00, 0x00, 0x00, 0x10}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordFile input(c.bytes);
        EXPECT_EQ(m_List.Read(input.Get(), VERSION, &m_Editor, "/garments/a.pac", 0, 0), c.ok);
        EXPECT_EQ(PatternNames(), c.names);
        EXPECT_EQ(m_Editor.GetChildren().Size(), c.names.size());
        TearDown();
    }
}

} // namespace
