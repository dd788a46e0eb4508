#include "PatternEditor/Editor/TextileCoordinationFile.h"

#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Shapes/TextureShape.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Tandrel::Pattern;
using Tandrel::Texture;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;

namespace {

const QString SAVING = QStringLiteral("Saving Textile Coordination File");
const QString LOADING = QStringLiteral("Loading Textile Coordination File");
const QString DAMAGED = QStringLiteral("The textile coordination file is damaged or cut short; nothing was loaded.");

QString FabricPath()
{
    return QDir(TandrelTest::DataFolder()).absoluteFilePath(QStringLiteral("textures/fabric.png"));
}

std::string Int32(std::int32_t v)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &v, 4);
    return bytes;
}

std::string Float(float v)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &v, 4);
    return bytes;
}

std::string TexturedRecord(const QString& path, vec2 offset, vec2 scale, float rotation)
{
    const QByteArray encoded = Tandrel::EncodeStoredText(path);
    return std::string(1, '\1') + Int32(static_cast<std::int32_t>(encoded.size())) + encoded.toStdString()
        + Float(offset.x) + Float(offset.y) + Float(scale.x) + Float(scale.y) + Float(rotation);
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Three 100 x 100 panels, the second textured with a picture in the folder
// for files, where the textile files go too.
struct ThreePanels : TandrelTest::SceneTextureHooks, EditorInHeadlessWindow {
    ThreePanels()
        : m_A(AddPattern(Rectangle(vec2(0, 0), vec2(100, 100))))
        , m_B(AddPattern(Rectangle(vec2(200, 0), vec2(300, 100))))
        , m_C(AddPattern(Rectangle(vec2(400, 0), vec2(500, 100))))
    {
        EXPECT_TRUE(m_Folder.isValid());
        EXPECT_TRUE(QFile::copy(FabricPath(), PathOf("fabric.png")));
        EXPECT_TRUE(m_Editor.LoadTexture({&m_B}, PathOf("fabric.png"), false));
        m_B.GetTexture()->SetPlacement(vec2(1.25f, -3.5f), 17.125f, vec2(40.5f, 0.1f));
        TandrelTest::MessageBoxes().Clear();
    }
    QString PathOf(const char* name) const { return QDir(m_Folder.path()).absoluteFilePath(QString::fromLatin1(name)); }
    // The file of the given bytes, loaded.
    void Load(const std::string& bytes)
    {
        const QString path = PathOf("loaded.tco");
        TandrelTest::WriteFileBytes(path, bytes);
        m_Editor.LoadTextileCoordinationFile(path);
    }

    Pattern& m_A;
    Pattern& m_B;
    Pattern& m_C;
    QTemporaryDir m_Folder;
};

} // namespace

TEST(TextileCoordinationFile, ThreePatternsWithTheSecondTexturedWriteTheirRecords)
{
    ThreePanels f;
    const QString path = f.PathOf("garment.tco");
    f.m_Frame.ClearProgress();
    f.m_Editor.SaveTextileCoordinationFile(path);
    const std::string bytes = TandrelTest::FileBytes(path);
    const QString image = f.m_B.GetTexture()->GetImagePath();
    const std::size_t n = static_cast<std::size_t>(Tandrel::EncodeStoredText(image).size());
    EXPECT_EQ(bytes.size(), 4 + 4 + 1 + (1 + 4 + n + 20) + 1);
    EXPECT_EQ(bytes,
        Int32(1) + Int32(3) + std::string(1, '\0')
            + TexturedRecord(image, vec2(1.25f, -3.5f), vec2(40.5f, 0.1f), 17.125f) + std::string(1, '\0'));
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    // 100 / 3 in whole percent, summed.
    std::vector<int> saving;
    for (const auto& [label, value] : f.m_Frame.GetProgress()) {
        if (label.startsWith(SAVING))
            saving.push_back(value);
    }
    EXPECT_EQ(saving, (std::vector<int> {0, 33, 66, 99, 100}));
}

TEST(TextileCoordinationFile, AReloadRestoresEveryPlacementBitForBitInOneRecord)
{
    ThreePanels f;
    const QString path = f.PathOf("garment.tco");
    f.m_Editor.SaveTextileCoordinationFile(path);
    ASSERT_TRUE(f.m_Editor.LoadTexture({&f.m_A, &f.m_B}, FabricPath(), false));
    Texture* replaced = f.m_A.GetTexture();
    f.m_Frame.ClearProgress();
    f.m_Editor.LoadTextileCoordinationFile(path);

    EXPECT_EQ(f.m_A.GetTexture(), nullptr);
    EXPECT_EQ(f.m_C.GetTexture(), nullptr);
    const Texture* loaded = f.m_B.GetTexture();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(SameBits(loaded->GetOffset().x, 1.25f));
    EXPECT_TRUE(SameBits(loaded->GetOffset().y, -3.5f));
    EXPECT_TRUE(SameBits(loaded->GetScale().x, 40.5f));
    EXPECT_TRUE(SameBits(loaded->GetScale().y, 0.1f));
    EXPECT_TRUE(SameBits(loaded->GetRotation(), 17.125f));
    EXPECT_TRUE(loaded->HasLoadedImage());
    ASSERT_EQ(f.m_Editor.GetUndoCount(), 1u);
    EXPECT_FALSE(f.m_Frame.GetProgress().empty());
    EXPECT_TRUE(f.m_Frame.GetProgress().front().first.startsWith(LOADING));

    // The record covers every pattern: undo gives A its texture back.
    f.m_Editor.Undo();
    EXPECT_EQ(f.m_A.GetTexture(), replaced);
    f.m_Editor.Redo();
    EXPECT_EQ(f.m_A.GetTexture(), nullptr);
    EXPECT_EQ(f.m_B.GetTexture(), loaded);
}

TEST(TextileCoordinationFile, SavingWithoutPatternsLeavesAnEmptyFile)
{
    TandrelTest::SceneTextureHooks hooks;
    EditorInHeadlessWindow window;
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).absoluteFilePath(QStringLiteral("empty.tco"));
    TandrelTest::WriteFileBytes(path, "an earlier file");
    TandrelTest::MessageBoxes().Clear();
    window.m_Editor.SaveTextileCoordinationFile(path);
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("No pattern data.")});
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(TandrelTest::FileBytes(path), std::string());
    // Only the target itself is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("empty.tco")});

    // A folder that does not exist: nothing happens and nothing is shown.
    TandrelTest::MessageBoxes().Clear();
    window.m_Editor.SaveTextileCoordinationFile(QDir(folder.path()).absoluteFilePath(QStringLiteral("no/such.tco")));
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
}

TEST(TextileCoordinationFile, ARecordWithoutTextureRemovesItAndUndoGivesItBack)
{
    ThreePanels f;
    Texture* before = f.m_B.GetTexture();
    f.Load(Int32(1) + Int32(3) + std::string(3, '\0'));
    EXPECT_EQ(f.m_B.GetTexture(), nullptr);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    f.m_Editor.Undo();
    EXPECT_EQ(f.m_B.GetTexture(), before);
}

TEST(TextileCoordinationFile, ACountThatDiffersAppliesTheRecordsBothReach)
{
    ThreePanels f;
    Texture* before = f.m_B.GetTexture();
    f.Load(Int32(1) + Int32(0));
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QStringLiteral("The pattern count does not match!!!")});
    EXPECT_EQ(f.m_B.GetTexture(), before);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 1u);

    // Two records for three patterns: the third keeps its texture.
    ASSERT_TRUE(f.m_Editor.LoadTexture({&f.m_C}, FabricPath(), false));
    Texture* third = f.m_C.GetTexture();
    TandrelTest::MessageBoxes().Clear();
    f.Load(Int32(1) + Int32(2) + TexturedRecord(FabricPath(), vec2(0, 0), vec2(10, 10), 0.0f) + std::string(1, '\0'));
    EXPECT_EQ(TandrelTest::MessageTexts().size(), 1u);
    EXPECT_NE(f.m_A.GetTexture(), nullptr);
    EXPECT_EQ(f.m_B.GetTexture(), nullptr);
    EXPECT_EQ(f.m_C.GetTexture(), third);
}

TEST(TextileCoordinationFile, DamagedFilesApplyNothingAndSaySo)
{
    ThreePanels f;
    Texture* before = f.m_B.GetTexture();
    const int references = before->GetReferenceCount();
    const std::string good = Int32(1) + Int32(3) + std::string(1, '\0')
        + TexturedRecord(FabricPath(), vec2(0, 0), vec2(10, 10), 0.0f) + std::string(1, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        QString message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"empty", std::string(), DAMAGED},
        {"cut in the header", Int32(1) + std::string(2, '\0'), DAMAGED},
        {"negative count", Int32(1) + Int32(-1), DAMAGED},
        {"cut in the last record", good.substr(0, good.size() - 1), DAMAGED},
        {"cut in a placement", good.substr(0, good.size() - 10), DAMAGED},
        {"string past the end", Int32(1) + Int32(3) + std::string(1, '\1') + Int32(1 << 30), DAMAGED},
        {"negative string length", Int32(1) + Int32(3) + std::string(1, '\1') + Int32(-4), DAMAGED},
        {"flag of 2", Int32(1) + Int32(3) + std::string(1, '\2') + std::string(2, '\0'), DAMAGED},
        {"not a number", Int32(1) + Int32(1) + TexturedRecord(FabricPath(), vec2(nan, 0), vec2(1, 1), 0.0f),
            QStringLiteral("The pattern count does not match!!!")},
        {"version 2", Int32(2) + Int32(3) + std::string(3, '\0'), QStringLiteral("version")},
    };
    for (const Case& c : cases) {
        TandrelTest::MessageBoxes().Clear();
        f.Load(c.bytes);
        const std::vector<QString> texts = TandrelTest::MessageTexts();
        ASSERT_FALSE(texts.empty()) << c.name;
        EXPECT_EQ(texts.front(), c.message) << c.name;
        if (c.message != QStringLiteral("version")) {
            EXPECT_EQ(texts.back(), DAMAGED) << c.name;
        }
        EXPECT_EQ(f.m_A.GetTexture(), nullptr) << c.name;
        EXPECT_EQ(f.m_B.GetTexture(), before) << c.name;
        EXPECT_EQ(before->GetReferenceCount(), references) << c.name;
        EXPECT_EQ(f.m_Editor.GetUndoCount(), 0u) << c.name;
    }
}

TEST(TextileCoordinationFile, OnlyRegularFilesAreReadAsFileOrImage)
{
    ThreePanels f;
    Texture* before = f.m_B.GetTexture();
    // A record naming a folder as its image.
    ASSERT_TRUE(QDir(f.m_Folder.path()).mkdir(QStringLiteral("folder.png")));
    f.Load(Int32(1) + Int32(3) + std::string(1, '\0')
        + TexturedRecord(f.PathOf("folder.png"), vec2(0, 0), vec2(1, 1), 0.0f) + std::string(1, '\0'));
    ASSERT_EQ(TandrelTest::MessageTexts().size(), 1u);
    EXPECT_TRUE(TandrelTest::MessageTexts()[0].contains(f.PathOf("folder.png")));
    EXPECT_EQ(f.m_B.GetTexture(), before);
    EXPECT_EQ(f.m_Editor.GetUndoCount(), 0u);

    // A missing image gives a texture without a picture, placed as stored,
    // and is named in one message after the load.
    TandrelTest::MessageBoxes().Clear();
    f.Load(Int32(1) + Int32(3) + TexturedRecord(f.PathOf("gone.png"), vec2(0.5f, 0.25f), vec2(2, 3), 30.0f)
        + std::string(2, '\0'));
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString> {Tandrel::NamedFilesNotFoundMessage(f.PathOf("loaded.tco"), {f.PathOf("gone.png")})});
    ASSERT_NE(f.m_A.GetTexture(), nullptr);
    EXPECT_FALSE(f.m_A.GetTexture()->HasLoadedImage());
    EXPECT_EQ(f.m_A.GetTexture()->GetOffset(), vec2(0.5f, 0.25f));
    EXPECT_EQ(f.m_A.GetTexture()->GetScale(), vec2(2, 3));
    EXPECT_EQ(f.m_A.GetTexture()->GetRotation(), 30.0f);

    // The file itself must be a regular file: a folder is not opened.
    TandrelTest::MessageBoxes().Clear();
    const std::size_t records = f.m_Editor.GetUndoCount();
    f.m_Editor.LoadTextileCoordinationFile(f.m_Folder.path());
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_EQ(f.m_Editor.GetUndoCount(), records);
}

// A file names its pictures by where they were saved: they are opened
// there, a relative path in the file's folder; a picture moved with the
// file is found by its name beside it.
TEST(TextileCoordinationFile, APictureIsOpenedWhereItWasSavedElseFoundByItsNameBesideTheFile)
{
    ThreePanels f;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = QDir(elsewhere.path()).absoluteFilePath(QStringLiteral("private.png"));
    ASSERT_TRUE(QFile::copy(FabricPath(), outside));
    const auto naming = [](const QString& picture) {
        return Int32(1) + Int32(3) + std::string(1, '\0') + TexturedRecord(picture, vec2(0, 0), vec2(1, 1), 0.0f)
            + std::string(1, '\0');
    };
    f.Load(naming(outside));
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    ASSERT_NE(f.m_B.GetTexture(), nullptr);
    EXPECT_EQ(f.m_B.GetTexture()->GetImagePath(), outside);

    // A relative path, with either separator, lies in the file's folder.
    ASSERT_TRUE(QDir(f.m_Folder.path()).mkpath(QStringLiteral("maps/deep")));
    ASSERT_TRUE(QFile::copy(FabricPath(), f.PathOf("maps/deep/relative.png")));
    for (const char* relative : {"maps/deep/relative.png", "maps\\deep\\relative.png"}) {
        f.Load(naming(QString::fromLatin1(relative)));
        ASSERT_NE(f.m_B.GetTexture(), nullptr) << relative;
        EXPECT_EQ(f.m_B.GetTexture()->GetImagePath(), f.PathOf("maps/deep/relative.png")) << relative;
    }

    // Gone from where it was saved, the same name beside the file.
    ASSERT_TRUE(QFile::remove(outside));
    ASSERT_TRUE(QFile::copy(FabricPath(), f.PathOf("private.png")));
    f.Load(naming(outside));
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    ASSERT_NE(f.m_B.GetTexture(), nullptr);
    EXPECT_TRUE(f.m_B.GetTexture()->HasLoadedImage());
    EXPECT_EQ(f.m_B.GetTexture()->GetImagePath(), f.PathOf("private.png"));

    // A shipped texture saved by another installation is found in this one.
    const QString shipped = QString::fromUtf8(Tandrel::TextureShape::DEFAULT_TEXTURE_PATH);
    f.Load(naming(QStringLiteral("/another/install/") + shipped));
    ASSERT_NE(f.m_B.GetTexture(), nullptr);
    EXPECT_TRUE(f.m_B.GetTexture()->HasLoadedImage());
    EXPECT_EQ(f.m_B.GetTexture()->GetImagePath(), Tandrel::GetApplicationDirPath() + shipped);
}
