// An edit of the garment as a person makes it at the pattern window's
// keyboard: Ctrl+A selects every pattern, the right arrow pressed and
// released moves them one step. Both are undo records of the editor, so
// the garment counts as modified.
#pragma once

#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>

namespace TandrelTest {

inline void MovePatternsOneStepRight(QGraphicsScene& patternWindow)
{
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&patternWindow, &selectAll);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&patternWindow, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&patternWindow, &release);
}

} // namespace TandrelTest
