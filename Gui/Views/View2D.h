// The Qt scene behind the 2D pattern window: a graphics scene without items
// that draws the window with native OpenGL through the pattern editor it
// creates and owns, turns the window's mouse, wheel, key and drop events
// into calls on that editor (pattern-space points, the program-wide input
// variables), opens the small input dialogs some tools need with the view
// timer paused, redraws both views and sets the window's cursor. The 2D
// view widget creates and deletes it.
#pragma once

#include "Common/Vector.h"
#include "GuiBase/View2DBase.h"

#include <QGraphicsScene>

class QDialog;
class QWidget;

namespace Tandrel {
class PatternEditor;
class Shape2D;
} // namespace Tandrel

class View2D : public QGraphicsScene, public Tandrel::View2DBase {
    Q_OBJECT

public:
    // The interaction cursor code before the editor first writes one.
    static constexpr int kDefaultCursorCode = 13;

    // mainWindow: the window, whose main-frame part (when it has one) the
    // view calls back.
    explicit View2D(QWidget* mainWindow);
    ~View2D() override;

    void Redraw() override;
    void UpdateCursor();
    // The widget whose cursor the view sets.
    void SetWidget(QWidget* widget) { m_Widget = widget; }
    QWidget* GetWidget() const { return m_Widget; }
    // The native GL frame at the last paint's size (or the given one).
    void DrawGL(int width, int height);

    // Scene position (widget pixels, y down) to pattern space.
    vec2 ToPatternSpace(const QPointF& scenePosition) const;
    int GetCursorCode() const { return m_CursorCode; }
    int GetViewWidth() const { return m_ViewWidth; }
    int GetViewHeight() const { return m_ViewHeight; }
    int GetLastPressedButtons() const { return m_LastPressedButtons; }
    int GetPaintCount() const { return m_PaintCount; }

public slots:
    // Tools: with the action checked, the editor enters the tool and the
    // run mode becomes simulation (memo and trace keep it). An unchecked
    // action changes nothing.
    void OnPatternEdit();
    void OnTransformShape();
    void OnPatternCreate();
    void OnPointAdd();
    void OnSeamAdd();
    void OnSeamModify();
    void OnChangeToCurve();
    void OnAddSeamline();
    void OnEditTexture();
    void OnCreateRectanglePattern();
    void OnCreateCirclePattern();
    void OnCreateInnerCircle();
    void OnCreateDart();
    void OnCreateInnerPolygon();
    void OnCreateInnerRectangle();
    void OnInsertMemo();
    // Mirrors the selection about the centre of its box, left to right or
    // up and down, with undo.
    void OnReflectLr();
    void OnReflectUd();
    // Display switches: the action's check state becomes the editor's.
    void OnShowLineLength();
    void OnShowSeamLineLength();
    void OnShowMesh();
    void OnShowPatternTexture();
    void OnShow2dSeamline();
    void OnShowPickedPoint();
    // Asks for the image of the print-texture tool, then enters the tool.
    void OnInsertPrintTexture();
    void OnViewGrid();
    void OnActivateGrid();
    void OnActivateSnapping();
    void OnTurnLeftIn90();
    void OnTurnRightIn90();
    void OnDeleteTexture();
    // Deletes what is selected (patterns, points, lines or seam lines)
    // with undo; also the Delete and Backspace keys.
    void OnDeletePattern();
    void OnPatternFitScreen();
    void OnSelectedPatternFitScreen();
    void OnShowPatternName();
    void OnViewDummyShape();
    // The editor alone selected and shown in the scene tree and the
    // property panel.
    void OnPatterneditorProperty();
    void OnShowMemo();
    void OnReverseSeamLine();
    void OnUnfold();
    // The split-length dialog for the picked line.
    void OnSplitLineByPopupMenu();
    void OnEditCurvePoint();
    void OnCopyAsInnerShapeFromShapeAndPattern();
    void OnCopyAsPatternFromShapeAndPattern();
    void OnTraceShape();
    void OnConvertToHole();
    // Seam-line visibility and activation; they do not redraw.
    void OnShowSeamLine();
    void OnHideSeamLine();
    void OnShowSeamLineConnectedToPattern();
    void OnHideSeamLineConnectedToPattern();
    void OnShowAllSeamLines();
    void OnActivateSeamLine();
    void OnDeActivateSeamLine();
    void OnActivateAllConnectedSeamLine();
    void OnDeActivateAllConnectedSeamLine();
    void OnActivateAllSeamLinePairList();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    void Init(QWidget* mainWindow);
    // Redraws this view and asks the 3D view for an unforced redraw.
    void RedrawBothViews();
    // Runs a modal input dialog with the view timer stopped; true when it
    // was accepted.
    bool RunInputDialog(QDialog& dialog);
    // The split-length dialog for the shape's picked line; a confirmed
    // dialog splits it.
    void SplitPickedLineByDialog(Tandrel::PatternEditor& editor, Tandrel::Shape2D& shape);
    // The editor holds a partial point selection, its select button is
    // held and the popup binding is active: the typed distance of a drag.
    bool IsExactMoveAsked() const;
    // The exact-move dialog over the current drag offset; both input
    // variables are cleared afterwards.
    void RunExactMove();
    // A popup-binding press during a seam drag (tools 6 and 9): the typed
    // length of the seam line. False when no seam drag is in progress.
    bool OfferSeamLength();
    // The left press of the insert-memo and print-texture tools.
    void PressInsertTool(vec2 point);
    // The pattern-window shape under the point (lines or inside), or null.
    Tandrel::Shape2D* PickShapeAt(vec2 point) const;
    // Add-point tool release: the split-by-length dialog after a right
    // click on a line, then the operation starts over.
    void OfferLineSplit();
    // Release of the rectangle, dart and circle tools: the drawn outline,
    // or after a click the outline typed into the tool's dialog, becomes a
    // pattern or an inner shape. False when the dialog was cancelled.
    bool CreateDrawnShape();
    // The main window's 2D menu for an editor popup kind.
    void OpenPopupMenu(int popup, const QPoint& screen);
    // Control+A: every pattern selected, with undo.
    void SelectAllPatterns();
    static vec2 ScreenPoint(const QGraphicsSceneMouseEvent& event);
    // The check state of the main window's action of that object name;
    // false when there is no such action.
    bool IsActionChecked(const char* actionName) const;
    // A tool slot: the tool when the action is checked; simulation run
    // mode unless keepRunMode.
    void EnterTool(const char* actionName, int mode, bool keepRunMode = false);
    // A display bit set or cleared after the action's check state.
    void CopyDisplayBit(const char* actionName, int bit);
    // A display switch of the editor set to the action's check state.
    void CopyCheckState(const char* actionName, void (Tandrel::PatternEditor::*set)(bool));

    int m_CursorCode = kDefaultCursorCode;
    int m_ViewHeight = 0;
    int m_ViewWidth = 0;
    QWidget* m_MainWindow = nullptr;
    int m_LastPressedButtons = 0;
    QWidget* m_Widget = nullptr;
    int m_PaintCount = 0;
};
