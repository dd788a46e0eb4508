// The shipped avatar files: packing the avatars again from their folders
// gives the committed bytes, and each archive begins with its descriptor.
#include "Data/AvatarFiles.h"

#include "AvatarPacking.h"

#include "Common/ZipArchive.h"
#include "Support/TestFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TandrelTest;

namespace {

QString ShippedAvatarFile(const char* file)
{
    return QDir::cleanPath(QStringLiteral(TANDREL_TEST_DATA_DIR "/../../Data/Model/Avatar/AVT/") + QLatin1String(file));
}

// Runs the packing tool into folder with the extra arguments.
void Pack(const QString& folder, QStringList arguments)
{
    QProcess packer;
    packer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    arguments << QStringLiteral("--output") << folder;
    packer.start(QStringLiteral(TANDREL_PACK_AVATARS), arguments);
    ASSERT_TRUE(packer.waitForFinished(500000));
    ASSERT_EQ(packer.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(packer.exitCode(), 0);
}

TEST(AvatarPacking, PackingTheAvatarsAgainGivesTheCommittedFiles)
{
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    ASSERT_NO_FATAL_FAILURE(Pack(output.path(), {}));
    for (const TandrelTools::ShippedAvatarFile& avatar : TandrelTools::ShippedAvatarFiles()) {
        SCOPED_TRACE(avatar.name);
        const std::string committed = FileBytes(ShippedAvatarFile(avatar.file));
        ASSERT_FALSE(committed.empty());
        EXPECT_TRUE(FileBytes(output.filePath(QLatin1String(avatar.file))) == committed)
            << "the packer now writes other bytes; when that is meant, run TandrelPackAvatars and commit its output";
    }
}

// The pose file holds node ids: packed alone, after nothing else was
// loaded, the last avatar still gets the bytes of the full run.
TEST(AvatarPacking, AnAvatarPackedAloneGivesTheSameBytes)
{
    const TandrelTools::ShippedAvatarFile& last = TandrelTools::ShippedAvatarFiles().back();
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    ASSERT_NO_FATAL_FAILURE(Pack(output.path(), {QStringLiteral("--only"), QLatin1String(last.name)}));
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files), QStringList({QLatin1String(last.file)}));
    EXPECT_TRUE(FileBytes(output.filePath(QLatin1String(last.file))) == FileBytes(ShippedAvatarFile(last.file)));
}

TEST(AvatarPacking, EachArchiveHoldsTheDescriptorFirstThenTheBodyItsAccessoriesAndItsFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const TandrelTools::ShippedAvatarFile& avatar : TandrelTools::ShippedAvatarFiles()) {
        SCOPED_TRACE(avatar.file);
        const QString copy = folder.filePath(QLatin1String(avatar.file));
        ASSERT_TRUE(QFile::copy(ShippedAvatarFile(avatar.file), copy));
        QStringList members;
        ASSERT_TRUE(Tandrel::UnzipArchive(copy, members, false));
        QStringList names;
        for (const QString& member : members)
            names << QFileInfo(member).fileName();
        const QString stem = QFileInfo(copy).completeBaseName();
        QStringList expected {stem + QStringLiteral(".acs"), QLatin1String(avatar.name) + QStringLiteral(".dae")};
        std::string accessories = "|^^|Accessory: 0 NULL|^^|Accessory: 1 NULL|^^|Accessory: 2 NULL|^^|";
        if (avatar.hair != nullptr) {
            const QString hair = QFileInfo(QLatin1String(avatar.hair)).fileName();
            const QString left = QFileInfo(QLatin1String(avatar.leftShoe)).fileName();
            const QString right = TandrelTools::RightShoeOf(left);
            const auto map = [](QString shoe) { return shoe.replace(QStringLiteral(".dae"), QStringLiteral(".acc")); };
            expected << hair << left << map(left) << right << map(right);
            accessories
                = ("|^^|Accessory: 0 " + hair + "|^^|Accessory: 1 " + left + "|^^|Accessory: 2 " + right + "|^^|")
                      .toStdString();
        }
        expected << stem + QStringLiteral("__.arr") << stem + QStringLiteral("__.pan")
                 << stem + QStringLiteral("__.avs") << stem + QStringLiteral("__.pos");
        EXPECT_EQ(names, expected);
        const std::string descriptor = FileBytes(members.value(0));
        EXPECT_EQ(descriptor.rfind("Version: 1|^^|Model: " + std::string(avatar.name)
                          + ".dae|^^|ModelParameter: "
                            "1.000000 0 0 1 2 0 0 0|^^|",
                      0),
            0u)
            << descriptor;
        EXPECT_NE(descriptor.find(accessories), std::string::npos) << descriptor;
    }
}

} // namespace
