#include "Common/TDGL.h"

#include "PatternEditor/Shapes/TextureEdit.h"

#include "Ingredient/Content/Camera.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tandrel::TextureEdit;

// A view whose pixels are world units, so screen positions are easy to
// state: with a viewport of width by height pixels the world origin is at
// the middle of the view.
class TextureEditTest : public TandrelTest::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Tandrel::ShapeSceneHooks hooks;
        hooks.editorCamera = [this](const Tandrel::PatternEditor*) { return &m_Camera; };
        Tandrel::Shape2D::SetSceneHooks(hooks);
        m_Camera.SetEyePosition({0, 0, 1000});
        View(1000, 800);
        m_Gizmo.Setup(nullptr);
    }
    void TearDown() override { Tandrel::Shape2D::SetSceneHooks({}); }

    void View(int width, int height) { m_Camera.SetViewport(true, 0, 0, width, height, width * 0.5f, false, false); }
    // The world point at a screen position of the 1000 x 800 view.
    static vec2 AtScreen(float x, float y) { return {x - 500.0f, y - 400.0f}; }

    Tandrel::Camera m_Camera;
    TextureEdit m_Gizmo;
};

TEST_F(TextureEditTest, SetupBuildsAHiddenRingWithEightHandles)
{
    EXPECT_FALSE(m_Gizmo.IsShown());
    EXPECT_EQ(m_Gizmo.GetLineList().Size(), 1u);
    EXPECT_EQ(m_Gizmo.GetLastPickedHandle(), TextureEdit::PICKED_NONE);
    EXPECT_EQ(m_Gizmo.GetScale(), vec2(1, 1));
    EXPECT_EQ(m_Gizmo.GetHandleOffset(0), vec2(0, 90));
    EXPECT_NEAR(m_Gizmo.GetHandleOffset(3).x, 63.64f, 0.01f);
    EXPECT_NEAR(m_Gizmo.GetHandleOffset(3).y, -63.64f, 0.01f);
    EXPECT_EQ(m_Gizmo.GetHandleOffset(6), vec2(-90, 0));
}

TEST_F(TextureEditTest, PickFindsHandleRingOrNothing)
{
    struct Case {
        float angle;
        vec2 screen;
        int handle;
    };
    const Case cases[] = {
        {0, {500, 493}, 0},
        {0, {500, 497}, TextureEdit::PICKED_NONE}, // 7 px from the handle, 97 from the centre
        {0, {520, 488}, TextureEdit::PICKED_RING},
        {0, {500, 400}, TextureEdit::PICKED_NONE},
        {0, {590, 402}, 2},
        {90, {410, 400}, 0}, // the top handle turned to the left
        {90, {500, 490}, 2},
    };
    for (const Case& c : cases) {
        m_Gizmo.SetAngleAndCenter(vec2(0, 0), c.angle);
        EXPECT_EQ(m_Gizmo.PickHandle(AtScreen(c.screen.x, c.screen.y)), c.handle) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(m_Gizmo.GetLastPickedHandle(), c.handle);
    }
}

TEST_F(TextureEditTest, CentreMovesTheHandlesAndAnglesAreOnScreen)
{
    m_Gizmo.SetAngleAndCenter(vec2(100, 50), 0);
    // The ring's samples are nearly symmetric about the centre.
    EXPECT_NEAR(m_Gizmo.GetBoundingBoxCenter().x, 100.0f, 0.01f);
    EXPECT_NEAR(m_Gizmo.GetBoundingBoxCenter().y, 50.0f, 0.01f);
    EXPECT_EQ(m_Gizmo.PickHandle(vec2(100, 140)), 0);
    EXPECT_NEAR(m_Gizmo.GetAngleToPoint(vec2(100, 150)), 90.0f, 1e-3f);
    EXPECT_NEAR(m_Gizmo.GetAngleToPoint(vec2(90, 50)), 180.0f, 1e-3f);
    m_Gizmo.SetAngle(30);
    EXPECT_FLOAT_EQ(m_Gizmo.GetAngle(), 30.0f);
}

TEST_F(TextureEditTest, DraggingAHandleScalesItsAxisOrBoth)
{
    m_Gizmo.SetAngleAndCenter(vec2(0, 0), 0);
    m_Gizmo.DragHandle(2, AtScreen(680, 430));
    EXPECT_FLOAT_EQ(m_Gizmo.GetScale().x, 2.0f);
    EXPECT_FLOAT_EQ(m_Gizmo.GetScale().y, 1.0f);
    m_Gizmo.DragHandle(4, AtScreen(500, 355));
    EXPECT_FLOAT_EQ(m_Gizmo.GetScale().y, 0.5f);
    m_Gizmo.DragHandle(1, AtScreen(527, 436));
    EXPECT_FLOAT_EQ(m_Gizmo.GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(m_Gizmo.GetScale().y, 0.5f);
}

TEST_F(TextureEditTest, PointerLineIsRedOrYellowAndAHiddenGizmoDrawsNothing)
{
    View(kFramebufferSize, kFramebufferSize);
    m_Gizmo.SetAngleAndCenter(vec2(0, 0), 0);
    struct Case {
        bool shown;
        bool ghost;
        std::array<int, 4> pointer;
    };
    const Case cases[] = {
        {false, false, {0, 0, 0, 255}},
        {true, false, {255, 0, 0, 255}},
        {true, true, {255, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        BeginFrame();
        m_Gizmo.SetShown(c.shown);
        m_Gizmo.DrawGL(c.ghost);
        // Above the centre (32, 32): only the pointer line to the top handle.
        EXPECT_EQ(ReadPixel(32, 50), c.pointer) << c.shown << c.ghost;
        EXPECT_EQ(ReadPixel(10, 50), (std::array<int, 4> {0, 0, 0, 255}));
    }
}

} // namespace
