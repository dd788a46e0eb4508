// The contents of the ten tool bars, the three tool buttons with menus, the
// play controls and the button bars of the two arrangement trees; what the
// actions do is wired with the window's connections.
#include "MainWindow/TandrelKeldar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// The popup list is a QAbstractItemView of its own, which plain QComboBox rules do not match. Its
// colours therefore come from the descendant selectors at the end of the sheet, and a colour
// changed for the closed box has to be changed there too.
const char* const kPlayModeComboStyle
    = "QComboBox {width : 110px;  color : rgb(0,0,0); border :1px solid darkgray; selection-background-color:white; } "
      "QComboBox::down-arrow {image : url(:TandrelKeldar/Resources/Icon/arrow01.png);} "
      "QComboBox::down-arrow:hover {image : url(:TandrelKeldar/Resources/Icon/arrow02.png);}"
      "QComboBox::drop-down {subcontrol-origin: padding;subcontrol-position: top right;width: 15px; border-left : "
      "1px solid darkgray;}"
      // The black text needs a light ground: the program's style sheet
      // gives combo boxes and their lists a dark one.
      "QComboBox, QComboBox QAbstractItemView {background-color : white;}"
      "QComboBox QAbstractItemView {color : rgb(0,0,0); selection-color : rgb(0,0,0); "
      "selection-background-color : rgb(200,200,200);}";
// A button that opens its menu at once gets a small indicator arrow from Qt; this rule blanks it
// so that only the speed icon shows. The selector matches only while the button sits inside a
// QToolBar.
const char* const kSpeedButtonStyle = "QToolBar QToolButton::menu-indicator {image: url(null);}";
// Set on the outer widget of an arrangement bar, from which it cascades to the tool bar and its
// buttons. Hovering and pressing swap the box picture behind the text.
const char* const kArrangementBarStyle
    = "QToolBar {border-color:rgb(41,41,41);background:rgb(36,36,36);}QToolBar QToolButton "
      "{text-align:center;background:rgb(36,36,36);color:rgb(230,230,230);background-image: "
      "url(:TandrelKeldar/Resources/Icon/icon_box01.png);background-position:50% 50%;background-repeat: "
      "no-repeat;background-color:rgb(36,36,36);}QToolBar QToolButton:hover {background-image: "
      "url(:TandrelKeldar/Resources/Icon/icon_box02.png);background-repeat: no-repeat;}QToolBar "
      "QToolButton:pressed {color:rgb(230,230,230);background-image: "
      "url(:TandrelKeldar/Resources/Icon/icon_box02.png) center;background-repeat: "
      "no-repeat;background-color:rgb(36,36,36);}";
constexpr int kArrangementButtonPointSize = 8;
constexpr int kArrangementPointBarMinimumWidth = 50;

// Qt shows the Active picture while the pointer is over an enabled button and derives the modes
// not given here, such as Disabled, from the pictures it has.
QIcon TwoStateIcon(const char* normal, const char* active)
{
    QIcon icon;
    icon.addFile(QLatin1String(normal), QSize(), QIcon::Normal);
    icon.addFile(QLatin1String(active), QSize(), QIcon::Active);
    return icon;
}

// A null entry stands for a separator.
void AddActions(QToolBar* bar, std::initializer_list<QAction*> actions)
{
    for (QAction* action : actions) {
        if (action == nullptr)
            bar->addSeparator();
        else
            bar->addAction(action);
    }
}

} // namespace

// Returns a button without a parent, so the caller has to put it in a tool bar, which then owns
// it. The menu is parented to the window because QToolButton::setMenu takes no ownership. A null
// submenu means none is appended.
QToolButton* TandrelKeldar::MakeMenuButton(QAction* defaultAction, std::initializer_list<QAction*> items, QMenu* submenu)
{
    auto* button = new QToolButton();
    // The button takes its icon, text and checked state from this action. With MenuButtonPopup a
    // click on the button triggers the action, while the arrow beside it opens the menu.
    button->setDefaultAction(defaultAction);
    auto* menu = new QMenu(this);
    for (QAction* item : items)
        menu->addAction(item);
    if (submenu != nullptr)
        menu->addMenu(submenu);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

void TandrelKeldar::FillToolBars()
{
    m_ClothToolBar->addWidget(MakeMenuButton(
        action_SimStop, {actionNormal_Simulation, actionComplete_Simulation, actionBest_Simulation}, nullptr));
    AddActions(m_ClothToolBar, {action_MotionStart, action_RecordAnimation});

    m_AvatarToolBar->addWidget(MakeMenuButton(action_ShowCloth,
        {action_ShowContactPoint, action_ShowClothFixedPoint, action_ShowClothSeamLine, actionShow_Seam_Spring,
            actionShow_Line_Length},
        menuCloth_Rendering_Style));
    // action_ShowArrangement is also placed on the 3D pattern bar below. Both places show the same
    // QAction, so its enabled and checked states stay in step without extra code.
    m_AvatarToolBar->addWidget(MakeMenuButton(
        action_AvatarHide, {action_ShowPan, action_ShowArrangement, actionX_Ray}, menuAvatar_Rendering_Style));

    AddActions(m_AnimationPlayToolBar, {actionGo_to_Start, actionAnimation_Play, actionGo_to_End, actionRepeat});
    m_PlayModeCombo = new QComboBox();
    // The order fixes the indexes: Frame Stepping is 0 and, as the first item of an empty combo,
    // becomes current; Real Time is 1. The texts are translated, so they cannot serve to tell the
    // modes apart.
    m_PlayModeCombo->addItem(tr("Frame Stepping"));
    m_PlayModeCombo->addItem(tr("Real Time"));
    m_PlayModeCombo->setStyleSheet(QLatin1String(kPlayModeComboStyle));
    m_AnimationPlayToolBar->addWidget(m_PlayModeCombo);
    m_SpeedGroup = new QActionGroup(this);
    // Among checkable actions, checking one speed unchecks the others.
    m_SpeedGroup->setExclusive(true);
    for (QAction* speed : {action_QuarterTime, action_harfTime, action_normalTime, action_2Times, action_4Times,
             action_8Times})
        m_SpeedGroup->addAction(speed);
    // This button has no default action: a click anywhere on it opens the speed menu. Its 1x icon
    // is set by hand and does not follow the checked action of m_SpeedGroup by itself.
    m_SpeedButton = new QToolButton();
    m_SpeedButton->setMenu(menuPlay_Speed);
    m_SpeedButton->setPopupMode(QToolButton::InstantPopup);
    m_SpeedButton->setStyleSheet(QLatin1String(kSpeedButtonStyle));
    m_SpeedButton->setIcon(
        TwoStateIcon(":/TandrelKeldar/Resources/Icon/1x.png", ":/TandrelKeldar/Resources/Icon/1xb.png"));
    m_AnimationPlayToolBar->addWidget(m_SpeedButton);

    // The window owns this action and the load action through their parent; QToolBar::addAction
    // only displays them.
    m_SaveAnimationAction = new QAction(this);
    m_SaveAnimationAction->setIcon(
        TwoStateIcon(":/TandrelKeldar/Resources/Icon/save01.png", ":/TandrelKeldar/Resources/Icon/save02.png"));
    m_SaveAnimationAction->setIconText(QStringLiteral("save"));
    m_LoadAnimationAction = new QAction(this);
    m_LoadAnimationAction->setIcon(
        TwoStateIcon(":/TandrelKeldar/Resources/Icon/open01.png", ":/TandrelKeldar/Resources/Icon/open02.png"));
    m_LoadAnimationAction->setIconText(QStringLiteral("load"));
    AddActions(m_AnimationSaveLoadToolBar, {m_SaveAnimationAction, m_LoadAnimationAction});

    AddActions(m_ModeChangeToolBar, {actionChange_to_Simulation_Mode, actionChange_to_Animation_Mode});
    // The two null entries cut the bar into groups of one, three and one buttons.
    AddActions(m_EditIn3DToolBar, {actionEdit_Pattern_in_3D, nullptr, actionEdit_Seam_Lines_in_3D,
                                      actionSegment_Sewing_in_3D, actionFree_Sewing_in_3D, nullptr,
                                      actionEdit_Texture_3D});
    // An empty widget that takes the spare width and so pushes the actions added after it to the
    // far end of the bar. It has to be added before them.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spacer->setVisible(true);
    m_3DPatternToolBar->addWidget(spacer);
    AddActions(m_3DPatternToolBar,
        {action_ShowArrangement, nullptr, actionInitialize_to_Arrange, action_DrapePattern, nullptr, action_SyncOption});
    AddActions(m_2DPatternToolBar,
        {action_PatternEdit, action_TransformShape, action_ChangeToCurve, action_Edit_Curve_Point, action_PointAdd,
            nullptr, action_PatternCreate, action_CreateRectanglePattern, actionCreate_Circle_Pattern,
            action_CreateInnerPolygon, action_CreateInnerRectangle, actionCreate_Inner_Circle, action_CreateDart});
    AddActions(m_SeamToolBar, {action_SeamModify, action_SeamAdd, action_SeamLineAdd, nullptr, action_Show2DSeamLine});
    AddActions(m_TextureToolBar, {action_EditTexture, action_InsertPrintTexture, nullptr, action_ShowPatternTexture});
}

// Builds one row of text buttons and returns its outer widget for the caller to place. The buttons
// are appended to the given vector in the order of the texts, after whatever it already holds, and
// are not connected here.
QWidget* TandrelKeldar::BuildArrangementBar(const std::vector<QString>& texts, const QSize& minimumButtonSize,
    bool expanding, std::vector<QToolButton*>& buttons)
{
    auto* bar = new QWidget(tabWidgetSelection);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(tabWidgetSelection);
    // An expanding bar takes the room it is offered; the other kind only gets a lower limit on its
    // width.
    if (expanding)
        toolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    else
        toolBar->setMinimumWidth(kArrangementPointBarMinimumWidth);
    QFont font = toolBar->font();
    font.setPointSize(kArrangementButtonPointSize);
    for (const QString& text : texts) {
        auto* button = new QToolButton(tabWidgetSelection);
        button->setText(text);
        button->setFont(font);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setMinimumSize(minimumButtonSize);
        // Adding the button moves it from the tab widget to the tool bar, as the layout later
        // moves the tool bar into the outer widget. Deleting the returned widget thus deletes the
        // whole row, and the pointers in the vector end with it.
        toolBar->addWidget(button);
        buttons.push_back(button);
    }
    layout->addWidget(toolBar);
    bar->setStyleSheet(QLatin1String(kArrangementBarStyle));
    return bar;
}
