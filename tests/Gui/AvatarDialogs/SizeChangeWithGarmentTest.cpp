// A size change on the measurement page with the start-up skirt on the
// avatar, through both doors (the avatar editor's size page and the size
// editor window): the skin grows to the new size over the view timer's
// ticks with the cloth simulating, so that the skin carries the skirt, which
// ends outside the body and still at the hips; a second change while it
// grows heads for both. Without a garment the size changes at once. The
// simulation switched off while the skin grows leaves the body waiting
// under the still skirt, and the status line says so; the change goes on
// when the cloth simulates again, or at once when the garment goes, and
// its end does not start the motion. A garment or project save while the
// change waits writes the body as far as it has grown, its head length of
// the same size, says so, and leaves the change unsaved: the exit asks,
// and Yes saves and ends the program; an avatar saved then reopens with
// that body and its height and waist on the size page. A
// garment, an avatar or a project opened while the skin grows ends the
// change: the body keeps the opened size and the page shows it.
#include "Gui/AvatarDialogs/GarmentOnBody.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "AvatarDialogs/DialogAvatarSizingController.h"
#include "Cloth/ClothMeasures.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Shell/AccessToken.h"
#include "Support/Screenshots.h"

#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

using Tandrel::g_Library;
using TandrelTest::Extent;
using TandrelTest::ExtentOf;
using TandrelTest::kBodyStaysWithin;
using TandrelTest::kGirthTolerance;
using TandrelTest::kHeightTolerance;
using TandrelTest::kInsideDepth;
using TandrelTest::kInsideShare;
using TandrelTest::kShapeHeightTolerance;
using TandrelTest::kWatchedTicks;
using TandrelTest::SavedAs;
using TandrelTest::SkinExtent;

// The typed height is this much (cm) above the start-up avatar's.
constexpr double kTallerBy = 10.0;
// ... and the hip girth this much (cm) above.
constexpr double kWiderBy = 4.0;

const QString kSaveQuestion = QStringLiteral("File not saved. Do you want to save?");
const QString kWaitsForSimulation
    = QStringLiteral("The size change waits for the simulation: Garment \u203a Simulate (Space) goes on with it.");
const QString kSavedPartway = QStringLiteral(
    "Saved with the size the body has reached so far: the size change has not arrived and is not saved.");

enum class Door { AvatarEditorPage, SizeEditor };

float SkinHeight()
{
    const Extent skin = SkinExtent();
    return skin.top - skin.bottom;
}

// The body's 25 measurements (cm).
std::vector<float> Measurements()
{
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    avatar.CollectMeasurements(3);
    return avatar.GetCollectedMeasurements();
}

void ExpectMeasurementsNear(const std::vector<float>& reached, const std::vector<float>& expected, float tolerance)
{
    ASSERT_EQ(reached.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(reached[i], expected[i], tolerance) << "measurement " << i << " (cm)";
}

class SizePageProgram : public TandrelTest::GarmentOnBodyProgram {
protected:
    DialogAvatarEditor& AvatarEditor() { return *Window().GetAvatarEditor(); }
    DialogAvatarSizingController& SizeEditor() { return *Window().findChild<DialogAvatarSizingController*>(); }

    // The page of the door: the avatar editor through Avatar > Avatar Size
    // Editor, the size editor by a double click on the editor's size tab.
    AvatarSizePage& OpenPage(Door door)
    {
        Window().actionAvatar_Sizing_Controller->setChecked(false);
        Window().actionAvatar_Sizing_Controller->trigger();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
        if (door == Door::AvatarEditorPage)
            return AvatarEditor();
        QTabBar* tabs = AvatarEditor().avatarEditor->tabBar();
        QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(DialogAvatarEditor::kSizePage).center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&SizeEditor()));
        return SizeEditor();
    }
    static void Type(QDoubleSpinBox& box, double value) { TandrelTest::TypeValue(box, value); }
    // The page's Height ten centimetres up, then the skin watched until it
    // has begun to grow with the cloth simulating; the typed height (cm).
    double StartGrowing(AvatarSizePage& page)
    {
        QDoubleSpinBox& height = *page.doubleSpinBoxHeight;
        const double typed = height.value() + kTallerBy;
        const float before = SkinHeight();
        Type(height, typed);
        EXPECT_TRUE(g_Library.GetAvatar().IsSizeMorphActive());
        EXPECT_TRUE(Scene().IsSimulating());
        EXPECT_TRUE(QTest::qWaitFor([&] { return SkinHeight() > before + 2.0f; }, kStartupWaitMs));
        EXPECT_TRUE(g_Library.GetAvatar().IsSizeMorphActive()) << "the change is still on its way";
        return typed;
    }
    QString StatusMessage() { return Window().statusBar()->currentMessage(); }
};

class SizeChangeWithGarment : public SizePageProgram, public ::testing::WithParamInterface<Door> {
protected:
    AvatarSizePage& OpenPage() { return SizePageProgram::OpenPage(GetParam()); }
    void Shot(const char* name)
    {
        if (GetParam() != Door::AvatarEditorPage)
            return;
        Ticks(3);
        QApplication::processEvents();
        TandrelTest::SaveScreenshot(Frame().grab().toImage(), QLatin1String(name));
    }
};

TEST_P(SizeChangeWithGarment, TheSkinCarriesTheSkirtToATypedHeightAndHipAndWithoutAGarmentTheSizeChangesAtOnce)
{
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr) << "the start-up skirt";
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    ASSERT_FALSE(Scene().IsSimulating());
    ASSERT_EQ(Tandrel::CountVerticesInsideSkins(*cloth, kInsideDepth), 0);
    Shot("follow-size-before");

    AvatarSizePage& page = OpenPage();
    QDoubleSpinBox& height = *page.doubleSpinBoxHeight;
    const float startHeight = avatar.GetTargetHeight();
    const double typed = height.value() + kTallerBy;
    const Extent skinBefore = SkinExtent();
    Type(height, typed);
    const float target = avatar.GetTargetHeight();
    ASSERT_NEAR(target, static_cast<float>(typed * 10.0), 0.5f) << "mm";
    ASSERT_GT(target, startHeight);
    EXPECT_LT(
        std::fabs((SkinExtent().top - SkinExtent().bottom) - (skinBefore.top - skinBefore.bottom)), kBodyStaysWithin)
        << "the skin does not jump to the new size";
    EXPECT_TRUE(avatar.IsSizeMorphActive());
    EXPECT_TRUE(Scene().IsSimulating()) << "the cloth simulates while the skin grows";
    // A hip girth typed while the skin grows: the skin heads for both.
    auto* hipBox = page.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxHip"));
    ASSERT_NE(hipBox, nullptr);
    const double hip = hipBox->value() + kWiderBy;
    Type(*hipBox, hip);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !avatar.IsSizeMorphActive(); }, kStartupWaitMs));
    const Extent skin = SkinExtent();
    EXPECT_NEAR(skin.top - skin.bottom, target, kHeightTolerance * target) << "the skin reached the new height";
    EXPECT_NEAR(avatar.GetBody().GetHipWidth(), hip * 10.0, kGirthTolerance * hip * 10.0)
        << "the body reached the new hip girth";
    const int inside = Tandrel::CountVerticesInsideSkins(*cloth, kInsideDepth);
    EXPECT_LT(inside, kInsideShare * static_cast<double>(cloth->m_Positions.size()))
        << inside << " of " << cloth->m_Positions.size() << " cloth vertices inside the body";
    // Still at the hips: the waistband above the hip line, the hem above
    // the knees' share of the legs.
    const Extent skirt = ExtentOf(cloth->m_Positions);
    EXPECT_GT(skirt.top, skin.bottom + avatar.GetBody().GetHeightToHip()) << "the skirt slid below the hips";
    EXPECT_GT(skirt.bottom, skin.bottom + 0.2f * (skin.top - skin.bottom)) << "the skirt slid down the legs";
    Shot("follow-size-after");

    // Without a garment the skin takes the size at once.
    m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::No);
    Window().action_NewFile->trigger();
    ASSERT_EQ(g_Library.GetClothController(), nullptr);
    const double back = height.value() - kTallerBy;
    Type(height, back);
    EXPECT_FALSE(avatar.IsSizeMorphActive());
    const Extent at = SkinExtent();
    EXPECT_NEAR(at.top - at.bottom, back * 10.0, kHeightTolerance * back * 10.0) << "the new size at once";
}

INSTANTIATE_TEST_SUITE_P(BothDoors, SizeChangeWithGarment,
    ::testing::Values(Door::AvatarEditorPage, Door::SizeEditor),
    [](const ::testing::TestParamInfo<Door>& info) {
        return info.param == Door::AvatarEditorPage ? "AvatarEditorPage" : "SizeEditor";
    });

// What lets the waiting change go on: Simulate pressed again, or the
// garment gone (File > New).
enum class GoesOn { SimulateAgain, GarmentGone };

class SizeChangeStopped : public SizePageProgram, public ::testing::WithParamInterface<GoesOn> { };

TEST_P(SizeChangeStopped, SimulateOffKeepsTheBodyUnderTheStillSkirtAndTheChangeGoesOnWithTheSimulationOrWithoutTheGarment)
{
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr) << "the start-up skirt";
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    // The shipped motion on the avatar, Play Motion then switched off.
    ImportShippedMotion();
    ASSERT_TRUE(g_Library.GetMotion().HasMotion());
    // The tool bar follows at the next ticks.
    Ticks(3);
    ASSERT_TRUE(Window().action_MotionStart->isChecked());
    Window().action_MotionStart->trigger();
    ASSERT_FALSE(Window().action_MotionStart->isChecked()) << "Play Motion is off";
    const Tandrel::AnimationController& motion = g_Library.GetMotion();
    const float motionTime = motion.GetCurrentTime();
    const std::size_t clothVertices = cloth->m_Positions.size();

    AvatarSizePage& page = OpenPage(Door::AvatarEditorPage);
    const double typed = StartGrowing(page);
    const std::vector<float> target = avatar.GetSizeMorphTarget();
    ASSERT_EQ(target.size(), 25u);

    // Simulate pressed half way: the body waits under the still skirt.
    Window().action_SimStop->trigger();
    ASSERT_FALSE(Scene().IsSimulating());
    const float halfWay = SkinHeight();
    const std::vector<vec3> stillSkirt = cloth->m_Positions;
    Ticks(kWatchedTicks);
    EXPECT_TRUE(avatar.IsSizeMorphActive()) << "the change waits";
    EXPECT_FLOAT_EQ(SkinHeight(), halfWay) << "the body grew under the still skirt";
    EXPECT_EQ(cloth->m_Positions, stillSkirt);
    const int insideWaiting = Tandrel::CountVerticesInsideSkins(*cloth, kInsideDepth);
    EXPECT_LT(insideWaiting, kInsideShare * static_cast<double>(clothVertices))
        << insideWaiting << " of " << clothVertices << " cloth vertices inside the waiting body";
    EXPECT_EQ(StatusMessage(), kWaitsForSimulation);
    if (GetParam() == GoesOn::SimulateAgain)
        TandrelTest::SaveScreenshot(Frame().grab().toImage(), QStringLiteral("size-change-waits"));

    if (GetParam() == GoesOn::SimulateAgain) {
        Window().action_SimStop->trigger();
        ASSERT_TRUE(Scene().IsSimulating());
    } else {
        m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::No);
        Window().action_NewFile->trigger();
        ASSERT_EQ(g_Library.GetClothController(), nullptr);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !avatar.IsSizeMorphActive(); }, kStartupWaitMs))
        << "the change goes on";
    ExpectMeasurementsNear(Measurements(), target, 0.01f);
    EXPECT_DOUBLE_EQ(page.doubleSpinBoxHeight->value(), typed) << "the page shows the size the body has";
    const Extent skin = SkinExtent();
    EXPECT_NEAR(skin.top - skin.bottom, typed * 10.0, kHeightTolerance * typed * 10.0);
    Ticks(kWatchedTicks);
    EXPECT_NE(StatusMessage(), kWaitsForSimulation) << "the hint goes with the wait";
    EXPECT_EQ(motion.GetCurrentTime(), motionTime) << "the motion moved while Play Motion was off";
    EXPECT_FALSE(Window().action_MotionStart->isChecked());
    if (GetParam() != GoesOn::SimulateAgain)
        return;

    // The skirt stays on the grown body.
    TandrelTest::SaveScreenshot(Frame().grab().toImage(), QStringLiteral("size-change-went-on"));
    EXPECT_EQ(g_Library.GetClothController(), cloth);
    EXPECT_EQ(cloth->m_Positions.size(), clothVertices);
    const Extent skirt = ExtentOf(cloth->m_Positions);
    EXPECT_GT(skirt.top, skin.bottom + avatar.GetBody().GetHeightToHip()) << "the skirt slid below the hips";
    EXPECT_GT(skirt.bottom, skin.bottom + 0.2f * (skin.top - skin.bottom)) << "the skirt slid down the legs";
    const int inside = Tandrel::CountVerticesInsideSkins(*cloth, kInsideDepth);
    EXPECT_LT(inside, kInsideShare * static_cast<double>(clothVertices))
        << inside << " of " << clothVertices << " cloth vertices inside the body";
}

INSTANTIATE_TEST_SUITE_P(BothWays, SizeChangeStopped, ::testing::Values(GoesOn::SimulateAgain, GoesOn::GarmentGone),
    [](const ::testing::TestParamInfo<GoesOn>& info) {
        return info.param == GoesOn::SimulateAgain ? "SimulateAgain" : "GarmentGone";
    });

// A save made while the change waits, as a garment or as a project.
class SaveDuringSizeChange : public SizePageProgram, public ::testing::WithParamInterface<SavedAs> {
protected:
    QString Save() { return SaveWaiting(GetParam()); }
    void Reopen(const QString& saved)
    {
        if (GetParam() == SavedAs::Garment) {
            PickFile(saved);
            Window().action_FileLoadCloth->trigger();
        } else {
            OpenProject(saved);
        }
    }
};

TEST_P(SaveDuringSizeChange, WritesTheSizeReachedTheChangeStaysUnsavedAndYesAtTheExitSavesAndEndsTheProgram)
{
    ASSERT_TRUE(m_Folder.isValid());
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    ASSERT_NE(g_Library.GetClothController(), nullptr) << "the start-up skirt";
    AvatarSizePage& page = OpenPage(Door::AvatarEditorPage);
    const double typed = StartGrowing(page);
    Window().action_SimStop->trigger();
    ASSERT_FALSE(Scene().IsSimulating());
    Ticks(3);
    ASSERT_EQ(StatusMessage(), kWaitsForSimulation);
    const std::vector<float> reached = Measurements();
    const float halfWay = SkinHeight();
    const float headReached = avatar.GetBody().GetHeadLength();

    const QString saved = Save();
    ASSERT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
    const QString savedPartway = kSavedPartway + QLatin1Char(' ') + kWaitsForSimulation;
    EXPECT_EQ(StatusMessage(), savedPartway);
    Ticks(kWatchedTicks);
    EXPECT_EQ(StatusMessage(), savedPartway) << "the status line keeps saying it over the ticks";
    EXPECT_TRUE(avatar.IsSizeMorphActive()) << "the change still waits";
    EXPECT_FLOAT_EQ(SkinHeight(), halfWay) << "the save left the body as it was";

    // The size change is still unsaved: File > Exit asks once, and Yes
    // saves the garment (a project's own, which has no file, where the
    // chooser says) and ends the program.
    ChooseZippedGarment(InFolder("at-exit.zpac"));
    m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::Yes);
    m_Dialogs.Clear();
    Window().action_AppExit->trigger();
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString> {kSaveQuestion});
    EXPECT_FALSE(Frame().isVisible()) << "Yes saved, and the window closed";

    // Started again, the file opens with the size the body had reached.
    QuitProgram();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(Reopen(saved));
    ExpectMeasurementsNear(Measurements(), reached, 0.05f);
    const Tandrel::Body& body = g_Library.GetAvatar().GetBody();
    EXPECT_LT(body.GetHeight(), (typed - kTallerBy / 2) * 10.0) << "mm";
    if (GetParam() != SavedAs::Project)
        return;
    // The project holds the head length too, which the garment's
    // measurements lack: the body's height is the height of the shape
    // saved.
    EXPECT_NEAR(body.GetHeadLength(), headReached, 0.05f) << "mm";
    EXPECT_NEAR(body.GetHeight(), halfWay, kShapeHeightTolerance) << "mm";
}

INSTANTIATE_TEST_SUITE_P(EachSave, SaveDuringSizeChange, ::testing::Values(SavedAs::Garment, SavedAs::Project),
    [](const ::testing::TestParamInfo<SavedAs>& info) {
        return info.param == SavedAs::Garment ? "Garment" : "Project";
    });

class AvatarSaveDuringSizeChange : public SizePageProgram { };

// File > Save Avatar while the change waits; another avatar opened, then
// the saved one: the body as it was at the save, in the shape saved, and
// the size page's Height and Fatness the body's, not the typed height the
// change was heading for.
TEST_F(AvatarSaveDuringSizeChange, ReopensWithTheBodyAsItWasAndThePageShowsItsHeightAndWaist)
{
    ASSERT_TRUE(m_Folder.isValid());
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    ASSERT_NE(g_Library.GetClothController(), nullptr) << "the start-up skirt";
    AvatarSizePage& page = OpenPage(Door::AvatarEditorPage);
    const double typed = StartGrowing(page);
    Window().action_SimStop->trigger();
    ASSERT_FALSE(Scene().IsSimulating());
    Ticks(3);
    ASSERT_TRUE(avatar.IsSizeMorphActive());
    const std::vector<float> reached = Measurements();
    const float headReached = avatar.GetBody().GetHeadLength();
    const float shapeHeight = SkinHeight();
    const float waist = avatar.GetBody().GetWaistWidth();
    EXPECT_NEAR(avatar.GetBody().GetHeight(), shapeHeight, kShapeHeightTolerance)
        << "the waiting body is of one size, its head too";

    const QString saved = InFolder("waiting.avt");
    PickFile(saved);
    Window().action_FileSaveAvatar->trigger();
    ASSERT_TRUE(QFileInfo::exists(saved));
    // Another model first: the saved set's is the one loaded, which an
    // open keeps.
    const QDir shipped(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT"));
    const QStringList sets = shipped.entryList({QStringLiteral("man_west*.avt")}, QDir::Files);
    ASSERT_FALSE(sets.isEmpty());
    m_Dialogs.Clear();
    for (const QString& set : {shipped.filePath(sets.first()), saved}) {
        PickFile(set);
        Window().action_LoadAvatar->trigger();
    }
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString> {});
    ExpectMeasurementsNear(Measurements(), reached, 0.01f);
    EXPECT_NEAR(avatar.GetBody().GetHeadLength(), headReached, 0.01f) << "mm";
    // The new body carries the skirt over to its own shape as the cloth
    // simulates; then it has the shape saved.
    Window().action_SimStop->trigger();
    ASSERT_TRUE(Scene().IsSimulating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !avatar.IsBodyChangeActive(); }, kStartupWaitMs));
    EXPECT_NEAR(SkinHeight(), shapeHeight, kShapeHeightTolerance) << "mm";
    EXPECT_NEAR(page.doubleSpinBoxHeight->value(), shapeHeight / 10.0, 0.05) << "typed " << typed;
    EXPECT_NEAR(page.doubleSpinBoxFatness->value(), waist / 10.0, 0.05);
}

// What is opened while the skin grows: a garment or a project saved before
// the change, another shipped avatar, or the garment by a command line
// handed to the window ("-o").
enum class Opened { Garment, Avatar, Project, HandedGarment };

class OpenDuringSizeChange : public SizePageProgram, public ::testing::WithParamInterface<Opened> {
protected:
    // File > Save As > Garment, as a zipped garment.
    void SaveGarment(const QString& path)
    {
        ChooseZippedGarment(path);
        Window().action_FileSaveCloth->trigger();
    }
    // The file saved now, before the change; empty for the avatar, which
    // is a shipped one.
    QString SaveBeforeTheChange()
    {
        switch (GetParam()) {
        case Opened::Garment:
        case Opened::HandedGarment:
            SaveGarment(InFolder("before.zpac"));
            return InFolder("before.zpac");
        case Opened::Project:
            SaveProject(InFolder("before.ZPrj"));
            return InFolder("before.ZPrj");
        case Opened::Avatar:
            break;
        }
        return QString();
    }
    void Open(const QString& saved)
    {
        switch (GetParam()) {
        case Opened::Garment:
            PickFile(saved);
            Window().action_FileLoadCloth->trigger();
            return;
        case Opened::HandedGarment:
            Window().AppMessage(QStringLiteral("prog^") + Tandrel::ReadOrCreateAccessToken()
                + QStringLiteral("^-o^") + saved + QLatin1Char('^'));
            return;
        case Opened::Project:
            OpenProject(saved);
            return;
        case Opened::Avatar: {
            const QDir folder(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT"));
            const QStringList sets = folder.entryList({QStringLiteral("man_west*.avt")}, QDir::Files);
            ASSERT_FALSE(sets.isEmpty());
            PickFile(folder.filePath(sets.first()));
            Window().action_LoadAvatar->trigger();
            return;
        }
        }
    }
};

TEST_P(OpenDuringSizeChange, EndsTheChangeTheBodyKeepsTheOpenedSizeAndThePageShowsIt)
{
    ASSERT_TRUE(m_Folder.isValid());
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    ASSERT_NE(g_Library.GetClothController(), nullptr) << "the start-up skirt";
    const std::vector<float> saved = Measurements();
    const QString file = SaveBeforeTheChange();
    ASSERT_TRUE(file.isEmpty() || QFileInfo::exists(file)) << file.toStdString();

    AvatarSizePage& page = OpenPage(Door::AvatarEditorPage);
    const double typed = StartGrowing(page);
    m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::No);
    ASSERT_NO_FATAL_FAILURE(Open(file));
    ASSERT_TRUE(avatar.HasSizePresets());
    ASSERT_NE(g_Library.GetClothController(), nullptr);
    EXPECT_FALSE(avatar.IsSizeMorphActive()) << "the open ended the change";
    const std::vector<float> opened = Measurements();
    if (GetParam() != Opened::Avatar)
        ExpectMeasurementsNear(opened, saved, 0.01f);

    // Simulated on, a change still on its way would go on. The tool bar
    // shows the cloth's state from the next tick on.
    Ticks(2);
    if (!Window().action_SimStop->isChecked())
        Window().action_SimStop->trigger();
    ASSERT_TRUE(Scene().IsSimulating());
    Ticks(kWatchedTicks);
    ExpectMeasurementsNear(Measurements(), opened, 1e-3f);
    EXPECT_FALSE(avatar.IsSizeMorphActive());

    const Tandrel::Body& body = avatar.GetBody();
    EXPECT_NEAR(page.doubleSpinBoxHeight->value(), body.GetHeight() / 10.0f, 0.05) << "typed " << typed;
    struct Shown {
        const char* box;
        float (Tandrel::Body::*value)() const; // mm
    };
    const Shown shown[] = {{"doubleSpinBoxToNeck", &Tandrel::Body::GetHeightToNeck},
        {"doubleSpinBoxHip", &Tandrel::Body::GetHipWidth}, {"doubleSpinBoxWaist", &Tandrel::Body::GetWaistWidth}};
    for (const Shown& entry : shown) {
        const auto* spin = page.findChild<QDoubleSpinBox*>(QLatin1String(entry.box));
        ASSERT_NE(spin, nullptr) << entry.box;
        EXPECT_NEAR(spin->value(), (body.*entry.value)() / 10.0f, 0.01) << entry.box;
    }
}

INSTANTIATE_TEST_SUITE_P(EachOpen, OpenDuringSizeChange,
    ::testing::Values(Opened::Garment, Opened::Avatar, Opened::Project, Opened::HandedGarment),
    [](const ::testing::TestParamInfo<Opened>& info) {
        switch (info.param) {
        case Opened::Garment:
            return "Garment";
        case Opened::Avatar:
            return "Avatar";
        case Opened::Project:
            return "Project";
        case Opened::HandedGarment:
            break;
        }
        return "HandedGarment";
    });

} // namespace
