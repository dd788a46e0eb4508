// A change of avatar with the start-up skirt on, through the avatar
// editor's pictures and File > Open > Avatar: the new body starts in the
// shape the old one had and goes to its own over the view timer's ticks
// while the cloth simulates, so that the skirt ends on the new body at its
// waist and outside its skin, whatever the two bodies' heights. With the
// simulation stopped the change waits under the still skirt, the status
// line says so, and Simulate goes on with it. While it waits the new hair
// and shoes, those of the set and a hair chosen then, sit on the body as it
// stands; a height typed on the size page goes on from where the body
// stands, and a cloth built again by Sync carries the change on, so that
// after Simulate the skirt is outside the new body either way. A project or
// a garment saved while the change waits leaves it unsaved and says what
// the file holds: File > New, Open Project and Exit still ask.
#include "Gui/AvatarDialogs/GarmentOnBody.h"

#include "Gui/Panels/PanelDoors.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/Screenshots.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QListWidget>
#include <QStatusBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

using Tandrel::g_Library;
using TandrelTest::Extent;
using TandrelTest::ExtentOf;
using TandrelTest::FarthestApart;
using TandrelTest::kAfterTicks;
using TandrelTest::kBodyStaysWithin;
using TandrelTest::kInsideDepth;
using TandrelTest::kInsideShare;
using TandrelTest::kWaistTolerance;
using TandrelTest::kWatchedTicks;
using TandrelTest::SavedAs;
using TandrelTest::SkinExtent;

// A hair or a shoe lies as far (mm) from the body it sits on while the
// change waits as on the body the change reached, within this on average.
constexpr float kSitsWithin = 1.0f;
// The height typed while the change waits is this much (cm) above the
// body's.
constexpr double kTallerBy = 2.0;
// The rectangle drawn while the change waits (mm).
constexpr double kRectangleSide = 300.0;

const QString kSaveQuestion = QStringLiteral("File not saved. Do you want to save?");
const QString kWaitsForSimulation
    = QStringLiteral("The avatar change waits for the simulation: Garment \u203a Simulate (Space) goes on with it.");
const QString kSavedPartway = QStringLiteral(
    "Saved before the avatar change arrived: the file holds the garment as it lies on the body so far, "
    "not yet on the new avatar, and the avatar change is not saved.");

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

// The row of the list whose file name starts with prefix; the count when
// none does.
int RowOf(const QListWidget& list, const QString& prefix)
{
    int row = 0;
    while (row < list.count() && !QFileInfo(list.item(row)->whatsThis()).fileName().startsWith(prefix))
        ++row;
    return row;
}

class AvatarChangeProgram : public TandrelTest::GarmentOnBodyProgram {
protected:
    DialogAvatarEditor& AvatarEditor() { return *Window().GetAvatarEditor(); }
    QString StatusMessage() { return Window().statusBar()->currentMessage(); }

    // The set's picture double-clicked in the editor (Avatar > Avatar
    // Style), or the set opened with File > Open > Avatar.
    void ChangeTo(const char* avatar, Door door)
    {
        const QString prefix = QLatin1String(avatar);
        if (door == Door::FileOpenAvatar) {
            const QDir folder(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT"));
            const QStringList sets = folder.entryList({prefix + QStringLiteral("*.avt")}, QDir::Files, QDir::Name);
            ASSERT_FALSE(sets.isEmpty()) << avatar;
            PickFile(folder.filePath(sets.last()));
            Window().action_LoadAvatar->trigger();
            return;
        }
        ASSERT_NO_FATAL_FAILURE(ShowAvatarStyle());
        ASSERT_NO_FATAL_FAILURE(DoubleClickRow(*AvatarEditor().avatarListWidget, prefix));
        AvatarEditor().hide();
    }
    // The hair whose file name starts with prefix double-clicked on the
    // editor's Hair tab.
    void ChooseHair(const char* hair)
    {
        ASSERT_NO_FATAL_FAILURE(ShowAvatarStyle());
        QTabBar* tabs = AvatarEditor().AccessoryTabWidget->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        ASSERT_NO_FATAL_FAILURE(DoubleClickRow(*AvatarEditor().hairListWidget, QLatin1String(hair)));
        AvatarEditor().hide();
    }
    // The start-up skirt on the start-up avatar, the simulation stopped,
    // then man_east's picture: the change waits.
    void StartWaitingChange()
    {
        ASSERT_NE(g_Library.GetClothController(), nullptr) << "the start-up skirt";
        for (const Tandrel::Pattern* pattern : g_Library.GetClothController()->GetPatternList())
            m_Skirt.push_back(pattern);
        ASSERT_EQ(Tandrel::g_RunMode, 1);
        ASSERT_FALSE(Scene().IsSimulating());
        ASSERT_NO_FATAL_FAILURE(ChangeTo("man_east", Door::EditorPicture));
        ASSERT_TRUE(g_Library.GetAvatar().IsBodyChangeActive());
        Ticks(3);
        ASSERT_EQ(StatusMessage(), kWaitsForSimulation);
    }
    // Simulate pressed, unless on, until the change has arrived and the
    // cloth has simulated on; the skirt's vertices inside the new body.
    int InsideAfterSimulating()
    {
        if (!Scene().IsSimulating())
            Window().action_SimStop->trigger();
        EXPECT_TRUE(Scene().IsSimulating());
        const Tandrel::Avatar& avatar = g_Library.GetAvatar();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !avatar.IsBodyChangeActive() && !avatar.IsSizeMorphActive(); }, kStartupWaitMs))
            << "the change arrives";
        Ticks(kAfterTicks);
        return Tandrel::CountVerticesInsideSkins(*g_Library.GetClothController(), kInsideDepth, m_Skirt);
    }
    // The skirt's vertices.
    std::size_t SkirtVertices() const
    {
        std::size_t count = 0;
        for (const Tandrel::Pattern* pattern : m_Skirt)
            count += pattern->GetMeshVertexCount();
        return count;
    }
    void Shot(const QString& name)
    {
        Ticks(3);
        QApplication::processEvents();
        TandrelTest::SaveScreenshot(Frame().grab().toImage(), name);
    }

    std::vector<const Tandrel::Pattern*> m_Skirt;

private:
    void ShowAvatarStyle()
    {
        Window().action_AvatarStyle->setChecked(false);
        Window().action_AvatarStyle->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
    }
    static void DoubleClickRow(QListWidget& list, const QString& prefix)
    {
        const int row = RowOf(list, prefix);
        ASSERT_LT(row, list.count()) << prefix.toStdString();
        list.scrollToItem(list.item(row));
        const QPoint centre = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    }
};

class AvatarChangeWithGarment : public AvatarChangeProgram, public ::testing::WithParamInterface<Change> {
protected:
    void ChangeTo(const char* avatar) { AvatarChangeProgram::ChangeTo(avatar, GetParam().door); }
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
        EXPECT_NEAR(start.top, before.top, kBodyStaysWithin) << "the new body starts in the old one's shape";
        EXPECT_NEAR(start.bottom, before.bottom, kBodyStaysWithin);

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
        EXPECT_GT(std::fabs((skin.top - skin.bottom) - (start.top - start.bottom)), kBodyStaysWithin)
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

// The dressing of the new body: the hair and shoes of man_east's set, or
// woman_east's set with another hair chosen while the change waits.
struct Dressing {
    const char* name;
    const char* avatar;
    const char* hairChosen; // by the start of its file name; none: the set's
};

void PrintTo(const Dressing& dressing, std::ostream* out)
{
    *out << dressing.name;
}

class AvatarChangeDressing : public AvatarChangeProgram, public ::testing::WithParamInterface<Dressing> {
protected:
    // The hair's and the shoes' skins, by the node they hang from.
    static std::vector<const Tandrel::SkinController*> DressingSkins()
    {
        std::vector<Tandrel::SkinController*> skins;
        g_Library.GetAvatar().CollectSkinControllers(skins);
        std::vector<const Tandrel::SkinController*> dressing;
        for (const Tandrel::SkinController* skin : skins) {
            const QString node = skin->GetParent() != nullptr ? skin->GetParent()->GetName() : QString();
            if (node == QLatin1String("TD_Hair") || node.startsWith(QLatin1String("shoes_")))
                dressing.push_back(skin);
        }
        return dressing;
    }
    // How far (mm) each vertex of the skin lies from the main skin's
    // nearest vertex.
    static std::vector<float> GapsToBody(const Tandrel::SkinController& skin)
    {
        const std::vector<vec3>& body = g_Library.GetAvatar().GetMainSkinController()->m_Positions;
        std::vector<float> gaps;
        for (const vec3& p : skin.m_Positions) {
            float nearest = 1e9f;
            for (const vec3& b : body)
                nearest = std::min(nearest, (b - p).Length());
            gaps.push_back(nearest);
        }
        return gaps;
    }
};

TEST_P(AvatarChangeDressing, TheNewHairAndShoesSitOnTheBodyAsItStandsWhileTheChangeWaits)
{
    const Dressing& dressing = GetParam();
    ASSERT_NE(g_Library.GetClothController(), nullptr) << "the start-up skirt";
    ASSERT_FALSE(Scene().IsSimulating());
    ASSERT_NO_FATAL_FAILURE(ChangeTo(dressing.avatar, Door::EditorPicture));
    if (dressing.hairChosen != nullptr) {
        const QString before = g_Library.GetFileRecord(Tandrel::SceneFileAccessory0).FilePath();
        ASSERT_NO_FATAL_FAILURE(ChooseHair(dressing.hairChosen));
        ASSERT_NE(g_Library.GetFileRecord(Tandrel::SceneFileAccessory0).FilePath(), before) << "another hair";
    }
    Ticks(3);
    ASSERT_TRUE(g_Library.GetAvatar().IsBodyChangeActive());
    ASSERT_EQ(StatusMessage(), kWaitsForSimulation);
    const std::vector<const Tandrel::SkinController*> waiting = DressingSkins();
    ASSERT_EQ(waiting.size(), 3u) << "a hair and two shoes";
    std::vector<std::vector<float>> gaps;
    for (const Tandrel::SkinController* skin : waiting)
        gaps.push_back(GapsToBody(*skin));
    Shot(QStringLiteral("avatar-change-dressing-waits-%1").arg(QLatin1String(dressing.name)));

    Window().action_SimStop->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return !g_Library.GetAvatar().IsBodyChangeActive(); }, kStartupWaitMs));
    const std::vector<const Tandrel::SkinController*> arrived = DressingSkins();
    ASSERT_EQ(arrived, waiting);
    for (std::size_t s = 0; s < arrived.size(); ++s) {
        const std::vector<float> gapsArrived = GapsToBody(*arrived[s]);
        ASSERT_EQ(gapsArrived.size(), gaps[s].size());
        float sum = 0.0f;
        for (std::size_t v = 0; v < gapsArrived.size(); ++v)
            sum += std::fabs(gapsArrived[v] - gaps[s][v]);
        EXPECT_LT(sum / static_cast<float>(gapsArrived.size()), kSitsWithin)
            << qPrintable(arrived[s]->GetParent()->GetName()) << " sat elsewhere on the waiting body";
    }
}

INSTANTIATE_TEST_SUITE_P(EachDressing, AvatarChangeDressing,
    ::testing::Values(Dressing {"TheSetsHairAndShoes", "man_east", nullptr},
        Dressing {"AHairChosenWhileItWaits", "woman_east", "woman_east_bobbed"}),
    [](const ::testing::TestParamInfo<Dressing>& info) { return std::string(info.param.name); });

// What comes while the change waits: a height typed on the avatar editor's
// size page, or a rectangle drawn in the pattern window and Sync.
enum class Meanwhile { HeightTyped, RectangleSynced };

class AvatarChangeMeanwhile : public AvatarChangeProgram, public ::testing::WithParamInterface<Meanwhile> { };

TEST_P(AvatarChangeMeanwhile, TheChangeGoesOnFromWhereTheBodyStandsAndTheSkirtEndsOutsideTheNewBody)
{
    ASSERT_NO_FATAL_FAILURE(StartWaitingChange());
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    const std::vector<vec3> standing = avatar.GetMainSkinController()->m_Positions;
    const int clothId = g_Library.GetClothController()->GetId();

    if (GetParam() == Meanwhile::HeightTyped) {
        Window().actionAvatar_Sizing_Controller->setChecked(false);
        Window().actionAvatar_Sizing_Controller->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
        QDoubleSpinBox& height = *AvatarEditor().doubleSpinBoxHeight;
        TandrelTest::TypeValue(height, height.value() + kTallerBy);
        EXPECT_TRUE(avatar.IsSizeMorphActive()) << "the size change is on its way";
        AvatarEditor().hide();
    } else {
        QWidget& view = *Window().GetView2DWidget();
        const vec2 middle = Window().GetView2DWidget()->GetScene()->ToPatternSpace(QPointF(view.rect().center()));
        ASSERT_NO_FATAL_FAILURE(
            TandrelTest::DrawRectangles(Window(), m_Dialogs, {middle}, kRectangleSide, kRectangleSide));
        if (!Window().action_SyncOption->isChecked())
            Window().action_SyncOption->trigger();
        ASSERT_NE(g_Library.GetClothController(), nullptr);
        ASSERT_NE(g_Library.GetClothController()->GetId(), clothId) << "the cloth is built again";
        Ticks(kWatchedTicks);
        EXPECT_EQ(StatusMessage(), kWaitsForSimulation) << "the change waits on with the new cloth";
    }
    EXPECT_TRUE(avatar.IsBodyChangeActive()) << "the change goes on";
    EXPECT_LT(FarthestApart(avatar.GetMainSkinController()->m_Positions, standing), kBodyStaysWithin)
        << "the body jumped";

    const int inside = InsideAfterSimulating();
    EXPECT_LT(inside, kInsideShare * static_cast<double>(SkirtVertices()))
        << inside << " of " << SkirtVertices() << " skirt vertices inside the new body";
    EXPECT_NE(StatusMessage(), kWaitsForSimulation) << "the hint goes with the wait";
    Shot(QStringLiteral("avatar-change-meanwhile-%1")
             .arg(GetParam() == Meanwhile::HeightTyped ? QStringLiteral("height") : QStringLiteral("rectangle")));
}

INSTANTIATE_TEST_SUITE_P(EachMeanwhile, AvatarChangeMeanwhile,
    ::testing::Values(Meanwhile::HeightTyped, Meanwhile::RectangleSynced),
    [](const ::testing::TestParamInfo<Meanwhile>& info) {
        return info.param == Meanwhile::HeightTyped ? "HeightTyped" : "RectangleSynced";
    });

// A save while the change waits, as a project or as a garment.
class SaveDuringAvatarChange : public AvatarChangeProgram, public ::testing::WithParamInterface<SavedAs> {
protected:
    // The command asks the save question once; Cancel keeps the scene.
    void ExpectAsksAndCancel(QAction& command)
    {
        m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::Cancel);
        m_Dialogs.Clear();
        command.trigger();
        EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString> {kSaveQuestion}) << command.text().toStdString();
        ASSERT_NE(g_Library.GetClothController(), nullptr) << "Cancel kept the scene";
    }
};

TEST_P(SaveDuringAvatarChange, LeavesTheChangeUnsavedSaysWhatTheFileHoldsAndNewOpenAndExitAsk)
{
    ASSERT_TRUE(m_Folder.isValid());
    ASSERT_NO_FATAL_FAILURE(StartWaitingChange());
    const std::vector<vec3> standing = g_Library.GetAvatar().GetMainSkinController()->m_Positions;

    const QString saved = SaveWaiting(GetParam());
    ASSERT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
    const QString savedPartway = kSavedPartway + QLatin1Char(' ') + kWaitsForSimulation;
    EXPECT_EQ(StatusMessage(), savedPartway);
    Ticks(kWatchedTicks);
    EXPECT_EQ(StatusMessage(), savedPartway) << "the status line keeps saying it over the ticks";
    EXPECT_TRUE(g_Library.GetAvatar().IsBodyChangeActive()) << "the change still waits";
    EXPECT_LT(FarthestApart(g_Library.GetAvatar().GetMainSkinController()->m_Positions, standing), kBodyStaysWithin)
        << "the save moved the body";
    EXPECT_TRUE(Window().IsModified());
    ASSERT_NO_FATAL_FAILURE(ExpectAsksAndCancel(*Window().action_NewFile));
    ASSERT_NO_FATAL_FAILURE(ExpectAsksAndCancel(*Window().actionOpen_Project));

    // The change arrives: the file still lacks it, the status line no
    // longer speaks of a change on its way, and Exit asks.
    ASSERT_NO_FATAL_FAILURE(InsideAfterSimulating());
    EXPECT_FALSE(StatusMessage().contains(kSavedPartway)) << StatusMessage().toStdString();
    EXPECT_TRUE(Window().IsModified());
    m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::No);
    m_Dialogs.Clear();
    Window().action_AppExit->trigger();
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString> {kSaveQuestion});
    EXPECT_FALSE(Frame().isVisible()) << "No left the work and closed the window";
}

INSTANTIATE_TEST_SUITE_P(EachSave, SaveDuringAvatarChange, ::testing::Values(SavedAs::Project, SavedAs::Garment),
    [](const ::testing::TestParamInfo<SavedAs>& info) {
        return info.param == SavedAs::Project ? "Project" : "Garment";
    });

} // namespace
