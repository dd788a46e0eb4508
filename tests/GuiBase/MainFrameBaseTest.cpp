#include "GuiBase/MainFrameBase.h"

#include "Common/SettingsStore.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <gtest/gtest.h>

using Tandrel::MainFrameBase;
using Tandrel::SettingsArea;

namespace {

constexpr int L = Tandrel::kLeftButton;
constexpr int R = Tandrel::kRightButton;
constexpr int M = Tandrel::kMiddleButton;
constexpr int SHIFT = Tandrel::kShiftModifier;
constexpr int CTRL = Tandrel::kControlModifier;
constexpr int ALT = Tandrel::kAltModifier;

// The bindings start from their defaults and are removed afterwards.
class Bindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clear();
        SettingsArea settings("preference");
        MainFrameBase::InitViewControlSettings(settings);
    }
    void TearDown() override
    {
        Clear();
        Tandrel::g_MouseButtons = 0;
        Tandrel::g_KeyModifiers = 0;
    }

    static void Clear()
    {
        SettingsArea settings("preference");
        settings.remove(QStringLiteral("View Control"));
    }
    static void Set(const char* key, const QVariant& value)
    {
        SettingsArea settings("preference");
        settings.setValue(QStringLiteral("View Control/3D ViewControl/") + QString::fromLatin1(key), value);
    }
    static void Input(int buttons, int modifiers)
    {
        Tandrel::g_MouseButtons = buttons;
        Tandrel::g_KeyModifiers = modifiers;
    }

    MainFrameBase m_Frame;
};

} // namespace

TEST_F(Bindings, DefaultsRotateAndMenuOnRightPanOnMiddleZoomOnLeftAndRight)
{
    struct Case {
        int buttons;
        int modifiers;
        bool rotate, pan, popup, zoom;
    };
    const Case cases[] = {
        {R, 0, true, false, true, false},
        {M, 0, false, true, false, false},
        // An extra left button is tolerated.
        {L | R, 0, true, false, true, true},
        {R, SHIFT, true, false, true, false},
        {R, CTRL | SHIFT, true, false, true, false},
        // An extra Alt is not.
        {R, ALT, false, false, false, false},
        {L, 0, false, false, false, false},
        {0, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        Input(c.buttons, c.modifiers);
        EXPECT_EQ(m_Frame.IsRotateBinding(), c.rotate) << c.buttons << " " << c.modifiers;
        EXPECT_EQ(m_Frame.IsPanBinding(), c.pan) << c.buttons << " " << c.modifiers;
        EXPECT_EQ(m_Frame.IsPopupMenuBinding(), c.popup) << c.buttons << " " << c.modifiers;
        EXPECT_EQ(m_Frame.IsZoomBinding(), c.zoom) << c.buttons << " " << c.modifiers;
    }
}

TEST_F(Bindings, ControlWithShiftMustBeHeldExactly)
{
    Set("AVRotation_key1", 1);
    Set("AVRotation_key2", 3);
    Set("AVRotation_mouse", 0);
    const struct {
        int modifiers;
        bool match;
    } cases[] = {{CTRL | SHIFT, true}, {CTRL, false}, {SHIFT, false}, {CTRL | SHIFT | ALT, false}, {0, false}};
    for (const auto& c : cases) {
        Input(L, c.modifiers);
        EXPECT_EQ(m_Frame.IsRotateBinding(), c.match) << c.modifiers;
    }
    // Both keys Ctrl: Ctrl alone is required, an extra Shift tolerated.
    Set("AVRotation_key2", 1);
    Input(L, CTRL);
    EXPECT_TRUE(m_Frame.IsRotateBinding());
    Input(L, CTRL | SHIFT);
    EXPECT_TRUE(m_Frame.IsRotateBinding());
    Input(L, 0);
    EXPECT_FALSE(m_Frame.IsRotateBinding());
}

TEST_F(Bindings, ButtonCodesBeyondThreeRequireNoButtonAndAMissingKeyMeansLeft)
{
    Set("AVPanning_mouse", 4);
    Input(0, 0);
    EXPECT_TRUE(m_Frame.IsPanBinding());
    Input(L, 0);
    EXPECT_TRUE(m_Frame.IsPanBinding());
    Input(R, 0);
    EXPECT_FALSE(m_Frame.IsPanBinding());
    Input(M, 0);
    EXPECT_FALSE(m_Frame.IsPanBinding());
    {
        SettingsArea settings("preference");
        settings.remove(QStringLiteral("View Control/3D ViewControl/AVZoom_mouse"));
    }
    Input(L, 0);
    EXPECT_TRUE(m_Frame.IsZoomBinding());
    Input(L | R, 0);
    EXPECT_FALSE(m_Frame.IsZoomBinding());
}

TEST_F(Bindings, APreferenceChangeCountsAtTheNextTest)
{
    Input(M, 0);
    EXPECT_FALSE(m_Frame.IsRotateBinding());
    Set("AVRotation_mouse", 2);
    EXPECT_TRUE(m_Frame.IsRotateBinding());
}

TEST_F(Bindings, DefaultsAreWrittenOnlyWhereMissing)
{
    Set("AVZoom_mouse", 2);
    Set("ZoomIncrement", 2.5);
    {
        SettingsArea settings("preference");
        MainFrameBase::InitViewControlSettings(settings);
        EXPECT_TRUE(settings.group().isEmpty());
    }
    SettingsArea settings("preference");
    settings.beginGroup(QStringLiteral("View Control/3D ViewControl"));
    EXPECT_EQ(settings.value(QStringLiteral("AVZoom_mouse")).toInt(), 2);
    EXPECT_EQ(settings.value(QStringLiteral("ZoomIncrement")).toDouble(), 2.5);
    EXPECT_EQ(settings.value(QStringLiteral("AVMultiSelect_key1")).toInt(), 3);
    EXPECT_EQ(settings.value(QStringLiteral("AVMultiSelect_key2")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("ZoomDirection")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("AVPreset")).toInt(), 0);
    EXPECT_EQ(settings.childKeys().size(), 20);
}

TEST(MainFrameBase, LeftDragWithoutAltAllowsAnyModifiersButAltAlone)
{
    const struct {
        int buttons;
        int modifiers;
        bool drag;
    } cases[] = {{L, 0, true}, {L, SHIFT, true}, {L, SHIFT | ALT, true}, {L, CTRL | ALT, true}, {L, ALT, false},
        {L | R, 0, false}, {R, 0, false}};
    const MainFrameBase frame;
    for (const auto& c : cases) {
        Tandrel::g_MouseButtons = c.buttons;
        Tandrel::g_KeyModifiers = c.modifiers;
        EXPECT_EQ(frame.IsLeftDragWithoutAlt(), c.drag) << c.buttons << " " << c.modifiers;
    }
    Tandrel::g_MouseButtons = 0;
    Tandrel::g_KeyModifiers = 0;
}

TEST(MainFrameBase, ArrangementPreferencesLoadOrInitialise)
{
    {
        SettingsArea settings("preference");
        settings.remove(QStringLiteral("menu_3DCloth"));
        settings.remove(QStringLiteral("Etc"));
        settings.setValue(QStringLiteral("Etc/ParticleDistance"), 12.5);
    }
    Tandrel::g_Library.SetArrangementType(0);
    Tandrel::g_Library.SetArrangementPointRadius(18.0f);
    MainFrameBase::LoadArrangementPreferences();
    EXPECT_EQ(Tandrel::g_Library.GetArrangementType(), 1);
    EXPECT_EQ(Tandrel::g_Library.GetParticleDistance(), 12.5f);
    {
        SettingsArea settings("preference");
        EXPECT_EQ(settings.value(QStringLiteral("menu_3DCloth/menu_Pattern_Arrangement/check/actionArrange_to_Plane")),
            QVariant(1));
        EXPECT_EQ(settings.value(QStringLiteral("Etc/ArrangementPointRadius")).toFloat(), 18.0f);
        // The preferences dialog stores check states as 2.
        settings.setValue(QStringLiteral("menu_3DCloth/menu_Pattern_Arrangement/check/actionArrange_to_Plane"), 2);
    }
    Tandrel::g_Library.SetArrangementType(0);
    MainFrameBase::LoadArrangementPreferences();
    EXPECT_EQ(Tandrel::g_Library.GetArrangementType(), 1);
    SettingsArea settings("preference");
    settings.remove(QStringLiteral("menu_3DCloth"));
    settings.remove(QStringLiteral("Etc"));
    Tandrel::g_Library.InitDefaults();
}

namespace {

// A frame with an optional 3D view that counts its timer calls, and a 2D
// view with an editor.
class PausingFrame : public MainFrameBase {
public:
    struct View3D : Tandrel::View3DBase {
        void StartTimer(bool run) override { runs.push_back(run); }
        std::vector<bool> runs;
    };
    struct View2D : Tandrel::View2DBase {
        View2D() { m_PatternEditor = &editor; }
        Tandrel::PatternEditor editor {this};
    };

    Tandrel::View3DBase* GetView3D() override { return view3d; }
    Tandrel::View2DBase* GetView2D() override { return &view2d; }

    View3D* view3d = nullptr;
    View2D view2d;
};

} // namespace

TEST(MainFrameBase, TheTimerPauseDoesNotNestAndNeedsA3DView)
{
    PausingFrame frame;
    frame.RefreshViewsAndStopTimer(); // no 3D view: nothing to stop
    frame.StartSimulationTimer();
    PausingFrame::View3D view;
    frame.view3d = &view;
    frame.RefreshViewsAndStopTimer();
    frame.StopSimulationTimer();
    frame.RefreshViewsAndStartTimer();
    EXPECT_EQ(view.runs, (std::vector<bool> {false, false, true}));
    EXPECT_FALSE(view.IsButtonDown());
    EXPECT_EQ(view.GetPickedName(), -1);
}
