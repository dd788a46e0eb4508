// The doors a person takes in the main window to what a property panel
// shows: clicks in the pattern window (with the rectangle tool, rectangles
// of a size typed in its dialog), and to a row: the panel's tab shown, the
// row scrolled to and a click on its value, which opens the row's editor.
#pragma once

#include "Dialogs/DialogCreateRectangle.h"
#include "Gui/Shell/ScriptedDialogs.h"
#include "MainWindow/TandrelKeldar.h"
#include "Panels/PropertyPanels.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "PropertyBrowser/Core/QtBrowserItem.h"
#include "PropertyBrowser/Core/QtProperty.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace TandrelTest {

// The pixel of the pattern window under a point of pattern space: the
// view's mapping is affine, so three pixels give its inverse.
inline QPoint PixelOfPatternPoint(const View2D& view, const vec2& point)
{
    const vec2 o = view.ToPatternSpace(QPointF(0, 0));
    const vec2 ex = view.ToPatternSpace(QPointF(100, 0)) - o;
    const vec2 ey = view.ToPatternSpace(QPointF(0, 100)) - o;
    const vec2 d = point - o;
    const float det = ex.x * ey.y - ex.y * ey.x;
    const float u = (d.x * ey.y - d.y * ey.x) / det;
    const float v = (ex.x * d.y - ex.y * d.x) / det;
    return {qRound(100 * u), qRound(100 * v)};
}

// The mouse comes to the point of the pattern window, then presses and
// releases the left button there (with Shift when adding to the selection).
inline void ClickPatternPoint(
    TandrelKeldar& window, const vec2& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget& viewport = *window.GetView2DWidget();
    const QPoint at = PixelOfPatternPoint(*window.GetView2DWidget()->GetScene(), point);
    const auto send = [&](QEvent::Type type, const QPoint& to) {
        const bool press = type == QEvent::MouseButtonPress;
        const bool move = type == QEvent::MouseMove;
        QMouseEvent event(type, QPointF(to), QPointF(viewport.mapToGlobal(to)), move ? Qt::NoButton : Qt::LeftButton,
            press ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(&viewport, &event);
    };
    send(QEvent::MouseMove, at + QPoint(3, 3));
    send(QEvent::MouseMove, at);
    send(QEvent::MouseButtonPress, at);
    send(QEvent::MouseButtonRelease, at);
    QCoreApplication::processEvents();
}

// The rectangle tool's click at each corner, the upper-left corner of the
// size typed in the tool's dialog.
inline void DrawRectangles(
    TandrelKeldar& window, ScriptedDialogs& dialogs, std::initializer_list<vec2> corners, double width, double height)
{
    dialogs.Act("DialogCreateRectangle", [width, height](QDialog& dialog) {
        auto& rectangle = static_cast<DialogCreateRectangle&>(dialog);
        rectangle.GetWidthBox()->setValue(width);
        rectangle.GetHeightBox()->setValue(height);
        rectangle.accept();
        return rectangle.result();
    });
    for (const vec2& corner : corners) {
        if (!window.action_CreateRectanglePattern->isChecked())
            window.action_CreateRectanglePattern->trigger();
        ASSERT_EQ(window.GetView2DWidget()->GetScene()->GetPatternEditor()->GetMode(),
            Tandrel::PatternEditor::MODE_RECTANGLE);
        ClickPatternPoint(window, corner);
    }
}

// Opens the row's editor as a click on its value does; the editor widget of
// the class, or null.
template <class Editor> Editor* OpenPanelEditor(TandrelKeldar& window, QtProperty* property)
{
    Tandrel::PropertyPanels& panels = *window.GetPropertyPanels();
    const bool fabric = panels.m_FabricBrowserItems.contains(property);
    QtTreePropertyBrowser* browser = fabric ? panels.m_FabricBrowser : panels.m_BasicBrowser;
    window.tabWidgetProperty->setCurrentWidget(fabric ? window.tabFabricProperty : window.tabProperty);
    QtBrowserItem* item = (fabric ? panels.m_FabricBrowserItems : panels.m_BasicBrowserItems).value(property);
    auto* tree = static_cast<QTreeWidget*>(browser->treeWidget());
    QTreeWidgetItem* row = browser->rowOf(item);
    tree->scrollToItem(row);
    const QRect cell = tree->visualRect(tree->indexFromItem(row, 1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCoreApplication::processEvents();
    return tree->viewport()->findChild<Editor*>();
}

} // namespace TandrelTest
