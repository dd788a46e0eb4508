/*
 * Runs the scene graph's renderer in a real OpenGL context and checks its choices through getters,
 * shader uniforms, texture sizes and pixels. A typical test calls InitRenderer with its shader and
 * shadow switches, builds the default scene, draws a frame and then reads back what the shader or
 * the frame buffer received. The framebuffer check is a static hook, so a test has to install it
 * before InitRenderer, and TearDown removes it for the next one. The library is shared too, so a
 * test that changes the ground restores it.
 */
#include "GuiBase/SceneGraph.h"

#include "GuiBase/FramebufferObject.h"
#include "GuiBase/TextureModes.h"
#include "GuiBase/glShader.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Ingredient/Content/RenderFixtures.h"

#include "Common/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Tandrel::Light;
using Tandrel::SceneGraph;
using Tandrel::g_Library;

namespace {

class SceneGraphTest : public TandrelTest::SceneTest {
protected:
    // The renderer's set-up changes the GL state of the context that the
    // suites share; the next suite finds it as it was.
    void SetUp() override
    {
        TandrelTest::SceneTest::SetUp();
        glPushAttrib(0xfffff);
    }
    void TearDown() override
    {
        // The hook, the window frame buffer and the current program are not part of what
        // glPushAttrib saves, so they are reset by hand before the attributes are popped.
        SceneGraph::SetFramebufferCheck(nullptr);
        FramebufferObject::SetWindowFramebuffer(0);
        glUseProgram(0);
        glPopAttrib();
        TandrelTest::SceneTest::TearDown();
    }

    // Needs a graph that has a shader. The start value 12345 survives if the query fails, for
    // example for a uniform the linked program does not have, so a missing uniform cannot pass for
    // 0 or -1.
    static int Uniform(const SceneGraph& graph, const char* name)
    {
        const GLuint program = graph.GetShader()->GetProgramObject();
        GLint value = 12345;
        glGetUniformiv(program, glGetUniformLocation(program, name), &value);
        return value;
    }

    // Appends the light to the root's children, so the order of the calls is the order in which
    // the renderer meets the lights.
    static Light* AddLight(SceneGraph& graph, bool active, bool shadow)
    {
        auto* light = new Light(vec4(1200, 2800, 2200, 0), vec4(0.2f, 0.2f, 0.2f, 1), vec4(0.6f, 0.6f, 0.6f, 1),
            vec4(0.1f, 0.1f, 0.1f, 1), false, shadow);
        light->SetActive(active);
        graph.GetRoot()->AddChild(light);
        return light;
    }

    // Draws one frame into the fixture's frame buffer, as the window's own.
    static void RenderFrame(SceneGraph& graph)
    {
        // The fixture draws into whatever frame buffer is bound now, which need not be 0.
        // Registering it as the window's lets code that returns to the window after another target
        // come back to the one the test reads.
        GLint window = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
        FramebufferObject::SetWindowFramebuffer(static_cast<GLuint>(window));
        // Keeps the state set by SetGLDefaults and Render from leaking into the checks that
        // follow.
        glPushAttrib(0xfffff);
        graph.SetGLDefaults();
        graph.Render(kFramebufferSize, kFramebufferSize, false);
        glPopAttrib();
    }
};

} // namespace

TEST_F(SceneGraphTest, WithoutShadersThereIsNoProgramNorShadowButTheBackgroundLoads)
{
    SceneGraph graph;
    // The first argument asks for shaders, the second for shadows. Shadows need the program, so
    // the request stays on in IsShowShadow while IsShadowReady remains false.
    graph.InitRenderer(false, true);
    EXPECT_EQ(graph.GetShader(), nullptr);
    EXPECT_FALSE(graph.IsShadowReady());
    EXPECT_TRUE(graph.IsShowShadow());
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    EXPECT_EQ(Tandrel::g_TextureUnitCount, units);
    ASSERT_NE(graph.GetBackgroundTexture(), nullptr);
    EXPECT_EQ(graph.GetBackgroundTexture()->GetReferenceCount(), 1);
    EXPECT_EQ(graph.GetShadowTexture(), 0u);
}

TEST_F(SceneGraphTest, WithoutShadowsTheProgramIsReadyAndNoShadowTargetIsMade)
{
    SceneGraph graph;
    graph.InitRenderer(true, false);
    ASSERT_NE(graph.GetShader(), nullptr);
    EXPECT_FALSE(graph.IsShadowReady());
    EXPECT_EQ(graph.GetShadowTexture(), 0u);
    EXPECT_EQ(graph.GetShadowFramebuffer(), nullptr);
    EXPECT_EQ(Uniform(graph, "sTexture2"), 2);
    // The shadow map takes the last texture unit, clear of the low ones: with 8 units it would be
    // unit 7. Both the sampler and the index uniform must name that unit.
    EXPECT_EQ(Uniform(graph, "shadowMap"), Tandrel::g_TextureUnitCount - 1);
    EXPECT_EQ(Uniform(graph, "uShadowMapIndex"), Tandrel::g_TextureUnitCount - 1);
}

TEST_F(SceneGraphTest, TheShadowMapIsTheLargestCompleteFramebufferAndNoErrorStaysPending)
{
    // A driver that refuses 4096 but takes 2048.
    SceneGraph::SetFramebufferCheck([](int size) {
        // With 4096 the hook reports an unsupported format; with 2048 the condition is false and
        // the driver's real status decides.
        return size > 2048 ? GL_FRAMEBUFFER_UNSUPPORTED_EXT : glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    });
    SceneGraph graph;
    graph.InitRenderer(true, true);
    ASSERT_TRUE(graph.IsShadowReady());
    EXPECT_NE(graph.GetShadowFramebuffer(), nullptr);
    EXPECT_EQ(graph.GetShadowMapWidth(), 2048);
    EXPECT_EQ(graph.GetShadowMapHeight(), 2048);
    // The refused attempt must not leave an error behind, or a later, unrelated glGetError would
    // report it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(graph.GetShadowPBuffer(), nullptr);
}

TEST_F(SceneGraphTest, WithoutAnyCompleteFramebufferTheDepthCopyPathUsesTheLastSizeTried)
{
    // Refusing each size takes the search down to its last one, 64. The shadow texture is still
    // made at that size and shadows count as ready, only without a framebuffer object.
    SceneGraph::SetFramebufferCheck([](int) { return GL_FRAMEBUFFER_UNSUPPORTED_EXT; });
    SceneGraph graph;
    graph.InitRenderer(true, true);
    ASSERT_TRUE(graph.IsShadowReady());
    EXPECT_EQ(graph.GetShadowFramebuffer(), nullptr);
    EXPECT_EQ(graph.GetShadowPBuffer(), nullptr);
    EXPECT_EQ(graph.GetShadowMapWidth(), 64);
    EXPECT_NE(graph.GetShadowTexture(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneGraphTest, AnUnreadableBackgroundReleasesTheOldAndLeavesNone)
{
    SceneGraph graph;
    graph.InitRenderer(false, false);
    Tandrel::Texture* old = graph.GetBackgroundTexture();
    ASSERT_NE(old, nullptr);
    // Counted while the old background is still loaded; the drop by one below shows that the
    // library let go of it.
    const int texturesBefore = static_cast<int>(g_Library.GetTextures().Size());
    QTemporaryDir folder;
    // The temporary folder is empty, so the path cannot be opened.
    graph.SetBackgroundImage(folder.filePath(QStringLiteral("missing.png")));
    EXPECT_EQ(graph.GetBackgroundTexture(), nullptr);
    EXPECT_EQ(static_cast<int>(g_Library.GetTextures().Size()), texturesBefore - 1);
}

TEST_F(SceneGraphTest, TheGroundPlaneIsSizedOnceAtConstruction)
{
    g_Library.GetGround().SetHeight(25.0f);
    SceneGraph graph;
    // Changed after construction on purpose: the plane must stay 0.1 below the first height, 25 -
    // 0.1 = 24.9, and not follow the move to 80.
    g_Library.GetGround().SetHeight(80.0f);
    EXPECT_FLOAT_EQ(graph.GetGroundHeight(), 24.9f);
    // The ground belongs to the shared library, so it goes back to 0 for later tests.
    g_Library.GetGround().SetHeight(0.0f);
}

TEST_F(SceneGraphTest, TheRenderFrameLocksTheViewportToItsAspect)
{
    struct Case {
        float frameWidth, frameHeight, width, height;
        Tandrel::ViewportRect expected;
    };
    // For 4:3 in 1000 x 500 the height limits: the width is 500 * 4 / 3 = 666.67, cut to 666, and
    // the left margin (1000 - 666.67) / 2 = 166.67, cut to 166. For 16:9 in 800 x 800 the width
    // limits: 800 * 9 / 16 = 450 high, with (800 - 450) / 2 = 175 below. Equal aspects fill the
    // window.
    const Case cases[] = {
        {4, 3, 1000, 500, {166, 0, 666, 500}},
        {16, 9, 800, 800, {0, 175, 800, 450}},
        {800, 600, 800, 600, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        // The 3D view base switches the lock; here through a derived probe.
        struct Probe : SceneGraph {
            void Lock(float w, float h)
            {
                m_ShowRenderFrame = true;
                m_RenderFrameWidth = w;
                m_RenderFrameHeight = h;
            }
        } graph;
        // Checked before the lock, when the viewport still spans the whole window width.
        EXPECT_EQ(graph.ComputeViewport(c.width, c.height).width, c.width);
        graph.Lock(c.frameWidth, c.frameHeight);
        const Tandrel::ViewportRect rect = graph.ComputeViewport(c.width, c.height);
        EXPECT_EQ(rect.x, c.expected.x) << c.frameWidth;
        EXPECT_EQ(rect.y, c.expected.y) << c.frameWidth;
        EXPECT_EQ(rect.width, c.expected.width) << c.frameWidth;
        EXPECT_EQ(rect.height, c.expected.height) << c.frameWidth;
    }
}

TEST_F(SceneGraphTest, EnabledLightsTakeConsecutiveSlotsAndTheShadowLightIsReported)
{
    SceneGraph graph;
    graph.InitRenderer(true, true);
    graph.BuildDefaultScene();
    // Replace the default lights: a disabled one, then two enabled, the
    // second casting the shadow.
    for (Tandrel::Transformer* child : std::vector<Tandrel::Transformer*>(
             graph.GetRoot()->GetChildren().begin(), graph.GetRoot()->GetChildren().end())) {
        // The loop walks a copy of the child list because RemoveChild changes the original. A
        // removed light is deleted here, as the root no longer holds it.
        if (dynamic_cast<Light*>(child)) {
            graph.GetRoot()->RemoveChild(child);
            delete child;
        }
    }
    // Disabled but marked as a shadow caster: it must neither take a slot nor be picked by
    // FindShadowLight.
    AddLight(graph, false, true);
    AddLight(graph, true, false);
    Light* shadow = AddLight(graph, true, true);
    EXPECT_EQ(graph.FindShadowLight(), shadow);
    BeginFrame();
    RenderFrame(graph);
    graph.GetShader()->begin();
    // The disabled light is skipped, so the other two fill slots 0 and 1. The shadow light is the
    // third one added, yet its index is 1.
    EXPECT_EQ(Uniform(graph, "uLightCount"), 2);
    EXPECT_EQ(Uniform(graph, "uShadowLightIndex"), 1);
    EXPECT_EQ(Uniform(graph, "uShadowMapIndex"), Tandrel::g_TextureUnitCount - 1);
    graph.GetShader()->end();
}

TEST_F(SceneGraphTest, WithShadowsOnAndNoShadowLightTheShaderIsToldThereIsNoMap)
{
    SceneGraph graph;
    graph.InitRenderer(true, true);
    graph.BuildDefaultScene();
    for (Tandrel::Transformer* child : graph.GetRoot()->GetChildren()) {
        if (auto* light = dynamic_cast<Light*>(child))
            light->SetCastsShadow(false);
    }
    // Shadows stay active as a setting even though no light casts one. InitRenderer has already
    // pointed the map index at the last unit, so the frame itself has to write -1.
    ASSERT_TRUE(graph.AreShadowsActive());
    EXPECT_EQ(graph.FindShadowLight(), nullptr);
    BeginFrame();
    RenderFrame(graph);
    graph.GetShader()->begin();
    EXPECT_EQ(Uniform(graph, "uShadowLightIndex"), -1);
    EXPECT_EQ(Uniform(graph, "uShadowMapIndex"), -1);
    graph.GetShader()->end();
}

TEST_F(SceneGraphTest, AnEmptySceneIsNeitherClearedNorDrawn)
{
    SceneGraph graph;
    graph.InitRenderer(false, false);
    BeginFrame(); // black
    // The root has no scene yet, so the black from BeginFrame must survive.
    graph.Render(kFramebufferSize, kFramebufferSize, false);
    EXPECT_EQ(ReadPixel(5, 5), (std::array<int, 4> {0, 0, 0, 255}));
    graph.BuildDefaultScene();
    graph.SetShowBackgroundTexture(false);
    RenderFrame(graph);
    // With the background image off, the clear colour shows: 102 / 255 = 0.4 grey.
    EXPECT_EQ(ReadPixel(5, 5), (std::array<int, 4> {102, 102, 102, 255}));
}

TEST_F(SceneGraphTest, TheOrthographicViewIs1200MillimetresWide)
{
    SceneGraph graph;
    graph.InitRenderer(false, false);
    graph.BuildDefaultScene();
    graph.SetPerspective(false);
    BeginFrame();
    RenderFrame(graph);
    EXPECT_TRUE(graph.GetCamera()->IsOrthographic());
    // Half of 1200 is 600. The target is square, so the half height comes out the same.
    EXPECT_FLOAT_EQ(graph.GetCamera()->GetHalfWidth(), 600.0f);
    EXPECT_FLOAT_EQ(graph.GetCamera()->GetHalfHeight(), 600.0f);
}

TEST_F(SceneGraphTest, SetShowLightShowsOrHidesEveryLightGizmo)
{
    SceneGraph graph;
    graph.BuildDefaultScene();
    graph.SetShowLight(true);
    int lights = 0;
    for (Tandrel::Transformer* child : graph.GetRoot()->GetChildren()) {
        if (auto* light = dynamic_cast<Light*>(child)) {
            ++lights;
            EXPECT_TRUE(light->IsVisible());
        }
    }
    // Guards against a loop that found no lights and therefore checked nothing.
    EXPECT_EQ(lights, 2);
    graph.SetShowLight(false);
    for (Tandrel::Transformer* child : graph.GetRoot()->GetChildren()) {
        if (auto* light = dynamic_cast<Light*>(child)) {
            EXPECT_FALSE(light->IsVisible());
            // Hiding the gizmo must not switch the light itself off.
            EXPECT_TRUE(light->IsActive());
        }
    }
}

TEST_F(SceneGraphTest, TheDepthCopyPathCopiesNoMoreThanTheWindowHolds)
{
    SceneGraph::SetFramebufferCheck([](int) { return GL_FRAMEBUFFER_UNSUPPORTED_EXT; });
    SceneGraph graph;
    graph.InitRenderer(true, true);
    ASSERT_EQ(graph.GetShadowMapWidth(), 64);
    graph.BuildDefaultScene();
    BeginFrame();
    glPushAttrib(0xfffff);
    graph.SetGLDefaults();
    // Calls Render directly, since RenderFrame would use the fixture's full size. The 64 x 64 map
    // cannot be filled from a window of 32 x 24, so the copy is cut to the window.
    graph.Render(32, 24, false); // a window smaller than the map
    glPopAttrib();
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, graph.GetShadowTexture());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 24);
    graph.GetShader()->begin();
    float size[2] = {0, 0};
    const GLuint program = graph.GetShader()->GetProgramObject();
    glGetUniformfv(program, glGetUniformLocation(program, "m_ShadowMapSize"), size);
    graph.GetShader()->end();
    // The shader must be given the size actually copied, not the 64 chosen at set-up, or its map
    // size would disagree with the texture.
    EXPECT_EQ(size[0], 32.0f);
    EXPECT_EQ(size[1], 24.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneGraphTest, ShadersComeFromBesideTheProgramNotFromTheWorkingFolder)
{
    // A working folder that offers shader files of its own, broken ones.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("Source/Shader"));
    for (const char* name : {"Source/Shader/TDVertexShader.h", "Source/Shader/TDFragmentShader.h"}) {
        // The file object ends with each pass, which closes it, so the broken text is on disk
        // before InitRenderer runs.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not GLSL");
    }
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    SceneGraph graph;
    graph.InitRenderer(true, false);
    // The working folder belongs to the whole process, so it is restored before the checks and
    // before the temporary folder is removed.
    QDir::setCurrent(saved);
    EXPECT_NE(graph.GetShader(), nullptr);
    EXPECT_EQ(Tandrel::SceneDataPath("Source/Shader/TDVertexShader.h"),
        Tandrel::GetApplicationDirPath() + QStringLiteral("Source/Shader/TDVertexShader.h"));
}
