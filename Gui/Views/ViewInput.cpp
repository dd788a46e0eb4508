/*
 * Turns Qt event data into what the view scenes work with: global button and modifier bits,
 * resource cursors and the path of a dropped file. The two setters overwrite the globals, so these
 * hold the state of the last event passed in.
 */
#include "Views/ViewInput.h"

#include "Common/InputState.h"
#include "GuiBase/MainFrameBase.h"

#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

namespace Tandrel {

namespace {

// Masks without translating, so the KEY_MODIFIER constants must equal Qt's own bits; others, such
// as the keypad bit, are dropped.
int ModifierBits(Qt::KeyboardModifiers modifiers)
{
    return static_cast<int>(modifiers.toInt()) & (KEY_MODIFIER_SHIFT | KEY_MODIFIER_CONTROL | KEY_MODIFIER_ALT);
}

} // namespace

void SetInputFromEvent(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    g_MouseButtons = 0;
    g_KeyModifiers = 0;
    g_MouseButtons = static_cast<int>(buttons.toInt()) & (MOUSE_BUTTON_LEFT | MOUSE_BUTTON_RIGHT | MOUSE_BUTTON_MIDDLE);
    g_KeyModifiers = ModifierBits(modifiers);
}

void SetModifiersFromEvent(Qt::KeyboardModifiers modifiers)
{
    g_KeyModifiers = 0;
    g_KeyModifiers = ModifierBits(modifiers);
}

QCursor CursorPicture(const char* name, int hotX, int hotY)
{
    const QPixmap picture(QStringLiteral(":/TandrelKeldar/Resources/Cursor/") + QString::fromLatin1(name));
    return QCursor(picture, hotX, hotY);
}

void AcceptProposedAction(QGraphicsSceneDragDropEvent& event)
{
    event.acceptProposedAction();
    event.accept();
}

QString DroppedLocalFile(const QGraphicsSceneDragDropEvent& event)
{
    const QMimeData* data = event.mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    // Only the first URL counts: if it is a web address, a local file after it is ignored.
    const QUrl url = data->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace Tandrel
