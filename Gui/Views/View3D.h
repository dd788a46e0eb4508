// The Qt scene behind the 3D window: a graphics scene without items that
// paints the window with native OpenGL in its background pass, owns the
// 15 ms view timer whose ticks run simulation, recording and playback,
// decides which redraw requests repaint, forwards mouse, wheel and key
// input to the 3D view base, opens the context menu for what was picked and
// sets the 3D cursor. The 3D view widget creates and deletes it; the timer
// is a Qt child of the scene.
#pragma once

#include "GuiBase/View3DBase.h"

#include <QGraphicsScene>

class QWidget;

class View3D : public QGraphicsScene, public Tandrel::View3DBase {
    Q_OBJECT

public:
    // Timer interval (milliseconds).
    static constexpr int kTimerInterval = 15;

    // mainWindow: the window, whose main-frame part (when it has one) the
    // views call back; widget: the 3D view widget whose cursor is set. The
    // renderer is set up later, once the widget has a GL context.
    View3D(QWidget* mainWindow, QWidget* widget);
    ~View3D() override;

    void ShowContextMenu(const vec2& screenPosition) override;
    void UpdateCursor() override;
    void StartTimer(bool run) override;
    void CreateTimer() override;
    void Redraw(bool force) override;

    // The native GL frame (all attributes pushed and popped around it):
    // the scene, then the overlays.
    void DrawGL(int width, int height);
    // Makes the 3D widget's context current for a selection pass outside
    // the paint; false before the widget has one.
    bool MakeGLCurrent();
    // The window's size in red over the frame, while switched on.
    void DrawFrameLabels(QPainter& painter, int width, int height) const;

    // How many repaints were scheduled and how many frames were painted.
    int GetRepaintRequests() const { return m_RepaintRequests; }
    int GetPaintCount() const { return m_PaintCount; }
    QWidget* GetWidget() const { return m_Widget; }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private slots:
    void OnTimer();

private:
    void RedrawBothViews();
    void DrawOverlays();
    void SelectAllClothPieces();

    QWidget* m_Widget = nullptr;
    int m_RepaintRequests = 0;
    int m_PaintCount = 0;
};
