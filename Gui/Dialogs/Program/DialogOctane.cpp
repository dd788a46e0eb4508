#include "Dialogs/Program/DialogOctane.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/TitleBar.h"
#include "GuiBase/View3DBase.h"
#include "MainWindow/TandrelKeldar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QSize kInitialSize(313, 535);
const QSize kBrowseButtonSize(27, 18);
// The first opening's film: "16:9" at the lowest resolution.
constexpr std::uint32_t kDefaultWidth = 720;
constexpr std::uint32_t kDefaultHeight = 429;
const char* const kDefaultSamples = "1000";

// Rows by avatar choice, columns by scene choice; an index past the table
// takes its last row or column.
const DialogOctane::SceneFiles kPreparedFiles[3][3] = {
    {{QStringLiteral("bg_light_avatar.ocs"), QStringLiteral("bg_light_avatar.obj"), QStringLiteral("background.obj")},
        {QStringLiteral("light_avatar.ocs"), QStringLiteral("light_avatar.obj"), QStringLiteral("illumination.obj")},
        {QStringLiteral("avatar.ocs"), QStringLiteral("avatar.obj"), QString()}},
    {{QStringLiteral("bg_light_manikin.ocs"), QStringLiteral("bg_light_avatar.obj"),
         QStringLiteral("background.obj")},
        {QStringLiteral("light_manikin.ocs"), QStringLiteral("light_avatar.obj"), QStringLiteral("illumination.obj")},
        {QStringLiteral("manikin.ocs"), QStringLiteral("avatar.obj"), QString()}},
    {{QStringLiteral("bg_light.ocs"), QStringLiteral("bg_light.obj"), QStringLiteral("background.obj")},
        {QStringLiteral("light.ocs"), QStringLiteral("light.obj"), QStringLiteral("illumination.obj")},
        {QStringLiteral("empty.ocs"), QStringLiteral("empty.obj"), QString()}},
};

int TableIndex(int choice)
{
    return choice >= 0 && choice < 2 ? choice : 2;
}

// A text that is no number gives 0.
std::uint32_t PixelCount(const QString& text)
{
    const float value = text.toFloat();
    return value > 0.0f ? static_cast<std::uint32_t>(value) : 0u;
}

QLineEdit* AddPathRow(QVBoxLayout& layout, QWidget* parent, const QString& label, const char* editName,
    const char* buttonName, QPushButton*& button)
{
    layout.addWidget(new QLabel(label, parent));
    auto* row = new QHBoxLayout();
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(editName));
    button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QLatin1String(buttonName));
    button->setMaximumSize(kBrowseButtonSize);
    row->addWidget(edit);
    row->addWidget(button);
    layout.addLayout(row);
    return edit;
}

} // namespace

DialogOctane::SceneFiles DialogOctane::PreparedFiles(int avatarChoice, int sceneChoice)
{
    return kPreparedFiles[TableIndex(avatarChoice)][TableIndex(sceneChoice)];
}

DialogOctane::DialogOctane(TandrelKeldar* mainWindow)
    : QDialog(mainWindow)
    , m_MainWindow(mainWindow)
{
    BuildForm();
    m_TitleBar = Tandrel::InstallTitleBar(this);
    ReadSettings();

    connect(exeButton, &QPushButton::clicked, this, &DialogOctane::OnOpenFile);
    connect(oupPutButton, &QPushButton::clicked, this, &DialogOctane::OnOpenFile);
    connect(WidthLineEdit, &QLineEdit::editingFinished, this, &DialogOctane::OnDirectInputWidthHeight);
    connect(HeightLineEdit, &QLineEdit::editingFinished, this, &DialogOctane::OnDirectInputWidthHeight);
    // After the form's accept() and reject().
    connect(okButton, &QPushButton::clicked, this, &DialogOctane::OnOctanePlugInMode);
    connect(okButton, &QPushButton::clicked, this, &DialogOctane::OnStartRendering);
    connect(cancelButton, &QPushButton::clicked, this, &DialogOctane::OnOctanePlugInMode);

    ApplyFrameSize();
    if (Tandrel::View3DBase* view = m_MainWindow->GetView3D())
        view->SetShowRenderFrame(true);
}

DialogOctane::~DialogOctane() = default;

void DialogOctane::BuildForm()
{
    setObjectName(QStringLiteral("DialogOctaneUi"));
    setWindowTitle(tr("Render with Octane"));
    resize(kInitialSize);
    setModal(false);
    auto* layout = new QGridLayout(this);

    auto* paths = new QGroupBox(tr("Path"), this);
    paths->setObjectName(QStringLiteral("pathGroup"));
    auto* pathRows = new QVBoxLayout(paths);
    exePathEdit = AddPathRow(*pathRows, paths, tr("Octane Executable Path"), "exePathEdit", "exeButton", exeButton);
    oupPutPathEdit
        = AddPathRow(*pathRows, paths, tr("Output Image Path"), "oupPutPathEdit", "oupPutButton", oupPutButton);
    layout->addWidget(paths, 0, 0);

    auto* image = new QGroupBox(tr("Image"), this);
    image->setObjectName(QStringLiteral("groupBox"));
    auto* imageRows = new QFormLayout(image);
    WidthLineEdit = new QLineEdit(image);
    WidthLineEdit->setObjectName(QStringLiteral("WidthLineEdit"));
    HeightLineEdit = new QLineEdit(image);
    HeightLineEdit->setObjectName(QStringLiteral("HeightLineEdit"));
    SampleLineEdit = new QLineEdit(image);
    SampleLineEdit->setObjectName(QStringLiteral("SampleLineEdit"));
    imageRows->addRow(tr("Width"), WidthLineEdit);
    imageRows->addRow(tr("Height"), HeightLineEdit);
    imageRows->addRow(tr("Sample"), SampleLineEdit);
    layout->addWidget(image, 1, 0);

    auto* scene = new QGroupBox(tr("Avatar and Scene"), this);
    scene->setObjectName(QStringLiteral("groupBox_2"));
    auto* sceneRows = new QFormLayout(scene);
    AvatarMetarialCombo = new QComboBox(scene);
    AvatarMetarialCombo->setObjectName(QStringLiteral("AvatarMetarialCombo"));
    AvatarMetarialCombo->addItems(
        {tr("Default Avatar"), tr("Manikin-rendered default Avatar"), tr("Other than the default Avatar")});
    SceneCombo = new QComboBox(scene);
    SceneCombo->setObjectName(QStringLiteral("SceneCombo"));
    SceneCombo->addItems({tr("Background + Light"), tr("Light"), tr("None")});
    sceneRows->addRow(tr("Avatar"), AvatarMetarialCombo);
    sceneRows->addRow(tr("Scene"), SceneCombo);
    layout->addWidget(scene, 2, 0);

    SpecularcheckBox = new QCheckBox(tr("Use Specular Map (for Avatar only)"), this);
    SpecularcheckBox->setObjectName(QStringLiteral("SpecularcheckBox"));
    CheckBumpMap = new QCheckBox(tr("Add Bump Map Path"), this);
    CheckBumpMap->setObjectName(QStringLiteral("CheckBumpMap"));
    exitCheckBox = new QCheckBox(tr("Exit Octane after Render"), this);
    exitCheckBox->setObjectName(QStringLiteral("exitCheckBox"));
    layout->addWidget(SpecularcheckBox, 3, 0);
    layout->addWidget(CheckBumpMap, 4, 0);
    layout->addWidget(exitCheckBox, 5, 0);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("hboxLayout"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    okButton = new QPushButton(tr("Render"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons, 6, 0);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DialogOctane::ReadSettings()
{
    Tandrel::SettingsArea settings(kSettingsArea);
    const QString program = settings.value(QLatin1String(kProgramKey)).toString();
    if (!program.isEmpty())
        exePathEdit->setText(program);
    const QString output = settings.value(QLatin1String(kOutputKey)).toString();
    if (!output.isEmpty())
        oupPutPathEdit->setText(output);
    m_ImageWidth = PixelCount(settings.value(QStringLiteral("OctaneRenderWidthValue")).toString());
    m_ImageHeight = PixelCount(settings.value(QStringLiteral("OctaneRenderHeightValue")).toString());
    if (m_ImageWidth == 0 || m_ImageHeight == 0) {
        m_ImageWidth = kDefaultWidth;
        m_ImageHeight = kDefaultHeight;
    }
    WidthLineEdit->setText(QString::number(m_ImageWidth));
    HeightLineEdit->setText(QString::number(m_ImageHeight));
    SampleLineEdit->setText(settings.contains(QStringLiteral("OctaneRenderSample"))
            ? QString::number(settings.value(QStringLiteral("OctaneRenderSample")).toInt())
            : QLatin1String(kDefaultSamples));
    AvatarMetarialCombo->setCurrentIndex(settings.value(QStringLiteral("OctaneRenderMetarial"), 0).toInt());
    SceneCombo->setCurrentIndex(settings.value(QStringLiteral("OctaneRenderBG"), 0).toInt());
    exitCheckBox->setChecked(settings.value(QStringLiteral("OctaneRenderExit")).toString() == QLatin1String("true"));
}

void DialogOctane::SaveSettings()
{
    Tandrel::SettingsArea settings(kSettingsArea);
    settings.setValue(QStringLiteral("OctaneRenderWidthValue"), WidthLineEdit->text());
    settings.setValue(QStringLiteral("OctaneRenderHeightValue"), HeightLineEdit->text());
    settings.setValue(QStringLiteral("OctaneRenderSample"), SampleLineEdit->text());
    settings.setValue(QStringLiteral("OctaneRenderMetarial"), AvatarMetarialCombo->currentIndex());
    settings.setValue(QStringLiteral("OctaneRenderBG"), SceneCombo->currentIndex());
    settings.setValue(QStringLiteral("OctaneRenderExit"), exitCheckBox->isChecked());
}

void DialogOctane::SelectSceneFiles()
{
    const SceneFiles files = PreparedFiles(AvatarMetarialCombo->currentIndex(), SceneCombo->currentIndex());
    m_SceneFileName = files.scene;
    m_SceneObjFileName = files.mesh;
    m_BackgroundObjFileName = files.backdrop;
}

void DialogOctane::ApplyFrameSize()
{
    if (Tandrel::View3DBase* view = m_MainWindow->GetView3D()) {
        view->SetRenderFrameSize(m_ImageWidth, m_ImageHeight);
        view->Redraw(false);
    }
}

void DialogOctane::OnOctanePlugInMode()
{
    if (Tandrel::View3DBase* view = m_MainWindow->GetView3D())
        view->SetShowRenderFrame(false);
}

void DialogOctane::OnDirectInputWidthHeight()
{
    m_ImageWidth = PixelCount(WidthLineEdit->text());
    m_ImageHeight = PixelCount(HeightLineEdit->text());
    ApplyFrameSize();
}

// The renderer is started only as an existing executable file, never
// through a shell.
void DialogOctane::OnStartRendering()
{
    bool ok = true;
    const QFileInfo program(exePathEdit->text());
    if (exePathEdit->text().isEmpty() || !program.isFile() || !program.isExecutable()) {
        Tandrel::ShowMessage(tr("Invalid Octane Executable path"));
        ok = false;
    }
    if (oupPutPathEdit->text().isEmpty()) {
        Tandrel::ShowMessage(tr("No output image path specified. Please specify the output image path."));
        ok = false;
    } else if (ok) {
        SaveSettings();
        SelectSceneFiles();
    }
    m_MainWindow->RenderWithOctane(ok);
}

void DialogOctane::OnOpenFile()
{
    const bool program = sender() == exeButton;
    const char* key = program ? kProgramKey : kOutputKey;
    m_MainWindow->RefreshViewsAndStopTimer();
    Tandrel::SettingsArea settings(kSettingsArea);
    QString start = settings.value(QLatin1String(key)).toString();
    if (start.isEmpty())
        start = Tandrel::GetApplicationDirPath();
    QFileDialog chooser(this, program ? tr("Specify Octane EXE File") : tr("Specify Output Image"), start,
        program ? tr("Program (*)") : tr("PNG File (*.png)"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(program ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    chooser.setFileMode(program ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (Tandrel::RunModalDialog(chooser) == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        const QString chosen = chooser.selectedFiles().constFirst();
        (program ? exePathEdit : oupPutPathEdit)->setText(chosen);
        settings.setValue(QLatin1String(key), chosen);
    }
    m_MainWindow->RefreshViewsAndStartTimer();
}

void DialogOctane::closeEvent(QCloseEvent* event)
{
    OnOctanePlugInMode();
    QDialog::closeEvent(event);
}

void DialogOctane::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->ignore();
}
