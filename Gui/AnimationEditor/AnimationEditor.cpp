/*
 * Builds the dock's two panes, the label cell on the left and the track cell on the right, and
 * turns its controls into state that the cells read when they paint. The zoom slider sets
 * m_TimeScale through OnSliderEvent, the unit chooser sets the track cell's display mode, and the
 * scroll bars signal the cells directly. Playback speed goes to the motion controller in g_Library
 * instead. A changed instance list is noticed by comparing revision numbers, both when
 * FollowInstanceList is called from outside and when the dock is shown.
 */
#include "AnimationEditor/AnimationEditor.h"

#include "AnimationEditor/TimeLineCell.h"
#include "Common/ErrorReport.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
#include <QWheelEvent>

#include <cmath>

namespace {

using FormAction = QAction* Ui::TandrelKeldarClass::*;

// Ties an action to its speed through a pointer to member, so the table can exist before a main
// window does; OnSpeedChanged applies the pointer to m_MainWindow to get the actual QAction.
struct SpeedAction {
    FormAction action;
    float speed;
};

const SpeedAction kSpeeds[] = {
    {&Ui::TandrelKeldarClass::action_QuarterTime, 0.25f},
    {&Ui::TandrelKeldarClass::action_harfTime, 0.5f},
    {&Ui::TandrelKeldarClass::action_normalTime, 1.0f},
    {&Ui::TandrelKeldarClass::action_2Times, 2.0f},
    {&Ui::TandrelKeldarClass::action_4Times, 4.0f},
    {&Ui::TandrelKeldarClass::action_8Times, 8.0f},
};

// Zoom z gives SmallestScale * 2^(MaxZoom - z) pixels per second.
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 6;
// Matches the 30 px/s that m_TimeScale starts with: 15 * 2^(6 - 5) = 30. The constructor sets the
// slider before connecting it, so OnSliderEvent does not run then and the two values have to be
// changed together.
constexpr int kInitialZoom = 5;
constexpr float kSmallestScale = 15.0f; // px/s

// Shared by the bars of both panes: with equal heights the two cells start at the same y, which
// keeps a row's label level with its bar.
constexpr int kToolBarHeight = 28;
constexpr int kZoomSliderWidth = 120;
constexpr int kLayerPaneMinimumWidth = 80;
constexpr int kLayerPaneWidth = 100;
constexpr int kTrackPaneWidth = 700;
constexpr int kHScrollPageStep = 80;

const char* const kDockStyle = "QToolBar QToolButton {icon-size:23px; padding-right: -7px; "
                               "padding-left:-6px;padding-top:-6px;padding-bottom:-6px}";
// The label takes the program's label colour: black does not read on the
// dark tool bar of the focused window.
const char* const kUnitLabelStyle = "QLabel {width : 140px; border :0px; }";
const char* const kUnitComboStyle
    = "QComboBox {width : 100px;  color : rgb(0,0,0); border :1px solid darkgray; "
      "selection-background-color:white; } QComboBox::down-arrow {image : "
      "url(:TandrelKeldar/Resources/Icon/arrow01.png);} QComboBox::down-arrow:hover {image : "
      "url(:TandrelKeldar/Resources/Icon/arrow02.png);}QComboBox::drop-down {subcontrol-origin: "
      "padding;subcontrol-position: top right;width: 15px; border-left : 1px solid darkgray;}"
      // The black text needs a light ground: the program's style sheet
      // gives combo boxes and their lists a dark one.
      "QComboBox, QComboBox QAbstractItemView {background-color : white;}"
      "QComboBox QAbstractItemView {color : rgb(0,0,0); selection-color : rgb(0,0,0); "
      "selection-background-color : rgb(200,200,200);}";

// The line the fatal check names for an action outside the speed group.
constexpr unsigned kUnknownSpeedActionLine = 181;

QGridLayout* TightGrid(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}

QToolBar* PaneToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setFixedHeight(kToolBarHeight);
    return bar;
}

} // namespace

// The scroll bars are made before the cells, which reach the horizontal one through GetHScrollBar
// when they are resized. The signals are connected after the controls have their initial values,
// so setting those runs no handler.
AnimationEditor::AnimationEditor(TandrelKeldar* mainWindow)
    : QDockWidget(mainWindow, Qt::Tool)
    , m_MainWindow(mainWindow)
{
    setObjectName(QStringLiteral("dockWidgetAnimationEditor"));
    setStyleSheet(QLatin1String(kDockStyle));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);

    auto* content = new QWidget(this);
    auto* contentGrid = TightGrid(content);
    setWidget(content);

    m_VScrollBar = new QScrollBar(Qt::Vertical, content);
    m_VScrollBar->setMinimum(0);
    m_VScrollBar->setPageStep(1);
    m_HScrollBar = new QScrollBar(Qt::Horizontal, content);
    m_HScrollBar->setRange(0, 0);
    m_HScrollBar->setPageStep(kHScrollPageStep);

    auto* splitter = new QSplitter(Qt::Horizontal, mainWindow);
    contentGrid->addWidget(splitter, 0, 0);
    contentGrid->addWidget(m_VScrollBar, 0, 1);
    contentGrid->addWidget(m_HScrollBar, 1, 0);

    // A widget constructed with the splitter as its parent becomes the splitter's next pane, so
    // creation order decides that the labels stand left of the track.
    auto* layerPane = new QWidget(splitter);
    layerPane->setMinimumWidth(kLayerPaneMinimumWidth);
    // Fixed across only: a splitter takes a vertically fixed pane's size
    // hint (the tool bar's 28 px) as its own greatest height.
    layerPane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    layerPane->setGeometry(0, 0, kLayerPaneWidth, kLayerPaneWidth);
    m_LayerLayout = TightGrid(layerPane);
    m_LayerCell = new TimeLineCell(this, QStringLiteral("layer"));
    m_LayerLayout->addWidget(PaneToolBar(layerPane), 0, 0);
    m_LayerLayout->addWidget(m_LayerCell, 1, 0);

    auto* trackPane = new QWidget(splitter);
    m_TrackLayout = TightGrid(trackPane);
    QToolBar* trackBar = PaneToolBar(trackPane);
    auto* unitLabel = new QLabel(QStringLiteral("Display Unit "), trackBar);
    unitLabel->setStyleSheet(QLatin1String(kUnitLabelStyle));
    trackBar->addWidget(unitLabel);
    m_DisplayUnitCombo = new QComboBox(trackBar);
    m_DisplayUnitCombo->addItem(tr("Frame"));
    m_DisplayUnitCombo->addItem(tr("Second"));
    m_DisplayUnitCombo->setStyleSheet(QLatin1String(kUnitComboStyle));
    trackBar->addWidget(m_DisplayUnitCombo);
    // Takes up the spare width and so pushes the zoom slider to the right end of the bar.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spacer->setVisible(true);
    trackBar->addWidget(spacer);
    m_ZoomSlider = new QSlider(Qt::Horizontal, trackBar);
    m_ZoomSlider->setRange(kMinZoom, kMaxZoom);
    m_ZoomSlider->setValue(kInitialZoom);
    m_ZoomSlider->setTickInterval(1);
    m_ZoomSlider->setFixedWidth(kZoomSliderWidth);
    trackBar->addWidget(m_ZoomSlider);
    m_TrackCell = new TimeLineCell(this, QStringLiteral("track"));
    m_TrackLayout->addWidget(trackBar, 0, 0);
    m_TrackLayout->addWidget(m_TrackCell, 1, 0);
    splitter->setSizes({kLayerPaneWidth, kTrackPaneWidth});

    setWindowTitle(tr("Animation Editor"));
    connect(m_ZoomSlider, &QSlider::valueChanged, this, &AnimationEditor::OnSliderEvent);
    connect(m_DisplayUnitCombo, &QComboBox::currentTextChanged, this, &AnimationEditor::OnChangeDisplayMode);
    // sliderMoved fires while the user drags the handle, not when code positions it, so the track
    // cell can move the bar itself without being called back. The bar counts pixels.
    connect(m_HScrollBar, &QScrollBar::sliderMoved, m_TrackCell, &TimeLineCell::OnHScrollChange);
    // Both cells take the same row offset from this bar; with one connection missing, labels and
    // bars would no longer line up.
    connect(m_VScrollBar, &QScrollBar::valueChanged, m_TrackCell, &TimeLineCell::OnVScrollChange);
    connect(m_VScrollBar, &QScrollBar::valueChanged, m_LayerCell, &TimeLineCell::OnVScrollChange);
    setWindowFlags(Qt::WindowStaysOnTopHint);
    // Starts level with the controller, so the first FollowInstanceList does nothing unless the
    // list has changed since construction.
    m_ShownRevision = Tandrel::g_Library.GetMotion().GetInstanceListRevision();
}

AnimationEditor::~AnimationEditor() = default;

void AnimationEditor::FollowInstanceList()
{
    const unsigned revision = Tandrel::g_Library.GetMotion().GetInstanceListRevision();
    // A change seen while the dock is hidden is not recorded, so the revisions still differ when
    // showEvent calls this again and the update happens then.
    if (revision == m_ShownRevision || !isVisible())
        return;
    m_ShownRevision = revision;
    m_TrackCell->UpdateScrollRange();
    UpdateTimeLine();
}

void AnimationEditor::UpdateTimeLine()
{
    m_TrackCell->update();
    m_LayerCell->update();
}

// Reads the whole status, changes the speed alone and writes it back, so the status's other fields
// keep their values. For example, action_harfTime matches the second table entry and stores 0.5.
void AnimationEditor::OnSpeedChanged(QAction* action)
{
    Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
    Tandrel::AnimationControllerStatus status;
    motion.GetStatus(status);
    for (const SpeedAction& entry : kSpeeds) {
        if (m_MainWindow->*entry.action == action) {
            status.m_Speed = entry.speed;
            motion.SetStatus(status);
            return;
        }
    }
    // An action that is not in the table falls back to normal speed, stored before the error check
    // is raised.
    status.m_Speed = 1.0f;
    motion.SetStatus(status);
    Tandrel::CheckUnexpectedError(false, ".\\AnimationEditor", kUnknownSpeedActionLine);
}

// The combo box passes its displayed text, so the comparison has to use the same translated string
// the constructor added. Text other than that selects frames. The label cell has no ruler and
// needs no repaint.
void AnimationEditor::OnChangeDisplayMode(const QString& text)
{
    m_TrackCell->SetDisplayMode(text == tr("Second") ? TimeLineCell::DisplaySeconds : TimeLineCell::DisplayFrames);
    m_TrackCell->update();
}

// One slider step halves or doubles the scale: 6 gives 15 px/s, 5 gives 30 and 1 gives 480. The
// scale is stored first because the cells fetch it through GetTimeScale when they repaint.
void AnimationEditor::OnSliderEvent(int value)
{
    m_TimeScale = std::ldexp(kSmallestScale, kMaxZoom - value);
    UpdateTimeLine();
}

void AnimationEditor::wheelEvent(QWheelEvent* event)
{
    // Forward zooms out (the scale halves); the slider keeps to its range
    // and runs OnSliderEvent only when its value changes.
    const int step = event->angleDelta().y() > 0 ? 1 : -1;
    m_ZoomSlider->setValue(m_ZoomSlider->value() + step);
    // Has to follow setValue, whose signal has by then stored the new scale: the bar's range is in
    // pixels and depends on it.
    m_TrackCell->UpdateScrollRange();
    event->accept();
}

void AnimationEditor::keyPressEvent(QKeyEvent* event)
{
    // In other run modes the event is marked as ignored, which lets Qt offer it to the parent
    // widget.
    if (Tandrel::g_RunMode == 0)
        m_TrackCell->keyPressEvent(event);
    else
        event->ignore();
}

void AnimationEditor::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // The run mode is sampled here, at the moment of showing.
    setEnabled(Tandrel::g_RunMode != 1 && Tandrel::g_RunMode != 2);
    FollowInstanceList();
}
