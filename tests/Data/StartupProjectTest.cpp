// The shipped start-up project: making it again gives the bytes of the one
// beside the program, and reading it brings woman_west and no garment.
#include "StartupProject.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Common/Paths.h"
#include "Common/ZipArchive.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TandrelTest;

namespace {

QString ShippedProject()
{
    return Tandrel::GetApplicationDirPath() + QLatin1String(TandrelTools::kStartupProjectName);
}

TEST(StartupProject, MakingItAgainGivesTheProjectBesideTheProgram)
{
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    const QString made = output.filePath(QLatin1String(TandrelTools::kStartupProjectName));
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker.start(QStringLiteral(TANDREL_STARTUP_PROJECT),
        {QStringLiteral("--avatar"), Tandrel::GetApplicationDirPath() + QLatin1String(TandrelTools::kStartupAvatarFile),
            QStringLiteral("--output"), made});
    ASSERT_TRUE(maker.waitForFinished(500000));
    ASSERT_EQ(maker.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(maker.exitCode(), 0);
    // Nothing but the project is left beside it.
    EXPECT_EQ(
        QDir(output.path()).entryList(QDir::Files), QStringList({QLatin1String(TandrelTools::kStartupProjectName)}));
    const std::string shipped = FileBytes(ShippedProject());
    ASSERT_FALSE(shipped.empty()) << ShippedProject().toStdString();
    EXPECT_TRUE(FileBytes(made) == shipped)
        << "the maker now writes other bytes; when that is meant, run TandrelStartupProject and commit its output";
}

class StartupProjectScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSceneRoot();
        Tandrel::g_Library.InitScene();
        MessageBoxes().Clear();
    }
    void TearDown() override
    {
        Tandrel::g_Library.GetAvatar().Clear();
        ResetSceneRoot();
        MessageBoxes().Clear();
    }
};

TEST_F(StartupProjectScene, HoldsTheDescriptionThenTheAvatarAndLoadsWomanWestWithoutAGarment)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QLatin1String(TandrelTools::kStartupProjectName));
    ASSERT_TRUE(QFile::copy(ShippedProject(), copy));
    QStringList members;
    ASSERT_TRUE(Tandrel::UnzipArchive(copy, members, false));
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(QFileInfo(members[0]).fileName(), QStringLiteral("Tandrel.osw"));
    EXPECT_EQ(QFileInfo(members[1]).fileName(), QStringLiteral("Tandrel__.avt"));
    const std::string description = FileBytes(members[0]);
    EXPECT_EQ(description.rfind("OSW File Version: 6|^^|Avatar link: 1|^^|AvatarModel: Tandrel__.avt|^^|Cloth link: "
                                "1|^^|ClothModel: NULL|^^|",
                  0),
        0u)
        << description;

    Tandrel::SceneGraph scene;
    QString clothId;
    ASSERT_TRUE(scene.LoadProject(ShippedProject(), nullptr, clothId));
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front().toStdString();
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    ASSERT_NE(avatar.GetMainSkinController(), nullptr);
    ASSERT_NE(avatar.GetSkinRoot(), nullptr);
    EXPECT_EQ(avatar.GetSkinRoot()->GetChildren()[0]->GetName(), QStringLiteral("woman_west"));
    EXPECT_TRUE(avatar.HasSizePresets());
    EXPECT_EQ(Tandrel::g_Library.GetClothController(), nullptr);
    EXPECT_EQ(Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileGarment).FilePath(), QStringLiteral("NULL"));
    EXPECT_NE(Tandrel::g_Library.FindPanByName(QStringLiteral("Lower Body")), nullptr);
}

} // namespace
