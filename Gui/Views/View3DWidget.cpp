/*
 * Ties the OpenGL widget's life cycle to its scene: the constructor builds scene and graphics
 * view, Qt's first initializeGL call sets up the renderer, and paintGL has the scene draw each
 * frame. m_RendererReady records that set-up and decides whether the destructor needs the context.
 */
#include "Common/TDGL.h"

#include "Views/View3DWidget.h"

#include "GuiResources.h"
#include "Views/GraphicsView.h"
#include "Views/View3D.h"

#include <QPainter>

View3DWidget::View3DWidget(
    const QSurfaceFormat& format, QWidget* parent, QWidget* mainWindow, bool useShader, bool shadow)
    : QOpenGLWidget(parent)
    , m_UseShader(useShader)
    , m_Shadow(shadow)
{
    Tandrel::InitGuiResources();
    setFormat(format);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_Scene = new View3D(mainWindow, this);
    m_GraphicsView = new GraphicsView(parent);
    SetUpGraphicsView(*m_GraphicsView, *this, *m_Scene);
}

View3DWidget::~View3DWidget()
{
    // The scene's GL resources go with this widget's context.
    if (m_RendererReady)
        makeCurrent();
    // Deleted here, while the context can still be made current; the base class destructor takes
    // the context away.
    delete m_Scene;
    m_Scene = nullptr;
    if (m_RendererReady)
        doneCurrent();
}

QSurfaceFormat View3DWidget::CompatibilityFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

void View3DWidget::initializeGL()
{
    if (m_RendererReady)
        return;
    m_Scene->InitRenderer(m_UseShader, m_Shadow);
    m_RendererReady = true;
}

void View3DWidget::paintGL()
{
    // The scene draws in device pixels, so 800 x 600 at ratio 1.5 becomes 1200 x 900; the
    // painter's labels keep the logical size.
    const qreal ratio = devicePixelRatioF();
    m_Scene->DrawGL(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
    if (m_Scene->IsShowFrameLabels()) {
        QPainter painter(this);
        m_Scene->DrawFrameLabels(painter, width(), height());
    }
}
