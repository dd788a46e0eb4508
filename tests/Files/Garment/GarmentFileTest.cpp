// Garment files of every form into the scene and the skirt written out:
// the header fields each version carries, the text form, packages, merging,
// and files that are refused before anything changes.
#include "Files/Garment/GarmentFixture.h"

#include "Common/Compression.h"
#include "Common/ZipArchive.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Geometry/RecordFile.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

void AddInt32(std::string& bytes, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff);
}

// A garment without patterns as the writer of that version laid it out:
// the version, the save format from 63, the cloth id from 61, two empty
// lists, and from 65 the measurement flag 0 (no cloth, no measurements).
std::string EmptyGarment(std::uint32_t version, std::int32_t saveFormat, const std::string& clothId)
{
    std::string bytes;
    AddInt32(bytes, static_cast<std::int32_t>(version));
    if (version >= 63)
        AddInt32(bytes, saveFormat);
    if (version >= 61) {
        AddInt32(bytes, static_cast<std::int32_t>(clothId.size()));
        bytes += clothId;
    }
    AddInt32(bytes, 0);
    AddInt32(bytes, 0);
    if (version >= 65)
        bytes += '\0';
    return bytes;
}

void WriteGzipText(const QString& path, const std::string& text)
{
    ASSERT_TRUE(WriteCompressed(path, true, [&text](FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    }));
}

class GarmentFiles : public GarmentFixture {
protected:
    // What must stay when a file is refused.
    struct SceneState {
        std::vector<Pattern*> patterns;
        ClothController* cloth;
        QString clothId;
        QString record;
        int saveFormat;
    };
    SceneState State()
    {
        const PatternList& list = Editor().GetPatternList();
        return {std::vector<Pattern*>(list.begin(), list.end()), Cloth(), ClothId,
            g_Library.GetFileRecord(SceneFileGarment).FilePath(), Editor().GetGarmentSaveFormat()};
    }
    void ExpectUnchanged(const SceneState& before, const char* what)
    {
        const SceneState after = State();
        EXPECT_EQ(after.patterns, before.patterns) << what;
        EXPECT_EQ(after.cloth, before.cloth) << what;
        EXPECT_EQ(after.clothId, before.clothId) << what;
        EXPECT_EQ(after.record, before.record) << what;
        EXPECT_EQ(after.saveFormat, before.saveFormat) << what;
    }
    // The front and the back textured with the pictures, listed in the
    // scene root as a texture loaded for a pattern is.
    void TextureFrontAndBack(const QString& front, const QString& back)
    {
        for (const auto& [pattern, path] :
            {std::pair {&m_Garment->GetFront(), front}, std::pair {&m_Garment->GetBack(), back}}) {
            auto* texture = new Texture(path, QString());
            g_Library.AddTexture(texture);
            pattern->SetTexture(texture, 0);
        }
    }
    // The scene emptied and the garment file or package, or the project,
    // at the path loaded into it, with no message before it.
    void Reload(const QString& path)
    {
        View().ClearCloth();
        Editor().Clear();
        g_Library.GetFileRecord(SceneFileGarment).SetFile(QStringLiteral("NULL"));
        MessageBoxes().Clear();
        if (path.endsWith(QLatin1String(".ZPrj")))
            ASSERT_TRUE(View().LoadProject(path, &Editor(), ClothId));
        else
            Load(path);
    }
    // The skirt with its cloth, saved.
    std::string SavedSkirt(const char* name)
    {
        BuildCloth();
        EXPECT_TRUE(m_Frame->WriteClothFile(Temp(name)));
        return FileBytes(Temp(name));
    }
};

} // namespace

TEST_F(GarmentFiles, EachVersionCarriesTheHeaderFieldsOfItsTime)
{
    struct Case {
        std::uint32_t version;
        std::int32_t saveFormat;
        const char* expectedId;
        int expectedFormat;
    };
    const Case cases[] = {
        {60, 3, "", 0}, // neither field: the id becomes empty
        {62, 3, "id-62", 0}, // the id, no save format
        {64, 3, "id-64", 3},
        {65, 1, "id-65", 1}, // and the measurement flag
        {75, 3, "id-75", 3},
    };
    for (const Case& c : cases) {
        const std::string id = "id-" + std::to_string(c.version);
        const QString path = Temp("empty.pac");
        WriteFileBytes(path, EmptyGarment(c.version, c.saveFormat, id));
        ClothId = QStringLiteral("before");
        Editor().SetGarmentSaveFormat(1);
        Load(path);
        EXPECT_EQ(ClothId, QString::fromLatin1(c.expectedId)) << c.version;
        EXPECT_EQ(Editor().GetGarmentSaveFormat(), c.expectedFormat) << c.version;
        EXPECT_TRUE(Editor().GetPatternList().IsEmpty()) << c.version;
        EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), path) << c.version;
        EXPECT_TRUE(MessageTexts().empty()) << c.version;
    }
}

TEST_F(GarmentFiles, TheTextFormIsGzippedAndHasItsClothLine)
{
    const QString path = Temp("old.pac");
    WriteGzipText(path, "Tandrel Pattern and Cloth File Format 48\nPatternCount: 0\nSeamLinePairCount 0\nDeforZelm\n");
    ClothId = QStringLiteral("before");
    Editor().SetGarmentSaveFormat(3);
    Load(path);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(ClothId, QString());
    EXPECT_EQ(Editor().GetGarmentSaveFormat(), 0);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), path);
    // The temporary twin of the decompressed text is gone.
    QString twin;
    MakeTempFileName(path, twin);
    EXPECT_FALSE(QFileInfo::exists(twin));

    // Without the line the state cannot be found.
    const QString noLine = Temp("noline.pac");
    WriteGzipText(noLine, "Tandrel Pattern and Cloth File Format 48\nPatternCount: 0\nSeamLinePairCount 0\n");
    Load(noLine);
    EXPECT_EQ(MessageTexts(), std::vector<QString> {QStringLiteral("Failed to load because of this file is corrupted")});
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), path);
}

TEST_F(GarmentFiles, RefusedFilesChangeNothing)
{
    const std::string skirt = SavedSkirt("skirt.pac");
    ASSERT_GT(skirt.size(), 1000u);
    Load(Temp("skirt.pac"));
    ASSERT_EQ(Editor().GetPatternList().Size(), 2u);
    ASSERT_NE(Cloth(), nullptr);
    ASSERT_TRUE(MessageTexts().empty());

    const std::string newer = "\x4c" + skirt.substr(1);
    const std::string zero = std::string(4, '\0') + skirt.substr(4);
    // A text file that is a gzip header and nothing whole after it.
    const std::string brokenGzip = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x01\x02", 12);
    const QString corrupted = QStringLiteral("Failed to load because of this file is corrupted");
    const QString higher = QStringLiteral("Failed to load because this file was created by higher version.");
    struct Case {
        const char* name;
        std::string bytes;
        QString message;
    };
    const Case binary[] = {
        {"version 76", newer, higher},
        {"version 0", zero, corrupted},
        {"cut in the cloth state", skirt.substr(0, skirt.size() - 400), corrupted},
        {"cut in the patterns", skirt.substr(0, 40), corrupted},
        {"broken gzip", brokenGzip, corrupted},
    };
    for (const Case& c : binary) {
        const SceneState before = State();
        MessageBoxes().Clear();
        WriteFileBytes(Temp("refused.pac"), c.bytes);
        Load(Temp("refused.pac"));
        EXPECT_EQ(MessageTexts(), std::vector<QString> {c.message}) << c.name;
        ExpectUnchanged(before, c.name);
    }
    const Case text[] = {
        {"text version 76", "Tandrel Pattern and Cloth File Format 76\nPatternCount: 0\n", higher},
        {"text version 0", "Tandrel Pattern and Cloth File Format 0\nPatternCount: 0\n", corrupted},
        {"no header line", "PatternCount: 0\nSeamLinePairCount 0\nDeforZelm\n", corrupted},
    };
    for (const Case& c : text) {
        const SceneState before = State();
        MessageBoxes().Clear();
        WriteGzipText(Temp("refused.pac"), c.bytes);
        Load(Temp("refused.pac"));
        EXPECT_EQ(MessageTexts(), std::vector<QString> {c.message}) << c.name;
        ExpectUnchanged(before, c.name);
    }
    // A package without a garment in it.
    WriteFileBytes(Temp("notes.txt"), "no garment");
    ASSERT_TRUE(ZipFiles(Temp("empty.zpac"), {Temp("notes.txt")}));
    const SceneState before = State();
    MessageBoxes().Clear();
    Load(Temp("empty.zpac"));
    EXPECT_EQ(MessageTexts(), std::vector<QString> {corrupted});
    ExpectUnchanged(before, "package without a garment");
    // A missing file says nothing.
    MessageBoxes().Clear();
    Load(Temp("missing.pac"));
    EXPECT_TRUE(MessageTexts().empty());
    ExpectUnchanged(before, "missing file");
}

TEST_F(GarmentFiles, AParticlePathEntryPastTheMeshRefusesTheGarment)
{
    SavedSkirt("skirt.pac");
    View().ClearCloth();
    Load(Temp("skirt.pac"));
    ASSERT_NE(Cloth(), nullptr);
    const auto firstPath = [this]() -> std::vector<std::uint32_t>& {
        return Editor().GetPatternList()[0]->GetLineList()[0]->GetParticlePath();
    };
    const std::uint32_t meshVertices = Editor().GetPatternList()[0]->GetMeshVertexCount();
    ASSERT_GT(meshVertices, 0u);
    ASSERT_GE(firstPath().size(), 3u);
    const std::uint32_t kept = firstPath()[2];
    const struct {
        const char* name;
        std::uint32_t entry;
    } cases[] = {
        {"the first vertex past the mesh", meshVertices},
        {"one byte of the entry changed", 0x87000000u | kept},
    };
    for (const auto& c : cases) {
        // The writer stores the path as it finds it.
        std::vector<std::uint32_t>& path = firstPath();
        path[2] = c.entry;
        ASSERT_TRUE(m_Frame->WriteClothFile(Temp("damaged.pac"))) << c.name;
        path[2] = kept;
        const SceneState before = State();
        MessageBoxes().Clear();
        Load(Temp("damaged.pac"));
        EXPECT_EQ(
            MessageTexts(), std::vector<QString> {QStringLiteral("Failed to load because of this file is corrupted")})
            << c.name;
        ExpectUnchanged(before, c.name);
    }
}

TEST_F(GarmentFiles, TheFileOpensWithVersion75AndEndsWithTheFlagByteAfterTheState)
{
    const std::string bytes = SavedSkirt("skirt.pac");
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x4b\0\0\0\0\0\0\0", 8)); // version 75, save format 0
    // No avatar with size presets: the state, one 0 byte, nothing after.
    RecordFile state;
    Cloth()->WriteState(state.Get());
    const std::vector<std::uint8_t> stateBytes = state.Bytes();
    const std::string expectedTail = std::string(stateBytes.begin(), stateBytes.end()) + '\0';
    ASSERT_GT(bytes.size(), expectedTail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expectedTail.size()), expectedTail);
    EXPECT_FALSE(Editor().IsModified());
}

TEST_F(GarmentFiles, PatternsWithoutAClothAreSavedWithOneBuiltOrNotAtAll)
{
    ASSERT_TRUE(m_Garment->MeshPatterns());
    ASSERT_EQ(Cloth(), nullptr);
    // Without a 3D view no cloth can be built: nothing is written.
    m_Frame->SetHas3DView(false);
    EXPECT_FALSE(m_Frame->WriteClothFile(Temp("none.pac")));
    EXPECT_FALSE(QFileInfo::exists(Temp("none.pac")));
    m_Frame->SetHas3DView(true);
    ASSERT_TRUE(m_Frame->WriteClothFile(Temp("built.pac")));
    ASSERT_NE(Cloth(), nullptr);
    const std::uint32_t vertices = Cloth()->GetVertexCount();
    View().ClearCloth();
    Load(Temp("built.pac"));
    ASSERT_NE(Cloth(), nullptr);
    EXPECT_EQ(Cloth()->GetVertexCount(), vertices);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(GarmentFiles, APackageIsKnownByItsFirstBytesWhateverItsName)
{
    BuildCloth();
    const GarmentPicture saved = Picture();
    ASSERT_TRUE(m_Frame->SaveZpacFile(Temp("skirt.zpac")));
    // The garment named after the package; without an avatar there is no
    // pose, and the skirt has no images.
    QStringList entries;
    ASSERT_TRUE(UnzipArchive(Temp("skirt.zpac"), entries, true));
    QStringList names;
    for (const QString& entry : entries) {
        names.append(QFileInfo(entry).fileName());
        QFile::remove(entry);
    }
    EXPECT_EQ(names, QStringList {QStringLiteral("skirt.tmp")});
    // Only the package is left beside it.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("skirt.zpac")});

    ASSERT_TRUE(QFile::copy(Temp("skirt.zpac"), Temp("skirt.dat")));
    View().ClearCloth();
    Load(Temp("skirt.dat"));
    EXPECT_TRUE(MessageTexts().empty());
    ExpectSame(Picture(), saved, "package named .dat");
    EXPECT_EQ(Editor().GetGarmentSaveFormat(), 0);
    // The unpacked garment and pose are gone again.
    EXPECT_FALSE(QFileInfo::exists(GetTempFolderPath() + QStringLiteral("skirt.tmp")));
    EXPECT_FALSE(QFileInfo::exists(GetTempFolderPath() + QStringLiteral("skirt.pos")));
}

TEST_F(GarmentFiles, MergingAddsTheFilesGarmentAndKeepsTheCurrentRecords)
{
    BuildCloth();
    ASSERT_TRUE(m_Frame->WriteClothFile(Temp("skirt.pac")));
    const std::uint32_t vertices = Cloth()->GetVertexCount();
    const std::uint32_t indices = Cloth()->GetIndexCount();
    g_Library.GetFileRecord(SceneFileGarment).SetFile(QStringLiteral("/garments/current.pac"));
    Editor().SetGarmentSaveFormat(3);
    ClothId = QStringLiteral("current");
    ClothController* current = Cloth();

    Load(Temp("skirt.pac"), true);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(Editor().GetPatternList().Size(), 4u);
    EXPECT_EQ(Editor().GetSeamLinePairList().Size(), 4u);
    // One cloth simulates both skirts.
    EXPECT_EQ(Cloth(), current);
    EXPECT_EQ(Cloth()->GetVertexCount(), 2 * vertices);
    EXPECT_EQ(Cloth()->GetIndexCount(), 2 * indices);
    EXPECT_EQ(Cloth()->GetPatternList().Size(), 4u);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), QStringLiteral("/garments/current.pac"));
    EXPECT_EQ(Editor().GetGarmentSaveFormat(), 3);
    EXPECT_EQ(ClothId, QStringLiteral("current"));
    // The merge is one undo step.
    Editor().Undo();
    EXPECT_EQ(Editor().GetPatternList().Size(), 2u);

    // Merged into a scene without a cloth, the editor's synchronisation
    // builds one first: the cloth covers the whole pattern list.
    View().ClearCloth();
    Load(Temp("skirt.pac"), true);
    ASSERT_NE(Cloth(), nullptr);
    EXPECT_EQ(Editor().GetPatternList().Size(), 4u);
    EXPECT_EQ(Cloth()->GetPatternList().Size(), 4u);
    EXPECT_EQ(Cloth()->GetVertexCount(), 2 * vertices);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), QStringLiteral("/garments/current.pac"));
}

TEST_F(GarmentFiles, ATexturedPatternKeepsItsTextureAndItsPlacementInEveryForm)
{
    const QString checker = DataFolder() + QStringLiteral("/Collada/textures/checker.png");
    ASSERT_TRUE(QFile::copy(checker, Temp("print.png")));
    // The print's image in a folder whose name is not ASCII.
    const QString printFolder = m_Folder.filePath(QString::fromUtf8("\xec\xb2\xb4\xed\x81\xac"));
    ASSERT_TRUE(QDir().mkpath(printFolder));
    ASSERT_TRUE(QFile::copy(checker, printFolder + QStringLiteral("/flower.png")));
    auto* texture = new Texture(Temp("print.png"), QString());
    g_Library.AddTexture(texture);
    Pattern& front = m_Garment->GetFront();
    const QString frontName = front.GetName();
    // Textured on the draped cloth, as the user does it.
    BuildCloth();
    front.SetTexture(texture, 0);
    front.SetTextureScale({80.0f, 60.0f});
    front.SetTexturePositionX(12.5f);
    front.SetTexturePositionY(-7.25f);
    front.SetTextureAngle(30.0f);
    Pattern& back = m_Garment->GetBack();
    back.UpdateBoundingBox(true);
    const vec2 centre = back.GetBoundingBoxCenter();
    auto* print = new PrintTexture(&Editor(), &back, 100.0f, 80.0f, centre.x - 50.0f, centre.y + 40.0f);
    Editor().AddPrintTextureWithUndo(&back, print);
    Editor().LoadPrintTextureImage(print, printFolder + QStringLiteral("/flower.png"), false);
    ASSERT_NE(print->GetTexture(), nullptr);
    ASSERT_NE(front.GetTexture(), nullptr);
    const vec2 scale = front.GetTexture()->GetScale();
    const vec2 offset = front.GetTexture()->GetOffset();
    const float angle = front.GetTexture()->GetRotation();
    // The garment file with its images copied into "textured/" beside it;
    // the package and the project in a folder of their own, where no image
    // lies beside them.
    ASSERT_TRUE(m_Frame->SavePacFile(Temp("textured.pac"), true));
    ASSERT_TRUE(QDir().mkpath(Temp("packed")));
    ASSERT_TRUE(m_Frame->SaveZpacFile(Temp("packed/textured.zpac")));
    ASSERT_TRUE(m_Frame->SaveProject(Temp("packed/textured.ZPrj")));
    ASSERT_TRUE(MessageTexts().empty());
    // Moved with its folder of images, the garment file still finds them.
    ASSERT_TRUE(QDir().mkpath(Temp("moved")));
    ASSERT_TRUE(QDir().rename(Temp("textured"), Temp("moved/textured")));
    ASSERT_TRUE(QFile::rename(Temp("textured.pac"), Temp("moved/textured.pac")));

    for (const char* name : {"moved/textured.pac", "packed/textured.zpac", "packed/textured.ZPrj"}) {
        SCOPED_TRACE(name);
        const QString path = Temp(name);
        Reload(path);
        EXPECT_TRUE(MessageTexts().empty());
        ASSERT_EQ(Editor().GetPatternList().Size(), 2u);
        const Pattern* textured = nullptr;
        const Pattern* printed = nullptr;
        for (const Pattern* pattern : Editor().GetPatternList()) {
            if (pattern->GetName() == frontName) {
                textured = pattern;
            } else {
                printed = pattern;
                EXPECT_EQ(pattern->GetTexture(), nullptr);
            }
        }
        ASSERT_NE(textured, nullptr);
        ASSERT_NE(printed, nullptr);
        ASSERT_EQ(printed->GetPrintTextures().Size(), 1u);
        const Texture* printTexture = printed->GetPrintTextures()[0]->GetTexture();
        ASSERT_NE(printTexture, nullptr);
        ASSERT_NE(printTexture->GetImage(), nullptr);
        EXPECT_EQ(QFileInfo(printTexture->GetImage()->GetPath()).fileName(), QStringLiteral("flower.png"));
        const Texture* read = textured->GetTexture();
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->GetImage(), nullptr);
        EXPECT_EQ(QFileInfo(read->GetImage()->GetPath()).fileName(), QStringLiteral("print.png"));
        EXPECT_GT(read->GetImage()->GetWidth(), 0u);
        EXPECT_EQ(read->GetScale(), scale);
        EXPECT_EQ(read->GetOffset(), offset);
        EXPECT_FLOAT_EQ(read->GetRotation(), angle);
        // The cloth shows it: the render mesh's material is the pattern's.
        ASSERT_NE(Cloth(), nullptr);
        ASSERT_NE(Cloth()->GetRenderShape(), nullptr);
    }
}

TEST_F(GarmentFiles, TextureImagesTravelInThePackageOrIntoAFolderBesideTheFile)
{
    // Two copies of one image under one name in two folders, and one that
    // is gone.
    const QString checker = DataFolder() + QStringLiteral("/Collada/textures/checker.png");
    ASSERT_TRUE(QDir().mkpath(Temp("a")) && QDir().mkpath(Temp("b")));
    ASSERT_TRUE(QFile::copy(checker, Temp("a/print.png")) && QFile::copy(checker, Temp("b/print.png")));
    TextureFrontAndBack(Temp("a/print.png"), Temp("b/print.png"));
    BuildCloth();
    ASSERT_TRUE(m_Frame->SaveZpacFile(Temp("skirt.zpac")));
    // The same bytes are one member.
    EXPECT_EQ(EntryNames(Temp("skirt.zpac")), (QStringList {QStringLiteral("skirt.tmp"), QStringLiteral("print.png")}));
    // The images are the scene's: the package save never deletes them.
    EXPECT_TRUE(QFileInfo::exists(Temp("a/print.png")));
    EXPECT_TRUE(QFileInfo::exists(Temp("b/print.png")));

    ASSERT_TRUE(QFile::remove(Temp("b/print.png")));
    ASSERT_TRUE(m_Frame->SaveZpacFile(Temp("skirt.zpac")));
    EXPECT_EQ(EntryNames(Temp("skirt.zpac")).size(), 2);

    // Copied beside a garment file, into the folder of its name without
    // the last suffix; the texture points at its copy.
    ASSERT_TRUE(m_Frame->SavePacFile(Temp("shirt.final.pac"), true));
    EXPECT_TRUE(QFileInfo::exists(Temp("shirt.final/print.png")));
    EXPECT_EQ(m_Garment->GetFront().GetTexture()->GetImage()->GetPath(), Temp("shirt.final/print.png"));
    EXPECT_TRUE(QFileInfo::exists(Temp("shirt.final.pac")));
}

// Different pictures of one name from two folders: the package stores them
// apart and each pattern reopens with its own, from the package and from a
// project, and saved again from what was opened they keep their names.
TEST_F(GarmentFiles, PicturesOfOneNameFromTwoFoldersArePackedApartAndEachPatternReopensWithItsOwn)
{
    const QString textures = DataFolder() + QStringLiteral("/textures/");
    ASSERT_TRUE(QDir().mkpath(Temp("a")) && QDir().mkpath(Temp("b")) && QDir().mkpath(Temp("saved")));
    ASSERT_TRUE(QFile::copy(textures + QStringLiteral("fabric.png"), Temp("a/look.png")));
    ASSERT_TRUE(QFile::copy(textures + QStringLiteral("print.png"), Temp("b/look.png")));
    ASSERT_NE(FileBytes(Temp("a/look.png")), FileBytes(Temp("b/look.png")));
    const QString frontName = m_Garment->GetFront().GetName();
    TextureFrontAndBack(Temp("a/look.png"), Temp("b/look.png"));
    BuildCloth();
    const std::string frontPicture = FileBytes(Temp("a/look.png"));
    const std::string backPicture = FileBytes(Temp("b/look.png"));
    // The picture each pattern shows, by whether it is the front.
    const auto shown = [&] {
        std::map<bool, std::string> pictures;
        for (const Pattern* pattern : Editor().GetPatternList()) {
            const Texture* texture = pattern->GetTexture();
            const Image* image = texture != nullptr ? texture->GetImage() : nullptr;
            EXPECT_TRUE(image != nullptr && image->GetWidth() > 0) << pattern->GetName().toStdString();
            pictures[pattern->GetName() == frontName] = image != nullptr ? FileBytes(image->GetPath()) : std::string();
        }
        return pictures;
    };
    const std::map<bool, std::string> saved {{true, frontPicture}, {false, backPicture}};
    const auto members = [](const QString& package) {
        QStringList names = EntryNames(package);
        names.sort();
        return names;
    };
    const QStringList apart {QStringLiteral("look-2.png"), QStringLiteral("look.png"), QStringLiteral("skirt.tmp")};

    ASSERT_TRUE(m_Frame->SaveZpacFile(Temp("skirt.zpac")));
    EXPECT_EQ(members(Temp("skirt.zpac")), apart);
    ASSERT_TRUE(m_Frame->SaveProject(Temp("saved/skirt.ZPrj")));
    for (const char* name : {"skirt.zpac", "saved/skirt.ZPrj", "saved/skirt.zpac"}) {
        SCOPED_TRACE(name);
        const QString path = Temp(name);
        Reload(path);
        EXPECT_TRUE(MessageTexts().empty());
        ASSERT_EQ(Editor().GetPatternList().Size(), 2u);
        EXPECT_TRUE(shown() == saved);
        // What was opened, saved again: the pictures now lie in one folder
        // under the names they were stored with, and keep them.
        if (path.endsWith(QLatin1String(".ZPrj"))) {
            ASSERT_TRUE(m_Frame->SaveZpacFile(Temp("saved/skirt.zpac")));
            EXPECT_EQ(members(Temp("saved/skirt.zpac")), apart);
        }
    }
}

TEST_F(GarmentFiles, APictureThatCannotBeReadIsLeftOutAndNamedAndWhatIsSavedOpensAsSaved)
{
    // The front's picture is there; the back's was loaded and is gone now.
    const QString checker = DataFolder() + QStringLiteral("/Collada/textures/checker.png");
    ASSERT_TRUE(QFile::copy(checker, Temp("print.png")) && QFile::copy(checker, Temp("gone.png")));
    TextureFrontAndBack(Temp("print.png"), Temp("gone.png"));
    BuildCloth();
    ASSERT_TRUE(QFile::remove(Temp("gone.png")));
    ASSERT_TRUE(QDir().mkpath(Temp("saved")));
    const std::vector<QString> named {
        QStringLiteral("Saved without these files, which could not be read:\n") + Temp("gone.png")};
    for (const char* name : {"saved/skirt.zpac", "saved/skirt.ZPrj"}) {
        SCOPED_TRACE(name);
        MessageBoxes().Clear();
        if (QString::fromLatin1(name).endsWith(QLatin1String(".zpac")))
            ASSERT_TRUE(m_Frame->SaveZpacFile(Temp(name)));
        else
            ASSERT_TRUE(m_Frame->SaveProject(Temp(name)));
        EXPECT_EQ(MessageTexts(), named) << "said once, after the save";
    }
    QStringList saved = QDir(Temp("saved")).entryList(QDir::Files);
    saved.sort(Qt::CaseSensitive);
    EXPECT_EQ(saved, (QStringList {QStringLiteral("skirt.ZPrj"), QStringLiteral("skirt.zpac")}));

    for (const char* name : {"saved/skirt.zpac", "saved/skirt.ZPrj"}) {
        SCOPED_TRACE(name);
        Reload(Temp(name));
        EXPECT_EQ(MessageTexts(), std::vector<QString> {});
        ASSERT_EQ(Editor().GetPatternList().Size(), 2u);
        QStringList pictures;
        for (const Pattern* pattern : Editor().GetPatternList()) {
            const Texture* texture = pattern->GetTexture();
            const Image* image = texture != nullptr ? texture->GetImage() : nullptr;
            pictures.append(image != nullptr && image->GetWidth() > 0 ? QFileInfo(image->GetPath()).fileName()
                                                                      : QStringLiteral("none"));
        }
        pictures.sort();
        EXPECT_EQ(pictures, (QStringList {QStringLiteral("none"), QStringLiteral("print.png")}));
        EXPECT_NE(Cloth(), nullptr);
    }
}
