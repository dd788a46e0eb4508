/*
 * Tests how garments enter and leave the editor as PacX, garment stream, DXF and AMX files. The
 * fixture installs global hooks, a support address and file records, shows an editor in a headless
 * window, and takes it all down again afterwards. A typical test loads a sample, notes the
 * outlines and the number of undo records, then loads or applies something else and compares. A
 * refused file must leave both as they were. The update tests begin with the AMX sample already
 * imported and apply changed texts of that same document to it; a few tests at the end of their
 * groups check the conversion and matching functions without an editor.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "Cloth/SampleGarment.h"
#include "Common/SettingsStore.h"
#include "Files/Amx/AmxReader.h"
#include "Files/Garment/GarmentFile.h"
#include "Files/Pacx/PacxFile.h"
#include "Files/Pacx/PacxGarmentLoading.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/SewingRecord.h"
#include "PatternEditor/Editor/XmlGarmentUpdate.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/HeadlessMainFrame.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace Tandrel;

// Written to the settings in SetUp and expected at the end of the failure messages, so both places
// must use this one constant.
constexpr const char* SUPPORT = "help@example.org";

// Builds a path to a sample that is only read. What the tests write goes to temporary folders.
QString Data(const char* name)
{
    return TandrelTest::DataFolder() + QStringLiteral("/editor-loading/") + QLatin1String(name);
}

// World positions of every outline point of every pattern.
std::vector<std::vector<vec2>> Outlines(const PatternList& patterns)
{
    // World positions are used so that a pattern moved as a whole shows up too. There is one inner
    // list per pattern, in list order, so the outer size is also the number of patterns.
    std::vector<std::vector<vec2>> outlines;
    for (const Pattern* pattern : patterns) {
        const mat3 m = pattern->GetWorldMatrix();
        std::vector<vec2>& points = outlines.emplace_back();
        for (const Point* point : pattern->GetPointList()) {
            const vec2 p = point->GetPosition();
            // The matrix is stored by columns with the shift in entries 6 and 7. With no rotation
            // or scaling and a shift of (10, 0), the point (2, 3) becomes (12, 3).
            points.emplace_back(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
        }
    }
    return outlines;
}

std::vector<QString> Names(const PatternList& patterns)
{
    std::vector<QString> names;
    for (const Pattern* pattern : patterns)
        names.push_back(pattern->GetName());
    return names;
}

bool LastMessageIs(const QString& text)
{
    // Looks at the newest message only, so earlier ones do not matter. An empty log gives false.
    const auto& messages = TandrelTest::MessageBoxes().Messages();
    return !messages.empty() && messages.back().text == text;
}

// An editor in a headless window with the scene hooks the program
// installs; its loaded patterns go with its records.
class EditorLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        TandrelTest::MessageBoxes().Clear();
        SettingsArea settings("preference");
        settings.setValue(QStringLiteral("SupportEmail"), QLatin1String(SUPPORT));
        // Patterns that enter a list are made known to the library through this hook, which is
        // global and therefore taken out again in TearDown.
        PatternList::SetRegisterHook([](Pattern* pattern) { g_Library.AddPattern(pattern); });
        // The two hooks let the pattern code reach the editor's deletion with undo and its
        // clearing of pairs that have lost a pattern, without knowing the editor's type.
        PatternPlacementHooks placement;
        placement.deletePatternWithUndo = [](PatternEditor* editor, Pattern* pattern) {
            editor->DeletePatternWithUndo(pattern);
        };
        placement.removeDanglingSeamLinePairs = [](PatternEditor* editor) { editor->RemoveDanglingSeamLinePairs(); };
        Pattern::SetPlacementHooks(placement);
        // Notes the path and reports success without reading a file, so a test can tell which
        // avatar was chosen, or that none was. It captures this fixture and must not stay
        // installed after it.
        SetPacxAvatarLoader([this](const QString& path) {
            m_LoadedAvatars.push_back(path);
            return true;
        });
        g_Library.GetFileRecord(SceneFileAvatar).SetFile(QStringLiteral("NULL"));
        // Comes last, when the hooks and records it may lead to are in place.
        m_Frame.ShowEditor(m_Editor);
    }
    void TearDown() override
    {
        // A synchronisation built a cloth of the loaded patterns.
        g_Library.RemoveClothController(g_Library.GetClothController());
        // The frame lets go of the editor first. Clear then runs while the hooks are still
        // installed, so the patterns go under the same hooks they came in with.
        m_Frame.ReleaseEditor();
        m_Editor.Clear();
        SetPacxAvatarLoader({});
        Pattern::SetPlacementHooks({});
        PatternList::SetRegisterHook({});
        g_Library.GetFileRecord(SceneFileAvatar).SetFile(QStringLiteral("NULL"));
        g_Library.GetFileRecord(SceneFileGarment).SetFile(QString());
        TandrelTest::MessageBoxes().Clear();
    }

    // The sample skirt as the program's PacX writer wrote it, in the
    // private folder.
    QString SkirtPacx()
    {
        const QString path = m_Folder.filePath(QStringLiteral("skirt.pacx"));
        // The folder is new for each test, so the first call copies the sample and later calls in
        // the same test reuse it. Having the document there also lets the avatar test put files
        // beside it.
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(Data("skirt.pacx"), path));
        }
        return path;
    }
    // Reads the file into a document and then hands that to the editor. The result is the editor's
    // answer; a failed read is reported as a test failure of its own.
    bool LoadPacx(const QString& path, bool merge = false)
    {
        PacxFile document(&m_Editor, false);
        EXPECT_TRUE(document.Read(path));
        return m_Editor.LoadCloth(document, document.version, merge);
    }
    // ImportDXF serves the other formats as well: kind picks the reader, and with a null stream
    // the file is found by its path.
    bool ImportFile(int kind, const QString& path, bool merge = false)
    {
        return m_Editor.ImportDXF(nullptr, GarmentFile::CurrentVersion, merge, path, PatternEditor::DxfImportOptions(),
            kind, false);
    }

    QTemporaryDir m_Folder;
    TandrelTest::HeadlessMainFrame m_Frame;
    // Members are destroyed from last to first, so the editor goes before the frame that showed
    // it.
    PatternEditor m_Editor;
    std::vector<QString> m_LoadedAvatars;
};

TEST_F(EditorLoading, GarmentSectionsReadBackAsEqualPatternsAndPairsInOneRecord)
{
    SampleGarment skirt;
    PatternEditor& source = skirt.GetEditor();
    // The sample is built by edits, so its change flags are cleared before it serves as the
    // document to save.
    source.ClearChangeFlags();
    const QString path = m_Folder.filePath(QStringLiteral("skirt.pac"));
    // Opened for writing and reading, because the import below takes the same stream.
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "w+b");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(source.SaveGarment(file, path));
    // Takes the position back to the start. The C library also requires such a move between
    // writing to a stream and reading from it.
    std::rewind(file);
    EXPECT_TRUE(m_Editor.ImportDXF(file, GarmentFile::CurrentVersion, false, path, PatternEditor::DxfImportOptions(),
        PatternEditor::IMPORT_GARMENT_STREAM, false));
    std::fclose(file);

    EXPECT_EQ(Outlines(m_Editor.GetPatternList()), Outlines(source.GetPatternList()));
    EXPECT_EQ(Names(m_Editor.GetPatternList()), Names(source.GetPatternList()));
    ASSERT_EQ(m_Editor.GetSeamLinePairList().Size(), source.GetSeamLinePairList().Size());
    for (std::size_t i = 0; i < m_Editor.GetSeamLinePairList().Size(); ++i) {
        const SeamLinePair& read = *m_Editor.GetSeamLinePairList()[i];
        const SeamLinePair& written = *source.GetSeamLinePairList()[i];
        // The two editors hold different shape objects, so the sides are compared by name, index
        // and parameter and not by pointer.
        EXPECT_EQ(read.GetFirst().GetShape()->GetName(), written.GetFirst().GetShape()->GetName());
        EXPECT_EQ(read.GetSecond().GetStartLineIndex(), written.GetSecond().GetStartLineIndex());
        EXPECT_FLOAT_EQ(read.GetFirst().GetEndParameter(), written.GetFirst().GetEndParameter());
    }
    EXPECT_EQ(m_Editor.GetUndoCount(), 1u);
    EXPECT_FALSE(m_Editor.IsModified());
    // The next seam drawn takes its colour after those that were loaded, so the index must equal
    // the number of pairs.
    EXPECT_EQ(m_Editor.GetSeamColorIndex(), static_cast<int>(source.GetSeamLinePairList().Size()));
}

TEST_F(EditorLoading, APacxDocumentLoadsAsOneRecordThatUndoesToAnEmptyEditor)
{
    const QString path = SkirtPacx();
    m_Editor.SetAutoSync(false);
    ASSERT_TRUE(LoadPacx(path));
    // Noted before the undo, as the redo has to give the same outlines.
    const auto loaded = Outlines(m_Editor.GetPatternList());
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(m_Editor.GetUndoCount(), 1u);
    EXPECT_FALSE(m_Editor.IsModified());
    EXPECT_EQ(m_Editor.GetSeamColorIndex(), static_cast<int>(m_Editor.GetSeamLinePairList().Size()));
    EXPECT_TRUE(m_Editor.GetViewDummyShape());

    m_Editor.Undo();
    EXPECT_TRUE(m_Editor.GetPatternList().IsEmpty());
    EXPECT_TRUE(m_Editor.GetSeamLinePairList().IsEmpty());
    // The children must go with the pattern list, or the editor would still hold shapes that its
    // document no longer has.
    EXPECT_EQ(m_Editor.GetChildren().Size(), 0u);
    m_Editor.Redo();
    EXPECT_EQ(Outlines(m_Editor.GetPatternList()), loaded);

    // Merging keeps the document and adds the second copy in its own record.
    ASSERT_TRUE(LoadPacx(path, true));
    EXPECT_EQ(m_Editor.GetPatternList().Size(), 4u);
    EXPECT_EQ(m_Editor.GetUndoCount(), 2u);

    // A document without pattern records changes nothing.
    PacxFile empty(&m_Editor, false);
    // This document was never read and so holds no patterns. The load must be refused before the
    // four patterns already there are touched.
    EXPECT_FALSE(m_Editor.LoadCloth(empty, 1.0f, false));
    EXPECT_EQ(m_Editor.GetPatternList().Size(), 4u);
}

TEST_F(EditorLoading, XmlGarmentFilesAreRoutedByTheirNamesEnding)
{
    const QString skirt = SkirtPacx();
    // Loaded first, so that the PacX route finds the document the editor already shows and can
    // answer true without changing anything.
    ASSERT_TRUE(LoadPacx(skirt));
    const auto before = Outlines(m_Editor.GetPatternList());
    // The same PacX bytes under each name: only the PacX route reads them
    // (as the document the editor already shows: true, nothing else).
    const struct {
        const char* name;
        bool pacxRoute;
    } cases[] = {{"garment.PACX", true}, {"garment.pacx", true}, {"garment.xml", false}, {"garment.amx", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_Folder.filePath(QLatin1String(c.name));
        // Where the file system ignores case, garment.PACX and garment.pacx are one file, and
        // QFile::copy does not overwrite. Without the removal the second case would fail at the
        // copy.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(skirt, path));
        const std::size_t records = m_Editor.GetUndoCount();
        // The flag in the table is also the expected result. The reader for the other two endings
        // meets PacX content that it cannot use and gives false.
        EXPECT_EQ(m_Editor.LoadXmlGarment(path), c.pacxRoute);
        EXPECT_EQ(Outlines(m_Editor.GetPatternList()), before);
        EXPECT_EQ(m_Editor.GetUndoCount(), records);
    }
}

TEST_F(EditorLoading, AFailedXmlGarmentReadChangesNothing)
{
    ASSERT_TRUE(LoadPacx(SkirtPacx()));
    const auto before = Outlines(m_Editor.GetPatternList());
    const std::size_t records = m_Editor.GetUndoCount();
    const QString broken = m_Folder.filePath(QStringLiteral("broken.pacx"));
    // Well-formed XML whose pattern record is empty, so the failure comes from the content and not
    // from the syntax.
    TandrelTest::WriteFileBytes(broken, "<Pacx Version=\"1.2\"><Pattern/></Pacx>");
    EXPECT_FALSE(m_Editor.LoadXmlGarment(broken));
    EXPECT_TRUE(LastMessageIs(QStringLiteral("Failed to load PacX File")));
    const QString noParts = m_Folder.filePath(QStringLiteral("empty.xml"));
    // Takes the other route by its ending. The document reads but has no parts, so there is
    // nothing to apply and the answer is still false.
    TandrelTest::WriteFileBytes(noParts, "<garment/>");
    EXPECT_FALSE(m_Editor.LoadXmlGarment(noParts));
    EXPECT_EQ(Outlines(m_Editor.GetPatternList()), before);
    EXPECT_EQ(m_Editor.GetUndoCount(), records);
}

TEST_F(EditorLoading, ImportPacxRenamesDeletesAndCreatesPatternsByFileId)
{
    const QString path = SkirtPacx();
    ASSERT_TRUE(LoadPacx(path));
    ASSERT_EQ(m_Editor.GetPatternList().Size(), 2u);
    // The ids are noted before the import, because the back pattern must afterwards be looked up
    // by an id that no pattern has any more.
    const std::int32_t frontId = m_Editor.GetPatternList()[0]->GetFileId();
    const std::int32_t backId = m_Editor.GetPatternList()[1]->GetFileId();
    Pattern* front = m_Editor.GetPatternList()[0];

    PacxFile document(&m_Editor, true);
    ASSERT_TRUE(document.Read(path));
    ASSERT_EQ(document.patterns.size(), 2u);
    // The front renamed and given a second instance; the back left out.
    PacxPattern& frontRecord = document.patterns[0].instances[0].gid == static_cast<std::uint32_t>(frontId)
        ? document.patterns[0]
        : document.patterns[1];
    frontRecord.instances[0].patternName = QStringLiteral("Front renamed");
    // A separate copy with its own id and name. If it kept the first instance's id, the import
    // could not tell the two apart.
    PacxInstance copy = frontRecord.instances[0];
    // An id that the editor does not hold, so the import has to create a pattern for it.
    copy.gid = 9001;
    copy.patternName = QStringLiteral("Front copy");
    frontRecord.instances.push_back(copy);
    // The record is known by its address, which holds while the elements are tested where they
    // stand. Afterwards the kept one may have moved to the front, so frontRecord must not be used
    // again.
    std::erase_if(document.patterns, [&](const PacxPattern& record) { return &record != &frontRecord; });
    const std::size_t records = m_Editor.GetUndoCount();

    EXPECT_TRUE(m_Editor.ImportPacX(document));
    // A reference to the editor's own list, so it also shows the result of the second import
    // further down.
    const PatternList& patterns = m_Editor.GetPatternList();
    ASSERT_EQ(patterns.Size(), 2u);
    // A known id updates the pattern in place: the pointer is the same and only the name has
    // changed.
    EXPECT_EQ(patterns[0], front);
    EXPECT_EQ(front->GetName(), QStringLiteral("Front renamed"));
    EXPECT_EQ(patterns.FindByGid(backId), nullptr);
    ASSERT_NE(patterns.FindByGid(9001), nullptr);
    EXPECT_EQ(patterns.FindByGid(9001)->GetName(), QStringLiteral("Front copy"));
    // One record for the deletion, one for the new pattern.
    EXPECT_EQ(m_Editor.GetUndoCount(), records + 2);

    // The same document again names exactly the editor's patterns: still
    // true with a pattern record, nothing created or deleted.
    PacxFile again(&m_Editor, true);
    ASSERT_TRUE(again.Read(path));
    // This time the records are told apart by the id of their first instance. The back must be
    // left out again, or the import would create it anew.
    std::erase_if(again.patterns, [&](const PacxPattern& record) {
        return record.instances.front().gid != static_cast<std::uint32_t>(frontId);
    });
    again.patterns[0].instances[0].patternName = QStringLiteral("Front renamed");
    copy.patternName = QStringLiteral("Front copy");
    again.patterns[0].instances.push_back(copy);
    // Both ids and both names now match what the editor holds. The rename in the first import
    // wrote no record either, which is why that count went up by two and not by three.
    EXPECT_TRUE(m_Editor.ImportPacX(again));
    EXPECT_EQ(patterns.Size(), 2u);
    EXPECT_EQ(m_Editor.GetUndoCount(), records + 2);
}

TEST_F(EditorLoading, ImportPacxLoadsOnlyAnAvatarOfItsBareNameBesideTheDocument)
{
    const QString path = SkirtPacx();
    const QString avatar = m_Folder.filePath(QStringLiteral("mine.avt"));
    TandrelTest::WriteFileBytes(avatar, "PK");
    QTemporaryDir elsewhere;
    // A real file in another folder. It has to exist, so that its refusal shows where the search
    // looks and not merely that the file is absent.
    const QString outside = elsewhere.filePath(QStringLiteral("theirs.avt"));
    TandrelTest::WriteFileBytes(outside, "PK");
    // Only the last part of the written path counts, and it is looked for in the document's
    // folder. The path ../../mine.avt becomes mine.avt and is found there, while theirs.avt is
    // not. The final case names a file that is there but is no avatar. An empty second entry means
    // that nothing may be loaded.
    const struct {
        QString written;
        QString loaded;
    } cases[] = {
        {avatar, avatar},
        {QStringLiteral("C:\\Users\\someone\\mine.avt"), avatar},
        {QStringLiteral("../../mine.avt"), avatar},
        {outside, QString()},
        {QStringLiteral(".."), QString()},
        {m_Folder.filePath(QStringLiteral("skirt.pacx")), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        // Emptied for each case, so the comparison covers this import alone.
        m_LoadedAvatars.clear();
        PacxFile document(&m_Editor, true);
        ASSERT_TRUE(document.Read(path));
        // The path is set on the document in memory, which spares a separate file for each case.
        document.avatar.type = QStringLiteral("custom");
        document.avatar.path = c.written;
        // An empty editor: the avatar only, no pattern.
        EXPECT_FALSE(m_Editor.ImportPacX(document));
        EXPECT_TRUE(m_Editor.GetPatternList().IsEmpty());
        // Compares the whole list, so a second call of the loader would fail too.
        EXPECT_EQ(m_LoadedAvatars, c.loaded.isEmpty() ? std::vector<QString>() : std::vector<QString> {c.loaded});
    }
}

TEST_F(EditorLoading, ADxfImportReadsTheFileBeforeTheEditorChanges)
{
    const QString dxf = Data("skirt.dxf");
    ASSERT_TRUE(ImportFile(PatternEditor::IMPORT_DXF, dxf));
    EXPECT_EQ(m_Editor.GetPatternList().Size(), 2u);
    EXPECT_EQ(m_Editor.GetUndoCount(), 1u);
    EXPECT_FALSE(m_Editor.IsModified());
    // A successful import notes its file as the garment's. The failures below must leave this
    // record as it is, along with the outlines.
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), dxf);
    const auto before = Outlines(m_Editor.GetPatternList());

    // Files that do not read leave the garment, with the support address.
    const struct {
        // The kind chooses the reader and with it the message, so both cases can name the same
        // absent file.
        int kind;
        const char* message;
    } failures[] = {
        {PatternEditor::IMPORT_DXF,
            "Failed to Load DXF File. Please send us the file to quickly solve this problem at "},
        {PatternEditor::IMPORT_PARTNER_XML,
            "Failed to Load AMX File. Please send us the file to quickly solve this problem at "},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.kind);
        EXPECT_FALSE(ImportFile(failure.kind, m_Folder.filePath(QStringLiteral("missing.file"))));
        EXPECT_TRUE(LastMessageIs(QLatin1String(failure.message) + QLatin1String(SUPPORT)));
        EXPECT_EQ(Outlines(m_Editor.GetPatternList()), before);
        EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), dxf);
    }

    // The export reads back: merged, the same outlines again.
    const QString exported = m_Folder.filePath(QStringLiteral("exported.dxf"));
    // Two patterns are written and read back beside the two in the editor, which gives four. A
    // plain import leaves the document unmodified, while a merge marks it as modified.
    ASSERT_TRUE(m_Editor.ExportDXF(exported, 0));
    ASSERT_TRUE(ImportFile(PatternEditor::IMPORT_DXF, exported, true));
    ASSERT_EQ(m_Editor.GetPatternList().Size(), 4u);
    EXPECT_EQ(m_Editor.GetUndoCount(), 2u);
    EXPECT_TRUE(m_Editor.IsModified());
}

TEST_F(EditorLoading, ADxfThatGivesNoLineIsRefusedAndChangesNothing)
{
    const QString skirt = Data("skirt.dxf");
    ASSERT_TRUE(ImportFile(PatternEditor::IMPORT_DXF, skirt));
    const auto before = Outlines(m_Editor.GetPatternList());
    const QString nothing = QStringLiteral(
        "Nothing could be imported from the DXF file: it holds no polyline, and no line or circle inside a block.");
    const QString topLevelLine = m_Folder.filePath(QStringLiteral("line.dxf"));
    // One line among the top-level entities and no block at all, so the file reads correctly and
    // still yields nothing.
    TandrelTest::WriteFileBytes(
        topLevelLine, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n1\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDSEC\n0\nEOF\n");
    for (const QString& path : {Data("no-blocks.dxf"), topLevelLine}) {
        SCOPED_TRACE(path.toStdString());
        // Cleared for each file, because the check below wants exactly one message and not just
        // the right one at the end.
        TandrelTest::MessageBoxes().Clear();
        EXPECT_FALSE(ImportFile(PatternEditor::IMPORT_DXF, path));
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {nothing});
        EXPECT_EQ(Outlines(m_Editor.GetPatternList()), before);
        EXPECT_EQ(m_Editor.GetUndoCount(), 1u);
        EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), skirt);
    }
    // A block of one line is imported as a free line, as every plain file.
    const QString blockLine = m_Folder.filePath(QStringLiteral("block.dxf"));
    TandrelTest::WriteFileBytes(blockLine,
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
        "0\nENDBLK\n0\nENDSEC\n0\nEOF\n");
    EXPECT_TRUE(ImportFile(PatternEditor::IMPORT_DXF, blockLine));
    // The import replaced the skirt, as it was not a merge. A single line has no closed outline
    // and so counts as a base shape, not as a pattern.
    EXPECT_TRUE(m_Editor.GetPatternList().IsEmpty());
    EXPECT_EQ(m_Editor.GetBaseShapeList().Size(), 1u);
}

TEST_F(EditorLoading, APlainDxfSaysWhatItReadsAndCountsTheTopLevelEntitiesItLeftOut)
{
    ASSERT_TRUE(
        ImportFile(PatternEditor::IMPORT_DXF, TandrelTest::DataFolder() + QStringLiteral("/dxf/plain-lines-arcs.dxf")));
    // The closed polyline, and nothing of the lines, arcs, circle, ellipse
    // and note beside it.
    EXPECT_TRUE(m_Editor.GetPatternList().IsEmpty());
    EXPECT_EQ(m_Editor.GetBaseShapeList().Size(), 1u);
    // The two messages must come in this order, first the format and then what was left out. The
    // kinds in the second add up to its total: 2 + 1 + 1 + 3 + 1 = 8.
    EXPECT_EQ(TandrelTest::MessageTexts(),
        (std::vector<QString> {
            QStringLiteral("This software fully supports for DXF-AAMA format only, however, the loaded file is not "
                           "formatted in DXF-AAMA. Therefore, its polylines, and the lines and circles inside its "
                           "blocks, will be loaded as base lines."),
            QStringLiteral("8 entities outside the blocks of the DXF file were not imported (2 ARC, 1 CIRCLE, 1 "
                           "ELLIPSE, 3 LINE, 1 MTEXT): outside blocks only POLYLINE entities of layers other than 1, "
                           "8 and 14, and TEXT entities, are read.")}));

    // The program's own file says nothing more after its import.
    const QString exported = m_Folder.filePath(QStringLiteral("exported.dxf"));
    ASSERT_TRUE(ImportFile(PatternEditor::IMPORT_DXF, Data("skirt.dxf")));
    ASSERT_TRUE(m_Editor.ExportDXF(exported, 0));
    // The import of the sample may have said something itself, so only the messages of the
    // reimport are looked at.
    TandrelTest::MessageBoxes().Clear();
    ASSERT_TRUE(ImportFile(PatternEditor::IMPORT_DXF, exported));
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
}

TEST_F(EditorLoading, AnAmxImportMakesPatternsInnerShapesAndTheUsableSeams)
{
    ASSERT_TRUE(ImportFile(PatternEditor::IMPORT_PARTNER_XML, Data("two-panels.amx")));
    const PatternList& patterns = m_Editor.GetPatternList();
    ASSERT_EQ(patterns.Size(), 2u);
    // Looked up by id, as the order of the patterns in the list is not part of what is checked.
    Pattern* front = patterns.FindByGid(11);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetName(), QStringLiteral("Front"));
    ASSERT_EQ(front->GetInternalShapes().Size(), 1u);
    EXPECT_EQ(front->GetInternalShapes()[0]->GetFileId(), 401);
    // The seam to a missing pattern is skipped.
    ASSERT_EQ(m_Editor.GetSeamLinePairList().Size(), 1u);
    const SeamLinePair& pair = *m_Editor.GetSeamLinePairList()[0];
    EXPECT_EQ(pair.GetFileId(), 501);
    EXPECT_FLOAT_EQ(pair.GetFoldValue(), 0.0f);
    // The start line is checked by its own id, which shows that the side was tied to a line and
    // not only to the right pattern.
    EXPECT_EQ(pair.GetFirst().GetStartLine()->GetGid(), 102);
    EXPECT_EQ(pair.GetSecond().GetShape(), patterns.FindByGid(21));
    // The sewing's record, then the load's.
    EXPECT_EQ(m_Editor.GetUndoCount(), 2u);
    EXPECT_FALSE(m_Editor.IsModified());

    // An invisible placement leaves the import.
    QString text = QString::fromStdString(TandrelTest::FileBytes(Data("two-panels.amx")));
    // The text must match the sample to the character. If it did not, nothing would be replaced,
    // both patterns would come in and the size check below would fail.
    text.replace(QStringLiteral("gid=\"21\" placement=\"\" orientation=\"180\" offset=\"50\" visible=\"true\""),
        QStringLiteral("gid=\"21\" placement=\"\" orientation=\"180\" offset=\"50\" visible=\"false\""));
    const QString hidden = m_Folder.filePath(QStringLiteral("hidden.amx"));
    TandrelTest::WriteFileBytes(hidden, text.toStdString());
    ASSERT_TRUE(ImportFile(PatternEditor::IMPORT_PARTNER_XML, hidden));
    // The same list reference as above now shows the second import, which replaced the first. With
    // the back hidden, the seam has only one pattern left and goes as well.
    ASSERT_EQ(patterns.Size(), 1u);
    EXPECT_EQ(patterns[0]->GetFileId(), 11);
    EXPECT_TRUE(m_Editor.GetSeamLinePairList().IsEmpty());
}

// Starts its tests from the imported AMX sample and keeps the text of that file, so a test alters
// a few attributes and applies the result to the patterns that came from it.
class XmlGarmentUpdate : public EditorLoading {
protected:
    void SetUp() override
    {
        // Runs first, because the import below needs the hooks and the frame.
        EditorLoading::SetUp();
        ASSERT_TRUE(ImportFile(PatternEditor::IMPORT_PARTNER_XML, Data("two-panels.amx")));
        m_Text = QString::fromStdString(TandrelTest::FileBytes(Data("two-panels.amx")));
    }
    // Writes the text under one fixed name, overwriting the last one. The xml ending leads
    // LoadXmlGarment past the PacX route.
    bool Apply(const QString& text)
    {
        const QString path = m_Folder.filePath(QStringLiteral("update.xml"));
        TandrelTest::WriteFileBytes(path, text.toStdString());
        return m_Editor.LoadXmlGarment(path);
    }
    // Works on a copy, so m_Text stays as the file has it and can be applied later to go back. It
    // replaces all places that match and returns the text unchanged if there are none.
    QString Changed(const char* from, const char* to) const
    {
        return QString(m_Text).replace(QLatin1String(from), QLatin1String(to));
    }
    QString m_Text;
};

TEST_F(XmlGarmentUpdate, TheSameDocumentChangesNoPatternYetReportsItsParts)
{
    const auto before = Outlines(m_Editor.GetPatternList());
    // Noted to show that an unchanged inner shape stays the same object and is not rebuilt from
    // the document.
    Shape2D* inner = m_Editor.GetPatternList().FindByGid(11)->GetInternalShapes()[0];
    EXPECT_TRUE(Apply(m_Text));
    EXPECT_EQ(m_Editor.GetPatternList().Size(), 2u);
    EXPECT_EQ(Outlines(m_Editor.GetPatternList()), before);
    EXPECT_EQ(m_Editor.GetPatternList().FindByGid(11)->GetInternalShapes()[0], inner);
    EXPECT_EQ(m_Editor.GetSeamLinePairList().Size(), 1u);
    Pattern* back = m_Editor.GetPatternList().FindByGid(21);
    // The document gives the back an offset of 50 and an orientation of 180 but an empty
    // placement. The offset is not taken over, the angle is.
    EXPECT_FLOAT_EQ(back->GetArrangementOffset(), 0.0f);
    EXPECT_FLOAT_EQ(back->GetArrangementAngle(), 180.0f);
}

TEST_F(XmlGarmentUpdate, RenamesReplacesInnerShapesAndDeletesHiddenPatterns)
{
    // One document carries three changes at once: a new name, another id for the inner shape, and
    // a hidden back pattern. A new id means another shape, so the old one is removed and a new one
    // made.
    QString text = Changed("name=\"Front\"", "name=\"Front Panel\"");
    text.replace(QStringLiteral("internallines gid=\"401\""), QStringLiteral("internallines gid=\"402\""));
    text.replace(QStringLiteral("gid=\"21\" placement=\"\" orientation=\"180\" offset=\"50\" visible=\"true\""),
        QStringLiteral("gid=\"21\" placement=\"\" orientation=\"180\" offset=\"50\" visible=\"false\""));
    const std::size_t records = m_Editor.GetUndoCount();
    EXPECT_TRUE(Apply(text));
    const PatternList& patterns = m_Editor.GetPatternList();
    ASSERT_EQ(patterns.Size(), 1u);
    Pattern* front = patterns.FindByGid(11);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetName(), QStringLiteral("Front Panel"));
    ASSERT_EQ(front->GetInternalShapes().Size(), 1u);
    EXPECT_EQ(front->GetInternalShapes()[0]->GetFileId(), 402);
    // The new shape must hang below the pattern as well as stand in its list of inner shapes.
    EXPECT_EQ(front->GetInternalShapes()[0]->GetParent(), front);
    // The seam lost its second pattern.
    EXPECT_TRUE(m_Editor.GetSeamLinePairList().IsEmpty());
    // The inner shape's removal and the pattern's deletion have records.
    EXPECT_GE(m_Editor.GetUndoCount(), records + 2);
    // The deletion of the pattern is the newest record, so a single undo is enough to bring the
    // back in again.
    m_Editor.Undo();
    EXPECT_EQ(patterns.Size(), 2u);
}

// The sew line 103 of the front (from (200, 300) to the next corner) with
// these points between its ends; "5" is a point on a cubic Bezier chain.
QString FrontSewLine103(const char* points)
{
    // The points go into the markup as they are, so they have to be complete elements. An empty
    // text gives the same string as FRONT_SEW_LINE_103.
    return QStringLiteral("<sewline gid=\"103\"><piece><startpt x=\"200\" y=\"300\" type=\"1\"/>%1</piece></sewline>")
        .arg(QLatin1String(points));
}

// The search text for the line as the sample holds it. It must agree with the file to the
// character, or the replacement does nothing.
constexpr const char* FRONT_SEW_LINE_103
    = "<sewline gid=\"103\"><piece><startpt x=\"200\" y=\"300\" type=\"1\"/></piece></sewline>";

// A square of 900 m whose left side holds a line of 0.11 after three and a
// half sides.
constexpr const char* HUGE_FRONT_SEW_LINES = R"(<sewlines>
      <sewline gid="101"><piece><startpt x="0" y="0" type="1"/></piece></sewline>
      <sewline gid="102"><piece><startpt x="900000" y="0" type="1"/></piece></sewline>
      <sewline gid="103"><piece><startpt x="900000" y="900000" type="1"/></piece></sewline>
      <sewline gid="104"><piece><startpt x="0" y="900000" type="1"/></piece></sewline>
      <sewline gid="105"><piece><startpt x="0" y="450000" type="1"/></piece></sewline>
      <sewline gid="106"><piece><startpt x="0" y="449999.89" type="1"/><pt x="0" y="0" type="1"/></piece></sewline>
    </sewlines>)";

// The text with the front's sew lines replaced.
QString ReplacedFrontSewLines(const QString& text, const char* sewLines)
{
    // The closing quote is left off on purpose of the match, so that the name is found as Front
    // and, after the rename, as Front Panel.
    const qsizetype front = text.indexOf(QLatin1String("name=\"Front"));
    // The search starts at the front's name, which leads to the first block of sew lines after it
    // and not to one of an earlier part.
    const qsizetype start = text.indexOf(QLatin1String("<sewlines>"), front);
    const qsizetype end = text.indexOf(QLatin1String("</sewlines>"), start);
    // With a mark not found the text comes back unchanged, and the caller's check that a case
    // differs from its base then stops the test.
    if (front < 0 || start < 0 || end < 0)
        return text;
    // sizeof counts the closing zero, so one is taken off: the end tag has 11 characters, and the
    // replaced span runs from the opening tag to the end of the closing one.
    return QString(text).replace(start, end + qsizetype(sizeof("</sewlines>")) - 1 - start, QLatin1String(sewLines));
}

TEST_F(XmlGarmentUpdate, ADocumentThatCannotBeAppliedWholeChangesNothing)
{
    // The cases also carry this rename, which is valid by itself. A document applied in part would
    // show up as a pattern named Front Panel.
    const QString renamed = Changed("name=\"Front\"", "name=\"Front Panel\"");
    const auto front103 = [&](const char* points) {
        return QString(renamed).replace(QLatin1String(FRONT_SEW_LINE_103), FrontSewLine103(points));
    };
    // Coordinates are in millimetres, so 900000 is 900 m and -2e6 lies 2 km out. A chain of one
    // piece takes 2 control points and one of two pieces takes 5, hence the refusal of 1, 3 and 4.
    // In the last case the line starts 3.15 km into 3.6 km, at 0.875 of the outline. Its length is
    // about 3e-8 of the whole, while neighbouring floats there are about 6e-8 apart.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"a sew line without an id: three ids for four lines",
            QString(renamed).replace(QStringLiteral("sewline gid=\"101\""), QStringLiteral("sewline gid=\"0\""))},
        {"an internal line record without a line id",
            QString(renamed).replace(
                QStringLiteral("internalline gid=\"411\""), QStringLiteral("internalline gid=\"0\""))},
        // A chain of k pieces has 3k - 1 control points; one makes a line
        // of no length that the cloth build cannot place.
        {"a sew line of one cubic point", front103("<pt x=\"100\" y=\"330\" type=\"5\"/>")},
        {"a sew line of one cubic point of the other cubic type", front103("<pt x=\"100\" y=\"330\" type=\"6\"/>")},
        {"a sew line of three cubic points",
            front103("<pt x=\"150\" y=\"330\" type=\"5\"/><pt x=\"100\" y=\"340\" type=\"5\"/>"
                     "<pt x=\"50\" y=\"330\" type=\"5\"/>")},
        {"a sew line of four cubic points",
            front103("<pt x=\"160\" y=\"330\" type=\"5\"/><pt x=\"120\" y=\"340\" type=\"5\"/>"
                     "<pt x=\"80\" y=\"330\" type=\"5\"/><pt x=\"40\" y=\"340\" type=\"5\"/>")},
        {"an internal line of one cubic point",
            QString(renamed).replace(QStringLiteral("<pt x=\"140\" y=\"100\" type=\"0\"/>"),
                QStringLiteral("<pt x=\"100\" y=\"120\" type=\"5\"/><pt x=\"140\" y=\"100\" type=\"1\"/>"))},
        // The back becomes a new pattern, with a curve it cannot build.
        {"a new pattern's sew line of one cubic point",
            QString(renamed)
                .replace(QStringLiteral("pos gid=\"21\""), QStringLiteral("pos gid=\"22\""))
                .replace(QStringLiteral("normalPos gid=\"21\""), QStringLiteral("normalPos gid=\"22\""))
                .replace(QStringLiteral("<sewline gid=\"303\"><piece><startpt x=\"200\" y=\"300\" type=\"1\"/>"),
                    QStringLiteral("<sewline gid=\"303\"><piece><startpt x=\"200\" y=\"300\" type=\"1\"/>"
                                   "<pt x=\"100\" y=\"330\" type=\"5\"/>"))},
        {"a sew line beyond a kilometre", front103("<pt x=\"1e30\" y=\"330\" type=\"1\"/>")},
        {"an internal line beyond a kilometre",
            QString(renamed).replace(QStringLiteral("<startpt x=\"60\" y=\"100\" type=\"1\"/>"),
                QStringLiteral("<startpt x=\"60\" y=\"-2e6\" type=\"1\"/>"))},
        // A line of 0.11 on an outline of 3.6 km: its start and end round to
        // one outline parameter, and the cloth build cannot place it.
        {"a line too short for its outline to give it a span", ReplacedFrontSewLines(renamed, HUGE_FRONT_SEW_LINES)},
    };
    const std::size_t records = m_Editor.GetUndoCount();
    const auto before = Outlines(m_Editor.GetPatternList());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared with the renamed text, not the original one, since the rename alone already
        // makes a difference. This catches a search text that no longer matches the sample.
        ASSERT_NE(c.text, renamed);
        TandrelTest::MessageBoxes().Clear();
        EXPECT_FALSE(Apply(c.text));
        EXPECT_TRUE(LastMessageIs(QStringLiteral("Invalid file format.")));
        EXPECT_EQ(m_Editor.GetPatternList().FindByGid(11)->GetName(), QStringLiteral("Front"));
        // The back must still be there under its old id, also in the case that gives it a new one.
        EXPECT_NE(m_Editor.GetPatternList().FindByGid(21), nullptr);
        EXPECT_EQ(Outlines(m_Editor.GetPatternList()), before);
        EXPECT_EQ(m_Editor.GetUndoCount(), records);
        // The garment still builds.
        EXPECT_TRUE(m_Editor.Synchronize(true, false));
    }
}

TEST_F(EditorLoading, AnAmxImportOfOutlinesTheBuilderCannotBuildChangesNothing)
{
    const QString text = QString::fromStdString(TandrelTest::FileBytes(Data("two-panels.amx")));
    const struct {
        const char* name;
        const char* points;
    } cases[] = {
        {"a sew line of one cubic point", "<pt x=\"100\" y=\"330\" type=\"5\"/>"},
        {"a sew line beyond a kilometre", "<pt x=\"1e30\" y=\"330\" type=\"1\"/>"},
    };
    const QString path = m_Folder.filePath(QStringLiteral("unbuildable.amx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the sew line is changed here. The editor is empty at the start, so a refusal must
        // leave no pattern and no record.
        const QString changed = QString(text).replace(QLatin1String(FRONT_SEW_LINE_103), FrontSewLine103(c.points));
        // Stops the case if the search text was not found, because the unchanged sample would
        // import without trouble.
        ASSERT_NE(changed, text);
        TandrelTest::WriteFileBytes(path, changed.toStdString());
        EXPECT_FALSE(ImportFile(PatternEditor::IMPORT_PARTNER_XML, path));
        EXPECT_TRUE(LastMessageIs(
            QLatin1String("Failed to Load AMX File. Please send us the file to quickly solve this problem at ")
            + QLatin1String(SUPPORT)));
        EXPECT_TRUE(m_Editor.GetPatternList().IsEmpty());
        EXPECT_EQ(m_Editor.GetUndoCount(), 0u);
    }
}

TEST_F(XmlGarmentUpdate, CubicSewLinesOfWholeChainsAreApplied)
{
    // The smallest two counts that fit the rule of 3k - 1 control points: 2 for one piece and 5
    // for two.
    const struct {
        const char* points;
        std::size_t controls;
    } cases[] = {
        {"<pt x=\"150\" y=\"330\" type=\"5\"/><pt x=\"50\" y=\"330\" type=\"5\"/>", 2},
        {"<pt x=\"180\" y=\"330\" type=\"5\"/><pt x=\"140\" y=\"330\" type=\"5\"/>"
         "<pt x=\"100\" y=\"330\" type=\"5\"/><pt x=\"60\" y=\"330\" type=\"5\"/>"
         "<pt x=\"20\" y=\"330\" type=\"5\"/>",
            5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controls);
        EXPECT_TRUE(Apply(QString(m_Text).replace(QLatin1String(FRONT_SEW_LINE_103), FrontSewLine103(c.points))));
        const Pattern* front = m_Editor.GetPatternList().FindByGid(11);
        ASSERT_NE(front, nullptr);
        // The line keeps its id 103 while its kind changes from straight to cubic, so it can still
        // be found by it.
        const Line* curve = front->FindLineById(103);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->GetKind(), Line::CUBIC_BEZIER);
        // The points between the ends become the control points; the start point is not counted
        // among them.
        EXPECT_EQ(curve->GetControlPoints().Size(), c.controls);
        EXPECT_TRUE(m_Editor.Synchronize(true, false));
        // Back to the straight line for the next case.
        EXPECT_TRUE(Apply(m_Text));
    }
}

TEST_F(XmlGarmentUpdate, SewingChangesAreTakenOverAndNewRecordsAdded)
{
    // The existing seam moves to another line; the other seam now finds
    // its patterns.
    QString text = Changed("posId=\"11\" gid=\"102\"", "posId=\"11\" gid=\"101\"");
    text.replace(QStringLiteral("partsId=\"9\" posId=\"99\" gid=\"999\""), QStringLiteral("partsId=\"2\" posId=\"21\" gid=\"302\""));
    EXPECT_TRUE(Apply(text));
    const SeamLinePairList& pairs = m_Editor.GetSeamLinePairList();
    ASSERT_EQ(pairs.Size(), 2u);
    EXPECT_EQ(pairs[0]->GetFirst().GetStartLine()->GetGid(), 101);
    EXPECT_EQ(pairs[1]->GetFileId(), 502);
    EXPECT_FLOAT_EQ(pairs[1]->GetFoldValue(), 1.0f);
}

TEST_F(XmlGarmentUpdate, SeamSidesOffTheirLinesLeaveThePairAsItWas)
{
    const SeamLinePair& pair = *m_Editor.GetSeamLinePairList()[0];
    // Copied out as numbers, and the pair is fetched from the list again in the loop, so the check
    // does not depend on the update keeping the same object.
    const float start = pair.GetFirst().GetStartParameter();
    const float end = pair.GetFirst().GetEndParameter();
    // Ratios run from 0 to 1 along a line. The first two sides leave that range on the outline,
    // one with both values and one only at its end; the third does so on the inner shape.
    const char* sides[] = {
        R"(<side partsId="1" posId="11" gid="102" isReverse="false"><s ratio="5" gid="102"/><s ratio="-3" gid="102"/></side>)",
        R"(<side partsId="1" posId="11" gid="102" isReverse="false"><s ratio="0.2" gid="102"/><s ratio="1e30" gid="102"/></side>)",
        R"(<side partsId="1" posId="11" gid="401" isReverse="false"><s ratio="7" gid="411"/></side>)",
    };
    for (const char* side : sides) {
        SCOPED_TRACE(side);
        // The answer is still true: a side that cannot be used costs only its own seam change, not
        // the rest of the document.
        EXPECT_TRUE(
            Apply(Changed(R"(<side partsId="1" posId="11" gid="102" isMirrored="false" isReverse="false"/>)", side)));
        ASSERT_EQ(m_Editor.GetSeamLinePairList().Size(), 1u);
        EXPECT_EQ(m_Editor.GetSeamLinePairList()[0]->GetFirst().GetStartLine()->GetGid(), 102);
        EXPECT_FLOAT_EQ(m_Editor.GetSeamLinePairList()[0]->GetFirst().GetStartParameter(), start);
        EXPECT_FLOAT_EQ(m_Editor.GetSeamLinePairList()[0]->GetFirst().GetEndParameter(), end);
        EXPECT_TRUE(m_Editor.Synchronize(true, false));
    }
}

TEST(XmlGarmentSewing, SidesAreUsableOnlyWithRatiosOnTheirLines)
{
    // Builds a seam in which only the first side varies. The second names a line without segments,
    // which stands for the whole line, so it never decides the result.
    const auto seam = [](bool inner, std::vector<AmxSeamSegment> segments) {
        AmxSeam made;
        made.sides.resize(2);
        made.sides[0].gid = 102;
        made.sides[0].onInternalShape = inner;
        made.sides[0].segments = std::move(segments);
        made.sides[1].gid = 304;
        return made;
    };
    // On an outline, fewer than two segments mean the whole line, so the ratio 7 of a single
    // segment is not looked at. With two, their ratios are the start and the end; both must lie in
    // 0 to 1, ends included, and may run backwards. An inner shape needs at least one segment, and
    // there a single ratio of 7 does count and is refused.
    const struct {
        const char* name;
        AmxSeam seam;
        bool usable;
        float start;
        float end;
    } cases[] = {
        {"a whole line", seam(false, {}), true, 0.0f, 1.0f},
        {"one segment: the whole line", seam(false, {{7.0f, 102}}), true, 0.0f, 1.0f},
        {"a part of a line", seam(false, {{0.2f, 102}, {0.8f, 102}}), true, 0.2f, 0.8f},
        {"the line's own ends", seam(false, {{1.0f, 102}, {0.0f, 102}}), true, 1.0f, 0.0f},
        {"beyond the end", seam(false, {{0.2f, 102}, {1.5f, 102}}), false, 0.0f, 0.0f},
        {"before the start", seam(false, {{-0.1f, 102}, {0.5f, 102}}), false, 0.0f, 0.0f},
        {"an inner shape", seam(true, {{0.25f, 411}, {0.75f, 412}}), true, 0.25f, 0.75f},
        {"an inner shape beyond its line", seam(true, {{7.0f, 411}}), false, 0.0f, 0.0f},
        {"an inner shape without segments", seam(true, {}), false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SewingRecord record;
        ASSERT_EQ(SewingRecordFromAmxSeam(c.seam, record), c.usable);
        // A refused seam promises nothing about the record, so its parameters are not read.
        if (!c.usable)
            continue;
        EXPECT_FLOAT_EQ(record.m_Sides[0].m_StartParameter, c.start);
        EXPECT_FLOAT_EQ(record.m_Sides[0].m_EndParameter, c.end);
    }
}

TEST_F(EditorLoading, SewingRecordsGiveFoldValuesAndSkipMissingPatterns)
{
    // The values follow sin((angle - 180) / 2). A flat seam of 180 gives 0, the two extremes give
    // sin(90) = 1 and sin(-90) = -1, and 270 gives sin(45), about 0.707.
    const struct {
        float angle;
        float fold;
    } folds[] = {{180.0f, 0.0f}, {360.0f, 1.0f}, {0.0f, -1.0f}, {270.0f, std::sin(0.25f * 3.1415927f)}};
    for (const auto& f : folds)
        EXPECT_NEAR(SewingFoldValue(f.angle), f.fold, 1e-6f) << f.angle;

    AmxReader reader;
    ASSERT_TRUE(reader.Load(Data("two-panels.amx")));
    // The pointers lead into the reader's own parts, so the reader has to live as long as they are
    // used.
    std::vector<const AmxPart*> parts;
    for (const AmxPart& part : reader.parts)
        parts.push_back(&part);
    m_Editor.GetPatternList().ImportAmxParts(&m_Editor, parts, 0);
    m_Editor.AddSeamPairsFromSewingRecords(reader.seams);
    // The document holds two seams, and the second names a pattern that is not there. It is passed
    // over without stopping the first.
    EXPECT_EQ(m_Editor.GetSeamLinePairList().Size(), 1u);
    EXPECT_EQ(m_Editor.GetUndoCount(), 1u);
    // One undo takes every added pair back, one redo brings them again.
    SeamLinePair* added = m_Editor.GetSeamLinePairList()[0];
    m_Editor.Undo();
    EXPECT_EQ(m_Editor.GetSeamLinePairList().Size(), 0u);
    m_Editor.Redo();
    ASSERT_EQ(m_Editor.GetSeamLinePairList().Size(), 1u);
    EXPECT_EQ(m_Editor.GetSeamLinePairList()[0], added);
    // A record is pushed even when no record is usable.
    m_Editor.AddSeamPairsFromSewingRecords({reader.seams[1]});
    // seams[1] is the one without its pattern, so the number of pairs stays at 1 while the records
    // go from 1 to 2.
    EXPECT_EQ(m_Editor.GetSeamLinePairList().Size(), 1u);
    EXPECT_EQ(m_Editor.GetUndoCount(), 2u);
    // The patterns came in without a record: they go as the scene root
    // releases them, after the pairs' records.
    const std::vector<Pattern*> made = m_Editor.GetPatternList().Items();
    // The pointers were copied out beforehand, as the list can no longer be asked for them after
    // Clear.
    m_Editor.Clear();
    for (Pattern* pattern : made)
        g_Library.ReleasePattern(pattern);
}

TEST_F(EditorLoading, WriteXmlNamesThePresetOfTheAvatarFileExactly)
{
    // The name is compared with case, its ending included: man_west is known, Man_west is not, and
    // neither is the woman's file when it ends in AVT. Anything not known is written as custom.
    const struct {
        const char* file;
        const char* preset;
    } cases[] = {
        {"woman_west_V0_2_2.avt", "woman_west"},
        {"man_west_V0_1_1.avt", "man_west"},
        {"Man_west_V0_1_1.avt", "custom"},
        {"kid_V0_1_2.avt", "kid"},
        {"woman_west_V0_2_2.AVT", "custom"},
        {"mine.avt", "custom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // None of these files is created. The preset comes from the name in the record alone.
        g_Library.GetFileRecord(SceneFileAvatar).SetFile(m_Folder.filePath(QLatin1String(c.file)));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        std::vector<std::int32_t> gids;
        EXPECT_TRUE(m_Editor.WriteXml(writer, gids));
        EXPECT_TRUE(buffer.data().contains(QByteArray("AvatarName=\"") + c.preset + "\"")) << buffer.data().constData();
    }
}

TEST_F(EditorLoading, ExportDxfWithoutPatternsWritesNothing)
{
    const QString path = m_Folder.filePath(QStringLiteral("empty.dxf"));
    // Refused before the file is opened for writing, so not even an empty one is left behind.
    EXPECT_FALSE(m_Editor.ExportDXF(path, 0));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ImportedOutlineMatch, DifferencesBeyondATenthOrInLinesAskForARebuild)
{
    const std::vector<vec2> square {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<std::int32_t> corners(4, 0);
    const std::vector<std::int32_t> ids {1, 2, 3, 4};
    // The editor takes no part here; the shape is built directly with a line id for each of its
    // four corners.
    Shape2D shape(square, corners, nullptr, true, false, ids);
    // Moves one corner in a copy, so the square stays as the base for the other cases.
    const auto moved = [&](std::size_t index, vec2 by) {
        std::vector<vec2> points = square;
        points[index] += by;
        return points;
    };
    // True means that the lines must be rebuilt. The tolerance holds for each coordinate by
    // itself: 0.09 on both axes is a distance of about 0.127 and still passes, while 0.11 on one
    // axis does not. The case with five points keeps four ids, because the added point of kind 3
    // belongs to a curve and is no corner.
    const struct {
        const char* name;
        std::vector<vec2> points;
        std::vector<std::int32_t> kinds;
        std::vector<std::int32_t> ids;
        bool differs;
    } cases[] = {
        {"same", square, corners, ids, false},
        {"within a tenth", moved(2, vec2(0.09f, -0.09f)), corners, ids, false},
        {"beyond a tenth", moved(2, vec2(0.0f, 0.11f)), corners, ids, true},
        {"another line id", square, corners, {1, 2, 7, 4}, true},
        {"a curve point more", {{0, 0}, {50, -10}, {100, 0}, {100, 100}, {0, 100}}, {0, 3, 0, 0, 0}, ids, true},
        {"a corner less", {{0, 0}, {100, 0}, {100, 100}}, {0, 0, 0}, {1, 2, 3}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shape.MatchLinesToImportIds(c.points, c.kinds, true, c.ids), c.differs) << c.name;
}

} // namespace
