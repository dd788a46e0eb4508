#include "Dialogs/Program/DialogPreference.h"

#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/NamedWidget.h"
#include "Dialogs/TitleBar.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QSize kInitialSize(712, 519);
constexpr int kPageListWidth = 181;
constexpr int kShortcutSectionSize = 230;
constexpr int kBrowseButtonWidth = 40;
constexpr double kSmallestPointRadius = 1.0;
constexpr double kSmallestParticleDistance = 3.0; // mm
constexpr double kLargestParticleDistance = 700.0; // mm
const char* const kGraphicOptionArea = "Graphic Option";
const char* const kProjectPathKey = "projectFilePath";

// A stored bool is true when it reads as the text "true".
bool StoredFlag(QSettings& settings, const char* key, bool whenMissing)
{
    const QString name = QLatin1String(key);
    if (!settings.contains(name))
        return whenMissing;
    return settings.value(name).toString() == QLatin1String("true");
}

QString StoredProjectPath()
{
    Tandrel::SettingsArea path("Path");
    return path.value(QLatin1String(kProjectPathKey)).toString();
}

} // namespace

using Tandrel::Named;

DialogPreference::DialogPreference(TandrelKeldar* mainWindow)
    : QDialog(mainWindow)
    , m_MainWindow(mainWindow)
{
    BuildForm();
    m_TitleBar = Tandrel::InstallTitleBar(this);

    Shortcut->installEventFilter(this);
    Shortcut->header()->setDefaultSectionSize(kShortcutSectionSize);
    PreferenceStackedWidget->setCurrentIndex(0);

    const DialogGraphicOption* startup = m_MainWindow->GetGraphicOptionDialog();
    if (QAbstractButton* button = m_AntialiasingGroup->button(startup != nullptr ? startup->m_Samples : 0))
        button->setChecked(true);

    for (QMenu* menu : m_MainWindow->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (menu->isEnabled())
            BuildMenuTree(menu);
    }
    Shortcut->expandAll();

    // The pages are filled before the slots are connected, so that showing
    // a value writes nothing back.
    LoadAll();
    ConnectPages();
}

DialogPreference::~DialogPreference() = default;

void DialogPreference::BuildForm()
{
    setObjectName(QStringLiteral("DialogPreference"));
    setWindowTitle(tr("Preference"));
    resize(kInitialSize);
    setSizeGripEnabled(true);
    setStyleSheet(QString());
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout_3"));

    SelectListWidget = Named(new QListWidget(this), "SelectListWidget");
    SelectListWidget->setMaximumWidth(kPageListWidth);
    SelectListWidget->addItems({tr("Shortcut And Menu"), tr("Graphic Option"), tr("View Control"), tr("Etc")});
    layout->addWidget(SelectListWidget, 0, 0);

    PreferenceStackedWidget = Named(new QStackedWidget(this), "PreferenceStackedWidget");
    shortcutAndMenuPage = BuildShortcutPage();
    GraphicOptionPage = BuildGraphicOptionPage();
    ViewControlPage = BuildViewControlPage();
    Etcpage = BuildEtcPage();
    for (QWidget* page : {shortcutAndMenuPage, GraphicOptionPage, ViewControlPage, Etcpage})
        PreferenceStackedWidget->addWidget(page);
    layout->addWidget(PreferenceStackedWidget, 0, 1);

    auto* closeRow = new QHBoxLayout();
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    CloseButton = Named(new QPushButton(tr("Close"), this), "CloseButton");
    closeRow->addWidget(CloseButton);
    layout->addLayout(closeRow, 1, 0, 1, 2);
}

QWidget* DialogPreference::BuildGraphicOptionPage()
{
    auto* page = Named(new QWidget(), "GraphicOptionPage");
    auto* pageLayout = new QVBoxLayout(page);
    GraphicOptionGroupBox = Named(new QGroupBox(tr("Graphic Option"), page), "GraphicOptionGroupBox");
    auto* form = new QFormLayout(GraphicOptionGroupBox);
    form->setObjectName(QStringLiteral("formLayout_3"));
    ViewShadow = Named(new QCheckBox(tr("Show Shadow"), GraphicOptionGroupBox), "ViewShadow");
    ViewShadow->setChecked(true);
    UseShader = Named(new QCheckBox(tr("Use Shader"), GraphicOptionGroupBox), "UseShader");
    UseShader->setChecked(true);
    m_AntialiasingGroup = new QButtonGroup(this);
    AntiAliasing = BuildAntialiasingBox(GraphicOptionGroupBox, *m_AntialiasingGroup, AntialiasingChoices);
    label = Named(
        new QLabel(tr("* You need to restart this program for the changes to take effect."), GraphicOptionGroupBox),
        "label");
    form->addRow(ViewShadow);
    form->addRow(UseShader);
    form->addRow(AntiAliasing);
    form->addRow(label);
    pageLayout->addWidget(GraphicOptionGroupBox);
    pageLayout->addStretch();
    return page;
}

QWidget* DialogPreference::BuildEtcPage()
{
    auto* page = Named(new QWidget(), "Etcpage");
    auto* form = new QFormLayout(page);

    auto* arrangement = Named(new QGroupBox(tr("Arrangment"), page), "groupBox_6");
    auto* arrangementRows = new QFormLayout(arrangement);
    ArrangeTypeComboBox = Named(new QComboBox(arrangement), "ArrangeTypeComboBox");
    ArrangeTypeComboBox->addItems({tr("Flat"), tr("Curved")});
    spinBoxArrangementPointRadius = Named(new QDoubleSpinBox(arrangement), "spinBoxArrangementPointRadius");
    spinBoxArrangementPointRadius->setDecimals(1);
    spinBoxArrangementPointRadius->setMinimum(kSmallestPointRadius);
    arrangementRows->addRow(
        Named(new QLabel(tr("Default Arrangement Shape Type"), arrangement), "label_2"), ArrangeTypeComboBox);
    arrangementRows->addRow(
        Named(new QLabel(tr("Default Arrangement Point Size"), arrangement), "label_3"), spinBoxArrangementPointRadius);
    form->addRow(arrangement);

    auto* pattern = Named(new QGroupBox(tr("Pattern"), page), "groupBox_7");
    auto* patternRows = new QFormLayout(pattern);
    spinBoxParticleDistance = Named(new QDoubleSpinBox(pattern), "spinBoxParticleDistance");
    spinBoxParticleDistance->setDecimals(1);
    spinBoxParticleDistance->setRange(kSmallestParticleDistance, kLargestParticleDistance);
    patternRows->addRow(
        Named(new QLabel(tr("Default Particle Distance"), pattern), "label_4"), spinBoxParticleDistance);
    form->addRow(pattern);

    auto* project = Named(new QGroupBox(tr("Start Project Path"), page), "groupBox_2");
    auto* projectRow = new QHBoxLayout(project);
    ProjectFilePath = Named(new QLineEdit(project), "ProjectFilePath");
    ProjectFileOpen = Named(new QPushButton(QStringLiteral("..."), project), "ProjectFileOpen");
    ProjectFileOpen->setMaximumWidth(kBrowseButtonWidth);
    projectRow->addWidget(ProjectFilePath);
    projectRow->addWidget(ProjectFileOpen);
    form->addRow(project);
    return page;
}

void DialogPreference::ConnectPages()
{
    connect(ProjectFilePath, &QLineEdit::editingFinished, this, &DialogPreference::OnSetProjectFile);
    connect(ProjectFileOpen, &QPushButton::clicked, this, &DialogPreference::OnOpenProjectFile);
    connect(InitBtn, &QPushButton::clicked, this, &DialogPreference::OnSetDefaultShortcutKey);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(
        Shortcut, &QTreeWidget::itemChanged, this, qOverload<QTreeWidgetItem*, int>(&DialogPreference::OnValueChanged));
    connect(
        SelectListWidget, &QListWidget::currentRowChanged, PreferenceStackedWidget, &QStackedWidget::setCurrentIndex);
    for (QComboBox* combo :
        {AVPanning_key1, AVPanning_key2, AVPanning_mouse, AVZoom_key1, AVZoom_key2, AVZoom_mouse, AVRotation_key1,
            AVRotation_key2, AVRotation_mouse, AVPopupMenu_key1, AVPopupMenu_key2, AVPopupMenu_mouse, ZoomDirection})
        connect(combo, &QComboBox::currentIndexChanged, this, qOverload<int>(&DialogPreference::OnValueChanged));
    connect(ZoomIncrement, &QDoubleSpinBox::valueChanged, this, qOverload<double>(&DialogPreference::OnValueChanged));
    connect(AVPreset, &QComboBox::currentIndexChanged, this, &DialogPreference::OnChangeDefaultViewControl);
    connect(m_AntialiasingGroup, &QButtonGroup::idClicked, this, &DialogPreference::OnRegistryAntiAliasing);
    connect(ViewShadow, &QCheckBox::stateChanged, this, &DialogPreference::OnRegistryViewShadow);
    connect(UseShader, &QCheckBox::stateChanged, this, &DialogPreference::OnRegistryUseShader);
    connect(ArrangeTypeComboBox, &QComboBox::currentIndexChanged, this, &DialogPreference::OnChangeArrangementType);
    connect(spinBoxArrangementPointRadius, &QDoubleSpinBox::valueChanged, this,
        &DialogPreference::OnArrangementPointRadiusValueChanged);
    connect(spinBoxParticleDistance, &QDoubleSpinBox::valueChanged, this,
        &DialogPreference::OnParticleDistanceValueChanged);
}

void DialogPreference::LoadAll()
{
    const QList<QTreeWidgetItem*> leaves = CollectLeaves();
    Tandrel::SettingsArea preference("preference");
    for (QMenu* menu : m_MainWindow->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (menu->isEnabled())
            LoadMenuSettings(menu, preference, leaves);
    }
    LoadViewControlPage();
    LoadGraphicOptionPage();
    LoadEtcPage();
}

// --- Graphic option page: stored for the next start, nothing applied ---

void DialogPreference::LoadGraphicOptionPage()
{
    const DialogGraphicOption* startup = m_MainWindow->GetGraphicOptionDialog();
    Tandrel::SettingsArea settings(kGraphicOptionArea);
    ViewShadow->setChecked(StoredFlag(settings, "viewShadow", startup != nullptr && startup->m_ViewShadow));
    UseShader->setChecked(StoredFlag(settings, "useShader", startup != nullptr && startup->m_UseShader));
    int samples = startup != nullptr ? startup->m_Samples : 0;
    if (settings.contains(QStringLiteral("samples"))) {
        samples = settings.value(QStringLiteral("samples")).toInt();
        if (samples < 0 || samples >= DialogGraphicOption::kSampleChoices)
            samples = 0;
    }
    m_AntialiasingGroup->button(samples)->setChecked(true);
}

void DialogPreference::OnRegistryAntiAliasing(int id)
{
    Tandrel::SettingsArea settings(kGraphicOptionArea);
    settings.setValue(QStringLiteral("samples"), id);
}

void DialogPreference::OnRegistryViewShadow(int state)
{
    Tandrel::SettingsArea settings(kGraphicOptionArea);
    settings.setValue(QStringLiteral("viewShadow"), state == Qt::Checked);
}

void DialogPreference::OnRegistryUseShader(int state)
{
    Tandrel::SettingsArea settings(kGraphicOptionArea);
    settings.setValue(QStringLiteral("useShader"), state == Qt::Checked);
}

// --- Etc page ---

// A value outside a spin box's range shows at the nearer limit.
void DialogPreference::LoadEtcPage()
{
    const Tandrel::Library& library = Tandrel::g_Library;
    ArrangeTypeComboBox->setCurrentIndex(library.GetArrangementType());
    spinBoxArrangementPointRadius->setValue(library.GetArrangementPointRadius());
    spinBoxParticleDistance->setValue(library.GetParticleDistance());
    ProjectFilePath->setText(StoredProjectPath());
}

// The key keeps the arrangement type, not a check state: its action is in
// no menu of the menu bar.
void DialogPreference::OnChangeArrangementType(int index)
{
    Tandrel::SettingsArea preference("preference");
    Tandrel::SettingsGroupScope groups(preference, {"menu_3DCloth", "menu_Pattern_Arrangement", "check"});
    preference.setValue(QStringLiteral("actionArrange_to_Plane"), index);
    Tandrel::g_Library.SetArrangementType(index != 0 ? 1 : 0);
}

void DialogPreference::OnArrangementPointRadiusValueChanged(double value)
{
    Tandrel::SettingsArea preference("preference");
    Tandrel::SettingsGroupScope groups(preference, {"Etc"});
    preference.setValue(QStringLiteral("ArrangementPointRadius"), value);
    Tandrel::g_Library.SetArrangementPointRadius(static_cast<float>(value));
}

void DialogPreference::OnParticleDistanceValueChanged(double value)
{
    Tandrel::SettingsArea preference("preference");
    Tandrel::SettingsGroupScope groups(preference, {"Etc"});
    preference.setValue(QStringLiteral("ParticleDistance"), value);
    Tandrel::g_Library.SetParticleDistance(static_cast<float>(value));
}

// The chooser stores no folder back; a cancelled one changes nothing.
void DialogPreference::OnOpenProjectFile()
{
    QString folder;
    {
        Tandrel::SettingsArea path("Path");
        folder = path.value(QStringLiteral("CurrentProjectFilePath")).toString();
    }
    if (folder.isEmpty())
        folder = Tandrel::GetApplicationDirPath();
    QFileDialog chooser(this, tr("Project File"), folder, tr("Project File (*.ZPrj)"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    QString chosen;
    if (Tandrel::RunModalDialog(chooser) == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
        chosen = chooser.selectedFiles().constFirst();
    if (!chosen.isEmpty())
        ProjectFilePath->setText(chosen);
    if (StoredProjectPath() != chosen)
        m_MainWindow->SetProjectFilePath(chosen);
}

// An emptied field leaves the stored path: the main window ignores it.
void DialogPreference::OnSetProjectFile()
{
    const QString text = ProjectFilePath->text();
    if (StoredProjectPath() != text)
        m_MainWindow->SetProjectFilePath(text);
}
