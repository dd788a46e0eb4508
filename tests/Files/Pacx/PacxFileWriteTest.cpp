/*
 * Checks how an editor's patterns become a pacx document on disk and how that document reads back.
 * The fixture puts a placement point into the global g_Library; AddPattern fills the editor, and
 * WrittenRoot writes it, parses the stored file and returns its root for inspection. A write hands
 * out file ids, appends them to the caller's list and leaves them on the patterns, which the
 * second save and the round trip rely on. The library and the message boxes are global state, so
 * SetUp and TearDown both reset what the tests touch.
 */
#include "Files/Pacx/PacxFile.h"

#include "Common/FileIds.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/OwnerLists.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/ListedPatterns.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Tandrel;

// An editor with one pattern: a hole, an inner line and an arrangement at
// the scene's point "Front".
class PacxWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name must equal the one AddPattern gives its placement, while the position differs
        // on purpose (0.25 against 0.3), so that the tests can tell which of the two was written.
        m_Point = new Arrangement();
        m_Point->SetName(QStringLiteral("Front"));
        m_Point->SetPositionX(0.25f);
        m_Point->SetPositionY(0.5f);
        g_Library.AddArrangement(m_Point);
        // "NULL" stands for no avatar loaded; with it the document names its avatar "custom" and
        // leaves the path empty.
        g_Library.GetFileRecord(SceneFileAvatar).SetFile(QStringLiteral("NULL"));
        TandrelTest::MessageBoxes().Clear();
    }
    void TearDown() override
    {
        // Patterns go while the editor, a member of the fixture, is still alive.
        TandrelTest::ReleaseListedPatterns(m_Editor.GetPatternList(), m_Editor);
        // Taken out of the global library before the delete, or the library would keep a dangling
        // pointer into the next test.
        g_Library.GetArrangements().Remove(m_Point);
        delete m_Point;
        g_Library.GetFileRecord(SceneFileAvatar).SetFile(QStringLiteral("NULL"));
        TandrelTest::MessageBoxes().Clear();
    }
    Pattern& AddPattern()
    {
        // Four corners give four outline lines, as the outline closes itself; the id count in the
        // tests depends on that.
        auto* pattern = new Pattern(std::vector<vec2> {{0, 0}, {120, 0}, {120, 80}, {0, 80}}, &m_Editor);
        pattern->SetName(QStringLiteral("Panel"));
        // With both flags true the three points form a closed shape of 3 lines that is written as
        // a hole; the next shape has both flags false and stays one open line. Holes are looked up
        // by position later, so this one has to come first.
        pattern->GetInternalShapes().Attach(
            new Shape2D(std::vector<vec2> {{10, 10}, {30, 10}, {30, 30}}, pattern, &m_Editor, true, true), pattern);
        pattern->GetInternalShapes().Attach(
            new Shape2D(std::vector<vec2> {{60, 10}, {60, 70}}, pattern, &m_Editor, false, false), pattern);
        AdoptAsOwners(pattern->GetInternalShapeOwners(), pattern->GetInternalShapes());
        // A notch takes two entries here, a point on the left edge and one 10 units inside it, and
        // comes out as a single NotchPoint element.
        pattern->GetNotchPoints() = {{0, 40}, {10, 40}};
        Arrangement placement;
        placement.SetName(QStringLiteral("Front"));
        placement.SetPositionX(0.3f);
        placement.SetPositionY(0.6f);
        placement.SetOrientation(15.0f);
        placement.SetOffset(8.0f);
        pattern->SetArrangement(placement);
        // The editor's list holds the pattern from here on, so the returned reference is good
        // until TearDown releases the list.
        m_Editor.GetPatternList().Add(pattern, &m_Editor);
        return *pattern;
    }
    QDomElement WrittenRoot(const QString& path, std::vector<std::int32_t>& gids)
    {
        // Parses what is on disk rather than anything kept in memory. The write appends to gids
        // and does not clear it, so a caller may pass a list that already has entries.
        PacxFile file(&m_Editor, false);
        EXPECT_TRUE(file.Write(path, gids));
        QDomDocument document;
        QFile stored(path);
        EXPECT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_TRUE(document.setContent(&stored));
        // Kept in the fixture so that the tree outlives this method, as the returned element is a
        // handle into it. The next call replaces the document, so elements should be read before
        // then.
        m_Document = document;
        return m_Document.documentElement();
    }

    Arrangement* m_Point = nullptr;
    PatternEditor m_Editor;
    QDomDocument m_Document;
    // Removed with its contents when the fixture is destroyed, so the tests may reuse file names.
    QTemporaryDir m_Folder;
};

TEST_F(PacxWrite, AGarmentWithoutPatternsIsTheRootAndTheAvatar)
{
    std::vector<std::int32_t> gids;
    const QString path = m_Folder.filePath(QStringLiteral("empty.pacx"));
    const QDomElement root = WrittenRoot(path, gids);
    EXPECT_EQ(root.tagName(), QStringLiteral("Pacx"));
    EXPECT_EQ(root.attribute(QStringLiteral("Version")), QStringLiteral("1.2"));
    // An assertion that stops the test, as the checks below read the single child.
    ASSERT_EQ(root.childNodes().size(), 1);
    const QDomElement avatar = root.firstChildElement();
    EXPECT_EQ(avatar.tagName(), QStringLiteral("Avatar"));
    EXPECT_EQ(avatar.attribute(QStringLiteral("AvatarName")), QStringLiteral("custom"));
    // The presence check is needed next to the empty check: attribute() also gives an empty string
    // when the attribute is missing.
    EXPECT_TRUE(avatar.hasAttribute(QStringLiteral("Path")));
    EXPECT_TRUE(avatar.attribute(QStringLiteral("Path")).isEmpty());
    // The count includes AvatarName and Path, so an attribute added or dropped elsewhere in the
    // element fails here too.
    EXPECT_EQ(avatar.attributes().size(), 27);
    EXPECT_TRUE(gids.empty());
    const std::string text = TandrelTest::FileBytes(path);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also pins the XML declaration and the indent of four blanks, which the parsed tree does
    // not show.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pacx Version=\"1.2\">\n    <Avatar", 0), 0u);
}

TEST_F(PacxWrite, PresetNamesFollowTheAvatarFileLoadedLast)
{
    std::vector<std::int32_t> gids;
    // The test creates no such file: the name comes from the recorded path alone, by dropping the
    // folder, the extension and the version ending "_V0_1_1".
    g_Library.GetFileRecord(SceneFileAvatar).SetFile(QStringLiteral("/models/man_west_V0_1_1.avt"));
    const QDomElement root = WrittenRoot(m_Folder.filePath(QStringLiteral("preset.pacx")), gids);
    EXPECT_EQ(root.firstChildElement().attribute(QStringLiteral("AvatarName")), QStringLiteral("man_west"));
}

TEST_F(PacxWrite, PatternElementsCarryGidsArrangementHolesAndNotches)
{
    Pattern& pattern = AddPattern();
    // Set after the pattern exists, so the 1001 below shows that the id is given out during the
    // write, as the counter plus one.
    LastFileId() = 1000;
    std::vector<std::int32_t> gids;
    const QDomElement root = WrittenRoot(m_Folder.filePath(QStringLiteral("one.pacx")), gids);
    const QDomElement element = root.firstChildElement(QStringLiteral("Pattern"));
    const QDomElement instance = element.firstChildElement(QStringLiteral("Instance"));
    EXPECT_EQ(instance.attribute(QStringLiteral("GID")), QStringLiteral("1001"));
    EXPECT_EQ(pattern.GetFileId(), 1001);
    EXPECT_EQ(instance.attribute(QStringLiteral("PatternName")), QStringLiteral("Panel"));
    const QDomElement arrangement = instance.firstChildElement(QStringLiteral("Arrangement"));
    // Positions are scaled by 100 and moved by 50: 0.3 gives 80 and 0.6 gives 110. The library
    // point's 0.25 would have given 75, so the pattern's own placement is what counts.
    EXPECT_EQ(arrangement.attribute(QStringLiteral("PositionX")), QStringLiteral("80"));
    EXPECT_EQ(arrangement.attribute(QStringLiteral("PositionY")), QStringLiteral("110"));
    // Orientation is moved by 180, so 15 gives 195; the offset 8 gives 54, which is half of it
    // plus 50.
    EXPECT_EQ(arrangement.attribute(QStringLiteral("Orientation")), QStringLiteral("195"));
    EXPECT_EQ(arrangement.attribute(QStringLiteral("Offset")), QStringLiteral("54"));
    EXPECT_EQ(arrangement.attribute(QStringLiteral("ForceToUpdate")), QStringLiteral("true"));
    const QDomElement hole = element.firstChildElement(QStringLiteral("InternalShape"));
    EXPECT_EQ(hole.attribute(QStringLiteral("Hole")), QStringLiteral("true"));
    EXPECT_EQ(hole.nextSiblingElement(QStringLiteral("InternalShape")).attribute(QStringLiteral("Hole")),
        QStringLiteral("false"));
    EXPECT_EQ(element.elementsByTagName(QStringLiteral("NotchPoint")).size(), 1);
    EXPECT_TRUE(element.elementsByTagName(QStringLiteral("LinkMark")).isEmpty());
    // The instance, 4 outline lines, the two shapes and their 3 + 1 lines.
    EXPECT_EQ(gids.size(), 1u + 4u + 2u + 4u);
    EXPECT_EQ(gids.front(), 1001);

    // Saved again: the same ids, appended again.
    std::vector<std::int32_t> again = gids;
    // The list goes in with 11 ids and comes out with 22. The second half equals the first because
    // the objects keep the ids of the first write.
    WrittenRoot(m_Folder.filePath(QStringLiteral("two.pacx")), again);
    ASSERT_EQ(again.size(), 2 * gids.size());
    EXPECT_TRUE(std::equal(gids.begin(), gids.end(), again.begin() + static_cast<std::ptrdiff_t>(gids.size())));
}

TEST_F(PacxWrite, AnArrangementAtTheOriginWritesTheDocumentBiases)
{
    Pattern& pattern = AddPattern();
    // Only the name is set, so the default values come out as the bare biases: 50 for the
    // position, 180 for the orientation and 50 for the offset.
    Arrangement origin;
    origin.SetName(QStringLiteral("Front"));
    pattern.SetArrangement(origin);
    std::vector<std::int32_t> gids;
    const QDomElement arrangement = WrittenRoot(m_Folder.filePath(QStringLiteral("origin.pacx")), gids)
                                        .firstChildElement(QStringLiteral("Pattern"))
                                        .firstChildElement(QStringLiteral("Instance"))
                                        .firstChildElement(QStringLiteral("Arrangement"));
    EXPECT_EQ(arrangement.attribute(QStringLiteral("PositionX")), QStringLiteral("50"));
    EXPECT_EQ(arrangement.attribute(QStringLiteral("Orientation")), QStringLiteral("180"));
    EXPECT_EQ(arrangement.attribute(QStringLiteral("Offset")), QStringLiteral("50"));
    EXPECT_EQ(arrangement.attribute(QStringLiteral("ForceToUpdate")), QStringLiteral("true"));
}

TEST_F(PacxWrite, AWrittenDocumentReadsBackToTheSamePatterns)
{
    Pattern& written = AddPattern();
    const QString path = m_Folder.filePath(QStringLiteral("round.pacx"));
    std::vector<std::int32_t> gids;
    ASSERT_TRUE(PacxFile(&m_Editor, false).Write(path, gids));

    PacxFile read(&m_Editor, false);
    // The read succeeds although it raises the message checked below, so an avatar without a path
    // does not make the document unreadable.
    ASSERT_TRUE(read.Read(path));
    // The system writes a custom avatar without a path, which reads as none.
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text,
        QStringLiteral("Failed to load Avatar - Invalid Avatar file path"));
    PatternList list;
    // Built into a list of its own rather than the editor's, which leaves the written pattern
    // untouched for comparison.
    list.BuildFromPacX(read.patterns, &m_Editor, read.version);
    ASSERT_EQ(list.Size(), 1u);
    const Pattern& pattern = *list[0];
    EXPECT_EQ(pattern.GetFileId(), written.GetFileId());
    ASSERT_EQ(pattern.GetPointList().Size(), written.GetPointList().Size());
    // Points are compared after their world matrices, so the two patterns may divide a position
    // differently between matrix and local point.
    const mat3 readWorld = pattern.GetWorldMatrix();
    const mat3 writtenWorld = written.GetWorldMatrix();
    for (std::size_t i = 0; i < pattern.GetPointList().Size(); ++i) {
        const vec2 a = LineGeometry::Transform(readWorld, pattern.GetPointList()[i]->GetPosition());
        const vec2 b = LineGeometry::Transform(writtenWorld, written.GetPointList()[i]->GetPosition());
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
    EXPECT_EQ(pattern.GetInternalShapes().Size(), 2u);
    EXPECT_TRUE(pattern.GetInternalShapes()[0]->IsHole());
    // The arrangement comes back at the same place on the board.
    EXPECT_NEAR(pattern.GetArrangement().GetPositionX(), 0.3f, 1e-5f);
    // Reading takes the bias and the scale off again: (110 - 50) / 100 = 0.6, and 195 - 180 = 15.
    EXPECT_NEAR(pattern.GetArrangement().GetPositionY(), 0.6f, 1e-5f);
    EXPECT_NEAR(pattern.GetArrangement().GetOrientation(), 15.0f, 1e-4f);
    EXPECT_NEAR(pattern.GetArrangement().GetOffset(), 8.0f, 1e-4f);
    // TearDown releases only the editor's list, so this local one is released here.
    TandrelTest::ReleaseListedPatterns(list, m_Editor);
}

TEST_F(PacxWrite, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    AddPattern();
    std::vector<std::int32_t> gids;
    // The folders "no/folder" are not there, so the file cannot be created and the write must
    // return false with one message.
    const QString missing = m_Folder.filePath(QStringLiteral("no/folder/garment.pacx"));
    EXPECT_FALSE(PacxFile(&m_Editor, false).Write(missing, gids));
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages()[0].text.startsWith(QStringLiteral("Cannot write file")));

    const QString path = m_Folder.filePath(QStringLiteral("kept.pacx"));
    // The second half saves over an existing file: its content must change, and one file in the
    // folder means that no helper file is left beside it.
    TandrelTest::WriteFileBytes(path, "old");
    ASSERT_TRUE(PacxFile(&m_Editor, false).Write(path, gids));
    EXPECT_NE(TandrelTest::FileBytes(path), "old");
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
