/*
 * Runs the 3D view inside a real window and checks it from outside, through grabbed frames, sent
 * events and the calls that the test window records. The first test lets the real timer drape the
 * sample skirt, then compares frames that differ in one hidden thing to show that the thing was
 * drawn. The View3DWindow fixture has only the default scene and covers input bindings, repaint
 * requests, cursors, labels, drops and the rest position dump. Mouse buttons, modifiers, run mode
 * and the library are global, so the order of events within a test matters.
 */
#include "Views/View3D.h"

#include "Cloth/ClothController.h"
#include "Cloth/SampleGarment.h"
#include "Cloth/StandInBodyShape.h"
#include "Common/InputState.h"
#include "Common/TDProgressBar.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Views/View2D.h"
#include "Views/View3DWidget.h"
#include "Views/DressedScene.h"
#include "Views/ViewWindow.h"

#include "Common/Paths.h"
#include "Views/GraphicsView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "GuiBase/RunModeScope.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::g_Library;
using TandrelTest::DressedScene;
using TandrelTest::ViewWindow;

using TandrelTest::RunModeScope;

namespace {

// The image pixel of a GL window pixel (y up).
QRgb PixelAt(const QImage& image, const vec2& glPixel)
{
    // The fraction is cut off, so a point at 99.9 reads column 99. The caller must pass a point
    // inside the image.
    const int x = static_cast<int>(glPixel.x);
    // Row 0 of the window is the last row of the image: with a height of 480 it becomes 479.
    const int y = image.height() - 1 - static_cast<int>(glPixel.y);
    return image.pixel(x, y);
}

// The sum over the three channels, from 0 to 765. A grid line of grey 190 on the pattern window's
// clear grey 199 gives 27, just under the limit of 30 used for the panels.
int Difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// A vertex near the hem, facing the camera, beside the stand-in body's
// column (radius about 120 mm there), so the background lies behind it.
vec3 HemClothPoint(const Tandrel::ClothController& cloth)
{
    // With no vertex in the band this start value is returned, and the caller recognises it by its
    // negative z.
    vec3 best(0, 0, -1e9f);
    for (const vec3& p : cloth.m_Positions) {
        // The x range starts 20 mm outside the body's radius of about 120. Among the vertices in
        // the band the largest z wins, the one nearest the camera.
        if (p.y > 580.0f && p.y < 680.0f && p.x > 140.0f && p.x < 175.0f && p.z > best.z)
            best = p;
    }
    return best;
}

} // namespace

TEST(View3D, TheRealTimerDrapesTheSampleSkirtAndTheFrameShowsBodyClothAndShadow)
{
    RunModeScope mode(1);
    // Set before the timer exists, so the first tick finds the start-up work still waiting.
    Tandrel::g_StartupPending = true;
    ViewWindow window;
    ASSERT_TRUE(window.ShowAndWait());
    View3D& scene = *window.Scene3D();
    // Asserted early because the shadow comparison further down means nothing without the shader
    // and the map.
    ASSERT_TRUE(scene.IsShadowReady()) << "the shader and shadow map should build on llvmpipe";
    // Declared after the window, so it is destroyed before it.
    DressedScene dressed(window);
    ASSERT_TRUE(dressed.BuildCloth());
    Tandrel::ClothController* cloth = g_Library.GetClothController();

    // Simulation is on before the timer is created, so the first tick already belongs to the
    // draping.
    scene.SetSimulating(true);
    scene.CreateTimer();
    constexpr std::size_t kDrapingTicks = 30;
    constexpr std::size_t kSteppingTicks = 15;
    // Runs the event loop so that the real timer can fire, until 45 status lines have come in, one
    // for each tick, or five minutes have passed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.m_StatusLines.size() >= kDrapingTicks + kSteppingTicks; }, 300000));
    // While the simulation runs an unforced request waits for the tick.
    const int requests = scene.GetRepaintRequests();
    scene.Redraw(false);
    EXPECT_EQ(scene.GetRepaintRequests(), requests);
    // With the timer stopped no tick will come, so an unforced request has to repaint by itself.
    window.StopSimulationTimer();
    scene.Redraw(false);
    EXPECT_EQ(scene.GetRepaintRequests(), requests + 1);
    scene.Redraw(true);
    EXPECT_EQ(scene.GetRepaintRequests(), requests + 2);

    // The deferred start-up ran once, on the first tick, before any step.
    EXPECT_EQ(window.m_Calls,
        (std::vector<std::string> {"LoadStartupProject", "RestoreMenuSettings", "ShowAvatarEditorAtStart"}));
    EXPECT_FALSE(window.m_SteppedBeforeStartup);
    // 30 "Draping" ticks at frame x 100 / 30 percent, then plain steps.
    ASSERT_GE(window.m_TickProgress.size(), kDrapingTicks + 1);
    // The division is in whole numbers: tick 0 gives 0, tick 1 gives 3 and tick 29 gives 96, so
    // 100 is not reached while draping.
    for (std::size_t k = 0; k < kDrapingTicks; ++k) {
        EXPECT_EQ(window.m_TickProgress[k].first, QStringLiteral("Draping")) << k;
        EXPECT_EQ(window.m_TickProgress[k].second, static_cast<int>(k * 100 / 30)) << k;
    }
    // The tick after the thirtieth carries no label, which marks it as a plain step.
    EXPECT_TRUE(window.m_TickProgress[kDrapingTicks].first.isEmpty());
    EXPECT_FALSE(scene.IsDraping());
    // The numbers vary from run to run, so only the layout is matched, including the blank at the
    // end of the line.
    const QRegularExpression statusLine(
        QStringLiteral(R"(^Speed +[\d.]+ fps F +\d+ I +\d+ P +\d+ S +\d+ O +\d+ A +\d+ R +\d+ T +\d+ $)"));
    EXPECT_TRUE(statusLine.match(window.m_StatusLines.back()).hasMatch()) << window.m_StatusLines.back().toStdString();
    EXPECT_GE(window.m_ToolBarUpdates, static_cast<int>(kDrapingTicks + kSteppingTicks));

    // The frame as a reviewer sees it.
    const QImage frame = window.Grab3D();
    // Camera pixels are used as image pixels below, which holds only while the frame has the size
    // of the pane.
    ASSERT_EQ(frame.size(), QSize(ViewWindow::kPaneWidth, ViewWindow::kPaneHeight));
    EXPECT_TRUE(frame.save(TandrelTest::ScreenshotPath("view3d-default-scene.png")));
    const Tandrel::Camera& camera = *scene.GetCamera();
    const float bodyHeight = 1250.0f;
    // A point on the front of the body: on its axis in x, and moved forward by the radius at that
    // height.
    const vec2 bodyPixel
        = camera.WorldToScreen(vec3(0, bodyHeight, dressed.Garment().GetBody().RadiusAt(bodyHeight)));
    const vec3 hem = HemClothPoint(*cloth);
    // Fails when no vertex lay in the band, before the start value is projected as if it were
    // cloth.
    ASSERT_GT(hem.z, 0.0f) << "the skirt should hang round the body";
    const vec2 clothPixel = camera.WorldToScreen(hem);

    // Against the plain clear colour: the cloth's light grey is close to
    // the background picture's.
    scene.SetShowBackgroundTexture(false);
    const QImage plainFrame = window.Grab3D();
    // Each frame lacks one thing only: the body comes back before the cloth is hidden. A change at
    // a pixel is then due to that one object.
    dressed.Body().SetVisible(false);
    const QImage withoutBody = window.Grab3D();
    dressed.Body().SetVisible(true);
    cloth->GetRenderShape()->SetVisible(false);
    const QImage withoutCloth = window.Grab3D();
    cloth->GetRenderShape()->SetVisible(true);
    scene.SetShowBackgroundTexture(true);
    EXPECT_GT(Difference(PixelAt(plainFrame, bodyPixel), PixelAt(withoutBody, bodyPixel)), 60);
    EXPECT_GT(Difference(PixelAt(plainFrame, clothPixel), PixelAt(withoutCloth, clothPixel)), 60);
    // The point (2, 2) is near the bottom left corner, where only background shows. This compares
    // within the normal frame, background picture included.
    EXPECT_GT(Difference(PixelAt(frame, bodyPixel), PixelAt(frame, vec2(2, 2))), 30);
    EXPECT_NE(PixelAt(frame, bodyPixel), PixelAt(frame, clothPixel));

    // The shadow darkens the ground by the feet.
    scene.SetShowShadow(false);
    // Taken with the background picture on again, like the first frame, so the two differ in the
    // shadow alone.
    const QImage unshadowed = window.Grab3D();
    scene.SetShowShadow(true);
    int darkened = 0;
    // Samples 33 by 25 ground points, 50 apart, since the exact outline of the shadow is not known
    // beforehand.
    for (float x = -800.0f; x <= 800.0f; x += 50.0f) {
        for (float z = -800.0f; z <= 400.0f; z += 50.0f) {
            const vec2 ground = camera.WorldToScreen(vec3(x, 0.0f, z));
            // Ground points may project outside the frame, where no pixel can be read.
            if (ground.x < 0 || ground.y < 0 || ground.x >= frame.width() || ground.y >= frame.height())
                continue;
            // Signed on purpose: only points that are darker with the shadow count, and by more
            // than 10 grey levels.
            if (qGray(PixelAt(unshadowed, ground)) - qGray(PixelAt(frame, ground)) > 10)
                ++darkened;
        }
    }
    EXPECT_GT(darkened, 5);

    // Without the background picture the top corner is the clear colour.
    EXPECT_NE(frame.pixel(0, 0), qRgb(102, 102, 102));
    scene.SetShowBackgroundTexture(false);
    const QImage plain = window.Grab3D();
    scene.SetShowBackgroundTexture(true);
    // Both top corners are checked, so a picture covering only a part of the width would show.
    EXPECT_EQ(plain.pixel(0, 0), qRgb(102, 102, 102));
    EXPECT_EQ(plain.pixel(plain.width() - 1, 0), qRgb(102, 102, 102));

    // The pattern window shows the same skirt's panels over the grid.
    Tandrel::PatternEditor& editor = *window.Scene2D()->GetPatternEditor();
    // Puts the camera straight above the origin, so the pattern points below project to known
    // places in the pane.
    editor.GetCamera()->SetEyePosition(vec3(0.0f, 0.0f, 1000.0f));
    const QImage patterns = window.Grab2D();
    EXPECT_TRUE(patterns.save(TandrelTest::ScreenshotPath("view2d-sample-patterns.png")));
    const QRgb clear = qRgb(199, 199, 199);
    const Tandrel::Camera& camera2d = *editor.GetCamera();
    EXPECT_GT(Difference(PixelAt(patterns, camera2d.WorldToScreen(vec3(-400, 0, 0))), clear), 30);
    EXPECT_GT(Difference(PixelAt(patterns, camera2d.WorldToScreen(vec3(400, 0, 0))), clear), 30);
    // Off the panels and between grid lines, so it must show the bare clear colour.
    EXPECT_EQ(PixelAt(patterns, camera2d.WorldToScreen(vec3(1025, 325, 0))), clear);
    // A major grid line (x = 1000) and the y axis, one pixel column each.
    const auto columnHas = [&](float x, float y, QRgb colour) {
        const vec2 p = camera2d.WorldToScreen(vec3(x, y, 0));
        // A line one pixel wide may land a column to either side after rounding, so three columns
        // are tried, each for the exact colour.
        for (int dx = -1; dx <= 1; ++dx) {
            if (PixelAt(patterns, vec2(p.x + dx, p.y)) == colour)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(columnHas(1000, 325, qRgb(190, 190, 190)));
    EXPECT_TRUE(columnHas(0, 325, qRgb(145, 145, 145)));
}

namespace {

// A window with the default scene, its renderer set up.
class View3DWindow : public TandrelTest::ViewWindowTest {
protected:
    // The base has to show the window first; the default scene is then built without a garment, so
    // clicks find only the scene.
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        Scene().BuildDefaultScene();
    }

    View3D& Scene() { return *m_Window.Scene3D(); }
    QWidget* Viewport() { return m_Window.Widget3D(); }
    // The button is the one that changed, while buttons are those held after the event. The
    // bindings are judged from the latter, so the two must agree as they do in real input.
    void Send(QEvent::Type type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TandrelTest::SendMouse(*Viewport(), type, position, button, buttons, modifiers);
    }
};

} // namespace

TEST_F(View3DWindow, BindingsThroughTheRealWidgetChooseTheInteraction)
{
    const QPoint at(50, 60);
    // Right: rotate (and the menu binding).
    Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    // Read right after the press, because the next event overwrites these globals.
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_RIGHT);
    EXPECT_TRUE(m_Window.IsRotateBinding());
    EXPECT_TRUE(m_Window.IsPopupMenuBinding());
    EXPECT_EQ(Scene().GetInteractionMode(), Tandrel::InteractionRotate);
    // Scene positions are widget pixels.
    EXPECT_EQ(Scene().GetPressPosition().x, 50.0f);
    // Not flipped: 60 pixels from the top stays 60, unlike the camera's pixels, which count from
    // the bottom.
    EXPECT_EQ(Scene().GetPressPosition().y, 60.0f);
    EXPECT_EQ(m_Window.m_Focus3D, 1);
    // A release where it was pressed opens the menu of what is under it.
    Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    // Asserted because the entry is read by index next.
    ASSERT_EQ(m_Window.m_Popups.size(), 1u);
    EXPECT_EQ(m_Window.m_Popups[0].menu, "Scene");
    EXPECT_EQ(QPoint(m_Window.m_Popups[0].x, m_Window.m_Popups[0].y), Viewport()->mapToGlobal(at));
    EXPECT_FALSE(Scene().IsButtonDown());

    // Middle: pan.
    Send(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_TRUE(m_Window.IsPanBinding());
    EXPECT_EQ(Scene().GetInteractionMode(), Tandrel::InteractionPan);
    Send(QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton);

    // Left and right held while moving: zoom, which the camera shows.
    const vec3 eyeBefore = Scene().GetCamera()->GetEyePosition();
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // The second press lists both buttons as held, as a real one would.
    Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Send(QEvent::MouseMove, at + QPoint(0, 5), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_LEFT | Tandrel::MOUSE_BUTTON_RIGHT);
    EXPECT_TRUE(m_Window.IsZoomBinding());
    // The right button is among those held, so the rotate and menu bindings still answer true.
    // Zoom wins nevertheless, which the interaction mode shows.
    EXPECT_TRUE(m_Window.IsRotateBinding());
    EXPECT_TRUE(m_Window.IsPopupMenuBinding());
    EXPECT_EQ(Scene().GetInteractionMode(), Tandrel::InteractionZoom);
    // The mode alone would not prove that the move was applied; the changed eye position does.
    EXPECT_NE(Scene().GetCamera()->GetEyePosition().z, eyeBefore.z);
    // The buttons are let go one after the other, and the first release still lists the left one
    // as held.
    Send(QEvent::MouseButtonRelease, at + QPoint(0, 5), Qt::RightButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at + QPoint(0, 5), Qt::LeftButton, Qt::NoButton);

    // Right with Alt: nothing.
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // A known starting point: the mode is None before the press with Alt, and must still be None
    // after it.
    EXPECT_EQ(Scene().GetInteractionMode(), Tandrel::InteractionNone);
    Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::AltModifier);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::KEY_MODIFIER_ALT);
    EXPECT_FALSE(m_Window.IsRotateBinding());
    EXPECT_FALSE(m_Window.IsPanBinding());
    EXPECT_FALSE(m_Window.IsPopupMenuBinding());
    EXPECT_FALSE(m_Window.IsZoomBinding());
    EXPECT_EQ(Scene().GetInteractionMode(), Tandrel::InteractionNone);
    Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::AltModifier);
    // Still the one menu from the first release; neither the zoom nor the press with Alt has added
    // another.
    EXPECT_EQ(m_Window.m_Popups.size(), 1u);
}

TEST_F(View3DWindow, AReleaseHandsTheOldInputToTheViewThenStoresTheReleasedButton)
{
    const QPoint at(100, 100);
    Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    // Moved before the release: no menu.
    Send(QEvent::MouseMove, at + QPoint(3, 0), Qt::NoButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, at + QPoint(3, 0), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(m_Window.m_Popups.empty());
    // The release says that no button is held, yet the stored state is the button just let go, so
    // code running after a release can still ask which one it was.
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_RIGHT);
    // A move without a button still reaches the scene (mouse tracking).
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    // Only the next move clears the stored button.
    EXPECT_EQ(Tandrel::g_MouseButtons, 0);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::KEY_MODIFIER_SHIFT);
    EXPECT_EQ(Scene().GetLastPosition().x, 100.0f);
    // Keeps Qt from sending a context menu event of its own, so the menu can depend on the release
    // and on whether the mouse moved.
    EXPECT_EQ(m_Window.Widget3D()->GetGraphicsView()->contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST_F(View3DWindow, UnforcedRedrawsRepaintUnlessATickWill)
{
    RunModeScope mode(0);
    // Motion belongs to the global library, so it is switched off explicitly before the first
    // requests.
    g_Library.GetMotion().SetEnabled(false);
    // Before the timer exists every request repaints.
    int requests = Scene().GetRepaintRequests();
    Scene().Redraw(false);
    // The expected count is raised in the same line, so each check builds on the last. A check
    // without the increment expects that nothing was repainted.
    EXPECT_EQ(Scene().GetRepaintRequests(), ++requests);
    Scene().CreateTimer();
    // Animation mode with nothing playing: requests repaint.
    Scene().Redraw(false);
    EXPECT_EQ(Scene().GetRepaintRequests(), ++requests);
    // Playing: the tick repaints instead.
    g_Library.GetMotion().SetEnabled(true);
    Scene().Redraw(false);
    EXPECT_EQ(Scene().GetRepaintRequests(), requests);
    // Forced, so it repaints at once although a tick is due.
    Scene().Redraw(true);
    EXPECT_EQ(Scene().GetRepaintRequests(), ++requests);
    m_Window.StopSimulationTimer();
    Scene().Redraw(false);
    // Motion is still enabled here, so it is the stopped timer alone that makes the request
    // repaint.
    EXPECT_EQ(Scene().GetRepaintRequests(), ++requests);
    EXPECT_FALSE(Scene().GetTimer()->isActive());
    m_Window.StartSimulationTimer();
    EXPECT_TRUE(Scene().GetTimer()->isActive());
    // In milliseconds, and read after a stop and a start, so restarting must keep the interval.
    EXPECT_EQ(Scene().GetTimer()->interval(), 15);
    Scene().StartTimer(false);
}

TEST_F(View3DWindow, TheCursorFollowsTheInteractionMode)
{
    struct Case {
        int mode;
        Qt::CursorShape shape;
        QPoint hotSpot;
    };
    // Pairs each interaction mode with its cursor. The hot spot matters for bitmap cursors only,
    // so the standard shapes leave it empty.
    const Case cases[] = {{5, Qt::SizeBDiagCursor, {}}, {6, Qt::SizeVerCursor, {}}, {7, Qt::SizeFDiagCursor, {}},
        {8, Qt::SizeHorCursor, {}}, {9, Qt::SizeAllCursor, {}}, {30, Qt::BlankCursor, {}},
        {3, Qt::BitmapCursor, {16, 16}}, {1, Qt::BitmapCursor, {0, 0}}, {0, Qt::BitmapCursor, {0, 0}}};
    struct ModeProbe : View3D {
        using View3D::SetInteractionMode;
    };
    for (const Case& c : cases) {
        static_cast<ModeProbe&>(Scene()).SetInteractionMode(c.mode);
        Scene().UpdateCursor();
        const QCursor cursor = Viewport()->cursor();
        // The mode is added to the message because the loop would otherwise not tell which case
        // failed.
        EXPECT_EQ(cursor.shape(), c.shape) << c.mode;
        if (c.shape == Qt::BitmapCursor) {
            // A hot spot of (16, 16) is the middle of the 32 by 32 picture; (0, 0) is its top left
            // corner.
            EXPECT_EQ(cursor.hotSpot(), c.hotSpot) << c.mode;
            EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << c.mode;
        }
    }
}

TEST_F(View3DWindow, TheWindowSizeIsWrittenInRedWhenAsked)
{
    // On for a single grab only; the frame is a copy, so it can be searched after the flag is off
    // again.
    Scene().SetShowFrameLabels(true);
    const QImage frame = m_Window.Grab3D();
    Scene().SetShowFrameLabels(false);
    // Counts pixels that are clearly red, leaving room for blended edges. The bottom of a QRect is
    // its last row, so the loops include it: a box from 460 with height 20 ends at 479.
    const auto redIn = [&](const QRect& box) {
        int red = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb p = frame.pixel(x, y);
                red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
            }
        }
        return red;
    };
    // One box lies at the middle of the lower edge, the next at the middle of the right edge,
    // where the two sizes are written.
    EXPECT_GT(redIn(QRect(320, 460, 40, 20)), 5);
    EXPECT_GT(redIn(QRect(600, 240, 40, 20)), 5);
    // A box away from the labels must hold no red, which shows that the two counts above are not
    // due to the scene.
    EXPECT_EQ(redIn(QRect(100, 100, 40, 20)), 0);
}

TEST_F(View3DWindow, DropsAreAcceptedForLocalFilesOnly)
{
    // Builds a drop and sends it straight to the scene. sendEvent returns after the handler has
    // run, so the local data outlives its use and the answer can be read at once.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setMimeData(&data);
        event.setProposedAction(Qt::CopyAction);
        // Events start out as accepted, so without this line a drop that nobody handled would look
        // like a success.
        event.setAccepted(false);
        QApplication::sendEvent(&Scene(), &event);
        return event.isAccepted();
    };
    const QString picture = Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Environment/bg_all.png");
    const int requests = Scene().GetRepaintRequests();
    EXPECT_TRUE(drop({QUrl::fromLocalFile(picture)}));
    // The accepted picture also asks for a repaint; by how many requests is left open.
    EXPECT_GT(Scene().GetRepaintRequests(), requests);
    // A source file is accepted as well: being local decides, not the kind of file.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(Tandrel::GetApplicationDirPath() + QStringLiteral("Source/Shader/TDVertexShader.h"))}));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/a.png"))}));
    // An empty list has no first address to look at and must be refused, not read.
    EXPECT_FALSE(drop({}));
}

TEST(View3DWidget, DestroyingTheViewDestroysItsSceneAndWidget)
{
    ViewWindow window;
    ASSERT_TRUE(window.ShowAndWait());
    // A QPointer becomes null when its object is destroyed, which makes it possible to ask about
    // the scene and the widget after they are gone.
    QPointer<View3D> scene = window.Scene3D();
    QPointer<QWidget> widget = window.Widget3D();
    // Only the graphics view is deleted; the other two must follow from ownership.
    delete window.Widget3D()->GetGraphicsView();
    EXPECT_TRUE(scene.isNull());
    EXPECT_TRUE(widget.isNull());
}

TEST_F(View3DWindow, TheRestPositionDumpGoesToThePrivateTemporaryFolder)
{
    // The dump is about cloth, so the garment has to be built before the key is sent.
    DressedScene dressed(m_Window);
    ASSERT_TRUE(dressed.BuildCloth());
    const QDir temp(Tandrel::GetTempFolderPath());
    // Listed beforehand because dumps from earlier runs may lie in the folder; the test then looks
    // for one more, not for exactly one.
    const QStringList before = temp.entryList({QStringLiteral("restpos-*.txt")}, QDir::Files);
    // Ctrl, Alt and Shift together with Y, sent straight to the scene so that keyboard focus plays
    // no part.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&Scene(), &key);
    const QStringList after = temp.entryList({QStringLiteral("restpos-*.txt")}, QDir::Files);
    // Asserted because the last entry is opened next, which needs a list that is not empty.
    ASSERT_EQ(after.size(), before.size() + 1);
    QFile dump(temp.filePath(after.last()));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // Only the start of the first line is compared, as the number after it depends on the garment.
    EXPECT_TRUE(dump.readLine().startsWith("Count: "));
    for (const QString& name : after)
        QFile::remove(temp.filePath(name));
}
