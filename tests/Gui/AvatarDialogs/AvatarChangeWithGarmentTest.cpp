// A change of avatar with the start-up skirt on, through the avatar
// editor's pictures and File > Open > Avatar: the new body starts in the
// shape the old one had and goes to its own over the view timer's ticks
// while the cloth simulates, so that the skirt ends on the new body at its
// waist and outside its skin, whatever the two bodies' heights. With the
// simulation stopped the change waits under the still skirt, the status
// line says so, and Simulate goes on with it.
#include "MainWindow/StartedProgram.h"

#include "Gui/AvatarDialogs/GarmentOnBody.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Support/Screenshots.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

using Tandrel::g_Library;
using TandrelTest::StartedProgram;
using TandrelTest::Extent;
using TandrelTest::ExtentOf;
using TandrelTest::kInsideDepth;
using TandrelTest::kInsideShare;
using TandrelTest::SkinExtent;

// The skirt's top lies this close (mm) to the body's waist height.
constexpr float kWaistTolerance = 60.0f;
// Ticks the skirt simulates on after the change, and a waiting change is
// watched for.
constexpr int kAfterTicks = 60;
constexpr int kWatchedTicks = 20;

const QString kWaitsForSimulation
    = QStringLiteral("The avatar change waits for the simulation: Garment \u203a Simulate (Space) goes on with it.");

// How far the skirt's top lies above the body's waist (mm).
float SkirtTopOverWaist()
{
    return ExtentOf(g_Library.GetClothController()->m_Positions).top
        - (SkinExtent().bottom + g_Library.GetAvatar().GetBody().GetHeightToWaist());
}

enum class Door { EditorPicture, FileOpenAvatar };

struct Change {
    const char* name;
    // The shipped sets, by the start of their file names, one after the
    // other.
    std::vector<const char*> avatars;
    Door door;
    // Simulate is off at each change and pressed once it waits.
    bool stopped;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.name;
}

class AvatarChangeWithGarment : public StartedProgram, public ::testing::WithParamInterface<Change> {
protected:
    DialogAvatarEditor& AvatarEditor() { return *Window().GetAvatarEditor(); }
    QString StatusMessage() { return Window().statusBar()->currentMessage(); }

    // The set's picture double-clicked in the editor (Avatar > Avatar
    // Style), or the set opened with File > Open > Avatar.
    void ChangeTo(const char* avatar)
    {
        const QString prefix = QLatin1String(avatar);
        if (GetParam().door == Door::FileOpenAvatar) {
            const QDir folder(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT"));
            const QStringList sets = folder.entryList({prefix + QStringLiteral("*.avt")}, QDir::Files, QDir::Name);
            ASSERT_FALSE(sets.isEmpty()) << avatar;
            PickFile(folder.filePath(sets.last()));
            Window().action_LoadAvatar->trigger();
            return;
        }
        Window().action_AvatarStyle->setChecked(false);
        Window().action_AvatarStyle->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
        QListWidget& list = *AvatarEditor().avatarListWidget;
        int row = 0;
        while (row < list.count() && !QFileInfo(list.item(row)->whatsThis()).fileName().startsWith(prefix))
            ++row;
        ASSERT_LT(row, list.count()) << avatar;
        list.scrollToItem(list.item(row));
        const QPoint centre = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
        AvatarEditor().hide();
    }
    void Shot(const QString& name)
    {
        Ticks(3);
        QApplication::processEvents();
        TandrelTest::SaveScreenshot(Frame().grab().toImage(), name);
    }
};

TEST_P(AvatarChangeWithGarment, TheSkirtEndsOnTheNewBodyAtItsWaistAndOutsideItsSkin)
{
    const Change& change = GetParam();
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr) << "the start-up skirt";
    ASSERT_NE(avatar.GetMainSkinController(), nullptr);
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    ASSERT_FALSE(Scene().IsSimulating());
    ASSERT_LT(std::fabs(SkirtTopOverWaist()), kWaistTolerance) << "the skirt at the start-up body's waist";
    const std::size_t clothVertices = cloth->m_Positions.size();
    if (!change.stopped)
        Window().action_SimStop->trigger();
    ASSERT_EQ(Scene().IsSimulating(), !change.stopped);

    for (const char* next : change.avatars) {
        SCOPED_TRACE(next);
        const Extent before = SkinExtent();
        ASSERT_NO_FATAL_FAILURE(ChangeTo(next));
        ASSERT_TRUE(QFileInfo(g_Library.GetFileRecord(Tandrel::SceneFileAvatarModel).FilePath())
                        .fileName()
                        .startsWith(QLatin1String(next)))
            << "the records name the new avatar at once";
        ASSERT_EQ(g_Library.GetClothController(), cloth);
        EXPECT_TRUE(avatar.IsBodyChangeActive());
        const Extent start = SkinExtent();
        EXPECT_NEAR(start.top, before.top, 1.0f) << "the new body starts in the old one's shape";
        EXPECT_NEAR(start.bottom, before.bottom, 1.0f);

        if (change.stopped) {
            const std::vector<vec3> stillSkirt = cloth->m_Positions;
            Ticks(kWatchedTicks);
            EXPECT_TRUE(avatar.IsBodyChangeActive()) << "the change waits";
            EXPECT_EQ(SkinExtent().top, start.top) << "the body changed under the still skirt";
            EXPECT_EQ(cloth->m_Positions, stillSkirt);
            EXPECT_EQ(StatusMessage(), kWaitsForSimulation);
            Shot(QStringLiteral("avatar-change-waits"));
            Window().action_SimStop->trigger();
            ASSERT_TRUE(Scene().IsSimulating());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !avatar.IsBodyChangeActive(); }, kStartupWaitMs))
            << "the change ends by itself";
        Ticks(kAfterTicks);

        EXPECT_EQ(cloth->m_Positions.size(), clothVertices);
        const Extent skin = SkinExtent();
        EXPECT_GT(std::fabs((skin.top - skin.bottom) - (start.top - start.bottom)), 1.0f)
            << "the body has its own height";
        EXPECT_LT(std::fabs(SkirtTopOverWaist()), kWaistTolerance) << "the skirt left the waist";
        const Extent skirt = ExtentOf(cloth->m_Positions);
        EXPECT_GT(skirt.bottom, skin.bottom + 0.2f * (skin.top - skin.bottom)) << "the skirt slid down the legs";
        const int inside = Tandrel::CountVerticesInsideSkins(*cloth, kInsideDepth);
        EXPECT_LT(inside, kInsideShare * static_cast<double>(clothVertices))
            << inside << " of " << clothVertices << " cloth vertices inside the new body";
        EXPECT_NE(StatusMessage(), kWaitsForSimulation) << "the hint goes with the wait";
        Shot(QStringLiteral("avatar-change-%1-%2").arg(QLatin1String(change.name), QLatin1String(next)));
        if (change.stopped) {
            Window().action_SimStop->trigger();
            ASSERT_FALSE(Scene().IsSimulating());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachChange, AvatarChangeWithGarment,
    ::testing::Values(Change {"WomanEastThenWest", {"woman_east", "woman_west"}, Door::EditorPicture, false},
        Change {"ManEastThenWomanEast", {"man_east", "woman_east"}, Door::EditorPicture, false},
        Change {"StoppedThenSimulate", {"man_east"}, Door::FileOpenAvatar, true}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

} // namespace
