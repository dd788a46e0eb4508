// The graphics view that shows each view scene on its OpenGL widget (its
// viewport). It is itself placed in the pane's layout, so scene positions
// equal widget pixels; its scene rectangle follows the viewport's size.
// Owned by its Qt parent.
#pragma once

#include <QGraphicsView>

class GraphicsView : public QGraphicsView {
public:
    explicit GraphicsView(QWidget* parent);
    ~GraphicsView() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// Shows the scene on the GL widget as the view's viewport (both view
// widgets set it up the same way).
void SetUpGraphicsView(GraphicsView& view, QWidget& glWidget, QGraphicsScene& scene);
