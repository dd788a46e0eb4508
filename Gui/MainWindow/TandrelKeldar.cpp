#include "MainWindow/TandrelKeldar.h"

#include "AnimationEditor/AnimationEditor.h"
#include "AvatarDialogs/DialogAvatarEditor.h"
#include "AvatarDialogs/DialogAvatarSizingController.h"
#include "AvatarDialogs/DialogAvatarSizingLoader.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/DialogGraphicOption.h"
#include "Dialogs/DialogStretchingRatioDisplay.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "Panels/PropertyPanels.h"
#include "SceneTree/SelectTreeCtrl.h"
#include "Shell/CommandLine.h"
#include "Shell/TitleFrame.h"
#include "Views/DummyMainFrame.h"
#include "Views/GraphicsView.h"
#include "Views/View2DWidget.h"
#include "Views/View3DWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

const char* const kDefaultProjectName = "Tandrel.ZPrj";
const char* const kFocusFrameStyle = ":focus {border: 2px solid palette(highlight);}";
const char* const kModeChangeToolBarStyle
    = "QToolBar {spacing : 0px; padding : 0px; margin : 0px;} QToolButton{padding : -1px;}";
constexpr int kSplitterWidth = 1660;
constexpr int kSplitterHeight = 549;
constexpr int kPaneTop = 22;
constexpr int kPaneWidth = 825;
constexpr int kPaneHeight = 527;
constexpr int kPaneMargin = 2;
constexpr int kSceneTreeSectionSize = 260;
constexpr int kAnimationEditorMinimumHeight = 150;

// The language a stored "type" names, in the order the choice is tested.
struct LanguageChoice {
    const char* type;
    QAction* Ui::TandrelKeldarClass::*action;
};

const LanguageChoice kLanguages[] = {
    {"Korean", &Ui::TandrelKeldarClass::actionKorean},
    {"Arabic", &Ui::TandrelKeldarClass::actionArabic},
    {"Chinese", &Ui::TandrelKeldarClass::actionChinese},
    {"Japanese", &Ui::TandrelKeldarClass::actionJapanese},
    {"French", &Ui::TandrelKeldarClass::actionFrench},
    {"Russian", &Ui::TandrelKeldarClass::actionRussian},
    {"Turkish", &Ui::TandrelKeldarClass::actionTurkish},
    {"Portuguese(Brazil)", &Ui::TandrelKeldarClass::actionPortuguese_Brazil},
};

QWidget* MakePaneCentral(DummyMainFrame* pane)
{
    auto* central = new QWidget(pane);
    central->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pane->setCentralWidget(central);
    return central;
}

QGridLayout* MakePaneLayout(QWidget* central, const char* name)
{
    auto* layout = new QGridLayout(central);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(kPaneMargin, kPaneMargin, kPaneMargin, kPaneMargin);
    return layout;
}

} // namespace

TandrelKeldar::TandrelKeldar(QObject* application, TitleFrame* titleFrame, QWidget* parent, Qt::WindowFlags flags,
    const QString& commandLineMessage)
    : QMainWindow(parent, flags)
    , m_TitleFrame(titleFrame)
    , m_Application(application)
    , m_CommandLineMessage(commandLineMessage)
{
    if (m_TitleFrame != nullptr)
        m_TitleFrame->SetMainWindow(this);
    RunStartupGraphicOptions();

    setupUi(this);
    setWindowTitle(QStringLiteral("Tandrel Keldar 2"));
    statusBar()->showMessage(tr("Ready"));
    m_FpsLabel = new QLabel(QStringLiteral("FPS"), this);
    m_FpsLabel->setMargin(2);
    statusBar()->addPermanentWidget(m_FpsLabel, 0);
    m_FpsLabel->hide();

    CreateSplitterAndPanes();
    const QSurfaceFormat format = ViewFormat(m_GraphicOptionDialog->m_Samples);
    CreateToolBars();
    ConnectToolBarOrientations();
    WriteDefaultProjectPath();
    CreateViews(format);
    FillToolBars();
    CreateTrees();
    CreatePropertyPanels();

    m_AnimationEditor = new AnimationEditor(this);
    m_AnimationEditor->setMinimumHeight(kAnimationEditorMinimumHeight);
    addDockWidget(Qt::BottomDockWidgetArea, m_AnimationEditor);
    m_AnimationEditor->hide();

    CreateKeptDialogs();
    BuildPopupMenus();
    ConnectCommands();
    CreateDisplayActionGroups();

    Tandrel::SettingsArea preference("preference");
    ApplyLanguageCheckState(preference);
    CreateModeActionGroups();
    // The tool-bar mode after construction: simulation.
    Tandrel::g_RunMode = 1;

    m_2DPaneCentral->setStyleSheet(QLatin1String(kFocusFrameStyle));
    m_3DPaneCentral->setStyleSheet(QLatin1String(kFocusFrameStyle));
    ConnectAvatarCommands();
    for (QAction* action : {action_AvatarStyle, action_AccFileMaker}) {
        action->setEnabled(true);
        action->setVisible(true);
    }
    LoadArrangementPreferences();
    WriteDefaultShortcuts(preference);
    InitViewControlSettings(preference);
    SetEditIn3DToolsEnabled(true);
}

QSurfaceFormat TandrelKeldar::ViewFormat(int antialiasingChoice)
{
    QSurfaceFormat format = View3DWidget::CompatibilityFormat();
    if (antialiasingChoice >= 1) {
        format.setSamples(1 << antialiasingChoice);
        format.setAlphaBufferSize(8);
    } else {
        format.setSamples(0);
    }
    return format;
}

void TandrelKeldar::RunStartupGraphicOptions()
{
    m_GraphicOptionDialog = new DialogGraphicOption();
    ReadGraphicOptionSettings(*m_GraphicOptionDialog);
    // A start that quits by itself has nobody to answer: the stored options.
    if (!m_GraphicOptionDialog->TurnOffOption->isChecked() && !Tandrel::CommandLineQuits(m_CommandLineMessage))
        Tandrel::RunModalDialog(*m_GraphicOptionDialog);
}

void TandrelKeldar::CreateSplitterAndPanes()
{
    m_Splitter = new QSplitter(Qt::Horizontal, this);
    m_Splitter->setObjectName(QStringLiteral("splitter"));
    m_Splitter->setGeometry(0, 0, kSplitterWidth, kSplitterHeight);
    m_Splitter->setOpaqueResize(false);
    dockWidgetSelection->resize(100, 300);

    m_3DPane = new DummyMainFrame(this);
    m_2DPane = new DummyMainFrame(this);
    m_3DPane->setGeometry(0, kPaneTop, kPaneWidth, kPaneHeight);
    m_2DPane->setGeometry(0, kPaneTop, kPaneWidth, kPaneHeight);
    m_3DPaneCentral = MakePaneCentral(m_3DPane);
    m_2DPaneCentral = MakePaneCentral(m_2DPane);
    m_3DPane->setObjectName(QStringLiteral("dummyWin1"));
    m_2DPane->setObjectName(QStringLiteral("dummyWin2"));
    m_Splitter->addWidget(m_3DPane);
    m_Splitter->addWidget(m_2DPane);
    gridLayout->addWidget(m_Splitter, 0, 0, 1, 1);
    m_3DLayout = MakePaneLayout(m_3DPaneCentral, "3DLayout");
    m_2DLayout = MakePaneLayout(m_2DPaneCentral, "2DLayout");
}

void TandrelKeldar::CreateToolBars()
{
    struct ToolBarEntry {
        const char* title;
        QToolBar* TandrelKeldar::*member;
        bool in3DPane;
        bool hidden;
    };
    const ToolBarEntry bars[] = {
        {"Mode Change Toolbar", &TandrelKeldar::m_ModeChangeToolBar, true, false},
        {"Cloth Toolbar", &TandrelKeldar::m_ClothToolBar, true, false},
        {"Animation Save Load Toolbar", &TandrelKeldar::m_AnimationSaveLoadToolBar, true, true},
        {"Animation Play Toolbar", &TandrelKeldar::m_AnimationPlayToolBar, true, true},
        {"Avatar Toolbar", &TandrelKeldar::m_AvatarToolBar, true, false},
        {"Edit in 3D Toolbar", &TandrelKeldar::m_EditIn3DToolBar, true, false},
        {"3D Pattern Toolbar", &TandrelKeldar::m_3DPatternToolBar, true, false},
        {"2D Pattern Toolbar", &TandrelKeldar::m_2DPatternToolBar, false, false},
        {"Seam Toolbar", &TandrelKeldar::m_SeamToolBar, false, false},
        {"Texture Toolbar", &TandrelKeldar::m_TextureToolBar, false, false},
    };
    for (const ToolBarEntry& entry : bars) {
        DummyMainFrame* pane = entry.in3DPane ? m_3DPane : m_2DPane;
        auto* bar = new QToolBar(tr(entry.title), pane);
        bar->setObjectName(QLatin1String(entry.title));
        pane->addToolBar(Qt::TopToolBarArea, bar);
        if (entry.hidden)
            bar->hide();
        this->*entry.member = bar;
    }
    m_ModeChangeToolBar->setStyleSheet(QLatin1String(kModeChangeToolBarStyle));
}

std::vector<QToolBar*> TandrelKeldar::GetToolBars() const
{
    return {m_ModeChangeToolBar, m_ClothToolBar, m_AnimationSaveLoadToolBar, m_AnimationPlayToolBar, m_AvatarToolBar,
        m_EditIn3DToolBar, m_3DPatternToolBar, m_2DPatternToolBar, m_SeamToolBar, m_TextureToolBar};
}

void TandrelKeldar::WriteDefaultProjectPath()
{
    Tandrel::SettingsArea path("Path");
    if (path.value(QStringLiteral("projectFilePath")).toString().isEmpty())
        path.setValue(QStringLiteral("projectFilePath"),
            Tandrel::GetApplicationDirPath() + QLatin1String(kDefaultProjectName));
}

void TandrelKeldar::CreateViews(const QSurfaceFormat& format)
{
    m_View3DWidget = new View3DWidget(
        format, m_3DPane, this, m_GraphicOptionDialog->m_UseShader, m_GraphicOptionDialog->m_ViewShadow);
    m_View3DWidget->setObjectName(QStringLiteral("widget3d"));
    // The graphics view stands in the layout, so that scene positions are
    // the GL widget's pixels.
    m_3DLayout->addWidget(m_View3DWidget->GetGraphicsView(), 0, 0);
    m_View2DWidget = new View2DWidget(m_View3DWidget->format(), m_2DPane, m_View3DWidget, this);
    m_View2DWidget->setObjectName(QStringLiteral("widget2d"));
    m_2DLayout->addWidget(m_View2DWidget->GetGraphicsView(), 0, 0);
}

void TandrelKeldar::CreateTrees()
{
    std::vector<QToolButton*> pointButtons;
    std::vector<QToolButton*> boardButtons;
    QWidget* pointBar = BuildArrangementBar(
        {tr("add"), tr("delete"), tr("open"), tr("save")}, QSize(60, 17), false, pointButtons);
    QWidget* boardBar = BuildArrangementBar(
        {tr("add"), tr("delete"), tr("fitting"), tr("open"), tr("save")}, QSize(47, 17), true, boardButtons);

    m_SceneTree = new SelectTreeCtrl(tabScene, this);
    m_ArrangementPointTree = new SelectTreeCtrl(tabArrangementPoint, this);
    m_ArrangementBVTree = new SelectTreeCtrl(tabArrangementBV, this);
    tabWidgetSelection->setCurrentWidget(tabScene);

    m_SceneTree->setColumnCount(2);
    m_SceneTree->setHeaderLabels({tr("Name"), tr("Show")});
    m_SceneTree->header()->setCascadingSectionResizes(true);
    m_SceneTree->header()->setDefaultSectionSize(kSceneTreeSectionSize);

    m_ArrangementPointTree->setColumnCount(1);
    m_ArrangementPointTree->setHeaderLabels({tr("Arrangement Point")});
    m_ArrangementPointTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ArrangementPointTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ArrangementPointTree->setAlternatingRowColors(true);

    m_ArrangementBVTree->setColumnCount(1);
    m_ArrangementBVTree->setHeaderLabels({tr("Arrangement BV")});
    m_ArrangementBVTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ArrangementBVTree->setAlternatingRowColors(true);

    for (SelectTreeCtrl* tree : {m_SceneTree, m_ArrangementPointTree, m_ArrangementBVTree})
        tree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridLayout_10->addWidget(m_SceneTree, 0, 0);
    gridLayout_12->addWidget(pointBar, 0, 0, Qt::AlignTop);
    gridLayout_12->addWidget(m_ArrangementPointTree, 1, 0);
    gridLayout_13->addWidget(boardBar, 0, 0, Qt::AlignTop);
    gridLayout_13->addWidget(m_ArrangementBVTree, 1, 0);
    ConnectArrangementBars(pointButtons, boardButtons);
}

void TandrelKeldar::CreatePropertyPanels()
{
    // The panels bind their managers to the factories on both pages and
    // size the name column themselves.
    m_PropertyPanels = new Tandrel::PropertyPanels(this, *this);
    tabWidgetProperty->setCurrentWidget(tabProperty);
    m_PropertyPanels->BuildPropertyTrees();
}

void TandrelKeldar::CreateKeptDialogs()
{
    m_SizingLoader = new DialogAvatarSizingLoader(this);
    m_SizingController = new DialogAvatarSizingController(this);
    m_AvatarEditor = new DialogAvatarEditor(this);
    m_StretchingRatioDisplay = new DialogStretchingRatioDisplay(this, this);
}

void TandrelKeldar::ApplyLanguageCheckState(QSettings& preference)
{
    Tandrel::SettingsArea older("Language");
    const bool carryOver = !older.allKeys().isEmpty();
    const QString type = carryOver ? older.value(QStringLiteral("type")).toString()
                                   : [&preference] {
                                         Tandrel::SettingsGroupScope groups(
                                             preference, {"menu_Setting", "menuLanguage", "check"});
                                         return preference.value(QStringLiteral("type")).toString();
                                     }();
    QAction* chosen = actionEnglish;
    QString chosenType = QStringLiteral("English");
    for (const LanguageChoice& language : kLanguages) {
        if (type == QLatin1String(language.type)) {
            chosen = this->*language.action;
            chosenType = QLatin1String(language.type);
            break;
        }
    }
    chosen->setChecked(true);
    if (!carryOver)
        return;
    {
        Tandrel::SettingsGroupScope groups(preference, {"menu_Setting", "menuLanguage", "check"});
        preference.setValue(QStringLiteral("type"), chosenType);
    }
    older.clear();
}

void TandrelKeldar::SetEditIn3DToolsEnabled(bool on)
{
    m_EditIn3DToolBar->setEnabled(on);
    m_EditIn3DToolBar->setVisible(on);
    for (QAction* action : {actionEdit_Pattern_in_3D, action_transformPattern_3D, actionEdit_Seam_Lines_in_3D,
             actionSegment_Sewing_in_3D, actionFree_Sewing_in_3D, actionEdit_Texture_3D}) {
        action->setEnabled(on);
        action->setVisible(on);
    }
}
