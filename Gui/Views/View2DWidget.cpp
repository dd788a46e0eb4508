/*
 * Builds the 2D scene and its graphics view around this OpenGL widget and ties their lifetime to
 * the GL context. The constructor wires the three together without touching GL; GLEW and the
 * editor's grid wait for initializeGL, when a context is current. m_Initialised records that step,
 * and the destructor uses it to decide whether there is a context to make current.
 */
#include "Common/TDGL.h"

#include "Views/View2DWidget.h"

#include "Common/ErrorReport.h"
#include "GuiResources.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Views/GraphicsView.h"
#include "Views/View2D.h"

View2DWidget::View2DWidget(
    const QSurfaceFormat& format, QWidget* parent, const QOpenGLWidget* shareWidget, QWidget* mainWindow)
    : QOpenGLWidget(parent)
    , m_ShareWidget(shareWidget)
{
    Tandrel::InitGuiResources();
    setFormat(format);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_Scene = new View2D(mainWindow);
    m_Scene->SetWidget(this);
    m_GraphicsView = new GraphicsView(parent);
    SetUpGraphicsView(*m_GraphicsView, *this, *m_Scene);
}

View2DWidget::~View2DWidget()
{
    // The scene is deleted with the context current, so GL objects released on the way go to the
    // right context. A widget that was never shown has none to make current.
    if (m_Initialised)
        makeCurrent();
    delete m_Scene;
    m_Scene = nullptr;
    if (m_Initialised)
        doneCurrent();
}

void View2DWidget::initializeGL()
{
    if (m_Initialised)
        return;
    m_Initialised = true;
    // Has to be set before glewInit, which reads it when loading the entry points.
    glewExperimental = GL_TRUE;
    glewInit();
    QOpenGLContext* shared = m_ShareWidget ? m_ShareWidget->context() : nullptr;
    if (shared && !QOpenGLContext::areSharing(context(), shared))
        Tandrel::ShowMessage(tr("Texture Sharing Problem. Please update graphic card driver to the latest version"));
    // The grid is a display list of this context.
    if (Tandrel::PatternEditor* editor = m_Scene->GetPatternEditor())
        editor->BuildGridDisplayList();
}

void View2DWidget::paintGL()
{
    // GL works in device pixels: an 800 x 600 widget at a ratio of 1.5 is drawn as 1200 x 900.
    const qreal ratio = devicePixelRatioF();
    m_Scene->DrawGL(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
}
