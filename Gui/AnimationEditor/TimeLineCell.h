// The drawing and mouse surface of the animation editor dock, which holds
// two: "track" draws the time ruler, one bar per instance of the scene
// root's motion controller, the play region and the time cursor, and lets
// the user scrub, drag the play region's edges, pan and step by frames;
// "layer" draws the row labels with their eye icons, whose click switches an
// animation on or off. Both read the controller afresh at every paint and
// every event and keep no instance, so a list that changed under them
// leaves nothing dangling. The dock is the Qt parent and owner.
#pragma once

#include <QImage>
#include <QLine>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <vector>

class AnimationEditor;
class QPainter;
class QRegion;

class TimeLineCell : public QWidget {
    Q_OBJECT

public:
    // m_DragMode; also what HitTest returns (never DragPan).
    enum DragMode {
        DragNone = 0,
        DragTimeCursor = 1,
        DragStartEdge = 2,
        DragEndEdge = 3,
        PressInsidePlayRegion = 4,
        DragPan = 5,
    };
    // m_DisplayMode: the ruler's unit.
    enum DisplayMode { DisplayFrames = 0, DisplaySeconds = 1 };

    TimeLineCell(AnimationEditor* editor, const QString& name);

    bool IsTrack() const { return m_IsTrack; }
    int GetDisplayMode() const { return m_DisplayMode; }
    void SetDisplayMode(int mode) { m_DisplayMode = mode; }
    // Seconds scrolled off the left edge.
    float GetTimeOffset() const { return m_TimeOffset; }

    // The horizontal scroll bar's range and position from the controller's
    // end time and the cell's width, then UpdateScrollOffset.
    void UpdateScrollRange();
    // At the bar's end the view's right edge lies a third of a second past
    // the end time; with no range the view starts at 0.
    void UpdateScrollOffset();
    // Moves the scene to t (s), snapped to the frame grid: the motion
    // controller, the avatar's skin and the 3D view; repaints only the old
    // and the new cursor columns.
    void SetCurrentTime(float t);
    // What lies at (x, y) in cell pixels: an edge of the play region, the
    // band between them, the cursor's handle, or nothing.
    int HitTest(int x, int y) const;

    // Left and Right arrows step one frame; reached through the dock.
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void OnHScrollChange(int value);
    void OnVScrollChange(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The scroll range depends on the track's width.
    void resizeEvent(QResizeEvent* event) override;

private:
    float Scale() const;
    // The top of instance i's row; the first visible row lies under the
    // ruler strip.
    int RowTop(int instance) const;
    void DrawTracks(QPainter& painter, const QRegion& exposed);
    // The strip of the top row: its background, and in the track cell the
    // ruler's marks and numbers.
    void DrawRulerStrip(QPainter& painter, const QRect& exposed);
    void PaintRulerStrip(QPainter& painter, const QRect& exposed);
    void DrawRuler(QPainter& painter, const QRect& exposed);
    void DrawTrackLabels(QPainter& painter, int y, const QString& label, float start, float end, bool enabled,
        bool cloth);
    void DrawPlayRegion(QPainter& painter);
    void DrawTimeCursor(QPainter& painter);
    // True when (x, y) lies on a row's eye; a press there switches that
    // animation on or off.
    bool ToggleTrackVisibility(int x, int y, const QMouseEvent* event);
    void DragPlayRegionEdge(float t, bool startEdge);
    // The columns the time cursor covers at pixel x of the cell.
    QRect CursorColumn(int x) const;
    // Draws a ruler number with its baseline at (x, y); each number is laid
    // out once and kept in cache at index.
    void DrawRulerNumber(QPainter& painter, std::vector<QStaticText>& cache, int index, int number, QPointF baseline,
        float ascent);

    AnimationEditor* m_Editor;
    QString m_Name;
    bool m_IsTrack;
    int m_DragMode = DragNone;
    int m_DisplayMode = DisplayFrames;
    float m_FrameStep = 1.0f / 30.0f; // s
    float m_PressX = 0.0f; // px
    int m_RowHeight = 20; // px, the ruler strip and every row
    float m_PressTimeOffset = 0.0f; // s
    float m_TimeOffset = 0.0f; // s
    int m_RowOffset = 0; // rows
    QPixmap m_CursorPixmap;
    QImage m_EyeOnImage;
    QImage m_EyeOffImage;

    // Where the last paint drew the cursor (cell pixels), so that a scrub
    // repaints exactly the column it leaves.
    int m_DrawnCursorX = 0;
    bool m_CursorDrawn = false;
    // The ruler's marks of one paint; kept to reuse its storage.
    std::vector<QLineF> m_RulerMarks;
    // What the track's ruler picture shows.
    struct RulerView {
        float scale;
        float timeOffset;
        int width;
        int displayMode;
        qreal pixelRatio;
        bool operator==(const RulerView&) const = default;
    };
    QPixmap m_RulerPicture;
    RulerView m_RulerView {};
    // The ruler's numbers laid out: frames by number / 30, seconds by number.
    std::vector<QStaticText> m_FrameNumbers;
    std::vector<QStaticText> m_SecondNumbers;
};
