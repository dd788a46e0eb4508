#include "PropertyBrowser/Editors/EditorWidgetLayout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

namespace EditorWidgets {

namespace {
const int kLeadingMargin = 4;
}

QHBoxLayout* MakeRowLayout(QWidget* widget)
{
    auto* layout = new QHBoxLayout(widget);
    layout->setSpacing(0);
    if (QApplication::layoutDirection() == Qt::LeftToRight)
        layout->setContentsMargins(kLeadingMargin, 0, 0, 0);
    else
        layout->setContentsMargins(0, 0, kLeadingMargin, 0);
    return layout;
}

void AdoptButton(QWidget* widget, QToolButton* button)
{
    widget->setFocusProxy(button);
    widget->setFocusPolicy(button->focusPolicy());
    button->installEventFilter(widget);
}

bool PassConfirmKeys(QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        event->ignore();
        return true;
    default:
        return false;
    }
}

bool PassKeysAndWheel(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        event->ignore();
        return true;
    default:
        return false;
    }
}

} // namespace EditorWidgets
