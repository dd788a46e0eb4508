#include "Support/GLTestFixture.h"

#include <QSurfaceFormat>

namespace TandrelTest {

std::unique_ptr<QOffscreenSurface> GLTestFixture::s_Surface;
std::unique_ptr<QOpenGLContext> GLTestFixture::s_Context;
std::unique_ptr<QOpenGLFramebufferObject> GLTestFixture::s_Framebuffer;

void GLTestFixture::SetUpTestSuite()
{
    if (s_Context)
        return;
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);

    s_Surface = std::make_unique<QOffscreenSurface>();
    s_Surface->setFormat(format);
    s_Surface->create();

    s_Context = std::make_unique<QOpenGLContext>();
    s_Context->setFormat(format);
    if (!s_Context->create() || !s_Context->makeCurrent(s_Surface.get())) {
        s_Context.reset();
        return;
    }
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        s_Context.reset();
        return;
    }
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    s_Framebuffer = std::make_unique<QOpenGLFramebufferObject>(kFramebufferSize, kFramebufferSize, fboFormat);
}

void GLTestFixture::TearDownTestSuite()
{
    // The context is kept for the whole run: later suites reuse it.
}

void GLTestFixture::SetUp()
{
    ASSERT_NE(s_Context, nullptr) << "no OpenGL compatibility-profile context";
    ASSERT_TRUE(s_Context->makeCurrent(s_Surface.get()));
}

void GLTestFixture::BeginFrame()
{
    s_Framebuffer->bind();
    glViewport(0, 0, kFramebufferSize, kFramebufferSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kFramebufferSize, 0, kFramebufferSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::array<int, 4> GLTestFixture::ReadPixel(int x, int y) const
{
    unsigned char rgba[4] = {0, 0, 0, 0};
    glFinish();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void GLTestFixture::ReleaseSharedContext()
{
    if (s_Context && s_Surface)
        s_Context->makeCurrent(s_Surface.get());
    s_Framebuffer.reset();
    if (s_Context)
        s_Context->doneCurrent();
    s_Context.reset();
    s_Surface.reset();
}

QOpenGLContext* GLTestFixture::Context()
{
    return s_Context.get();
}

} // namespace TandrelTest
