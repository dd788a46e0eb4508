/*
 * Edits the size data of the library's avatar: the grid of bodies, the length and width
 * measurements, and the body segments. The widgets hold no data of their own; a refresh fills them
 * from the avatar, and a slot writes an edit straight back into the avatar's vectors. Rows of the
 * lists and value tables are indices into those vectors, so their order must match. Because
 * filling a widget fires the same signals as typing, refreshes run with signals blocked or
 * connections removed. File work runs between StopTimer and StartTimer.
 */
#include "AvatarDialogs/DialogAvatarSizingLoader.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "AvatarDialogs/AvatarSizePage.h"
#include "AvatarDialogs/DialogSelector.h"
#include "AvatarDialogs/SignalLink.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ModalDialog.h"
#include "Dialogs/TitleBar.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Tandrel::Avatar;

constexpr int kWidth = 548;
constexpr int kHeight = 756;
constexpr int kLengthListWidth = 120;
// Upper end of the four min and max boxes; the lower end is 0.
constexpr double kLimitRange = 100000000.0;
const char* const kColladaFilter = "COLLADA File (*.dae)";
const char* const kSizeFileFilter = "Avatar Size File (*.avs)";
// Column 0 of a value table holds the measurement's name and column 1 its value; StoreTableValue
// accepts edits in this column alone.
constexpr int kValueColumn = 1;
constexpr int kSegmentTab = 1;

// The avatar is asked for anew at each use and no reference is kept in the dialog, so a slot works
// on whatever avatar the library holds at that moment.
Avatar& TheAvatar()
{
    return Tandrel::g_Library.GetAvatar();
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // QDialog makes its push buttons auto-default, so Enter in a spin box could press Save or
    // Create; this turns that off.
    button->setAutoDefault(false);
    return button;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    return button;
}

QLineEdit* MakeLineEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// Makes a limit box. A QDoubleSpinBox left alone stops at 99.99, and setValue would silently clamp
// a stored limit of 850 to that, so the range is set before a value is shown. With two decimals, a
// stored 12.346 is displayed as 12.35.
QDoubleSpinBox* MakeLimit(QWidget* parent, const char* name)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(0.0, kLimitRange);
    spin->setDecimals(2);
    spin->setSingleStep(1.0);
    return spin;
}

QListWidget* MakeList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

// The table starts with no rows; FillValueTable later sets one row per measurement and writes the
// header labels again.
QTableWidget* MakeValueTable(QWidget* parent, const char* name, const QString& first, const QString& second)
{
    auto* table = new QTableWidget(0, 2, parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels({first, second});
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QFrame* Line(QWidget* parent, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Sets a widget's value with its connections to the dialog removed, then
// makes its one connection again.
template <typename Widget, typename Set, typename Connect>
void ShowWithoutSlots(Widget* widget, QObject* dialog, Set set, Connect connectAgain)
{
    // Null for the signal and the slot removes each connection from this widget to the dialog, not
    // just one. The caller's connectAgain therefore has to restore whatever LinkWidgets made for
    // the widget; a second link added there would be gone after the first refresh unless it is
    // added here as well.
    QObject::disconnect(widget, nullptr, dialog, nullptr);
    set(widget);
    connectAgain(widget);
}

} // namespace

// The cast gives null when the parent is missing or is no main frame, and StopTimer and StartTimer
// then do nothing. BuildForm has to run first, since it creates the widgets that ConnectWidgets
// links.
DialogAvatarSizingLoader::DialogAvatarSizingLoader(QWidget* parent)
    : QDialog(parent)
    , m_MainFrame(dynamic_cast<Tandrel::MainFrameBase*>(parent))
{
    BuildForm();
    m_TitleBar = Tandrel::InstallTitleBar(this);
    for (QLineEdit* edit : {lineEditVertexCount, lineEditJointIndex0, lineEditJointIndex1, lineEditFatnessIndex,
             lineEditBodySkinController})
        edit->setReadOnly(true);
    ConnectWidgets();
    hide();
}

DialogAvatarSizingLoader::~DialogAvatarSizingLoader() = default;

// Creates the widgets and sets the member pointers to them. Qt parents own them, so the destructor
// has nothing to delete. The outer grid holds, from top to bottom, the main skin, the body space,
// the two tabs, the note on units and the buttons.
void DialogAvatarSizingLoader::BuildForm()
{
    setObjectName(QStringLiteral("DialogAvatarSizingLoader"));
    setWindowTitle(tr("Avatar Size Loader"));
    resize(kWidth, kHeight);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));

    auto* skinBox = new QGroupBox(tr("Main Skin Controller"), this);
    skinBox->setObjectName(QStringLiteral("groupBox_4"));
    auto* skinRow = new QHBoxLayout(skinBox);
    lineEditBodySkinController = MakeLineEdit(skinBox, "lineEditBodySkinController");
    toolButtonSkinControllerList = MakeToolButton(skinBox, "toolButtonSkinControllerList");
    skinRow->addWidget(lineEditBodySkinController);
    skinRow->addWidget(toolButtonSkinControllerList);
    grid->addWidget(skinBox, 0, 0);

    auto* space = new QGroupBox(tr("Body Space"), this);
    space->setObjectName(QStringLiteral("groupBox"));
    auto* spaceLayout = new QVBoxLayout(space);
    auto* sizeRow = new QHBoxLayout();
    spinBoxRow = new QSpinBox(space);
    spinBoxRow->setObjectName(QStringLiteral("spinBoxRow"));
    spinBoxColumn = new QSpinBox(space);
    spinBoxColumn->setObjectName(QStringLiteral("spinBoxColumn"));
    pushButtonCreateBodyMatrix = MakeButton(space, "pushButtonCreateBodyMatrix", tr("Create"));
    sizeRow->addWidget(new QLabel(tr("Row"), space));
    sizeRow->addWidget(spinBoxRow);
    sizeRow->addWidget(new QLabel(tr("Column"), space));
    sizeRow->addWidget(spinBoxColumn);
    sizeRow->addWidget(pushButtonCreateBodyMatrix);
    spaceLayout->addLayout(sizeRow);
    // Made without rows or columns; OnUpdateBodyMatrix sizes it to the avatar's preset grid.
    tableWidgetBodyMatrix = new QTableWidget(space);
    tableWidgetBodyMatrix->setObjectName(QStringLiteral("tableWidgetBodyMatrix"));
    tableWidgetBodyMatrix->horizontalHeader()->hide();
    tableWidgetBodyMatrix->verticalHeader()->hide();
    tableWidgetBodyMatrix->horizontalHeader()->setStretchLastSection(true);
    tableWidgetBodyMatrix->verticalHeader()->setStretchLastSection(true);
    spaceLayout->addWidget(tableWidgetBodyMatrix);
    auto* bodyButtons = new QHBoxLayout();
    pushButtonLoadBody = MakeButton(space, "pushButtonLoadBody", tr("Load Body File (.dae)"));
    pushButtonSetCurrentBody = MakeButton(space, "pushButtonSetCurrentBody", tr("Set Current Body"));
    bodyButtons->addWidget(pushButtonLoadBody);
    bodyButtons->addWidget(pushButtonSetCurrentBody);
    spaceLayout->addLayout(bodyButtons);
    spaceLayout->addWidget(Line(space, QFrame::HLine));
    auto* values = new QGridLayout();
    values->addWidget(new QLabel(tr("Length Measurments"), space), 0, 0);
    values->addWidget(new QLabel(tr("Width Measurements"), space), 0, 1);
    tableWidgetLengthMeasurement = MakeValueTable(space, "tableWidgetLengthMeasurement", tr("Length"), tr("Value"));
    tableWidgetFatnessMeasurement = MakeValueTable(space, "tableWidgetFatnessMeasurement", tr("Width"), tr("Value"));
    values->addWidget(tableWidgetLengthMeasurement, 1, 0);
    values->addWidget(tableWidgetFatnessMeasurement, 1, 1);
    spaceLayout->addLayout(values);
    grid->addWidget(space, 1, 0);

    tabWidget_2 = new QTabWidget(this);
    tabWidget_2->setObjectName(QStringLiteral("tabWidget_2"));
    // The page has no parent yet; addTab takes it over, and from then on it is deleted with the
    // tab widget. The other pages work the same way.
    auto* measurementPage = new QWidget();
    auto* measurementLayout = new QVBoxLayout(measurementPage);
    tabWidget = new QTabWidget(measurementPage);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    measurementLayout->addWidget(tabWidget);

    auto* lengthPage = new QWidget();
    auto* lengthLayout = new QHBoxLayout(lengthPage);
    auto* lengthListColumn = new QVBoxLayout();
    lengthListColumn->addWidget(new QLabel(tr("List"), lengthPage));
    listWidgetLength = MakeList(lengthPage, "listWidgetLength");
    listWidgetLength->setMinimumWidth(kLengthListWidth);
    lengthListColumn->addWidget(listWidgetLength);
    lengthLayout->addLayout(lengthListColumn);
    lengthLayout->addWidget(Line(lengthPage, QFrame::VLine));
    auto* lengthRight = new QVBoxLayout();
    auto* limits = new QFormLayout();
    doubleSpinBoxLengthMin = MakeLimit(lengthPage, "doubleSpinBoxLengthMin");
    doubleSpinBoxLengthMax = MakeLimit(lengthPage, "doubleSpinBoxLengthMax");
    limits->addRow(tr("Min"), doubleSpinBoxLengthMin);
    limits->addRow(tr("Max"), doubleSpinBoxLengthMax);
    lengthRight->addLayout(limits);
    checkBoxFixFirstJoint = new QCheckBox(tr("Fix First Joint"), lengthPage);
    checkBoxFixFirstJoint->setObjectName(QStringLiteral("checkBoxFixFirstJoint"));
    lengthRight->addWidget(checkBoxFixFirstJoint);
    auto* joints = new QHBoxLayout();
    auto* indexColumn = new QVBoxLayout();
    indexColumn->addWidget(new QLabel(tr("Joint Index List"), lengthPage));
    listWidgetJointIndex = MakeList(lengthPage, "listWidgetJointIndex");
    indexColumn->addWidget(listWidgetJointIndex);
    auto* jointButtons = new QVBoxLayout();
    // The arrow points left because joints go from the avatar's list on the right into the
    // measurement's list on the left.
    pushButtonAddJointIndex = MakeButton(lengthPage, "pushButtonAddJointIndex", tr("<"));
    pushButtonDeleteJointIndex = MakeButton(lengthPage, "pushButtonDeleteJointIndex", tr("Delete"));
    jointButtons->addStretch();
    jointButtons->addWidget(pushButtonAddJointIndex);
    jointButtons->addWidget(pushButtonDeleteJointIndex);
    jointButtons->addStretch();
    auto* avatarColumn = new QVBoxLayout();
    avatarColumn->addWidget(new QLabel(tr("Avatar Joint List"), lengthPage));
    listWidgetAvatarJoint = MakeList(lengthPage, "listWidgetAvatarJoint");
    // Several joints can be marked at once; OnAddJointIndex takes all of the marked rows.
    listWidgetAvatarJoint->setSelectionMode(QAbstractItemView::ExtendedSelection);
    avatarColumn->addWidget(listWidgetAvatarJoint);
    joints->addLayout(indexColumn);
    joints->addLayout(jointButtons);
    joints->addLayout(avatarColumn);
    lengthRight->addLayout(joints);
    lengthLayout->addLayout(lengthRight, 1);
    tabWidget->addTab(lengthPage, tr("Length"));

    auto* widthPage = new QWidget();
    auto* widthLayout = new QHBoxLayout(widthPage);
    auto* widthListColumn = new QVBoxLayout();
    widthListColumn->addWidget(new QLabel(tr("List"), widthPage));
    listWidgetFatness = MakeList(widthPage, "listWidgetFatness");
    widthListColumn->addWidget(listWidgetFatness);
    widthLayout->addLayout(widthListColumn);
    auto* widthLimits = new QFormLayout();
    doubleSpinBoxFatnessMin = MakeLimit(widthPage, "doubleSpinBoxFatnessMin");
    doubleSpinBoxFatnessMax = MakeLimit(widthPage, "doubleSpinBoxFatnessMax");
    widthLimits->addRow(tr("Min"), doubleSpinBoxFatnessMin);
    widthLimits->addRow(tr("Max"), doubleSpinBoxFatnessMax);
    widthLayout->addLayout(widthLimits, 1);
    tabWidget->addTab(widthPage, tr("Width"));
    tabWidget->setCurrentIndex(0);
    tabWidget_2->addTab(measurementPage, tr("Measurement List"));

    auto* segmentPage = new QWidget();
    auto* segmentLayout = new QHBoxLayout(segmentPage);
    auto* segmentColumn = new QVBoxLayout();
    segmentColumn->addWidget(new QLabel(tr("List"), segmentPage));
    listWidgetBodySegment = MakeList(segmentPage, "listWidgetBodySegment");
    segmentColumn->addWidget(listWidgetBodySegment);
    pushButtonLoadBodySegment
        = MakeButton(segmentPage, "pushButtonLoadBodySegment", tr("Load Body Segment File (.dae)"));
    segmentColumn->addWidget(pushButtonLoadBodySegment);
    segmentLayout->addLayout(segmentColumn);
    auto* segmentForm = new QFormLayout();
    // The row layout is created without a parent, and addRow hands it to the form, which then owns
    // it.
    const auto withButton = [](QLineEdit* edit, QToolButton* button) {
        auto* row = new QHBoxLayout();
        row->addWidget(edit);
        row->addWidget(button);
        return row;
    };
    lineEditVertexCount = MakeLineEdit(segmentPage, "lineEditVertexCount");
    lineEditJointIndex0 = MakeLineEdit(segmentPage, "lineEditJointIndex0");
    toolButtonJointIndex0 = MakeToolButton(segmentPage, "toolButtonJointIndex0");
    lineEditJointName0 = MakeLineEdit(segmentPage, "lineEditJointName0");
    lineEditJointIndex1 = MakeLineEdit(segmentPage, "lineEditJointIndex1");
    toolButtonJointIndex1 = MakeToolButton(segmentPage, "toolButtonJointIndex1");
    lineEditJointName1 = MakeLineEdit(segmentPage, "lineEditJointName1");
    lineEditFatnessIndex = MakeLineEdit(segmentPage, "lineEditFatnessIndex");
    toolButtonFatnessIndex = MakeToolButton(segmentPage, "toolButtonFatnessIndex");
    lineEditFatnessName = MakeLineEdit(segmentPage, "lineEditFatnessName");
    segmentForm->addRow(tr("Vertex Count"), lineEditVertexCount);
    segmentForm->addRow(tr("Joint Index 0"), withButton(lineEditJointIndex0, toolButtonJointIndex0));
    segmentForm->addRow(tr("Joint Name 0"), lineEditJointName0);
    segmentForm->addRow(tr("Joint Index 1"), withButton(lineEditJointIndex1, toolButtonJointIndex1));
    segmentForm->addRow(tr("Joint Name 1"), lineEditJointName1);
    segmentForm->addRow(tr("Width Index"), withButton(lineEditFatnessIndex, toolButtonFatnessIndex));
    segmentForm->addRow(tr("Width Name"), lineEditFatnessName);
    segmentLayout->addLayout(segmentForm, 1);
    tabWidget_2->addTab(segmentPage, tr("Segment List"));
    // The segment tab is in front when the window is first shown, although the measurement tab was
    // added before it.
    tabWidget_2->setCurrentIndex(kSegmentTab);
    grid->addWidget(tabWidget_2, 2, 0);

    auto* note
        = new QLabel(tr("* All measurements shoulde be given in milimeter as the default unit is milimeter."), this);
    note->setObjectName(QStringLiteral("label_19"));
    grid->addWidget(note, 3, 0);
    auto* buttons = new QHBoxLayout();
    pushButtonSave = MakeButton(this, "pushButtonSave", tr("Save"));
    pushButtonOpen = MakeButton(this, "pushButtonOpen", tr("Open"));
    pushButtonClose = MakeButton(this, "pushButtonClose", tr("Close"));
    buttons->addStretch();
    buttons->addWidget(pushButtonSave);
    buttons->addWidget(pushButtonOpen);
    buttons->addWidget(pushButtonClose);
    grid->addLayout(buttons, 4, 0);
}

// ---- connections ----

void DialogAvatarSizingLoader::LinkWidgets(bool on)
{
    using Self = DialogAvatarSizingLoader;
    using Tandrel::LinkSignal;
    // One table serves both connecting and disconnecting, so the two cannot drift apart: a new
    // widget needs a single line here. The slots may take fewer arguments than the signals send,
    // as Qt drops the rest, which is why they look up the current row or cell themselves.
    LinkSignal(on, pushButtonSave, &QPushButton::clicked, this, &Self::OnSave);
    LinkSignal(on, pushButtonOpen, &QPushButton::clicked, this, &Self::OnLoad);
    LinkSignal(on, pushButtonClose, &QPushButton::clicked, this, &QDialog::close);
    LinkSignal(on, pushButtonCreateBodyMatrix, &QPushButton::clicked, this, &Self::OnCreateBodyMatrix);
    LinkSignal(on, pushButtonSetCurrentBody, &QPushButton::clicked, this, &Self::OnSetCurrentBody);
    LinkSignal(on, pushButtonLoadBody, &QPushButton::clicked, this, &Self::OnLoadBody);
    // The grid has two links with different jobs: moving to another cell shows that body's values,
    // while a changed cell text renames the body.
    LinkSignal(on, tableWidgetBodyMatrix, &QTableWidget::currentItemChanged, this, &Self::OnUpdateBody);
    LinkSignal(on, tableWidgetBodyMatrix, &QTableWidget::itemChanged, this, &Self::OnSetBodyName);
    LinkSignal(on, tableWidgetLengthMeasurement, &QTableWidget::itemChanged, this, &Self::OnSetLengthValue);
    LinkSignal(on, tableWidgetFatnessMeasurement, &QTableWidget::itemChanged, this, &Self::OnSetFatnessValue);
    LinkSignal(on, listWidgetLength, &QListWidget::currentItemChanged, this, &Self::OnUpdateBodyLength);
    LinkSignal(on, listWidgetFatness, &QListWidget::currentItemChanged, this, &Self::OnUpdateBodyFatness);
    LinkSignal(on, doubleSpinBoxLengthMin, &QDoubleSpinBox::valueChanged, this, &Self::OnSetLengthMin);
    LinkSignal(on, doubleSpinBoxLengthMax, &QDoubleSpinBox::valueChanged, this, &Self::OnSetLengthMax);
    LinkSignal(on, doubleSpinBoxFatnessMin, &QDoubleSpinBox::valueChanged, this, &Self::OnSetFatnessMin);
    LinkSignal(on, doubleSpinBoxFatnessMax, &QDoubleSpinBox::valueChanged, this, &Self::OnSetFatnessMax);
    LinkSignal(on, checkBoxFixFirstJoint, &QCheckBox::toggled, this, &Self::OnSetFixFirstJoint);
    LinkSignal(on, pushButtonAddJointIndex, &QPushButton::clicked, this, &Self::OnAddJointIndex);
    LinkSignal(on, pushButtonDeleteJointIndex, &QPushButton::clicked, this, &Self::OnDeleteJointIndex);
    LinkSignal(on, pushButtonLoadBodySegment, &QPushButton::clicked, this, &Self::OnLoadBodySegment);
    LinkSignal(on, listWidgetBodySegment, &QListWidget::currentItemChanged, this, &Self::OnUpdateBodySegment);
    LinkSignal(on, toolButtonSkinControllerList, &QToolButton::clicked, this, &Self::OnSetBodySkinController);
    LinkSignal(on, toolButtonJointIndex0, &QToolButton::clicked, this, &Self::OnSetJointIndex0);
    LinkSignal(on, toolButtonJointIndex1, &QToolButton::clicked, this, &Self::OnSetJointIndex1);
    LinkSignal(on, toolButtonFatnessIndex, &QToolButton::clicked, this, &Self::OnSetFatnessIndex);
}

void DialogAvatarSizingLoader::ConnectWidgets()
{
    LinkWidgets(true);
}

void DialogAvatarSizingLoader::DisconnectWidgets()
{
    LinkWidgets(false);
}

// ---- selections ----

Tandrel::Body* DialogAvatarSizingLoader::SelectedBody(int* row, int* column) const
{
    // Null when no cell is current or the current cell has no item; row and column are then left
    // as the caller set them.
    const QTableWidgetItem* current = tableWidgetBodyMatrix->currentItem();
    if (!current)
        return nullptr;
    // The table shows the grid upside down, with grid row 0 at the bottom. In a table of 5 rows, a
    // current cell in table row 1 gives 5 - 1 - 1 = grid row 3. Columns are not turned.
    // OnUpdateBodyMatrix fills the cells with the same formula, so both have to change together.
    const int gridRow = tableWidgetBodyMatrix->rowCount() - 1 - current->row();
    if (row)
        *row = gridRow;
    if (column)
        *column = current->column();
    return TheAvatar().GetSizePreset(gridRow, current->column());
}

// The list is filled in the order of the avatar's vector, so its row is the index. An empty list
// has current row -1 and gives null, as does a row past the end of the vector. The pointer leads
// into the vector itself, so it must not be kept across anything that adds, removes or reloads
// measurements.
Tandrel::LengthMeasurement* DialogAvatarSizingLoader::SelectedLength() const
{
    std::vector<Tandrel::LengthMeasurement>& lengths = TheAvatar().GetLengthMeasurements();
    const int row = listWidgetLength->currentRow();
    return row >= 0 && static_cast<size_t>(row) < lengths.size() ? &lengths[static_cast<size_t>(row)] : nullptr;
}

// Works like SelectedLength, on the width list and the avatar's girth measurements.
Tandrel::GirthMeasurement* DialogAvatarSizingLoader::SelectedFatness() const
{
    std::vector<Tandrel::GirthMeasurement>& girths = TheAvatar().GetGirthMeasurements();
    const int row = listWidgetFatness->currentRow();
    return row >= 0 && static_cast<size_t>(row) < girths.size() ? &girths[static_cast<size_t>(row)] : nullptr;
}

// Works like SelectedLength, on the segment list.
Tandrel::BodySegment* DialogAvatarSizingLoader::SelectedSegment() const
{
    std::vector<Tandrel::BodySegment>& segments = TheAvatar().GetBodySegments();
    const int row = listWidgetBodySegment->currentRow();
    return row >= 0 && static_cast<size_t>(row) < segments.size() ? &segments[static_cast<size_t>(row)] : nullptr;
}

// Position in the result is the joint index, which the callers rely on both for looking up a name
// and for storing a chosen row. No joint may therefore be skipped: one without a node contributes
// the name the skin itself keeps for it. Without a main skin the list is empty.
QStringList DialogAvatarSizingLoader::JointNames() const
{
    QStringList names;
    if (const Tandrel::SkinController* skin = TheAvatar().GetMainSkinController()) {
        for (uint32_t j = 0; j < skin->GetJointCount(); ++j)
            names.push_back(skin->GetJoint(j) ? skin->GetJoint(j)->GetName() : skin->GetJointName(j));
    }
    return names;
}

// Runs a modal list and returns the chosen row, or -1 when the user cancels or nothing is current,
// which includes an empty list of names. The text is written only on success, so callers test the
// result before using it.
int DialogAvatarSizingLoader::ChooseRow(const QStringList& names, QWidget* parent, QString* text)
{
    DialogSelector selector(parent);
    selector.listWidget->addItems(names);
    if (Tandrel::RunModalDialog(selector) != QDialog::Accepted || !selector.listWidget->currentItem())
        return -1;
    if (text)
        *text = selector.listWidget->currentItem()->text();
    return selector.listWidget->currentRow();
}

// ---- refreshing ----

void DialogAvatarSizingLoader::showEvent(QShowEvent*)
{
    // Refreshes at each showing, so changes made to the avatar while the window was hidden appear.
    OnUpdateUI();
}

// Rebuilds the whole form from the avatar. The connections are off for the duration, because
// otherwise filling the widgets would run the slots that write to the avatar or start further
// refreshes. ConnectWidgets has to be reached at the end, so do not add an early return between
// the two.
void DialogAvatarSizingLoader::OnUpdateUI()
{
    DisconnectWidgets();
    Avatar& avatar = TheAvatar();
    if (const Tandrel::SkinController* skin = avatar.GetMainSkinController())
        lineEditBodySkinController->setText(skin->GetName());
    const auto& grid = avatar.GetSizePresets();
    // The column count is read from the first row, so both the grid and that row must be
    // non-empty. For an empty grid the two boxes keep their numbers, ready for Create.
    if (!grid.empty() && !grid.front().empty()) {
        spinBoxRow->setValue(static_cast<int>(grid.size()));
        spinBoxColumn->setValue(static_cast<int>(grid.front().size()));
    }
    OnUpdateBodyMatrix();
    OnUpdateMeasurementList();
    OnUpdateBodySegmentList();
    ConnectWidgets();
}

void DialogAvatarSizingLoader::OnUpdateBodyMatrix()
{
    // Deletes the cell items but keeps the table's rows and columns. If the grid is empty the
    // function then returns with bare cells, and SelectedBody finds no body in them.
    tableWidgetBodyMatrix->clearContents();
    const auto& grid = TheAvatar().GetSizePresets();
    if (grid.empty() || grid.front().empty())
        return;
    // The cells are filled without the slot that stores a typed name.
    const bool blocked = tableWidgetBodyMatrix->blockSignals(true);
    // The first grid row decides the number of columns. A shorter row gets blank names in its
    // missing cells, so that each cell still has an item and can become the current one.
    const int rows = static_cast<int>(grid.size());
    const int columns = static_cast<int>(grid.front().size());
    tableWidgetBodyMatrix->setRowCount(rows);
    tableWidgetBodyMatrix->setColumnCount(columns);
    for (int r = 0; r < rows; ++r) {
        // Grid row r goes to table row rows - 1 - r: with 3 rows, grid row 0 lands in table row 2
        // and grid row 2 at the top. SelectedBody turns this back.
        tableWidgetBodyMatrix->setVerticalHeaderItem(rows - 1 - r, new QTableWidgetItem(QString::number(r)));
        const auto& row = grid[static_cast<size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            const QString name = static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)].m_Name : QString();
            tableWidgetBodyMatrix->setItem(rows - 1 - r, c, new QTableWidgetItem(name));
        }
    }
    for (int c = 0; c < columns; ++c)
        tableWidgetBodyMatrix->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::number(c)));
    // The earlier state is restored instead of plain false, so a caller that had already blocked
    // the table keeps it blocked. The body is then refreshed by hand, as signals held back during
    // the fill are not sent later.
    tableWidgetBodyMatrix->blockSignals(blocked);
    OnUpdateBody();
}

// Fills one value table for a body: the definitions give the rows and names, the body's values are
// read at the same index. Definition can be any type with m_Name, which lets lengths and girths
// share the code. The last parameter is the slot that receives edits in this table.
template <typename Definition>
void DialogAvatarSizingLoader::FillValueTable(QTableWidget* table, const char* header,
    const std::vector<Definition>& definitions, const std::vector<float>& values,
    void (DialogAvatarSizingLoader::*changed)())
{
    // clear() drops the header labels together with the cells, so the labels are set again below.
    table->clear();
    table->setRowCount(static_cast<int>(definitions.size()));
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({tr(header), tr("Value")});
    // Must come before the cells are set, because each setItem sends itemChanged and the slot
    // would store into the body while the table is half filled. The link is made again once the
    // last cell is in place.
    disconnect(table, nullptr, this, nullptr);
    for (size_t i = 0; i < definitions.size(); ++i) {
        const int row = static_cast<int>(i);
        table->setItem(row, 0, new QTableWidgetItem(definitions[i].m_Name));
        // A body may have fewer values than there are measurements; the rows beyond them show 0.
        const float value = i < values.size() ? values[i] : 0.0f;
        // Six significant digits are shown, so 1234.567 appears as 1234.57. The body keeps its
        // exact value until the cell is edited, since filling does not write back.
        table->setItem(row, kValueColumn, new QTableWidgetItem(QString::number(value, 'g', 6)));
    }
    connect(table, &QTableWidget::itemChanged, this, changed, Qt::UniqueConnection);
}

// Shows the values of the body in the current cell. Without a body or a selected length both
// tables stay as they are; the width table also needs a selected width. A selected row stands for
// there being measurements at all, because OnUpdateMeasurementList selects the first one whenever
// the list has any.
void DialogAvatarSizingLoader::OnUpdateBody()
{
    const Tandrel::Body* body = SelectedBody();
    if (!body || !SelectedLength())
        return;
    Avatar& avatar = TheAvatar();
    FillValueTable(tableWidgetLengthMeasurement, "Length", avatar.GetLengthMeasurements(), body->m_Lengths,
        &DialogAvatarSizingLoader::OnSetLengthValue);
    if (SelectedFatness())
        FillValueTable(tableWidgetFatnessMeasurement, "Width", avatar.GetGirthMeasurements(), body->m_Girths,
            &DialogAvatarSizingLoader::OnSetFatnessValue);
}

// Refills both measurement lists and puts the selection back on their first rows. Signals are
// blocked because clearing and selecting would each report a new current item; the details are
// refreshed once afterwards by a direct call.
void DialogAvatarSizingLoader::OnUpdateMeasurementList()
{
    Avatar& avatar = TheAvatar();
    const bool lengthsBlocked = listWidgetLength->blockSignals(true);
    listWidgetLength->clear();
    for (const Tandrel::LengthMeasurement& length : avatar.GetLengthMeasurements())
        listWidgetLength->addItem(length.m_Name);
    // On an empty list this selects nothing, the current row stays -1 and OnUpdateBodyLength
    // returns early.
    listWidgetLength->setCurrentRow(0);
    listWidgetLength->blockSignals(lengthsBlocked);
    OnUpdateBodyLength();
    const bool girthsBlocked = listWidgetFatness->blockSignals(true);
    listWidgetFatness->clear();
    for (const Tandrel::GirthMeasurement& girth : avatar.GetGirthMeasurements())
        listWidgetFatness->addItem(girth.m_Name);
    listWidgetFatness->setCurrentRow(0);
    listWidgetFatness->blockSignals(girthsBlocked);
    OnUpdateBodyFatness();
}

// Shows limits, fixed joint and joints of the selected length. It needs the main skin as well,
// since the joint names come from there.
void DialogAvatarSizingLoader::OnUpdateBodyLength()
{
    const Tandrel::LengthMeasurement* length = SelectedLength();
    if (!TheAvatar().GetMainSkinController() || !length)
        return;
    using Self = DialogAvatarSizingLoader;
    // With the slot still connected, setValue would send the rounded number back to the
    // measurement: a minimum of 12.346 would become 12.35 just by being selected.
    ShowWithoutSlots(
        doubleSpinBoxLengthMin, this, [length](QDoubleSpinBox* spin) { spin->setValue(double(length->m_Min)); },
        [this](QDoubleSpinBox* spin) { connect(spin, &QDoubleSpinBox::valueChanged, this, &Self::OnSetLengthMin); });
    ShowWithoutSlots(
        doubleSpinBoxLengthMax, this, [length](QDoubleSpinBox* spin) { spin->setValue(double(length->m_Max)); },
        [this](QDoubleSpinBox* spin) { connect(spin, &QDoubleSpinBox::valueChanged, this, &Self::OnSetLengthMax); });
    ShowWithoutSlots(
        checkBoxFixFirstJoint, this, [length](QCheckBox* box) { box->setChecked(length->m_FixFirstJoint); },
        [this](QCheckBox* box) { connect(box, &QCheckBox::toggled, this, &Self::OnSetFixFirstJoint); });
    const QStringList names = JointNames();
    // The rows follow m_JointIndices one for one, and OnDeleteJointIndex uses the row as the
    // position to erase. Each row shows the index, a space and the name.
    listWidgetJointIndex->clear();
    for (int32_t joint : length->m_JointIndices) {
        // An index past the main skin's joints (after the skin changed) has
        // no name to show.
        const QString name = joint >= 0 && joint < names.size() ? names[joint] : QString();
        listWidgetJointIndex->addItem(QString::number(joint) + QLatin1Char(' ') + name);
    }
    // Here the row is the joint index itself, which OnAddJointIndex stores. Sorting or filtering
    // this list would make it store wrong joints.
    listWidgetAvatarJoint->clear();
    listWidgetAvatarJoint->addItems(names);
}

// Shows the limits of the selected width. As for lengths, the slots are removed while the values
// are set, so rounding for display does not reach the stored limits.
void DialogAvatarSizingLoader::OnUpdateBodyFatness()
{
    const Tandrel::GirthMeasurement* girth = SelectedFatness();
    if (!TheAvatar().GetMainSkinController() || !girth)
        return;
    using Self = DialogAvatarSizingLoader;
    ShowWithoutSlots(
        doubleSpinBoxFatnessMin, this, [girth](QDoubleSpinBox* spin) { spin->setValue(double(girth->m_Min)); },
        [this](QDoubleSpinBox* spin) { connect(spin, &QDoubleSpinBox::valueChanged, this, &Self::OnSetFatnessMin); });
    ShowWithoutSlots(
        doubleSpinBoxFatnessMax, this, [girth](QDoubleSpinBox* spin) { spin->setValue(double(girth->m_Max)); },
        [this](QDoubleSpinBox* spin) { connect(spin, &QDoubleSpinBox::valueChanged, this, &Self::OnSetFatnessMax); });
}

// Refills the segment list with signals blocked, selects the first segment and shows it with one
// direct call.
void DialogAvatarSizingLoader::OnUpdateBodySegmentList()
{
    const bool blocked = listWidgetBodySegment->blockSignals(true);
    listWidgetBodySegment->clear();
    for (const Tandrel::BodySegment& segment : TheAvatar().GetBodySegments())
        listWidgetBodySegment->addItem(segment.m_Name);
    listWidgetBodySegment->setCurrentRow(0);
    listWidgetBodySegment->blockSignals(blocked);
    OnUpdateBodySegment();
}

// Shows the selected segment; with none selected the fields are left alone. The stored indices are
// checked against the present joint and width lists before a name is looked up, because a
// segment's indices need not fit the current skin.
void DialogAvatarSizingLoader::OnUpdateBodySegment()
{
    const Tandrel::BodySegment* segment = SelectedSegment();
    if (!segment)
        return;
    lineEditVertexCount->setText(QString::number(segment->m_VertexIndices.size()));
    lineEditJointIndex0->setText(QString::number(segment->m_JointIndex0));
    lineEditJointIndex1->setText(QString::number(segment->m_JointIndex1));
    const QStringList names = JointNames();
    if (segment->m_JointIndex0 >= 0 && segment->m_JointIndex0 < names.size())
        lineEditJointName0->setText(names[segment->m_JointIndex0]);
    if (segment->m_JointIndex1 >= 0 && segment->m_JointIndex1 < names.size())
        lineEditJointName1->setText(names[segment->m_JointIndex1]);
    // The conversion lets one comparison catch both ends of the range: -1 turns into 4294967295,
    // which fails the test against the number of widths, so no name is looked up. The index field
    // shows the converted number.
    const auto fatness = static_cast<uint32_t>(segment->m_FatnessIndex);
    lineEditFatnessIndex->setText(QString::number(fatness));
    const std::vector<Tandrel::GirthMeasurement>& girths = TheAvatar().GetGirthMeasurements();
    if (fatness < girths.size())
        lineEditFatnessName->setText(girths[fatness].m_Name);
}

// ---- body matrix and bodies ----

void DialogAvatarSizingLoader::OnCreateBodyMatrix()
{
    // Takes the size from the two boxes, then rebuilds the table to match the avatar's new grid.
    // The measurement lists are refilled too, which moves their selection to the first row.
    TheAvatar().ResizePresetGrid(
        static_cast<unsigned>(spinBoxRow->value()), static_cast<unsigned>(spinBoxColumn->value()));
    OnUpdateBodyMatrix();
    OnUpdateMeasurementList();
}

// Here SelectedBody is called for the turned row and the column, not for the body it returns. The
// zeros are placeholders: the call is made only with a current cell, and it then sets both.
void DialogAvatarSizingLoader::OnSetCurrentBody()
{
    int row = 0, column = 0;
    if (tableWidgetBodyMatrix->currentItem()) {
        SelectedBody(&row, &column);
        TheAvatar().SelectSizePreset(row, column, false);
    }
}

// Runs for any changed cell text but goes by the current cell, which is the one being edited when
// the user types. Code that sets texts in other cells has to block the table's signals first, as
// OnUpdateBodyMatrix does, or the current body would be stored again for each of them.
void DialogAvatarSizingLoader::OnSetBodyName()
{
    QTableWidgetItem* current = tableWidgetBodyMatrix->currentItem();
    if (Tandrel::Body* body = current ? SelectedBody() : nullptr)
        body->m_Name = current->text();
}

// Paired with StartTimer around file dialogs and loading. Each way out of a slot after this call
// has to pass through StartTimer, the cancelled dialog included.
void DialogAvatarSizingLoader::StopTimer()
{
    if (m_MainFrame)
        m_MainFrame->RefreshViewsAndStopTimer();
}

void DialogAvatarSizingLoader::StartTimer()
{
    if (m_MainFrame)
        m_MainFrame->RefreshViewsAndStartTimer();
}

namespace {

// The loaded body's skin whose name the user chose, when its joints are
// the main skin's, by count and name in order.
Tandrel::SkinController* MatchingBodySkin(
    const std::vector<Tandrel::SkinController*>& skins, const QString& name, const Tandrel::SkinController& mainSkin)
{
    // When several skins share the name, the first one is taken.
    const auto found = std::find_if(
        skins.begin(), skins.end(), [&name](const Tandrel::SkinController* skin) { return skin->GetName() == name; });
    if (found == skins.end() || (*found)->GetJointCount() != mainSkin.GetJointCount())
        return nullptr;
    // Joints are compared by position because OnLoadBody hands them on by position: joint j of the
    // body has to mean joint j of the main skin. The same names in another order do not match, and
    // neither does a joint without a node on either side. The result still belongs to the loaded
    // tree and is valid as long as that tree is.
    for (uint32_t j = 0; j < mainSkin.GetJointCount(); ++j) {
        const Tandrel::Transformer3D* a = (*found)->GetJoint(j);
        const Tandrel::Transformer3D* b = mainSkin.GetJoint(j);
        if (!a || !b || a->GetName() != b->GetName())
            return nullptr;
    }
    return *found;
}

} // namespace

// Loads a body from a COLLADA file into the current grid cell. The file's skins are offered by
// name, and the chosen one must match the main skin's joints; its joints and vertex positions then
// become the preset's data. The loaded nodes are needed just for this transfer and are deleted
// again, whether or not it worked.
void DialogAvatarSizingLoader::OnLoadBody()
{
    // Tested before StopTimer, so this return has no timer to start again.
    if (!tableWidgetBodyMatrix->currentItem()) {
        Tandrel::ShowMessage(tr("Select body first."));
        return;
    }
    StopTimer();
    const QString path = ChooseAvatarSizingFile(this, tr("Open File"), kColladaFilter, false);
    if (path.isEmpty()) {
        StartTimer();
        return;
    }
    // Grid coordinates, already turned by SelectedBody. They name the target for storing the data
    // and for reading the preset back afterwards.
    int row = 0, column = 0;
    SelectedBody(&row, &column);
    Avatar& avatar = TheAvatar();
    bool loaded = false;
    if (Tandrel::Transformer3D* root = avatar.LoadBodyForSizing(path)) {
        std::vector<Tandrel::SkinController*> skins;
        root->CollectSkinControllers(skins);
        QStringList names;
        for (const Tandrel::SkinController* skin : skins)
            names.push_back(skin->GetName());
        QString chosen;
        const Tandrel::SkinController* mainSkin = avatar.GetMainSkinController();
        // The list is shown before the main skin is tested. A cancelled choice, a missing main
        // skin and a skin that does not match all leave loaded false and end in the same message
        // as a file that could not be read.
        if (ChooseRow(names, nullptr, &chosen) >= 0 && mainSkin) {
            if (Tandrel::SkinController* body = MatchingBodySkin(skins, chosen, *mainSkin)) {
                // Brings the skinning up to date before m_Positions is read for the preset.
                body->ForceUpdateSkinning();
                QString fileName;
                Tandrel::GetFileName(path, fileName);
                std::vector<Tandrel::Transformer3D*> joints;
                for (uint32_t j = 0; j < body->GetJointCount(); ++j)
                    joints.push_back(body->GetJoint(j));
                // Passes raw pointers: the joints belong to the loaded tree, the positions to its
                // skin, and the joint array is local. The call therefore has to stay ahead of the
                // deletion below.
                avatar.SetSizePresetData(row, column, fileName, static_cast<int>(joints.size()), joints.data(),
                    static_cast<int>(body->GetVertexCount()), body->m_Positions.data());
                loaded = true;
            }
        }
        // The nodes go first and the library is swept second, because an asset that a node still
        // uses does not count as unreferenced.
        Tandrel::DeleteTransformerChildren(root);
        Tandrel::g_Library.DeleteUnreferencedAssets();
    }
    // Reached on success and on failure alike, so the progress bar does not stay up after a load
    // that broke off.
    Tandrel::ShowProgressBar(false);
    if (loaded) {
        Tandrel::ShowMessage(tr("Completed succesfully"));
        // The name is read back from the preset instead of being taken from the file name, so the
        // cell shows what the avatar holds. Setting the text runs OnSetBodyName, which writes the
        // same name to the same body and changes nothing.
        if (const Tandrel::Body* body = avatar.GetSizePreset(row, column))
            if (QTableWidgetItem* cell = tableWidgetBodyMatrix->currentItem())
                cell->setText(body->m_Name);
        OnUpdateBody();
    } else {
        Tandrel::ShowMessage(tr("Failed to Load"));
    }
    StartTimer();
}

// Stores the edited cell of a value table in the current body; the flag picks the lengths or the
// girths. The table row is the index of the measurement, so typing 812.5 in row 2 sets value 2 to
// 812.5. An edit in the name column is ignored, and so is a row past the end of the body's values.
void DialogAvatarSizingLoader::StoreTableValue(QTableWidget* table, bool lengths)
{
    Tandrel::Body* body = SelectedBody();
    if (!tableWidgetBodyMatrix->currentItem()) {
        Tandrel::ShowMessageBox(tr("Select body first."), Tandrel::MessageBoxWarning);
        return;
    }
    const QTableWidgetItem* item = table->currentItem();
    if (!item || item->column() != kValueColumn || !body)
        return;
    std::vector<float>& values = lengths ? body->m_Lengths : body->m_Girths;
    if (item->row() >= 0 && static_cast<size_t>(item->row()) < values.size())
        values[static_cast<size_t>(item->row())] = static_cast<float>(item->text().toDouble());
}

// FillValueTable connects a slot without arguments, so each table has its own small slot that
// names the table and the kind of value.
void DialogAvatarSizingLoader::OnSetLengthValue()
{
    StoreTableValue(tableWidgetLengthMeasurement, true);
}

void DialogAvatarSizingLoader::OnSetFatnessValue()
{
    StoreTableValue(tableWidgetFatnessMeasurement, false);
}

// ---- measurement definitions ----

void DialogAvatarSizingLoader::OnSetLengthMin()
{
    // Limits belong to the measurement and not to a body, so a change here applies across the
    // whole grid. With no length selected the typed number is dropped. The other limit slots and
    // the joint check box follow the same pattern.
    if (Tandrel::LengthMeasurement* length = SelectedLength())
        length->m_Min = static_cast<float>(doubleSpinBoxLengthMin->value());
}

void DialogAvatarSizingLoader::OnSetLengthMax()
{
    if (Tandrel::LengthMeasurement* length = SelectedLength())
        length->m_Max = static_cast<float>(doubleSpinBoxLengthMax->value());
}

void DialogAvatarSizingLoader::OnSetFatnessMin()
{
    if (Tandrel::GirthMeasurement* girth = SelectedFatness())
        girth->m_Min = static_cast<float>(doubleSpinBoxFatnessMin->value());
}

void DialogAvatarSizingLoader::OnSetFatnessMax()
{
    if (Tandrel::GirthMeasurement* girth = SelectedFatness())
        girth->m_Max = static_cast<float>(doubleSpinBoxFatnessMax->value());
}

void DialogAvatarSizingLoader::OnSetFixFirstJoint()
{
    if (Tandrel::LengthMeasurement* length = SelectedLength())
        length->m_FixFirstJoint = checkBoxFixFirstJoint->isChecked();
}

// Adds the marked joints to the selected length, skipping those it already has: with joints 3 and
// 5 stored, marking 5 and 8 gives 3, 5, 8.
void DialogAvatarSizingLoader::OnAddJointIndex()
{
    Tandrel::LengthMeasurement* length = SelectedLength();
    if (!length)
        return;
    for (const QListWidgetItem* item : listWidgetAvatarJoint->selectedItems()) {
        const int32_t joint = listWidgetAvatarJoint->row(item);
        if (std::find(length->m_JointIndices.begin(), length->m_JointIndices.end(), joint)
            == length->m_JointIndices.end())
            length->m_JointIndices.push_back(joint);
    }
    // Has to follow the loop, since the refresh clears the joint list and deletes the items being
    // walked through.
    OnUpdateBodyLength();
}

// The row is a position in m_JointIndices, not a joint index: with 3, 5, 8 stored, deleting row 1
// removes joint 5. No selected row, or one past the end, changes nothing.
void DialogAvatarSizingLoader::OnDeleteJointIndex()
{
    Tandrel::LengthMeasurement* length = SelectedLength();
    const int row = listWidgetJointIndex->currentRow();
    if (!length || row < 0 || static_cast<size_t>(row) >= length->m_JointIndices.size())
        return;
    length->m_JointIndices.erase(length->m_JointIndices.begin() + row);
    OnUpdateBodyLength();
}

// ---- main skin controller and segments ----

void DialogAvatarSizingLoader::OnSetBodySkinController()
{
    // Lets the user pick the main skin among the avatar's own skins. The choice comes back as a
    // name, so with equal names the first skin is used. A cancelled list leaves everything as it
    // was.
    Avatar& avatar = TheAvatar();
    std::vector<Tandrel::SkinController*> skins;
    avatar.CollectSkinControllers(skins);
    QStringList names;
    for (const Tandrel::SkinController* skin : skins)
        names.push_back(skin->GetName());
    QString chosen;
    if (ChooseRow(names, this, &chosen) < 0)
        return;
    const auto found = std::find_if(skins.begin(), skins.end(),
        [&chosen](const Tandrel::SkinController* skin) { return skin->GetName() == chosen; });
    if (found == skins.end())
        return;
    avatar.SetMainSkinController(*found);
    lineEditBodySkinController->setText((*found)->GetName());
    // The joint lists show names from the main skin, so they are rebuilt for the new one.
    OnUpdateMeasurementList();
}

// A cancelled dialog gives no message, and the segment list is refilled only after a successful
// load. StartTimer follows in each case.
void DialogAvatarSizingLoader::OnLoadBodySegment()
{
    StopTimer();
    const QString path = ChooseAvatarSizingFile(this, tr("Open File"), kColladaFilter, false);
    if (!path.isEmpty()) {
        if (TheAvatar().LoadBodySegments(path)) {
            Tandrel::ShowMessage(tr("Completed succesfully"));
            OnUpdateBodySegmentList();
        } else {
            Tandrel::ShowMessage(tr("Failed to Load"));
        }
    }
    StartTimer();
}

// Stores a chosen row in one index field of the selected segment; the member pointer lets the two
// joints and the width share the code. The row is the index, so picking the fourth name stores 3,
// and the names must come in index order without gaps. A cancelled choice keeps the old index.
void DialogAvatarSizingLoader::ChooseForSegment(const QStringList& names, int32_t Tandrel::BodySegment::*field)
{
    const int row = ChooseRow(names, this);
    Tandrel::BodySegment* segment = SelectedSegment();
    if (row < 0 || !segment)
        return;
    segment->*field = row;
    OnUpdateBodySegment();
}

// Without a main skin there are no joint names to offer, so the click does nothing.
void DialogAvatarSizingLoader::OnSetJointIndex0()
{
    if (TheAvatar().GetMainSkinController())
        ChooseForSegment(JointNames(), &Tandrel::BodySegment::m_JointIndex0);
}

void DialogAvatarSizingLoader::OnSetJointIndex1()
{
    if (TheAvatar().GetMainSkinController())
        ChooseForSegment(JointNames(), &Tandrel::BodySegment::m_JointIndex1);
}

// The names are gathered in the order of the girth vector, so the stored row is the index that
// OnUpdateBodySegment later looks up. This needs no main skin.
void DialogAvatarSizingLoader::OnSetFatnessIndex()
{
    QStringList names;
    for (const Tandrel::GirthMeasurement& girth : TheAvatar().GetGirthMeasurements())
        names.push_back(girth.m_Name);
    ChooseForSegment(names, &Tandrel::BodySegment::m_FatnessIndex);
}

// ---- files ----

void DialogAvatarSizingLoader::OnSave()
{
    // An empty path means the dialog was cancelled: nothing is written, but the timer still has to
    // be started again. The last argument of the file dialog call is true for saving and false for
    // opening.
    StopTimer();
    const QString path = ChooseAvatarSizingFile(this, tr("Save Avatar Size File"), kSizeFileFilter, true);
    if (!path.isEmpty())
        TheAvatar().SaveAvatarSizeFile(path);
    StartTimer();
}

void DialogAvatarSizingLoader::OnLoad()
{
    StopTimer();
    const QString path = ChooseAvatarSizingFile(this, tr("Load Avatar Size File"), kSizeFileFilter, false);
    if (!path.isEmpty()) {
        TheAvatar().LoadAvatarSizeFile(path, false);
        // Loading can change the grid, the measurements and the segments together, so the whole
        // form is rebuilt rather than single lists.
        OnUpdateUI();
    }
    StartTimer();
}
