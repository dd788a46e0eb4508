// The 3D drawing area of the main window: an OpenGL widget that is the
// viewport of a graphics view showing its scene, View3D. It creates the GL
// context, the scene and the graphics view and wires them together; the
// scene draws everything. The renderer is set up when the context exists
// (initializeGL). The widget deletes its scene; the graphics view, which
// goes into the pane's layout, is deleted by its Qt parent and takes the
// widget (its viewport) with it.
#pragma once

#include <QOpenGLWidget>

class GraphicsView;
class View3D;

class View3DWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    // useShader and shadow: the start-up graphic options handed to the
    // renderer set-up.
    View3DWidget(const QSurfaceFormat& format, QWidget* parent, QWidget* mainWindow, bool useShader, bool shadow);
    ~View3DWidget() override;

    // The format of both view widgets: a compatibility profile (fixed
    // function and display lists) with depth, stencil and alpha.
    static QSurfaceFormat CompatibilityFormat();

    View3D* GetScene() const { return m_Scene; }
    GraphicsView* GetGraphicsView() const { return m_GraphicsView; }
    bool IsRendererReady() const { return m_RendererReady; }

protected:
    void initializeGL() override;
    // The same frame the graphics view paints, so that grabbing the frame
    // buffer shows the picture.
    void paintGL() override;

private:
    View3D* m_Scene = nullptr;
    GraphicsView* m_GraphicsView = nullptr;
    bool m_UseShader = true;
    bool m_Shadow = true;
    bool m_RendererReady = false;
};
