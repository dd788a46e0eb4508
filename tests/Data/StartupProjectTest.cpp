// The shipped start-up project: making it again gives the project beside the
// program, and reading it brings woman_west with her boards wearing the
// draped sample skirt, the simulation stopped, and nothing else.
#include "StartupProject.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/Paths.h"
#include "Common/ZipArchive.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace TandrelTest;

namespace {

QString ShippedProject()
{
    return Tandrel::GetApplicationDirPath() + QLatin1String(TandrelTools::kStartupProjectName);
}

// The project's members by name, as bytes.
std::map<QString, std::string> Members(const QString& project)
{
    std::map<QString, std::string> members;
    QStringList files;
    if (!Tandrel::UnzipArchive(project, files, false))
        return members;
    for (const QString& file : files) {
        members[QFileInfo(file).fileName()] = FileBytes(file);
        QFile::remove(file);
    }
    return members;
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
        Tandrel::g_Library.RemoveClothController(Tandrel::g_Library.GetClothController());
        m_Editor.Clear();
        Tandrel::g_Library.GetAvatar().Clear();
        ResetSceneRoot();
        MessageBoxes().Clear();
    }

    // The project read into a scene of its own; the cloth's positions.
    std::vector<vec3> Load(const QString& project)
    {
        Tandrel::g_Library.RemoveClothController(Tandrel::g_Library.GetClothController());
        m_Editor.Clear();
        Tandrel::g_Library.ClearAnimationData();
        for (const Tandrel::SceneFile record : {Tandrel::SceneFileGarment, Tandrel::SceneFileAvatarModel})
            Tandrel::g_Library.GetFileRecord(record).SetFile(QStringLiteral("NULL"));
        QString clothId;
        EXPECT_TRUE(m_Scene.LoadProject(project, &m_Editor, clothId));
        const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
        return cloth != nullptr ? cloth->m_Positions : std::vector<vec3>();
    }

    Tandrel::SceneGraph m_Scene;
    Tandrel::PatternEditor m_Editor;
};

TEST_F(StartupProjectScene, MakingItAgainGivesTheProjectBesideTheProgram)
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

    const char* const remake = "the maker now writes another project; when that is meant, run TandrelStartupProject "
                               "and commit its output";
    const std::map<QString, std::string> shipped = Members(ShippedProject());
    const std::map<QString, std::string> again = Members(made);
    ASSERT_EQ(shipped.size(), 3u) << ShippedProject().toStdString();
    ASSERT_EQ(again.size(), shipped.size());
    for (const char* exact : {"Tandrel.osw", "Tandrel__.avt"})
        EXPECT_TRUE(again.at(QLatin1String(exact)) == shipped.at(QLatin1String(exact))) << exact << ": " << remake;
    // The drape itself may move by rounding from one solver build to the
    // next; what it drapes to may not.
    const std::vector<vec3> shippedCloth = Load(ShippedProject());
    const std::vector<vec3> madeCloth = Load(made);
    ASSERT_FALSE(shippedCloth.empty());
    ASSERT_EQ(madeCloth.size(), shippedCloth.size()) << remake;
    float largest = 0.0f;
    for (std::size_t i = 0; i < madeCloth.size(); ++i)
        largest = std::max(largest, (madeCloth[i] - shippedCloth[i]).Length());
    EXPECT_LT(largest, 1.0f) << "mm; " << remake;
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front().toStdString();
}

TEST_F(StartupProjectScene, HoldsTheAvatarAndTheDrapedSkirtWithTheSimulationStopped)
{
    const std::map<QString, std::string> members = Members(ShippedProject());
    ASSERT_EQ(members.size(), 3u);
    EXPECT_TRUE(members.count(QStringLiteral("Tandrel__.avt")));
    EXPECT_TRUE(members.count(QStringLiteral("Tandrel__.zpac")));
    const std::string description = members.at(QStringLiteral("Tandrel.osw"));
    EXPECT_EQ(description.rfind("OSW File Version: 6|^^|Avatar link: 1|^^|AvatarModel: Tandrel__.avt|^^|Cloth link: "
                                "1|^^|ClothModel: Tandrel__.zpac|^^|",
                  0),
        0u)
        << description;
    EXPECT_NE(description.find("Animation: NULL|^^|"), std::string::npos) << description;

    const std::vector<vec3> cloth = Load(ShippedProject());
    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front().toStdString();
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    ASSERT_NE(avatar.GetMainSkinController(), nullptr);
    ASSERT_NE(avatar.GetSkinRoot(), nullptr);
    EXPECT_EQ(avatar.GetSkinRoot()->GetChildren()[0]->GetName(), QStringLiteral("woman_west"));
    EXPECT_TRUE(avatar.HasSizePresets());
    // Her boards and no other: the skirt lies on her lower-body board.
    EXPECT_EQ(Tandrel::g_Library.GetPans().Count(), 6u);
    EXPECT_EQ(Tandrel::g_Library.FindPanByName(QStringLiteral("Skirt Board")), nullptr);
    ASSERT_EQ(m_Editor.GetPatternList().Size(), 2u);
    for (const Tandrel::Pattern* pattern : m_Editor.GetPatternList())
        EXPECT_EQ(pattern->GetArrangement().GetBoardName(), QStringLiteral("Lower Body"));
    const Tandrel::ClothController* controller = Tandrel::g_Library.GetClothController();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->IsActive()) << "the simulation is stopped at start";
    EXPECT_FALSE(controller->HasActiveSeamSpring()) << "draped: the seams are closed";
    // Round her hips, above her knees.
    ASSERT_FALSE(cloth.empty());
    const auto [low, high] = std::minmax_element(
        cloth.begin(), cloth.end(), [](const vec3& a, const vec3& b) { return a.y < b.y; });
    EXPECT_GT(low->y, 400.0f);
    EXPECT_LT(high->y, 1150.0f);
}

} // namespace
