// The form's set-up order, the window settings, the central widget and the
// two docks with their tab pages.
#include "Form/TandrelKeldarClass.h"

#include "Form/FormResources.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

namespace Ui {

namespace {

const QSize kInitialWindowSize(894, 745);
// Both docks are added to the right area. While they are stacked there the wider minimum rules:
// the column cannot be dragged narrower than these 295 pixels, although the property dock alone
// could shrink to 151.
const QSize kSelectionDockMinimum(295, 166);
const QSize kPropertyDockMinimum(151, 193);
// Qt's largest widget size, written out as the form sets it.
const int kMaximumWidgetExtent = 524287;
const int kCentralSpacing = 6;
// Tab icons of the object browser are kept tiny: its tabs carry text only.
const QSize kSelectionTabIconSize(2, 2);
const int kSelectionDockVerticalStretch = 100;
// Tab positions follow the order of the AddPage calls: Scene is 0, Arrangement Point 1 and
// Arrangement BV 2, so the object browser opens on Arrangement BV. Adding a page before it means
// raising this number.
const int kSelectionTabCurrent = 2;
// Fabric, since Basic is added first and takes 0.
const int kPropertyTabCurrent = 1;

// Looks the text up in the installed translators and gives the source text back when none has an
// entry, so the form stays readable in English without a translation.
QString Translate(const char* text)
{
    return QCoreApplication::translate("TandrelKeldarClass", text);
}

void SetNoSpacing(QGridLayout* layout)
{
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}

// A page created without a parent, with its grid layout, handed to the tab
// widget with an empty title (the titles come from the translation step).
QWidget* AddPage(QTabWidget* tabs, const char* pageName, QGridLayout*& layout, const char* layoutName)
{
    auto* page = new QWidget();
    page->setObjectName(QString::fromLatin1(pageName));
    // Passing the page to the constructor installs the layout on it. The pointer goes back through
    // the reference parameter into the caller's form member.
    layout = new QGridLayout(page);
    layout->setObjectName(QString::fromLatin1(layoutName));
    SetNoSpacing(layout);
    // The tab widget takes ownership of the page here, which is why it could be created without a
    // parent.
    tabs->addTab(page, QString());
    return page;
}

void SetDockFrame(QDockWidget* dock)
{
    dock->setFloating(false);
    // DockWidgetFloatable is left out, so the user can close a dock or move it to another side but
    // cannot detach it into a window of its own.
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
}

} // namespace

// Builds the form in an order the steps depend on: pictures before the actions that show them,
// objects before retranslateUi, which dereferences the docks, tab widgets, pages and actions, and
// object names before slots are connected by them.
void TandrelKeldarClass::setupUi(QMainWindow* window)
{
    InitFormResources();
    // A name the caller has already given is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("TandrelKeldarClass"));
    ApplyWindowSettings(window);
    CreateActions(window);
    CreateCentralWidget(window);
    CreateMenus(window);
    CreateStatusBarAndDocks(window);
    FillMenus();
    retranslateUi(window);
    // A tab widget makes its first page current as soon as it is added, so the opening pages are
    // chosen here, once the pages exist.
    tabWidgetSelection->setCurrentIndex(kSelectionTabCurrent);
    tabWidgetProperty->setCurrentIndex(kPropertyTabCurrent);
    // Connects slots of the window named in the pattern on_action_EditUndo_triggered to its child
    // objects. The children are matched by the names they have now, so an object created or named
    // after this call would stay unconnected.
    QMetaObject::connectSlotsByName(window);
}

// Needs a finished setupUi, because the pointers are used without a null test. It sets texts on
// existing objects, so it can be repeated after a language change.
void TandrelKeldarClass::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(QString());
    window->setAccessibleName(QString());
    RetranslateActions();
    RetranslateMenus();
    dockWidgetSelection->setWindowTitle(Translate("Object Browser"));
    // The position is looked up from the page because the tabs are movable: once the user has
    // dragged Scene from 0 to 2, a fixed index would put its title on another page at the next
    // language change.
    tabWidgetSelection->setTabText(tabWidgetSelection->indexOf(tabScene), Translate("Scene"));
    tabWidgetSelection->setTabText(tabWidgetSelection->indexOf(tabArrangementPoint), Translate("Arrangement Point"));
    tabWidgetSelection->setTabText(tabWidgetSelection->indexOf(tabArrangementBV), Translate("Arrangement BV"));
    dockWidgetProperty->setWindowTitle(Translate("Property Editor"));
    tabWidgetProperty->setTabText(tabWidgetProperty->indexOf(tabProperty), Translate("Basic"));
    tabWidgetProperty->setTabText(tabWidgetProperty->indexOf(tabFabricProperty), Translate("Fabric"));
}

void TandrelKeldarClass::ApplyWindowSettings(QMainWindow* window)
{
    window->setWindowModality(Qt::NonModal);
    window->setEnabled(true);
    window->resize(kInitialWindowSize);
    window->setMouseTracking(true);
    window->setFocusPolicy(Qt::StrongFocus);
    window->setStyleSheet(QString());
    window->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    window->setDocumentMode(false);
    window->setTabShape(QTabWidget::Rounded);
    window->setDockNestingEnabled(true);
    // This replaces the whole option set, including the nesting switched on just above, so
    // AllowNestedDocks has to be repeated here or nesting would be off again.
    window->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    window->setUnifiedTitleAndToolBarOnMac(false);
}

void TandrelKeldarClass::CreateCentralWidget(QMainWindow* window)
{
    centralWg = new QWidget(window);
    centralWg->setObjectName(QStringLiteral("centralWg"));
    centralWg->setEnabled(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // A fresh QSizePolicy has the height-for-width flag off, so the widget's own flag is carried
    // over before its policy is replaced.
    policy.setHeightForWidth(centralWg->sizePolicy().hasHeightForWidth());
    centralWg->setSizePolicy(policy);
    gridLayout = new QGridLayout(centralWg);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(kCentralSpacing);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    window->setCentralWidget(centralWg);
}

void TandrelKeldarClass::CreateStatusBarAndDocks(QMainWindow* window)
{
    mainStatusBar = new QStatusBar(window);
    mainStatusBar->setObjectName(QStringLiteral("mainStatusBar"));
    window->setStatusBar(mainStatusBar);
    // The order decides the placing: docks added to the same side area line up downwards, so the
    // object browser comes above the property editor.
    CreateSelectionDock(window);
    CreatePropertyDock(window);
}

void TandrelKeldarClass::CreateSelectionDock(QMainWindow* window)
{
    dockWidgetSelection = new QDockWidget(window);
    dockWidgetSelection->setObjectName(QStringLiteral("dockWidgetSelection"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(kSelectionDockVerticalStretch);
    policy.setHeightForWidth(dockWidgetSelection->sizePolicy().hasHeightForWidth());
    dockWidgetSelection->setSizePolicy(policy);
    dockWidgetSelection->setMinimumSize(kSelectionDockMinimum);
    dockWidgetSelection->setMaximumSize(QSize(kMaximumWidgetExtent, kMaximumWidgetExtent));
    dockWidgetSelection->setBaseSize(QSize(0, 0));
    dockWidgetSelection->setStyleSheet(QString());
    SetDockFrame(dockWidgetSelection);

    dockWidgetContentSelection = new QWidget();
    dockWidgetContentSelection->setObjectName(QStringLiteral("dockWidgetContentSelection"));
    dockWidgetContentSelection->setStyleSheet(QString());
    gridLayout_2 = new QGridLayout(dockWidgetContentSelection);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    SetNoSpacing(gridLayout_2);

    tabWidgetSelection = new QTabWidget(dockWidgetContentSelection);
    tabWidgetSelection->setObjectName(QStringLiteral("tabWidgetSelection"));
    tabWidgetSelection->setLayoutDirection(Qt::LeftToRight);
    tabWidgetSelection->setAutoFillBackground(false);
    tabWidgetSelection->setTabPosition(QTabWidget::North);
    tabWidgetSelection->setTabShape(QTabWidget::Rounded);
    tabWidgetSelection->setIconSize(kSelectionTabIconSize);
    tabWidgetSelection->setElideMode(Qt::ElideNone);
    tabWidgetSelection->setDocumentMode(true);
    tabWidgetSelection->setTabsClosable(false);
    tabWidgetSelection->setMovable(true);
    tabScene = AddPage(tabWidgetSelection, "tabScene", gridLayout_10, "gridLayout_10");
    tabArrangementPoint = AddPage(tabWidgetSelection, "tabArrangementPoint", gridLayout_12, "gridLayout_12");
    tabArrangementBV = AddPage(tabWidgetSelection, "tabArrangementBV", gridLayout_13, "gridLayout_13");

    gridLayout_2->addWidget(tabWidgetSelection, 0, 0, 1, 1);
    // QDockWidget wants the content's layout in place before setWidget, otherwise the content may
    // not show. The dock also becomes the parent of the content here.
    dockWidgetSelection->setWidget(dockWidgetContentSelection);
    window->addDockWidget(Qt::RightDockWidgetArea, dockWidgetSelection);
}

void TandrelKeldarClass::CreatePropertyDock(QMainWindow* window)
{
    dockWidgetProperty = new QDockWidget(window);
    dockWidgetProperty->setObjectName(QStringLiteral("dockWidgetProperty"));
    // Ignored disregards the height the content asks for: the dock takes the height it can get,
    // down to the minimum size set below.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(dockWidgetProperty->sizePolicy().hasHeightForWidth());
    dockWidgetProperty->setSizePolicy(policy);
    dockWidgetProperty->setMinimumSize(kPropertyDockMinimum);
    dockWidgetProperty->setBaseSize(QSize(0, 0));
    SetDockFrame(dockWidgetProperty);

    dockWidgetContentProperty = new QWidget();
    dockWidgetContentProperty->setObjectName(QStringLiteral("dockWidgetContentProperty"));
    gridLayout_3 = new QGridLayout(dockWidgetContentProperty);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    SetNoSpacing(gridLayout_3);

    tabWidgetProperty = new QTabWidget(dockWidgetContentProperty);
    tabWidgetProperty->setObjectName(QStringLiteral("tabWidgetProperty"));
    tabWidgetProperty->setTabPosition(QTabWidget::North);
    tabWidgetProperty->setDocumentMode(true);
    tabWidgetProperty->setMovable(true);
    tabProperty = AddPage(tabWidgetProperty, "tabProperty", gridLayout_100, "gridLayout_100");
    tabFabricProperty = AddPage(tabWidgetProperty, "tabFabricProperty", gridLayout_200, "gridLayout_200");

    gridLayout_3->addWidget(tabWidgetProperty, 0, 0, 1, 1);
    dockWidgetProperty->setWidget(dockWidgetContentProperty);
    window->addDockWidget(Qt::RightDockWidgetArea, dockWidgetProperty);
}

} // namespace Ui
