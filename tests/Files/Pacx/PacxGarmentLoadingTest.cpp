/*
 * Checks how a parsed pacx document is loaded into the editor: its patterns, its avatar file and
 * its avatar measurements. ReadFixture parses a stored document and can swap its avatar, and Load
 * passes it on to LoadPacxGarment while noting the patterns about to be replaced. The avatar
 * loader is swapped for one that only records paths, so the tests count calls instead of loading
 * models. Replaced patterns stay in m_Replaced until TearDown deletes them together with those
 * still in the editor.
 */
#include "Files/Pacx/PacxGarmentLoading.h"

#include "Common/Units.h"
#include "Files/Pacx/PacxFile.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/ListedPatterns.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Tandrel;

class PacxGarmentLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::MessageBoxes().Clear();
        g_Library.GetFileRecord(SceneFileAvatar).SetFile(QStringLiteral("NULL"));
        // The callback captures this fixture and reports success without opening the file.
        SetPacxAvatarLoader([this](const QString& path) {
            m_LoadedAvatars.push_back(path);
            return true;
        });
    }
    void TearDown() override
    {
        // Taken out first, as the global loader would otherwise hold a pointer to a destroyed
        // fixture.
        SetPacxAvatarLoader({});
        // The loads' records give back the counts of what they added; the
        // patterns themselves go the way the scene root would delete them.
        for (Pattern* pattern : m_Editor.GetPatternList())
            m_Replaced.PushBack(pattern);
        // The list is copied out before Clear empties it, and the patterns are deleted after it,
        // so that the editor no longer lists them when they go.
        m_Editor.Clear();
        for (Pattern* pattern : m_Replaced)
            delete pattern;
        m_Replaced.Clear();
        TandrelTest::MessageBoxes().Clear();
    }
    // Loads as the main window does; the patterns a load replaces are kept
    // for the release the scene root would do.
    bool Load(PacxFile& file, const QString& path, bool keepExisting)
    {
        // When merging, the patterns stay in the editor and TearDown collects them there; noting
        // them here as well would delete them twice.
        if (!keepExisting) {
            for (Pattern* pattern : m_Editor.GetPatternList())
                m_Replaced.PushBack(pattern);
        }
        return LoadPacxGarment(file, file.version, &m_Editor, path, keepExisting);
    }
    // The other producer's document, its avatar named by the type and path.
    PacxFile ReadFixture(const QString& type = {}, const QString& path = {})
    {
        PacxFile file(&m_Editor, false);
        EXPECT_TRUE(file.Read(TandrelTest::DataFolder() + QStringLiteral("/pacx/other-producer.pacx")));
        // A null type, the default, keeps the document's own avatar. An empty but non-null string
        // does replace it, which is how a test asks for a document without an avatar type.
        if (!type.isNull()) {
            file.avatar.type = type;
            file.avatar.path = path;
        }
        return file;
    }
    float MeasurementCm(int index)
    {
        // Collected anew on each call, so the value reflects the load just made. The index must be
        // a valid position in Avatar::MeasurementKeys().
        g_Library.GetAvatar().CollectMeasurements(UnitCentimetre);
        return g_Library.GetAvatar().GetCollectedMeasurements()[static_cast<std::size_t>(index)];
    }

    PatternEditor m_Editor;
    // Patterns that a load took out of the editor; the fixture deletes them.
    PatternList m_Replaced;
    std::vector<QString> m_LoadedAvatars;
    QTemporaryDir m_Folder;
};

// The stored document has two instances and gives two patterns. The first one's three lines beside
// the hem and their three mirror images make an outline of 6.
TEST_F(PacxGarmentLoading, EveryInstanceBecomesAPatternUnfoldedOnItsLinkMark)
{
    PacxFile file = ReadFixture();
    const QString path = TandrelTest::DataFolder() + QStringLiteral("/pacx/other-producer.pacx");
    ASSERT_TRUE(Load(file, path, false));
    const PatternList& patterns = m_Editor.GetPatternList();
    ASSERT_EQ(patterns.Size(), 2u);
    EXPECT_EQ(patterns[0]->GetName(), QStringLiteral("Sleeve L"));
    EXPECT_EQ(patterns[1]->GetFileId(), 102);
    // Unfolded about the hem: the three other lines mirrored.
    EXPECT_EQ(patterns[0]->GetLineList().Size(), 6u);
    EXPECT_EQ(patterns[0]->GetInternalShapes().Size(), 4u);
    EXPECT_EQ(patterns[1]->GetNotchPoints().size(), 2u);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), path);
}

TEST_F(PacxGarmentLoading, ADocumentWithoutPatternsChangesNothing)
{
    PacxFile first = ReadFixture();
    // The path is just recorded as the garment's file; the load works on the parsed document, so
    // no such file has to exist.
    ASSERT_TRUE(Load(first, QStringLiteral("first.pacx"), false));
    const std::size_t before = m_Editor.GetPatternList().Size();

    const QString broken = m_Folder.filePath(QStringLiteral("broken.pacx"));
    // The pattern has no instance, so the read itself fails and leaves nothing to load.
    TandrelTest::WriteFileBytes(broken, "<Pacx Version=\"1.2\"><Pattern/></Pacx>");
    PacxFile failed(&m_Editor, false);
    EXPECT_FALSE(failed.Read(broken));
    // Called directly and not through Load, which suits successful loads only: it would note the
    // editor's patterns as replaced, though a refused load leaves them in the editor, and TearDown
    // would then delete them twice.
    EXPECT_FALSE(LoadPacxGarment(failed, failed.version, &m_Editor, broken, false));
    EXPECT_EQ(m_Editor.GetPatternList().Size(), before);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), QStringLiteral("first.pacx"));
    // This document loaded before, so the missing editor is the reason for the refusal.
    EXPECT_FALSE(LoadPacxGarment(first, first.version, nullptr, broken, false));
}

TEST_F(PacxGarmentLoading, MergingAddsToTheEditorsPatterns)
{
    PacxFile first = ReadFixture();
    ASSERT_TRUE(Load(first, QStringLiteral("a.pacx"), false));
    PacxFile second = ReadFixture();
    ASSERT_TRUE(Load(second, QStringLiteral("b.pacx"), true));
    // Merging gives 2 + 2 = 4 patterns; the plain load after it replaces all four with its own 2.
    EXPECT_EQ(m_Editor.GetPatternList().Size(), 4u);
    PacxFile third = ReadFixture();
    ASSERT_TRUE(Load(third, QStringLiteral("c.pacx"), false));
    EXPECT_EQ(m_Editor.GetPatternList().Size(), 2u);
}

TEST_F(PacxGarmentLoading, OnlyAvatarFilesAreHandedToTheLoader)
{
    const QString avatar = m_Folder.filePath(QStringLiteral("mine.avt"));
    const QString script = m_Folder.filePath(QStringLiteral("mine.sh"));
    // Two bytes are enough, as the recording loader does not open the file.
    TandrelTest::WriteFileBytes(avatar, "PK");
    TandrelTest::WriteFileBytes(script, "#!/bin/sh");
    struct Case {
        QString type;
        QString path;
        bool loaded;
    } cases[] = {
        {QStringLiteral("custom"), avatar, true},
        {QStringLiteral("custom"), script, false},
        {QStringLiteral("custom"), m_Folder.filePath(QStringLiteral("missing.avt")), false},
        {QStringLiteral("custom"), m_Folder.path() + QStringLiteral("/folder.obj"), false},
        // Only the bare name counts: the preset file of the program's
        // avatar folder, whatever folder the document wrote.
        {QStringLiteral("woman_west"), QStringLiteral("/no/Model/Avatar/AVT/woman_west_V0_2_2.avt"), true},
        {QStringLiteral("custom"), QStringLiteral("/no/mine.avt"), true},
        {QStringLiteral("custom"), QStringLiteral("/no/theirs.avt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Emptied for each case, so the count below belongs to one load.
        m_LoadedAvatars.clear();
        PacxFile file = ReadFixture(c.type, c.path);
        // The garment's path lies in the folder that holds mine.avt. That is why "/no/mine.avt" is
        // found by its bare name, while "/no/theirs.avt" is not.
        ASSERT_TRUE(Load(file, m_Folder.filePath(QStringLiteral("g.pacx")), false));
        EXPECT_EQ(m_LoadedAvatars.size(), c.loaded ? 1u : 0u);
    }
    // The avatar file loaded last is not loaded again.
    g_Library.GetFileRecord(SceneFileAvatar).SetFile(avatar);
    m_LoadedAvatars.clear();
    PacxFile file = ReadFixture(QStringLiteral("custom"), avatar);
    ASSERT_TRUE(Load(file, m_Folder.filePath(QStringLiteral("g.pacx")), false));
    EXPECT_TRUE(m_LoadedAvatars.empty());
    // TearDown does not reset this global record, so the test does.
    g_Library.GetFileRecord(SceneFileAvatar).SetFile(QStringLiteral("NULL"));
}

TEST_F(PacxGarmentLoading, MeasurementsApplyWhereTheDocumentGivesThem)
{
    const int hip = static_cast<int>(Avatar::MeasurementKeys().indexOf(QStringLiteral("HipWidth")));
    const int chest = static_cast<int>(Avatar::MeasurementKeys().indexOf(QStringLiteral("ChestWidth")));
    // Every measurement starts at 50, so the 96 below can only come from the document.
    std::vector<float> start(Avatar::MeasurementCount, 50.0f);
    g_Library.GetAvatar().SetMeasurements(start, UnitCentimetre);
    PacxFile file = ReadFixture();
    ASSERT_TRUE(Load(file, QStringLiteral("g.pacx"), false));
    EXPECT_FLOAT_EQ(MeasurementCm(hip), 96.0f);
    // Absent from the document: 0, which keeps the avatar's value.
    EXPECT_FLOAT_EQ(MeasurementCm(chest), 50.0f);

    // Without an avatar type the avatar stays as it is.
    PacxFile none = ReadFixture(QString(""), QString());
    // A value the load must ignore: the hip width stays at the 96 of the previous load.
    none.avatar.measurements[QStringLiteral("HipWidth")] = 120.0f;
    ASSERT_TRUE(Load(none, QStringLiteral("g.pacx"), false));
    EXPECT_FLOAT_EQ(MeasurementCm(hip), 96.0f);
}

} // namespace
