// The animation time-line dock of the main window: the time line of the
// scene root's motion controller in two cells (TimeLineCell: row labels with
// eye icons on the left, ruler, bars, play region and time cursor on the
// right), a zoom slider, a display-unit chooser and two scroll bars. It owns
// the time scale both cells use, writes the playback speed of the six speed
// actions into the controller's status (the one place the speed lives) and
// takes the main window's key presses in animation mode. The main window
// creates one and owns it; every widget here is a Qt child.
#pragma once

#include <QDockWidget>

class QAction;
class QComboBox;
class QGridLayout;
class QScrollBar;
class QSlider;
class TandrelKeldar;
class TimeLineCell;

class AnimationEditor : public QDockWidget {
    Q_OBJECT

public:
    explicit AnimationEditor(TandrelKeldar* mainWindow);
    ~AnimationEditor() override;

    // Pixels per second, 15 to 480, from the zoom slider.
    float GetTimeScale() const { return m_TimeScale; }
    QScrollBar* GetHScrollBar() const { return m_HScrollBar; }
    TandrelKeldar* GetMainWindow() const { return m_MainWindow; }

    // When the motion controller's instance list changed since the dock
    // last showed it: the scroll range follows the new end and both cells
    // repaint. Cheap otherwise; the main window calls it every tick.
    void FollowInstanceList();
    // Repaints the two cells, all that the time, the play region or the
    // rows change (the tool bars and scroll bars repaint themselves).
    void UpdateTimeLine();

    // The main window hands every key press it receives here; only
    // animation mode passes it on to the time line.
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void OnSpeedChanged(QAction* action);
    void OnChangeDisplayMode(const QString& text);
    void OnSliderEvent(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QScrollBar* m_VScrollBar;
    QScrollBar* m_HScrollBar;
    TimeLineCell* m_TrackCell;
    float m_TimeScale = 30.0f; // px/s
    QComboBox* m_DisplayUnitCombo;
    QSlider* m_ZoomSlider;
    TimeLineCell* m_LayerCell;
    TandrelKeldar* m_MainWindow;
    QGridLayout* m_LayerLayout;
    QGridLayout* m_TrackLayout;
    // The instance-list revision the cells last followed.
    unsigned m_ShownRevision = 0;
};
