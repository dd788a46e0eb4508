// The avatar set descriptor's records, and the avatar file writer's paths,
// members and failures on a scene without an avatar (the loaded cases are in
// the scene graph's tests).
#include "Files/AvatarSetFile.h"

#include "Common/Paths.h"
#include "Common/ZipArchive.h"
#include "Ingredient/Scene/Library.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

AvatarSet Read(const std::string& text, AvatarSetRead expected = AvatarSetRead::Read)
{
    AvatarSet set;
    EXPECT_EQ(ReadAvatarSet(QByteArray::fromStdString(text), set), expected) << text;
    return set;
}

const std::string kFull = "Version: 1|^^|Model: body model.dae|^^|ModelParameter: 2.500000 1 2 0 1 1 0 1|^^|"
                          "Property: 3.000000 0.400000 0.200000|^^|Size: tall__.avs|^^|Pose: tall__.pos|^^|"
                          "ArrangementBV: tall__.pan|^^|ArrangementPoint: tall__.arr|^^|Accessory: 0 hair.dae|^^|"
                          "Accessory: 1 NULL|^^|Accessory: 2 shoe_r.dae|^^|";

TEST(AvatarSetRecords, DefaultsAreWrittenAsTheProgramWritesThem)
{
    AvatarSet set;
    set.model = QStringLiteral("woman_west.dae");
    EXPECT_EQ(WriteAvatarSet(set).toStdString(),
        "Version: 1|^^|Model: woman_west.dae|^^|ModelParameter: 1.000000 0 0 1 2 0 0 0|^^|"
        "Property: 0.000000 0.000000 0.000000|^^|Size: NULL|^^|Pose: NULL|^^|ArrangementBV: NULL|^^|"
        "ArrangementPoint: NULL|^^|Accessory: 0 NULL|^^|Accessory: 1 NULL|^^|Accessory: 2 NULL|^^|");
}

TEST(AvatarSetRecords, EveryRecordReadsBackAndWritesTheSameText)
{
    const AvatarSet set = Read(kFull);
    EXPECT_EQ(set.model, QStringLiteral("body model.dae"));
    EXPECT_FLOAT_EQ(set.parameters.scale, 2.5f);
    EXPECT_TRUE(set.parameters.autoScale);
    EXPECT_EQ(set.parameters.fromX, 2);
    EXPECT_EQ(set.parameters.fromY, 0);
    EXPECT_EQ(set.parameters.fromZ, 1);
    EXPECT_TRUE(set.parameters.invertX);
    EXPECT_FALSE(set.parameters.invertY);
    EXPECT_TRUE(set.parameters.invertZ);
    ASSERT_TRUE(set.hasProperties);
    EXPECT_FLOAT_EQ(set.skinOffset, 3.0f);
    EXPECT_FLOAT_EQ(set.kineticFriction, 0.2f);
    EXPECT_EQ(set.size, QStringLiteral("tall__.avs"));
    EXPECT_EQ(set.arrangementPoint, QStringLiteral("tall__.arr"));
    EXPECT_EQ(set.hair, QStringLiteral("hair.dae"));
    EXPECT_EQ(set.leftShoe, QStringLiteral("NULL"));
    EXPECT_EQ(set.rightShoe, QStringLiteral("shoe_r.dae"));
    EXPECT_EQ(WriteAvatarSet(set).toStdString(), kFull);
}

TEST(AvatarSetRecords, NumbersKeepTheirPointUnderACommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    const AvatarSet set = Read(kFull);
    const std::string written = WriteAvatarSet(set).toStdString();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_FLOAT_EQ(set.parameters.scale, 2.5f);
    EXPECT_EQ(written, kFull);
}

TEST(AvatarSetRecords, ANameEndsAtABarOrACaret)
{
    // The name is cut at the caret, and "|^^|" is not found after it: the
    // records after it are not read.
    const std::string head = "Version: 1|^^|Model: m.dae|^^|ModelParameter: 1 0 0 1 2 0 0 0|^^|Property: 0 0 0|^^|";
    const AvatarSet set = Read(head + "Size: tall^v2.avs|^^|Pose: p.pos|^^|");
    EXPECT_EQ(set.size, QStringLiteral("tall"));
    EXPECT_EQ(set.pose, QStringLiteral("NULL"));
    // In the model's record nothing after it can be read, ModelParameter
    // neither.
    Read("Version: 1|^^|Model: body^v2.dae|^^|ModelParameter: 1 0 0 1 2 0 0 0|^^|", AvatarSetRead::NoModelParameter);
}

TEST(AvatarSetRecords, MissingOrBrokenModelParametersRefuseTheSet)
{
    const char* const cases[] = {
        "",
        "Version: 1|^^|Model: a.dae|^^|",
        "Version: 1|^^|Model: a.dae|^^|ModelParameter: 1 0 0 1|^^|",
        "Version: 1|^^|Model: a.dae|^^|ModelParameter: nan 0 0 1 2 0 0 0|^^|",
        "Version: 1|^^|Model: a.dae|^^|ModelParameter: inf 0 0 1 2 0 0 0|^^|",
        "Version: 1|^^|Model: a.dae|^^|ModelParameter: 1 0 3 1 2 0 0 0|^^|",
        "Version: 1|^^|Model: a.dae|^^|ModelParameter: 1 0 0 -1 2 0 0 0|^^|",
        "Version: 1|^^|Model: |^^|ModelParameter: 1 0 0 1 2 0 0 0|^^|",
        "PK\x03\x04 not a descriptor",
    };
    for (const char* text : cases) {
        const AvatarSet set = Read(text, AvatarSetRead::NoModelParameter);
        EXPECT_EQ(set.model, QStringLiteral("NULL")) << text;
    }
}

TEST(AvatarSetRecords, ADescriptorCutShortLeavesTheLaterNamesNull)
{
    const AvatarSet set = Read(kFull.substr(0, kFull.find("Pose:")));
    EXPECT_EQ(set.model, QStringLiteral("body model.dae"));
    EXPECT_TRUE(set.hasProperties);
    EXPECT_EQ(set.size, QStringLiteral("tall__.avs"));
    EXPECT_EQ(set.pose, QStringLiteral("NULL"));
    EXPECT_EQ(set.rightShoe, QStringLiteral("NULL"));
}

// A record that is not there is skipped, as the sequence of scanf reads
// skips it: the skin values stay unread and every name after them is read.
TEST(AvatarSetRecords, ASetWithoutItsSkinValuesStillNamesItsFiles)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no Property record",
            "Version: 1|^^|Model: body.dae|^^|ModelParameter: 10.000000 0 0 2 1 0 0 1|^^|Size: body.avs|^^|"
            "Pose: body__.pos|^^|ArrangementBV: body.pan|^^|ArrangementPoint: body.arr|^^|"
            "Accessory: 0 hair.dae|^^|Accessory: 1 NULL|^^|Accessory: 2 right.dae|^^|"},
        {"no record end after the parameters",
            "Version: 1|^^|Model: body.dae|^^|ModelParameter: 10.000000 0 0 2 1 0 0 1Size: body.avs|^^|"
            "Pose: body__.pos|^^|ArrangementBV: body.pan|^^|ArrangementPoint: body.arr|^^|"
            "Accessory: 0 hair.dae|^^|Accessory: 1 NULL|^^|Accessory: 2 right.dae|^^|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AvatarSet set = Read(c.text);
        EXPECT_EQ(set.model, QStringLiteral("body.dae"));
        EXPECT_FLOAT_EQ(set.parameters.scale, 10.0f);
        EXPECT_EQ(set.parameters.fromY, 2);
        EXPECT_TRUE(set.parameters.invertZ);
        EXPECT_FALSE(set.hasProperties);
        EXPECT_EQ(set.size, QStringLiteral("body.avs"));
        EXPECT_EQ(set.pose, QStringLiteral("body__.pos"));
        EXPECT_EQ(set.arrangementBV, QStringLiteral("body.pan"));
        EXPECT_EQ(set.arrangementPoint, QStringLiteral("body.arr"));
        EXPECT_EQ(set.hair, QStringLiteral("hair.dae"));
        EXPECT_EQ(set.leftShoe, QStringLiteral("NULL"));
        EXPECT_EQ(set.rightShoe, QStringLiteral("right.dae"));
    }
}

TEST(AvatarSetRecords, NamesLongerThan2047BytesAreRefused)
{
    const std::string longest(AvatarSet::kNameLimit, 'a');
    const std::string tooLong(AvatarSet::kNameLimit + 1, 'a');
    const std::string tail = "|^^|ModelParameter: 1 0 0 1 2 0 0 0|^^|Property: 0 0 0|^^|Size: ";
    EXPECT_EQ(Read("Version: 1|^^|Model: " + longest + tail + "s|^^|").model.size(), AvatarSet::kNameLimit);
    Read("Version: 1|^^|Model: " + tooLong + tail + "s|^^|", AvatarSetRead::NameTooLong);
    Read("Version: 1|^^|Model: m|^^|ModelParameter: 1 0 0 1 2 0 0 0|^^|Property: 0 0 0|^^|Size: " + tooLong + "|^^|",
        AvatarSetRead::NameTooLong);
}

TEST(AvatarSetRecords, OnlyBareFileNamesCount)
{
    struct Case {
        const char* name;
        bool bare;
    };
    const Case cases[]
        = {{"body.dae", true}, {"with blank.dae", true}, {"..", false}, {".", false}, {"../body.dae", false},
            {"sub/body.dae", false}, {"/tmp/body.dae", false}, {"sub\\body.dae", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsBareFileName(QString::fromUtf8(c.name)), c.bare) << c.name;
}

class AvatarSetFileSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        g_Library.InitDefaults();
        MessageBoxes().Clear();
    }
    void TearDown() override { g_Library.InitDefaults(); }
    QString Path(const char* name) const { return m_Folder.filePath(QLatin1String(name)); }
    QStringList Folder() const
    {
        QStringList names = QDir(m_Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.sort(Qt::CaseSensitive);
        return names;
    }

    QTemporaryDir m_Folder;
};

TEST_F(AvatarSetFileSave, AProjectPathInAnyCaseGivesTheArchiveBesideItAndNoWorkingFiles)
{
    for (const char* project : {"walk.ZPrj", "WALK.ZPRJ"}) {
        const QString archive = SaveAvatarSetFile(Path(project));
        const QString stem = QFileInfo(Path(project)).completeBaseName();
        EXPECT_EQ(archive, m_Folder.filePath(stem + QStringLiteral("__.avt")));
        EXPECT_EQ(g_Library.GetFileRecord(SceneFileAvatar).FilePath(), Path(project));
    }
    EXPECT_EQ(Folder(), QStringList({QStringLiteral("WALK__.avt"), QStringLiteral("walk__.avt")}));
}

TEST_F(AvatarSetFileSave, TheDescriptorIsTheFirstMemberAndNamesNoUnwrittenCompanion)
{
    ASSERT_EQ(SaveAvatarSetFile(Path("tall.avt")), Path("tall.avt"));
    QStringList unpacked;
    ASSERT_TRUE(UnzipArchive(Path("tall.avt"), unpacked, true));
    ASSERT_EQ(unpacked.size(), 1);
    EXPECT_EQ(QFileInfo(unpacked[0]).fileName(), QStringLiteral("tall.acs"));
    AvatarSet set;
    ASSERT_EQ(ReadAvatarSet(QByteArray::fromStdString(FileBytes(unpacked[0])), set), AvatarSetRead::Read);
    for (const QString& name : {set.model, set.size, set.pose, set.arrangementBV, set.arrangementPoint, set.hair})
        EXPECT_EQ(name, QStringLiteral("NULL"));
    QFile::remove(unpacked[0]);
    EXPECT_EQ(Folder(), QStringList({QStringLiteral("tall.avt")}));
}

TEST_F(AvatarSetFileSave, OtherSuffixesWriteNothing)
{
    for (const char* name : {"set.acs", "tall.avt.bak", "project.zpr", "avt"})
        EXPECT_TRUE(SaveAvatarSetFile(Path(name)).isEmpty()) << name;
    EXPECT_TRUE(Folder().isEmpty());
    EXPECT_TRUE(MessageBoxes().Messages().empty());
}

TEST_F(AvatarSetFileSave, AnArchiveThatCannotBeWrittenGivesNothingAndKeepsTheOldFile)
{
    ASSERT_TRUE(QDir().mkpath(Path("busy.avt")));
    WriteFileBytes(Path("busy.avt/keep"), "kept");
    EXPECT_TRUE(SaveAvatarSetFile(Path("busy.avt")).isEmpty());
    EXPECT_TRUE(SaveAvatarSetFile(Path("missing/tall.avt")).isEmpty());
    ASSERT_EQ(MessageBoxes().Messages().size(), 2u);
    // Each names the file it could not write.
    EXPECT_EQ(MessageBoxes().Messages()[0].text,
        QStringLiteral("Failed to save AVT file\nThis file could not be written - ") + Path("busy.avt"));
    EXPECT_EQ(MessageBoxes().Messages()[1].text,
        QStringLiteral("Failed to save AVT file\nThis file could not be written - ") + Path("missing/tall.avt"));
    EXPECT_EQ(FileBytes(Path("busy.avt/keep")), "kept");
    EXPECT_EQ(Folder(), QStringList({QStringLiteral("busy.avt")}));
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileAvatar).FilePath(), QStringLiteral("NULL"));
}

} // namespace
