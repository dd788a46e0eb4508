// The animation time-line dock of the main window, in its least form: the
// dock itself with its name, title and features, the playback speed chosen
// by the six speed actions, and the key handler the main window feeds.
// The time line comes with its own work.
#pragma once

#include <QDockWidget>

class QAction;

class AnimationEditor : public QDockWidget {
    Q_OBJECT

public:
    explicit AnimationEditor(QWidget* mainWindow);
    ~AnimationEditor() override;

    // Playback speed factor: 0.25, 0.5, 1, 2, 4 or 8.
    float GetPlaybackSpeed() const { return m_PlaybackSpeed; }
    // Called by the main window with every key press it sees.
    void keyPressEvent(QKeyEvent* event) override;
    int GetKeyPressCount() const { return m_KeyPressCount; }

public slots:
    void OnSpeedChanged(QAction* action);

private:
    QWidget* m_MainWindow = nullptr;
    float m_PlaybackSpeed = 1.0f;
    int m_KeyPressCount = 0;
};
