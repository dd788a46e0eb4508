// What the composite editor widgets share: their row layout and the event
// filters that keep keys and the wheel for the tree.
#pragma once

class QEvent;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace EditorWidgets {

// A horizontal layout on the widget with spacing 0 and 4 pixels before the
// first child (on the right for right-to-left layouts).
QHBoxLayout* MakeRowLayout(QWidget* widget);
// The button becomes the widget's focus proxy, the widget takes its focus
// policy and filters its events.
void AdoptButton(QWidget* widget, QToolButton* button);
// Escape, Return and Enter on a button are ignored and travel on to the
// tree, which closes or confirms the editor. True when filtered.
bool PassConfirmKeys(QEvent* event);
// Keys and the wheel on a slider are ignored: the slider moves with the
// mouse only and the tree scrolls. True when filtered.
bool PassKeysAndWheel(QEvent* event);

} // namespace EditorWidgets
