#include "Views/GraphicsView.h"

#include <QGraphicsScene>
#include <QResizeEvent>

GraphicsView::GraphicsView(QWidget* parent)
    : QGraphicsView(parent)
{
    setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // No frame, no scroll bars and the scene at the top-left: a scene
    // position is a viewport pixel.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

GraphicsView::~GraphicsView() = default;

void GraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (scene())
        setSceneRect(0, 0, viewport()->width(), viewport()->height());
}

void SetUpGraphicsView(GraphicsView& view, QWidget& glWidget, QGraphicsScene& scene)
{
    // The scenes open their own menus.
    view.setContextMenuPolicy(Qt::PreventContextMenu);
    view.setViewport(&glWidget);
    view.setFocus(Qt::ActiveWindowFocusReason);
    view.setFocusPolicy(Qt::StrongFocus);
    // The scene draws the whole picture in its background.
    view.setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    view.setMouseTracking(true);
    glWidget.setMouseTracking(true);
    view.setScene(&scene);
    view.setSceneRect(0, 0, glWidget.width(), glWidget.height());
    glWidget.setAcceptDrops(true);
}
