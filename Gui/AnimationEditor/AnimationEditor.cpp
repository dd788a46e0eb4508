#include "AnimationEditor/AnimationEditor.h"

#include <QAction>
#include <QKeyEvent>

namespace {

struct SpeedAction {
    const char* objectName;
    float speed;
};

const SpeedAction kSpeeds[] = {
    {"action_QuarterTime", 0.25f},
    {"action_harfTime", 0.5f},
    {"action_normalTime", 1.0f},
    {"action_2Times", 2.0f},
    {"action_4Times", 4.0f},
    {"action_8Times", 8.0f},
};

} // namespace

AnimationEditor::AnimationEditor(QWidget* mainWindow)
    : QDockWidget(mainWindow, Qt::Tool)
    , m_MainWindow(mainWindow)
{
    setObjectName(QStringLiteral("dockWidgetAnimationEditor"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setWidget(new QWidget(this));
    setWindowTitle(tr("Animation Editor"));
}

AnimationEditor::~AnimationEditor() = default;

void AnimationEditor::OnSpeedChanged(QAction* action)
{
    if (action == nullptr)
        return;
    for (const SpeedAction& entry : kSpeeds) {
        if (action->objectName() == QLatin1String(entry.objectName))
            m_PlaybackSpeed = entry.speed;
    }
}

void AnimationEditor::keyPressEvent(QKeyEvent* event)
{
    ++m_KeyPressCount;
    event->ignore();
}
