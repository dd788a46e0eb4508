// The 2D drawing area of the main window: an OpenGL widget, sharing the 3D
// widget's GL objects, that is the viewport of a graphics view showing its
// scene, View2D. The widget deletes its scene; the graphics view, which
// goes into the pane's layout, is deleted by its Qt parent and takes the
// widget with it.
#pragma once

#include <QOpenGLWidget>

class GraphicsView;
class View2D;

class View2DWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    // shareWidget: the 3D view widget, made first, whose GL objects
    // (textures, display lists) this view uses too.
    View2DWidget(const QSurfaceFormat& format, QWidget* parent, const QOpenGLWidget* shareWidget, QWidget* mainWindow);
    ~View2DWidget() override;

    View2D* GetScene() const { return m_Scene; }
    GraphicsView* GetGraphicsView() const { return m_GraphicsView; }

protected:
    void initializeGL() override;
    // The same frame the graphics view paints, for grabbing.
    void paintGL() override;

private:
    View2D* m_Scene = nullptr;
    GraphicsView* m_GraphicsView = nullptr;
    const QOpenGLWidget* m_ShareWidget = nullptr;
    bool m_Initialised = false;
};
