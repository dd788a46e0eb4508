/*
 * Collects the paths, film size, sample count and scene choice for an Octane render and hands over
 * to the main window. The combos' indices select rows and columns of fixed tables, and the
 * resulting size lives in m_ImageWidth and m_ImageHeight, from which both the number fields and
 * the render frame in the 3D view are updated. Settings are read before the slots are connected
 * and written once the input has passed its checks. The frame is shown while the dialog is open
 * and hidden again by its buttons and by closing.
 */
#include "Dialogs/Program/DialogOctane.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/NamedWidget.h"
#include "Dialogs/TitleBar.h"
#include "GuiBase/View3DBase.h"
#include "MainWindow/OctaneExport.h"
#include "MainWindow/TandrelKeldar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace {

const QSize kInitialSize(313, 535);
const QSize kBrowseButtonSize(27, 18);
const char* const kDefaultSamples = "1000";
// The aspect choice of a first opening: "16:9".
constexpr int kDefaultAspect = 1;
// The position of "Horizontal" in ImageDirectionCombo; another index, -1 included, counts as
// vertical.
constexpr int kHorizontal = 0;

// Rows by avatar choice, columns by scene choice; an index past the table
// takes its last row or column.
const DialogOctane::SceneFiles kPreparedFiles[3][3] = {
    {{QStringLiteral("bg_light_avatar.ocs"), QStringLiteral("bg_light_avatar.obj"), QStringLiteral("background.obj")},
        {QStringLiteral("light_avatar.ocs"), QStringLiteral("light_avatar.obj"), QStringLiteral("illumination.obj")},
        {QStringLiteral("avatar.ocs"), QStringLiteral("avatar.obj"), QString()}},
    {{QStringLiteral("bg_light_manikin.ocs"), QStringLiteral("bg_light_avatar.obj"), QStringLiteral("background.obj")},
        {QStringLiteral("light_manikin.ocs"), QStringLiteral("light_avatar.obj"), QStringLiteral("illumination.obj")},
        {QStringLiteral("manikin.ocs"), QStringLiteral("avatar.obj"), QString()}},
    {{QStringLiteral("bg_light.ocs"), QStringLiteral("bg_light.obj"), QStringLiteral("background.obj")},
        {QStringLiteral("light.ocs"), QStringLiteral("light.obj"), QStringLiteral("illumination.obj")},
        {QStringLiteral("empty.ocs"), QStringLiteral("empty.obj"), QString()}},
};

// The film sizes by aspect (rows, in the combo's order) and resolution
// (Low, Middle, High), landscape. They are the table's, not computed from
// the ratios.
const DialogOctane::FilmSize kFilmSizes[][3] = {
    {{640, 480}, {1280, 1024}, {2048, 1536}}, // 4:3
    {{720, 429}, {1280, 720}, {1920, 1080}}, // 16:9
    {{1280, 800}, {1680, 1050}, {2560, 1600}}, // 16:10
    {{490, 270}, {1280, 720}, {1920, 1080}}, // HDTV
    {{240, 180}, {480, 360}, {768, 576}}, // PAL
    {{512, 410}, {1024, 819}, {1536, 1229}}, // 4 x 5 inches
    {{1024, 1024}, {1536, 1536}, {2048, 2048}}, // Square
    {{1024, 751}, {1536, 1126}, {4096, 3003}}, // IMAX
    {{1024, 465}, {1536, 698}, {4096, 1862}}, // Panavision
    {{1024, 436}, {1828, 778}, {4096, 1743}}, // Anamorphic
    {{1024, 554}, {1536, 830}, {4096, 2214}}, // 1.85:1
    {{1120, 640}, {1575, 900}, {4096, 2340}}, // 1.75:1
    {{1024, 614}, {1536, 921}, {4096, 2458}}, // 1.66:1
    {{1371, 999}, {1828, 1332}, {3656, 2664}}, // 1.37:1
    {{512, 389}, {1536, 1167}, {2048, 1556}}, // 1.316:1
};
// Taken from the size table, so an added film size row also lengthens kAspectNames and needs a
// name there at the same position.
constexpr int kAspectCount = static_cast<int>(std::size(kFilmSizes));

// The combo is filled in this order and its index is used directly as the row of kFilmSizes, so
// both arrays must be reordered together. The macro only marks the texts for translation;
// BuildForm translates them.
const char* const kAspectNames[kAspectCount] = {QT_TRANSLATE_NOOP("DialogOctane", "4:3"),
    QT_TRANSLATE_NOOP("DialogOctane", "16:9"), QT_TRANSLATE_NOOP("DialogOctane", "16:10"),
    QT_TRANSLATE_NOOP("DialogOctane", "HDTV"), QT_TRANSLATE_NOOP("DialogOctane", "PAL"),
    QT_TRANSLATE_NOOP("DialogOctane", "4\" * 5\""), QT_TRANSLATE_NOOP("DialogOctane", "Square"),
    QT_TRANSLATE_NOOP("DialogOctane", "IMAX"), QT_TRANSLATE_NOOP("DialogOctane", "Panavision"),
    QT_TRANSLATE_NOOP("DialogOctane", "Anamorphic"), QT_TRANSLATE_NOOP("DialogOctane", "1.85:1"),
    QT_TRANSLATE_NOOP("DialogOctane", "1.75:1"), QT_TRANSLATE_NOOP("DialogOctane", "1.66:1"),
    QT_TRANSLATE_NOOP("DialogOctane", "1.37:1"), QT_TRANSLATE_NOOP("DialogOctane", "1.316:1")};

// At most nine digits, so that every accepted number fits the renderer's
// 32-bit integers.
const QRegularExpression& PositiveWholeNumber()
{
    // Anchoring makes the whole text count: "12px" fails instead of matching on its "12". "0",
    // "007" and "+5" fail as well, while 999999999, the largest accepted number, is below
    // 2147483647.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[1-9][0-9]{0,8}")));
    return pattern;
}

// Maps a combo index to one of three table positions: 0 and 1 stay, and 2, anything larger and the
// -1 of an empty selection become 2.
int TableIndex(int choice)
{
    return choice >= 0 && choice < 2 ? choice : 2;
}

// Read in single precision and cut toward zero; a text that is no number
// gives 0.
std::uint32_t PixelCount(const QString& text)
{
    // A float holds whole numbers exactly up to 16777216, so 16777217 comes back as 16777216.
    // "12.7" gives 12, and an empty text gives 0.
    const float value = text.toFloat();
    return value > 0.0f ? static_cast<std::uint32_t>(value) : 0u;
}

// Adds a label and, under it, an edit with a browse button. The edit is returned and the button
// comes back through the reference; the parent widget owns both.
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

QLineEdit* MakeNumberEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // While the text is empty or otherwise not acceptable, the validator holds back
    // editingFinished(), so the size in use stays as it was. It does not check texts set by
    // setText(), which can still put a "0" into the field.
    edit->setValidator(new QRegularExpressionValidator(PositiveWholeNumber(), edit));
    return edit;
}

} // namespace

DialogOctane::SceneFiles DialogOctane::PreparedFiles(int avatarChoice, int sceneChoice)
{
    // Choices 1 and 2, for example, give manikin.ocs with avatar.obj and an empty backdrop name.
    return kPreparedFiles[TableIndex(avatarChoice)][TableIndex(sceneChoice)];
}

DialogOctane::FilmSize DialogOctane::TableFilmSize(int aspect, int resolution)
{
    // Aspect 1 with resolution 0 gives 720 x 429. An aspect of -1 or 15 falls back to the last
    // row, so with resolution 2 it gives 2048 x 1556.
    const int row = aspect >= 0 && aspect < kAspectCount ? aspect : kAspectCount - 1;
    return kFilmSizes[row][TableIndex(resolution)];
}

bool DialogOctane::IsPositiveWholeNumber(const QString& text)
{
    return PositiveWholeNumber().match(text).hasMatch();
}

// The main window must not be null: it is kept as a plain pointer and used without a check, here
// already for its 3D view.
DialogOctane::DialogOctane(TandrelKeldar* mainWindow)
    : QDialog(mainWindow)
    , m_MainWindow(mainWindow)
{
    // The form comes first because everything below works on its widgets, and because it sets the
    // window title before the title bar is installed.
    BuildForm();
    m_TitleBar = Tandrel::InstallTitleBar(this);
    // Before any slot is connected, so that filling the fields runs none.
    ReadSettings();

    // Both browse buttons share one slot, which tells them apart by sender().
    connect(exeButton, &QPushButton::clicked, this, &DialogOctane::OnOpenFile);
    connect(oupPutButton, &QPushButton::clicked, this, &DialogOctane::OnOpenFile);
    connect(ImageDirectionCombo, &QComboBox::currentIndexChanged, this, &DialogOctane::OnChangeAspect);
    connect(ImageAspectCombo, &QComboBox::currentIndexChanged, this, &DialogOctane::OnChangeDisplayRatio);
    connect(ImageResolutionCombo, &QComboBox::currentIndexChanged, this, &DialogOctane::OnChangeQuality);
    connect(WidthLineEdit, &QLineEdit::editingFinished, this, &DialogOctane::OnDirectInputWidthHeight);
    connect(HeightLineEdit, &QLineEdit::editingFinished, this, &DialogOctane::OnDirectInputWidthHeight);
    // After the form's accept() and reject().
    connect(okButton, &QPushButton::clicked, this, &DialogOctane::OnOctanePlugInMode);
    // Slots run in the order they were connected, so a click on Render accepts the dialog, hides
    // the frame and then starts the render.
    connect(okButton, &QPushButton::clicked, this, &DialogOctane::OnStartRendering);
    connect(cancelButton, &QPushButton::clicked, this, &DialogOctane::OnOctanePlugInMode);

    // The film size always comes from the table; the stored sizes only
    // filled the fields until here.
    m_IsHorizontal = ImageDirectionCombo->currentIndex() == kHorizontal;
    // Turns the stored size to the chosen direction and sends it to the view; the table size
    // replaces it two lines below.
    ApplyImageDirection();
    ShowImageSize();
    // On a first opening this gives 720 x 429 (16:9, Low); with a stored vertical direction it
    // gives 429 x 720.
    UpdateResolution(ImageAspectCombo->currentIndex(), ImageResolutionCombo->currentIndex());
    if (Tandrel::View3DBase* view = m_MainWindow->GetView3D())
        view->SetShowRenderFrame(true);
}

DialogOctane::~DialogOctane() = default;

// Creates the widgets and their layout without reading settings. The accept and reject connections
// are made here so that they precede those of the constructor.
void DialogOctane::BuildForm()
{
    setObjectName(QStringLiteral("DialogOctaneUi"));
    setWindowTitle(tr("Render with Octane"));
    resize(kInitialSize);
    // Non-modal, so the main window and the render frame in its view stay usable while the sizes
    // are tried out.
    setWindowModality(Qt::NonModal);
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
    // The item order is part of the stored settings: SaveSettings writes the combos' indices, not
    // their texts, so moving an item changes what an existing setting means.
    ImageDirectionCombo = Tandrel::NamedCombo(image, "ImageDirectionCombo", {tr("Horizontal"), tr("Vertical")});
    QStringList aspects;
    // tr() looks the names up in this class's context, which is why the macros in kAspectNames
    // name "DialogOctane".
    for (const char* name : kAspectNames)
        aspects << tr(name);
    ImageAspectCombo = Tandrel::NamedCombo(image, "ImageAspectCombo", aspects);
    ImageResolutionCombo = Tandrel::NamedCombo(image, "ImageResolutionCombo", {tr("Low"), tr("Middle"), tr("High")});
    WidthLineEdit = MakeNumberEdit(image, "WidthLineEdit");
    HeightLineEdit = MakeNumberEdit(image, "HeightLineEdit");
    SampleLineEdit = MakeNumberEdit(image, "SampleLineEdit");
    imageRows->addRow(tr("Direction"), ImageDirectionCombo);
    imageRows->addRow(tr("Aspect Ratio"), ImageAspectCombo);
    imageRows->addRow(tr("Resolution"), ImageResolutionCombo);
    imageRows->addRow(tr("Width"), WidthLineEdit);
    imageRows->addRow(tr("Height"), HeightLineEdit);
    imageRows->addRow(tr("Sample"), SampleLineEdit);
    layout->addWidget(image, 1, 0);

    auto* scene = new QGroupBox(tr("Avatar and Scene"), this);
    scene->setObjectName(QStringLiteral("groupBox_2"));
    auto* sceneRows = new QFormLayout(scene);
    // These items are the rows of kPreparedFiles, and those of SceneCombo its columns; a change of
    // order here needs the same change in the table.
    AvatarMetarialCombo = Tandrel::NamedCombo(scene, "AvatarMetarialCombo",
        {tr("Default Avatar"), tr("Manikin-rendered default Avatar"), tr("Other than the default Avatar")});
    SceneCombo = Tandrel::NamedCombo(scene, "SceneCombo", {tr("Background + Light"), tr("Light"), tr("None")});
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

// A present key is read with its conversion (a text that is no integer
// reads as 0); a missing one leaves the first opening's value.
void DialogOctane::ReadSettings()
{
    // The constructor calls this before connecting the combos; otherwise each index set here would
    // run a size slot with the remaining fields still unread.
    Tandrel::SettingsArea settings(kSettingsArea);
    const QString program = settings.value(QLatin1String(kProgramKey)).toString();
    if (!program.isEmpty())
        exePathEdit->setText(program);
    const QString output = settings.value(QLatin1String(kOutputKey)).toString();
    if (!output.isEmpty())
        oupPutPathEdit->setText(output);
    // An index outside the list leaves the combo without a selection. Its currentIndex() is then
    // -1, which counts as vertical here and as the last table row for the other combos.
    ImageDirectionCombo->setCurrentIndex(settings.value(QStringLiteral("OctaneRenderDirection"), 0).toInt());
    ImageAspectCombo->setCurrentIndex(settings.value(QStringLiteral("OctaneRenderAspect"), kDefaultAspect).toInt());
    ImageResolutionCombo->setCurrentIndex(settings.value(QStringLiteral("OctaneRenderResolution"), 0).toInt());
    m_ImageWidth = settings.value(QStringLiteral("OctaneRenderWidthValue"), 0).toUInt();
    m_ImageHeight = settings.value(QStringLiteral("OctaneRenderHeightValue"), 0).toUInt();
    ShowImageSize();
    // The contains() test separates a missing key, shown as 1000, from a present one that is no
    // integer, shown as 0 and refused by OnStartRendering.
    SampleLineEdit->setText(settings.contains(QStringLiteral("OctaneRenderSample"))
            ? QString::number(settings.value(QStringLiteral("OctaneRenderSample")).toInt())
            : QLatin1String(kDefaultSamples));
    AvatarMetarialCombo->setCurrentIndex(settings.value(QStringLiteral("OctaneRenderMetarial"), 0).toInt());
    SceneCombo->setCurrentIndex(settings.value(QStringLiteral("OctaneRenderBG"), 0).toInt());
    // A stored bool and a stored text both compare as "true" here. A missing key or another text
    // such as "1" leaves the box unchecked.
    exitCheckBox->setChecked(settings.value(QStringLiteral("OctaneRenderExit")).toString() == QLatin1String("true"));
}

// OnStartRendering calls this after its checks, so cancelled or refused input is not written. The
// two paths are not among these values; OnOpenFile stores each when it is chosen.
void DialogOctane::SaveSettings()
{
    Tandrel::SettingsArea settings(kSettingsArea);
    settings.setValue(QStringLiteral("OctaneRenderDirection"), ImageDirectionCombo->currentIndex());
    settings.setValue(QStringLiteral("OctaneRenderAspect"), ImageAspectCombo->currentIndex());
    settings.setValue(QStringLiteral("OctaneRenderResolution"), ImageResolutionCombo->currentIndex());
    settings.setValue(QStringLiteral("OctaneRenderWidthValue"), WidthLineEdit->text());
    settings.setValue(QStringLiteral("OctaneRenderHeightValue"), HeightLineEdit->text());
    settings.setValue(QStringLiteral("OctaneRenderSample"), SampleLineEdit->text());
    settings.setValue(QStringLiteral("OctaneRenderMetarial"), AvatarMetarialCombo->currentIndex());
    settings.setValue(QStringLiteral("OctaneRenderBG"), SceneCombo->currentIndex());
    settings.setValue(QStringLiteral("OctaneRenderExit"), exitCheckBox->isChecked());
}

// Copies the names for the current choices into the members. It runs just before RenderWithOctane,
// so they match the combos at the moment of rendering.
void DialogOctane::SelectSceneFiles()
{
    const SceneFiles files = PreparedFiles(AvatarMetarialCombo->currentIndex(), SceneCombo->currentIndex());
    m_SceneFileName = files.scene;
    m_SceneObjFileName = files.mesh;
    m_BackgroundObjFileName = files.backdrop;
}

void DialogOctane::ApplyImageDirection()
{
    // Swaps only when the sides contradict the direction: 1280 x 720 becomes 720 x 1280 for
    // vertical, and a second call changes nothing. Equal sides are left alone. The number fields
    // are not touched, so callers follow up with ShowImageSize.
    if ((m_IsHorizontal && m_ImageWidth < m_ImageHeight) || (!m_IsHorizontal && m_ImageWidth > m_ImageHeight))
        std::swap(m_ImageWidth, m_ImageHeight);
    ApplyFrameSize();
}

// Replaces the current size, typed values included, with the table's. The table holds no portrait
// sizes, so the direction has to be applied afterwards and before the fields are shown.
void DialogOctane::UpdateResolution(int aspect, int resolution)
{
    const FilmSize size = TableFilmSize(aspect, resolution);
    m_ImageWidth = size.width;
    m_ImageHeight = size.height;
    ApplyImageDirection();
    ShowImageSize();
}

// Setting the texts emits no editingFinished().
void DialogOctane::ShowImageSize()
{
    WidthLineEdit->setText(QString::number(m_ImageWidth));
    HeightLineEdit->setText(QString::number(m_ImageHeight));
}

void DialogOctane::ApplyFrameSize()
{
    // Without a 3D view the size is just kept in the members.
    if (Tandrel::View3DBase* view = m_MainWindow->GetView3D()) {
        view->SetRenderFrameSize(m_ImageWidth, m_ImageHeight);
        view->Redraw(false);
    }
}

// Hides the render frame that the constructor turned on. Render, Cancel and closeEvent all come
// here, and a repeated call does no harm because it sets the same state again.
void DialogOctane::OnOctanePlugInMode()
{
    if (Tandrel::View3DBase* view = m_MainWindow->GetView3D())
        view->SetShowRenderFrame(false);
}

// Handles the direction combo, not the aspect ratio, which is OnChangeDisplayRatio. It keeps the
// current size and at most swaps its sides, so a typed 800 x 600 becomes 600 x 800 instead of
// going back to the table.
void DialogOctane::OnChangeAspect(int index)
{
    m_IsHorizontal = index == kHorizontal;
    ApplyImageDirection();
    ShowImageSize();
}

// The new index comes from the signal and the other half of the table position from the resolution
// combo; OnChangeQuality does the reverse.
void DialogOctane::OnChangeDisplayRatio(int index)
{
    UpdateResolution(index, ImageResolutionCombo->currentIndex());
}

void DialogOctane::OnChangeQuality(int index)
{
    UpdateResolution(ImageAspectCombo->currentIndex(), index);
}

// The orientation is not applied and the fields stay as typed.
void DialogOctane::OnDirectInputWidthHeight()
{
    // Typing 1920 and 1080 with Vertical chosen therefore gives a landscape frame, until a change
    // in one of the three image combos applies the direction again.
    m_ImageWidth = PixelCount(WidthLineEdit->text());
    m_ImageHeight = PixelCount(HeightLineEdit->text());
    ApplyFrameSize();
}

// The renderer is started only as an existing executable file, never
// through a shell, and the numbers reach it only as positive whole numbers
// (a zero height would also divide the field of view).
void DialogOctane::OnStartRendering()
{
    // The checks do not stop at the first failure: each one that fails shows its own message. The
    // dialog is already hidden by then, since accept() ran earlier on the same click.
    bool ok = true;
    if (!Tandrel::IsRunnableProgram(exePathEdit->text())) {
        Tandrel::ShowMessage(tr("Invalid Octane Executable path"));
        ok = false;
    }
    if (oupPutPathEdit->text().isEmpty()) {
        Tandrel::ShowMessage(tr("No output image path specified. Please specify the output image path."));
        ok = false;
    }
    // Checked again although the fields have validators, because a text set by code, such as a
    // stored sample count of 0, gets past those.
    if (!IsPositiveWholeNumber(WidthLineEdit->text()) || !IsPositiveWholeNumber(HeightLineEdit->text())
        || !IsPositiveWholeNumber(SampleLineEdit->text())) {
        Tandrel::ShowMessage(tr("The width, the height and the sample count must be whole numbers above 0."));
        ok = false;
    }
    if (ok) {
        SaveSettings();
        SelectSceneFiles();
    }
    // Called after a failed check too, with false, and in that case neither the settings nor the
    // scene file names were updated.
    m_MainWindow->RenderWithOctane(ok);
}

void DialogOctane::OnOpenFile()
{
    // sender() is valid only while a signal is being delivered. Called directly, this would take
    // the output image branch.
    const bool program = sender() == exeButton;
    const char* key = program ? kProgramKey : kOutputKey;
    // Paired with RefreshViewsAndStartTimer at the end; an early return added in between would
    // skip the restart.
    m_MainWindow->RefreshViewsAndStopTimer();
    Tandrel::SettingsArea settings(kSettingsArea);
    // The stored value is the full path of the file chosen last, not just its folder.
    QString start = settings.value(QLatin1String(key)).toString();
    if (start.isEmpty())
        start = Tandrel::GetApplicationDirPath();
    // Renderers on this system have no ".exe": all files are offered too.
    QFileDialog chooser(this, program ? tr("Specify Octane EXE File") : tr("Specify Output Image"), start,
        program ? tr("EXE File (*.exe)") + QStringLiteral(";;") + tr("All Files (*)") : tr("PNG File (*.png)"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(program ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    chooser.setFileMode(program ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (Tandrel::RunModalDialog(chooser) == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        const QString chosen = chooser.selectedFiles().constFirst();
        (program ? exePathEdit : oupPutPathEdit)->setText(chosen);
        // Stored at once, so the choice is remembered even when the dialog is cancelled
        // afterwards. Cancelling the chooser leaves both the field and the setting unchanged.
        settings.setValue(QLatin1String(key), chosen);
    }
    m_MainWindow->RefreshViewsAndStartTimer();
}

// Covers closing the window without a button, where neither clicked() connection would hide the
// frame.
void DialogOctane::closeEvent(QCloseEvent* event)
{
    OnOctanePlugInMode();
    QDialog::closeEvent(event);
}

void DialogOctane::keyPressEvent(QKeyEvent* event)
{
    // No key is passed on to QDialog::keyPressEvent, so Enter in a number field finishes the edit
    // without pressing Render, and Escape does not reject the dialog from here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->ignore();
}
