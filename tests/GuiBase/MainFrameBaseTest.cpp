#include "GuiBase/MainFrameBase.h"

#include "GuiBase/View3DBase.h"
#include "GuiBase/ViewControlSettingScope.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/UndoRecordFixtures.h"
#include "Support/HeadlessMainFrame.h"

#include "Common/SettingsStore.h"
#include "Ingredient/Scene/Library.h"

#include <gtest/gtest.h>

using Tandrel::MainFrameBase;
using TandrelTest::ALT_KEY;
using TandrelTest::CTRL_KEY;
using TandrelTest::HeadlessMainFrame;
using TandrelTest::LEFT_BUTTON;
using TandrelTest::MIDDLE_BUTTON;
using TandrelTest::RIGHT_BUTTON;
using TandrelTest::SHIFT_KEY;

namespace {

// One binding written for the test and put back afterwards.
using BindingScope = TandrelTest::ViewControlSettingScope;

} // namespace

TEST(MainFrameBase, DefaultBindingsTolerateAnExtraLeftButtonAndShiftOrCtrl)
{
    HeadlessMainFrame frame;
    struct Case {
        int buttons;
        int modifiers;
        bool rotate, pan, popup, zoom;
    };
    const Case cases[] = {
        {RIGHT_BUTTON, 0, true, false, true, false},
        {MIDDLE_BUTTON, 0, false, true, false, false},
        {LEFT_BUTTON | RIGHT_BUTTON, 0, true, false, true, true},
        {RIGHT_BUTTON, SHIFT_KEY, true, false, true, false},
        {RIGHT_BUTTON, SHIFT_KEY | CTRL_KEY, true, false, true, false},
        {RIGHT_BUTTON, ALT_KEY, false, false, false, false},
        {LEFT_BUTTON, 0, false, false, false, false},
        {0, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        HeadlessMainFrame::SetInput(c.buttons, c.modifiers);
        EXPECT_EQ(MainFrameBase::IsRotateBinding(), c.rotate) << c.buttons << " " << c.modifiers;
        EXPECT_EQ(MainFrameBase::IsPanBinding(), c.pan) << c.buttons << " " << c.modifiers;
        EXPECT_EQ(MainFrameBase::IsPopupMenuBinding(), c.popup) << c.buttons << " " << c.modifiers;
        EXPECT_EQ(MainFrameBase::IsZoomBinding(), c.zoom) << c.buttons << " " << c.modifiers;
    }
}

TEST(MainFrameBase, CtrlAndShiftTogetherAreRequiredExactly)
{
    HeadlessMainFrame frame;
    const BindingScope key1("AVPanning_key1", 1);
    const BindingScope key2("AVPanning_key2", 3);
    const BindingScope mouse("AVPanning_mouse", 0);
    struct Case {
        int modifiers;
        bool matches;
    };
    for (const Case& c : {Case {CTRL_KEY | SHIFT_KEY, true}, Case {CTRL_KEY, false}, Case {SHIFT_KEY, false},
             Case {CTRL_KEY | SHIFT_KEY | ALT_KEY, false}}) {
        HeadlessMainFrame::SetInput(LEFT_BUTTON, c.modifiers);
        EXPECT_EQ(MainFrameBase::IsPanBinding(), c.matches) << c.modifiers;
    }
}

TEST(MainFrameBase, KeyCodesAndButtonCodesMapToQtBits)
{
    HeadlessMainFrame frame;
    {
        // Both keys Ctrl: Ctrl is required, Shift tolerated.
        const BindingScope key1("AVZoom_key1", 1);
        const BindingScope key2("AVZoom_key2", 1);
        HeadlessMainFrame::SetInput(LEFT_BUTTON | RIGHT_BUTTON, CTRL_KEY | SHIFT_KEY);
        EXPECT_TRUE(MainFrameBase::IsZoomBinding());
        HeadlessMainFrame::SetInput(LEFT_BUTTON | RIGHT_BUTTON, 0);
        EXPECT_FALSE(MainFrameBase::IsZoomBinding());
    }
    {
        // A button code of 4 or more needs no button: none or the left one.
        const BindingScope mouse("AVZoom_mouse", 7);
        for (int buttons : {0, LEFT_BUTTON}) {
            HeadlessMainFrame::SetInput(buttons, 0);
            EXPECT_TRUE(MainFrameBase::IsZoomBinding()) << buttons;
        }
        for (int buttons : {RIGHT_BUTTON, MIDDLE_BUTTON}) {
            HeadlessMainFrame::SetInput(buttons, 0);
            EXPECT_FALSE(MainFrameBase::IsZoomBinding()) << buttons;
        }
    }
    EXPECT_EQ(MainFrameBase::ReadViewControlKey(QStringLiteral("NoSuchKey")), 0);
    EXPECT_EQ(MainFrameBase::ReadViewControlMouse(QStringLiteral("NoSuchKey")), LEFT_BUTTON);
}

TEST(MainFrameBase, LeftDragWithoutAltNeedsTheLeftButtonAlone)
{
    struct Case {
        int buttons;
        int modifiers;
        bool drag;
    };
    const Case cases[] = {{LEFT_BUTTON, 0, true}, {LEFT_BUTTON, SHIFT_KEY, true},
        {LEFT_BUTTON, SHIFT_KEY | ALT_KEY, true}, {LEFT_BUTTON, CTRL_KEY | ALT_KEY, true},
        {LEFT_BUTTON, ALT_KEY, false}, {LEFT_BUTTON | RIGHT_BUTTON, 0, false}, {RIGHT_BUTTON, 0, false}, {0, 0, false}};
    for (const Case& c : cases) {
        HeadlessMainFrame::SetInput(c.buttons, c.modifiers);
        EXPECT_EQ(MainFrameBase::IsLeftDragWithoutAlt(), c.drag) << c.buttons << " " << c.modifiers;
    }
    HeadlessMainFrame::SetInput(0, 0);
}

TEST(MainFrameBase, TimerCallsNeedA3DView)
{
    HeadlessMainFrame frame;
    frame.StartSimulationTimer();
    frame.StopSimulationTimer();
    EXPECT_EQ(frame.GetHeadlessView3D().m_TimerStarts, 1);
    EXPECT_EQ(frame.GetHeadlessView3D().m_TimerStops, 1);
    frame.SetHas3DView(false);
    frame.StartSimulationTimer();
    EXPECT_EQ(frame.GetHeadlessView3D().m_TimerStarts, 1);
}

TEST(MainFrameBase, ModifiedFollowsTheEditorsSavedPositionOrTheWindowFlag)
{
    HeadlessMainFrame frame;
    Tandrel::PatternEditor editor;
    EXPECT_FALSE(frame.IsModified());
    frame.ShowEditor(editor);
    EXPECT_FALSE(frame.IsModified());
    editor.PushUndo(new TandrelTest::MarkingRecord(0, nullptr));
    EXPECT_TRUE(frame.IsModified());
    editor.MarkSaved();
    EXPECT_FALSE(frame.IsModified());
    frame.MarkSceneChanged(MainFrameBase::SceneChangeAvatar);
    EXPECT_TRUE(frame.IsModified());
    frame.ReleaseEditor();
}

TEST(MainFrameBase, APreferenceChangeCountsAtTheNextTest)
{
    HeadlessMainFrame frame;
    HeadlessMainFrame::SetInput(MIDDLE_BUTTON, 0);
    EXPECT_FALSE(MainFrameBase::IsRotateBinding());
    const BindingScope mouse("AVRotation_mouse", 2);
    EXPECT_TRUE(MainFrameBase::IsRotateBinding());
}

TEST(MainFrameBase, ViewControlDefaultsAreWrittenOnlyWhereMissing)
{
    {
        Tandrel::SettingsArea settings("preference");
        settings.remove(QStringLiteral("View Control"));
    }
    const BindingScope zoom("AVZoom_mouse", 2);
    {
        Tandrel::SettingsArea settings("preference");
        MainFrameBase::InitViewControlSettings(settings);
        EXPECT_TRUE(settings.group().isEmpty());
    }
    Tandrel::SettingsArea settings("preference");
    settings.beginGroup(QStringLiteral("View Control/3D ViewControl"));
    EXPECT_EQ(settings.value(QStringLiteral("AVZoom_mouse")).toInt(), 2);
    EXPECT_EQ(settings.value(QStringLiteral("AVRotation_mouse")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("AVMultiSelect_key1")).toInt(), 3);
    EXPECT_EQ(settings.value(QStringLiteral("AVMultiSelect_key2")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("ZoomIncrement")).toFloat(), 1.0f);
    EXPECT_EQ(settings.value(QStringLiteral("ZoomDirection")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("AVPreset")).toInt(), 0);
    EXPECT_EQ(settings.childKeys().size(), 20);
}

TEST(MainFrameBase, ArrangementPreferencesLoadOrInitialise)
{
    {
        Tandrel::SettingsArea settings("preference");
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
        Tandrel::SettingsArea settings("preference");
        EXPECT_EQ(settings.value(QStringLiteral("menu_3DCloth/menu_Pattern_Arrangement/check/actionArrange_to_Plane")),
            QVariant(1));
        EXPECT_EQ(settings.value(QStringLiteral("Etc/ArrangementPointRadius")).toFloat(), 18.0f);
        // The preferences dialog stores check states as 2.
        settings.setValue(QStringLiteral("menu_3DCloth/menu_Pattern_Arrangement/check/actionArrange_to_Plane"), 2);
    }
    Tandrel::g_Library.SetArrangementType(0);
    MainFrameBase::LoadArrangementPreferences();
    EXPECT_EQ(Tandrel::g_Library.GetArrangementType(), 1);
    Tandrel::SettingsArea settings("preference");
    settings.remove(QStringLiteral("menu_3DCloth"));
    settings.remove(QStringLiteral("Etc"));
    Tandrel::g_Library.InitDefaults();
}

TEST(MainFrameBase, ThePauseResetsTheViewsAndDoesNotNest)
{
    HeadlessMainFrame frame;
    Tandrel::PatternEditor editor;
    frame.ShowEditor(editor);
    frame.RefreshViewsAndStopTimer();
    frame.StopSimulationTimer();
    frame.RefreshViewsAndStartTimer();
    EXPECT_EQ(frame.GetHeadlessView3D().m_TimerStops, 2);
    EXPECT_EQ(frame.GetHeadlessView3D().m_TimerStarts, 1);
    EXPECT_FALSE(frame.GetHeadlessView3D().IsButtonDown());
    EXPECT_EQ(frame.GetHeadlessView3D().GetPickedName(), -1);
    // Without a 3D view the pause changes nothing, the 2D reset still runs.
    frame.SetHas3DView(false);
    frame.RefreshViewsAndStartTimer();
    EXPECT_EQ(frame.GetHeadlessView3D().m_TimerStarts, 1);
    frame.ReleaseEditor();
}
