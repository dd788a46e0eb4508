// The Qt scene behind the 3D window: a graphics scene without items that
// paints the window with native OpenGL in its background pass, owns the
// 15 ms view timer whose ticks run simulation, recording and playback,
// decides which redraw requests repaint, forwards mouse, wheel and key
// input to the 3D view base, opens the context menu for what was picked and
// sets the 3D cursor, and its slots run the main window's 3D commands. The
// 3D view widget creates and deletes it; the timer is a Qt child of the
// scene.
#pragma once

#include "GuiBase/View3DBase.h"

#include <QGraphicsScene>

class QAction;
class QWidget;

namespace Tandrel {
class ClothController;
class ClothControllerDisplayState;
}

class View3D : public QGraphicsScene, public Tandrel::View3DBase {
    Q_OBJECT

public:
    // Timer interval (milliseconds).
    static constexpr int kTimerInterval = 15;

    // mainWindow: the window, whose main-frame part (when it has one) the
    // views call back; widget: the 3D view widget whose cursor is set. The
    // renderer is set up later, once the widget has a GL context.
    View3D(QWidget* mainWindow, QWidget* widget);
    ~View3D() override;

    void ShowContextMenu(const vec2& screenPosition) override;
    void UpdateCursor() override;
    void StartTimer(bool run) override;
    void CreateTimer() override;
    void Redraw(bool force) override;
    // The running timer's ticks repaint the view: it simulates, or plays an
    // animation.
    bool RepaintsEveryTick() const;

    // The native GL frame (all attributes pushed and popped around it):
    // the scene, then the overlays.
    void DrawGL(int width, int height);
    // Makes the 3D widget's context current for a selection pass outside
    // the paint; false before the widget has one.
    bool MakeGLCurrent();
    // The window's size in red over the frame, while switched on.
    void DrawFrameLabels(QPainter& painter, int width, int height) const;

    // How many repaints were scheduled and how many frames were painted.
    int GetRepaintRequests() const { return m_RepaintRequests; }
    int GetPaintCount() const { return m_PaintCount; }
    QWidget* GetWidget() const { return m_Widget; }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

public slots:
    // The commands of the 3D actions and context menus (View3DCommands.cpp).
    // A check state, below, is that of the connected action of the main
    // window, read when the slot runs; a missing action counts as unchecked.
    void OnPlaySimulationAndAnimation();
    void OnClickedPlayButton();
    void OnRecordAnimation();
    // Connected to no action.
    void OnPlayAnimation();
    void OnMoveFirstFrame();
    void OnMoveLastFrame();
    void OnDrapePattern();
    void OnInitializeToArrange();
    void OnTransformPatternIn3D();
    void OnEditPatternIn3D();
    void OnEditSeamLinesIn3D();
    void OnFreeSewingIn3D();
    void OnSegmentSewingIn3D();
    void OnEditTexture3D();
    void OnSyncOption();
    void OnSimulationProperty();
    void OnAvatarProperty();
    // Connected to no action.
    void OnFastSimulation();
    void OnNormalSimulation();
    void OnCompleteSimulation();
    void OnBestSimulation();
    void OnToggleMotionPlay();
    void OnMotionRepeat();
    void OnRemovePin();
    void OnAttachAllPinsToAvatar();
    void OnDetachAllPinsFromAvatar();
    void OnAttachToAvatar();
    void OnDetachFromAvatar();
    void OnRemoveAllPins();
    void OnRemoveAllPinsOnSelectedPatterns();
    void OnReverseX();
    void OnReverseY();
    void OnArrangeReverseX();
    void OnArrangeReverseY();
    void OnArrangePlane();
    void OnInitArrangePattern();
    void OnHide3DPattern();
    void OnShowAll3DPattern();
    void OnActivate3DPattern();
    void OnActivatePatternWithSeamLine();
    void OnFreezePattern();
    void OnFreezePatternwithSeamLine();
    void OnSolidifySelectedPatterns();
    void OnTimer();

    // Camera, display, light, gizmo and wind commands
    // (View3DDisplayCommands.cpp).
    void OnCamFront();
    void OnCamBack();
    void OnCamLeft();
    void OnCamRight();
    void OnCamTop();
    void OnCamBottom();
    void OnCamFrontRight();
    void OnShowShadow();
    void OnClothThick();
    void OnClothTexture();
    void OnClothFill();
    void OnClothWireframe();
    void OnClothPressure();
    void OnStrainMap();
    void OnClothSeamline();
    void OnClothHide();
    void OnAvatarHide();
    void OnAvatarFill();
    void OnAvatarOnlyFill();
    void OnAvatarWireframe();
    void OnAvatarXRay();
    void OnShowContactPoint();
    void OnShowPan();
    void OnShowArrangement();
    void OnRenderStereo();
    void OnDoubleSidedRendering();
    void OnLightPreset0();
    void OnLightPreset1();
    void OnLightPreset2();
    void OnLightPreset3();
    void OnShowSeamlineSpring();
    void OnClothFixedpoint();
    void OnShowBackgroundTexture();
    void OnShowWindowSize();
    void OnToOrthogrphic();
    void OnShowLineLength();
    void OnShowMemo();
    void OnShowLight();
    void OnSetWorldGizmoMode();
    void OnSetLocalGizmoMode();
    void OnSetScreenGizmoMode();
    void OnSetScaleGizmoMode();
    void OnActivateWind();
    void OnShowWind();
    void OnSetWindProperty();
    void OnShowPatternName();
    void OnSewingThreadRedColor();
    void OnSewingThreadSeamLineColor();

private:
    // The main window's action of that object name; null without one.
    QAction* FindAction(const char* objectName) const;
    bool IsActionChecked(const char* objectName) const;
    // A Yes/No question; true for Yes.
    static bool AskYes(const QString& question);
    // A recording that cannot start: the Record action unchecked, the reason
    // said.
    void RefuseRecording(const QString& reason);
    void Redraw2D();
    // Drape (resetPlacement false) or initialise the garment again.
    void RebuildGarment(const QString& question, bool resetPlacement);
    // The 3D pattern tools: transform (tool 19) and the tools that need the
    // cloth synchronised first.
    void StartPatternTool(const char* actionName, int tool, bool deselectFirst);
    void ApplySimulationPreset(const char* name);
    void MoveMotionTo(bool end);
    // Turns the picked element by half a turn about the axis.
    void ReversePicked(const vec3& axis);
    // Arrangement changes on the selected patterns of the current cloth,
    // then the patterns are placed on their arrangements again.
    template <typename Change> void RearrangeSelectedPatterns(Change change);
    // Activation (freeze false) or freezing of the selected patterns, with
    // their seam lines when withSeamLines is set; one undo record.
    void ChangePatternStates(bool freeze, bool withSeamLines);
    void SetCameraPreset(int preset);
    void SetClothDisplayMode(const char* actionName, int mode);
    // Rebuilds the render shape of the cloth for a mode of the other kind
    // (thick or thin).
    void RebuildClothShape(Tandrel::ClothController& cloth, int shapeMode);
    void SetAvatarDisplayMode(const char* actionName, int mode);
    // A show switch of the current cloth's display state.
    void SetClothDisplayFlag(const char* actionName, bool Tandrel::ClothControllerDisplayState::*flag);
    void SelectLightPreset(int preset);
    void SetGizmoModeAndRedraw(int mode);

    void RedrawBothViews();
    void DrawOverlays();
    void SelectAllClothPieces();

    QWidget* m_Widget = nullptr;
    int m_RepaintRequests = 0;
    int m_PaintCount = 0;
};
