// What both view scenes share around their Qt events: the program-wide
// input variables taken from an event, the cursor pictures of the
// resources, and the local image file of a drop.
#pragma once

#include <QCursor>
#include <QString>

class QGraphicsSceneDragDropEvent;

namespace Tandrel {

// Clears both variables and stores the buttons and the event's Shift,
// Control and Alt bits.
void SetInputFromEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// Clears and stores only the modifiers (wheel events).
void SetModifiersFromEvent(Qt::KeyboardModifiers modifiers);

// A picture of ":/TandrelKeldar/Resources/Cursor/", loaded afresh.
QCursor CursorPicture(const char* name, int hotX, int hotY);

// Takes the proposed action and accepts the event (a scene event's own
// acceptProposedAction leaves it unaccepted, and the view then drops it).
void AcceptProposedAction(QGraphicsSceneDragDropEvent& event);
// The first URL of the drop when it names a local file; empty otherwise.
QString DroppedLocalFile(const QGraphicsSceneDragDropEvent& event);

} // namespace Tandrel
