/*
 * Serves many import and export modes with one form: it builds all the groups once, then hides or
 * shows them and sets the title for the mode it was opened in. If a scene root is given, some
 * modes also fill a check list of shapes, with m_Shapes holding the matching pointers in row
 * order. The click handlers keep the scale, frame rate, axis and check list widgets consistent
 * while the dialog is open. On OK the axis choice is stored and the checked rows become either one
 * selected shape, for an import, or a filtered m_Shapes, for an export.
 */
#include "Dialogs/Files/DialogImportOBJ.h"

#include "Dialogs/TitleBar.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Simulation/Meshes/InteractiveMesh.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>

namespace {

const QSize kInitialSize(321, 961);
constexpr double kDefaultPercent = 100.0;
constexpr int kDefaultFrameCount = 30;
constexpr int kMaxFrameCount = 999;
constexpr double kMaxFrameRate = 999.99;
constexpr double kMaxScalePercent = 100000000.0;
constexpr double kMaxTimeScalePercent = 10000.0;

// Per unit id: the scale into millimetres (import, percent) and out of them
// (export, percent, with the decimals it is shown in).
struct UnitPreset {
    float importPercent;
    int exportDecimals;
    float exportPercent;
};
// Indexed by the button ids assigned in BuildForm: mm, cm, inch, foot, metre, 8 feet, 8.6 feet. A
// new unit needs a row here and a button with the matching id. OnSelectMeasureUnit uses the last
// row for an id outside the table.
constexpr std::array<UnitPreset, 7> kUnitPresets {{
    {100.0f, 1, 100.0f},
    {1000.0f, 3, 10.0f},
    {2540.0f, 3, 3.9370079f},
    {30480.0f, 6, 0.32808399f},
    {100000.0f, 6, 0.1f},
    {243840.0f, 6, 0.041010499f},
    {262128.0f, 6, 0.038149301f},
}};

// Like the other Make helpers, this only creates and names the widget. The caller places it in a
// layout, and signals are connected at the end of the constructor, so initial states set here run
// no slot.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

// The row index doubles as the stored axis value, 0 for X, 1 for Y and 2 for Z, so the order of
// the items must not change.
QComboBox* MakeAxisBox(QWidget* parent, const char* name, int index)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    box->setCurrentIndex(index);
    return box;
}

} // namespace

// The steps depend on each other: BuildForm creates the widgets, the title bar must exist before
// ApplyMode sets its title, and ApplyMode sets m_IsImport before FillObjectList reads it. The
// connections come last, so that none of the setup runs a slot.
DialogImportOBJ::DialogImportOBJ(QWidget* parent, int mode, Tandrel::Transformer3D* root)
    : QDialog(parent)
    , m_Mode(mode)
{
    BuildForm();
    m_TitleBar = Tandrel::InstallTitleBar(this);

    m_ObjectTypeGroup = new QButtonGroup(this);
    m_ObjectTypeGroup->addButton(ui_Option1, 0);
    m_ObjectTypeGroup->addButton(ui_Option2, 1);
    m_ObjectTypeGroup->addButton(ui_Option3, 2);
    m_FpsGroup = new QButtonGroup(this);
    // These buttons get no explicit ids, because OnSelectFps reads the rate from the button's
    // text.
    for (QRadioButton* button : {radioButton24, radioButton30, radioButton60})
        m_FpsGroup->addButton(button);
    ui_Option1->setChecked(true);
    // Id 0 is millimetres, which agrees with the 100 percent BuildForm put in the scale field.
    m_UnitGroup->button(0)->setChecked(true);
    SetFrameCountRowEnabled(false);
    // Both groups start hidden, and ApplyMode shows one again for the cache modes that need it.
    // Hiding them after ApplyMode would undo that.
    FpsGroupBox->hide();
    timeScaleGroupBox->hide();
    radioButton30->setChecked(true);
    DirectInputBox->setValue(radioButton30->text().toDouble());

    ApplyMode();
    if (root != nullptr)
        FillObjectList(root);
    // Explicitly hidden groups take no space in the layout, so the dialog shrinks from its tall
    // initial size to what the mode shows.
    resize(minimumSizeHint());

    // Slots run in connection order, so OnSetValue runs after QDialog::accept has closed the
    // dialog. A modal exec() still returns only once both have finished, so its caller sees the
    // stored results.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &DialogImportOBJ::OnSetValue);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_AllSelection, &QCheckBox::clicked, this, &DialogImportOBJ::OnSelectAll);
    // The clicked signal is used so that checking a button from code, as OnCheckAutoScale does,
    // leaves the scale field alone.
    for (QAbstractButton* button : m_UnitGroup->buttons())
        connect(button, &QAbstractButton::clicked, this, &DialogImportOBJ::OnSelectMeasureUnit);
    for (QAbstractButton* button : m_FpsGroup->buttons())
        connect(button, &QAbstractButton::clicked, this, &DialogImportOBJ::OnSelectFps);
    connect(checkBoxAutoScale, &QCheckBox::clicked, this, &DialogImportOBJ::OnCheckAutoScale);
    for (QComboBox* box : {comboBoxFromXTo, comboBoxFromYTo, comboBoxFromZTo})
        connect(box, &QComboBox::currentIndexChanged, this, &DialogImportOBJ::OnChangeXYZ, Qt::UniqueConnection);
    // The toggled signal also fires when another type button takes the check away, which is what
    // disables the frame count row again.
    connect(ui_Option3, &QRadioButton::toggled, this, &DialogImportOBJ::OnChangeLoadObjectTypeButtonGroup);
    // Only these modes use the list to pick a single shape. Elsewhere several rows may stay
    // checked, as OBJ export needs.
    if (mode == ImportMayaCache || mode == ImportPointCache || mode == ImportMddCache)
        connect(ui_listWidget, &QListWidget::itemClicked, this, &DialogImportOBJ::OnChangeShapeListWidgetItem);
}

DialogImportOBJ::~DialogImportOBJ() = default;

void DialogImportOBJ::BuildForm()
{
    setObjectName(QStringLiteral("ImportOBJ"));
    setWindowTitle(tr("OBJ Import"));
    resize(kInitialSize);
    setSizeGripEnabled(true);
    auto* layout = new QGridLayout(this);

    GroupBoxObject = MakeGroup(this, "GroupBoxObject", tr("Object"));
    auto* objectLayout = new QVBoxLayout(GroupBoxObject);
    ui_AllSelection = MakeCheck(GroupBoxObject, "ui_AllSelection", tr("Select All"), true);
    ui_listWidget = new QListWidget(GroupBoxObject);
    ui_listWidget->setObjectName(QStringLiteral("ui_listWidget"));
    ui_WeldingSelection = MakeCheck(GroupBoxObject, "ui_WeldingSelection", tr("Welding"), false);
    ui_RemoveCollpasedClothTriangle
        = MakeCheck(GroupBoxObject, "ui_RemoveCollpasedClothTriangle", tr("Remove Collapsed Cloth Triangles"), false);
    ui_MatchingUVLayOut = MakeCheck(GroupBoxObject, "ui_MatchingUVLayOut", tr("Unified UV Coordinates"), false);
    // The element type is spelled out because the list mixes widget classes, from which the
    // compiler could not deduce a common type.
    for (QWidget* widget : std::initializer_list<QWidget*> {
             ui_AllSelection, ui_listWidget, ui_WeldingSelection, ui_RemoveCollpasedClothTriangle, ui_MatchingUVLayOut})
        objectLayout->addWidget(widget);
    layout->addWidget(GroupBoxObject, 0, 0);

    groupBoxOption = MakeGroup(this, "groupBoxOption", tr("Object Type"));
    auto* typeLayout = new QVBoxLayout(groupBoxOption);
    ui_Option1 = MakeRadio(groupBoxOption, "ui_Option1", tr("Load as Avatar"));
    // The doubled ampersand shows as a single one; a lone ampersand would be taken as a shortcut
    // marker.
    ui_Option2 = MakeRadio(groupBoxOption, "ui_Option2", tr("Load as Scenes && Props"));
    ui_Option3 = MakeRadio(groupBoxOption, "ui_Option3", tr("Load as Morph Target"));
    for (QWidget* widget : {ui_Option1, ui_Option2, ui_Option3})
        typeLayout->addWidget(widget);
    auto* frameRow = new QHBoxLayout;
    labelFrameCount = new QLabel(tr("Morphing Frame Count"), groupBoxOption);
    labelFrameCount->setObjectName(QStringLiteral("labelFrameCount"));
    ui_editFrameCount = new QSpinBox(groupBoxOption);
    ui_editFrameCount->setObjectName(QStringLiteral("ui_editFrameCount"));
    ui_editFrameCount->setRange(0, kMaxFrameCount);
    ui_editFrameCount->setValue(kDefaultFrameCount);
    frameRow->addWidget(labelFrameCount);
    frameRow->addWidget(ui_editFrameCount);
    frameRow->addStretch();
    typeLayout->addLayout(frameRow);
    layout->addWidget(groupBoxOption, 1, 0);

    FpsGroupBox = MakeGroup(this, "FpsGroupBox", tr("FPS"));
    auto* fpsLayout = new QHBoxLayout(FpsGroupBox);
    radioButton24 = MakeRadio(FpsGroupBox, "radioButton24", QStringLiteral("24"));
    radioButton30 = MakeRadio(FpsGroupBox, "radioButton30", QStringLiteral("30"));
    radioButton60 = MakeRadio(FpsGroupBox, "radioButton60", QStringLiteral("60"));
    DirectInputBox = new QDoubleSpinBox(FpsGroupBox);
    DirectInputBox->setObjectName(QStringLiteral("DirectInputBox"));
    DirectInputBox->setRange(0.0, kMaxFrameRate);
    DirectInputBox->setDecimals(2);
    DirectInputBox->setSuffix(QStringLiteral(" FPS"));
    DirectInputBox->setMinimumWidth(71);
    for (QWidget* widget :
        std::initializer_list<QWidget*> {radioButton24, radioButton30, radioButton60, DirectInputBox})
        fpsLayout->addWidget(widget);
    layout->addWidget(FpsGroupBox, 2, 0);

    groupBoxScale = MakeGroup(this, "groupBoxScale", tr("Scale"));
    auto* scaleLayout = new QVBoxLayout(groupBoxScale);
    scaleSpin = new QDoubleSpinBox(groupBoxScale);
    scaleSpin->setObjectName(QStringLiteral("scaleSpin"));
    scaleSpin->setRange(0.0, kMaxScalePercent);
    scaleSpin->setDecimals(3);
    scaleSpin->setSuffix(QStringLiteral("%"));
    scaleSpin->setValue(kDefaultPercent);
    scaleLayout->addWidget(scaleSpin);
    groupBoxUnit = MakeGroup(groupBoxScale, "groupBoxUnit", tr("Unit in file to import"));
    auto* unitLayout = new QGridLayout(groupBoxUnit);
    m_UnitGroup = new QButtonGroup(this);
    // The id selects the row of kUnitPresets, while row and column only place the button. The two
    // orders differ: metre has id 4 but sits in the first column, and foot has id 3 and heads the
    // second.
    struct UnitButton {
        const char* name;
        QString text;
        int id, row, column;
    };
    const UnitButton units[] = {
        {"rb_mm", tr("mm"), 0, 0, 0},
        {"rb_cm", tr("cm ( DAZ Studio )"), 1, 1, 0},
        {"rb_inch", tr("in"), 2, 2, 0},
        {"rb_m", tr("m"), 4, 3, 0},
        {"rb_feet", tr("ft"), 3, 0, 1},
        {"rb_8feet", tr("8 ft ( Poser )"), 5, 1, 1},
        {"rb_8_6_feet", tr("8.6 ft ( Poser )"), 6, 2, 1},
    };
    for (const UnitButton& unit : units) {
        QRadioButton* button = MakeRadio(groupBoxUnit, unit.name, unit.text);
        m_UnitGroup->addButton(button, unit.id);
        unitLayout->addWidget(button, unit.row, unit.column);
    }
    scaleLayout->addWidget(groupBoxUnit);
    checkBoxAutoScale = MakeCheck(groupBoxScale, "checkBoxAutoScale", tr("Auto Scale"), false);
    scaleLayout->addWidget(checkBoxAutoScale);
    layout->addWidget(groupBoxScale, 3, 0);

    timeScaleGroupBox = MakeGroup(this, "timeScaleGroupBox", tr("Time Scale"));
    auto* timeLayout = new QVBoxLayout(timeScaleGroupBox);
    timeScale = new QDoubleSpinBox(timeScaleGroupBox);
    timeScale->setObjectName(QStringLiteral("timeScale"));
    timeScale->setRange(0.0, kMaxTimeScalePercent);
    timeScale->setDecimals(3);
    timeScale->setSuffix(QStringLiteral("%"));
    timeScale->setValue(kDefaultPercent);
    timeLayout->addWidget(timeScale);
    layout->addWidget(timeScaleGroupBox, 4, 0);

    groupBoxAxisConversion = MakeGroup(this, "groupBoxAxisConversion", tr("Axis Conversion"));
    auto* axisLayout = new QGridLayout(groupBoxAxisConversion);
    const QString axisNames[] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (int column = 0; column < 3; ++column)
        axisLayout->addWidget(new QLabel(axisNames[column], groupBoxAxisConversion), 0, column);
    comboBoxFromXTo = MakeAxisBox(groupBoxAxisConversion, "comboBoxFromXTo", 0);
    comboBoxFromYTo = MakeAxisBox(groupBoxAxisConversion, "comboBoxFromYTo", 1);
    comboBoxFromZTo = MakeAxisBox(groupBoxAxisConversion, "comboBoxFromZTo", 2);
    checkBoxInvertX = MakeCheck(groupBoxAxisConversion, "checkBoxInvertX", tr("Invert X"), false);
    checkBoxInvertY = MakeCheck(groupBoxAxisConversion, "checkBoxInvertY", tr("Invert Y"), false);
    checkBoxInvertZ = MakeCheck(groupBoxAxisConversion, "checkBoxInvertZ", tr("Invert Z"), false);
    int column = 0;
    for (QComboBox* box : {comboBoxFromXTo, comboBoxFromYTo, comboBoxFromZTo})
        axisLayout->addWidget(box, 1, column++);
    column = 0;
    for (QCheckBox* box : {checkBoxInvertX, checkBoxInvertY, checkBoxInvertZ})
        axisLayout->addWidget(box, 2, column++);
    layout->addWidget(groupBoxAxisConversion, 5, 0);

    groupBoxAnimation = MakeGroup(this, "groupBoxAnimation", tr("Animation"));
    auto* animationLayout = new QVBoxLayout(groupBoxAnimation);
    // The two region buttons need no button group, since radio buttons with the same parent
    // exclude each other by default.
    EntireRegion = MakeRadio(groupBoxAnimation, "EntireRegion", tr("Entire Region"));
    EntireRegion->setChecked(true);
    PlayRegion = MakeRadio(groupBoxAnimation, "PlayRegion", tr("Play Region only"));
    animationLayout->addWidget(EntireRegion);
    animationLayout->addWidget(PlayRegion);
    layout->addWidget(groupBoxAnimation, 6, 0);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox, 7, 0);
}

QString DialogImportOBJ::GetModeTitle() const
{
    switch (m_Mode) {
    case LoadColladaAvatar:
        return tr("Load COLLADA Avatar");
    case LoadObjAvatar:
        return tr("Load OBJ Avatar");
    case LoadColladaSceneProps:
        return tr("Load COLLADA Scenes/Props");
    case LoadObjSceneProps:
        return tr("Load OBJ Scenes/Props");
    case LoadMorphTarget:
        return tr("Load Morph Target");
    case LoadCollada:
        return tr("Load COLLADA");
    case LoadObj:
        return tr("Load OBJ");
    case LoadBvh:
        return tr("Load BVH");
    case ImportMayaCache:
        return tr("Import Maya Cache(.mc)");
    case ImportPointCache:
        return tr("Import Point Cache(.pc2)");
    case ImportMddCache:
        return tr("Import MDD Cache(.mdd)");
    case LoadStl:
        return tr("Load STL");
    case ExportObj:
        return tr("Export OBJ");
    case ExportObjAnimation:
        return tr("Export OBJ Animation");
    case ExportMayaCache:
        return tr("Export Maya Cache(.mc)");
    case ExportPointCache:
        return tr("Export Point Cache(.pc2)");
    case ExportMddCache:
        return tr("Export MDD Cache(.mdd)");
    default:
        return tr("OBJ Import");
    }
}

// Adapts the full form to m_Mode. Hiding a group hides its children too, so where only part of a
// group is wanted, the unwanted children are hidden one by one. Hidden widgets keep their values
// and can still be read.
void DialogImportOBJ::ApplyMode()
{
    const auto hide = [](std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets)
            widget->hide();
    };
    // COLLADA brings its own unit and axes: only the scale stays.
    const auto hideColladaPlacement = [&] { hide({checkBoxAutoScale, groupBoxUnit, groupBoxAxisConversion}); };
    switch (m_Mode) {
    case LoadColladaAvatar:
    case LoadColladaSceneProps:
        (m_Mode == LoadColladaAvatar ? ui_Option1 : ui_Option2)->setChecked(true);
        hide({GroupBoxObject, groupBoxOption, groupBoxAnimation});
        hideColladaPlacement();
        break;
    case LoadObjAvatar:
    case LoadObjSceneProps:
        (m_Mode == LoadObjAvatar ? ui_Option1 : ui_Option2)->setChecked(true);
        hide({GroupBoxObject, groupBoxOption, groupBoxAnimation});
        break;
    case LoadMorphTarget:
        // The toggled connection does not exist yet, so checking the button would not enable the
        // frame count row; the next call does it.
        ui_Option3->setChecked(true);
        SetFrameCountRowEnabled(true);
        // The type buttons disappear but their group stays, because it also holds the frame count
        // row this mode needs.
        hide({ui_Option1, ui_Option2, ui_Option3, GroupBoxObject, groupBoxAnimation});
        break;
    case LoadCollada:
        hide({ui_Option3, labelFrameCount, ui_editFrameCount, GroupBoxObject, groupBoxAnimation});
        hideColladaPlacement();
        break;
    case LoadObj:
        hide({GroupBoxObject, groupBoxAnimation});
        break;
    case LoadBvh:
        hide({GroupBoxObject, groupBoxOption, groupBoxAnimation, checkBoxAutoScale});
        break;
    case ImportMayaCache:
    case ImportPointCache:
    case ImportMddCache:
        // The shape list and the collapsed triangle option stay visible. Point cache import then
        // asks for a frame rate, and the other two formats for a time scale.
        hide({ui_AllSelection, ui_WeldingSelection, ui_MatchingUVLayOut, groupBoxOption, groupBoxAnimation,
            checkBoxAutoScale});
        if (m_Mode == ImportPointCache)
            FpsGroupBox->show();
        else
            timeScaleGroupBox->show();
        break;
    case LoadStl:
        // Avatar is the only type left on show, and the constructor has already checked it.
        hide({GroupBoxObject, groupBoxAnimation, ui_Option3, labelFrameCount, ui_editFrameCount, checkBoxAutoScale,
            ui_Option2});
        break;
    case ExportObj:
        hide({checkBoxAutoScale, groupBoxOption, groupBoxAnimation});
        break;
    case ExportObjAnimation:
        hide({groupBoxOption, ui_AllSelection, ui_listWidget, checkBoxAutoScale});
        break;
    case ExportMayaCache:
    case ExportPointCache:
    case ExportMddCache:
        // Point cache export shows neither the time scale nor the frame rate group.
        if (m_Mode != ExportPointCache)
            timeScaleGroupBox->show();
        hide({groupBoxOption, checkBoxAutoScale, GroupBoxObject});
        break;
    default:
        // An unknown mode keeps the full form, and both m_IsImport and the title stay as they
        // were.
        return;
    }
    // Relies on the order of the mode values: import modes must be numbered up to LoadStl and
    // export modes after it. A mode added on the wrong side would take the wrong branch in the
    // list, unit and OK handlers.
    m_IsImport = m_Mode <= LoadStl;
    m_TitleBar->SetTitle(GetModeTitle());
}

// Adds a pointer to m_Shapes for each row it adds to the list, so that row n always stands for
// m_Shapes[n]. OnSetValue depends on this pairing. The map is sorted by its key, which makes the
// row order follow the ids.
void DialogImportOBJ::FillObjectList(Tandrel::Transformer3D* root)
{
    std::map<int, Tandrel::MatShape*> shapes;
    root->CollectMatShapes(shapes);
    if (m_Mode == ExportObj) {
        for (const auto& [id, shape] : shapes) {
            m_Shapes.push_back(shape);
            auto* item = new QListWidgetItem(shape->GetName(), ui_listWidget);
            // An OBJ export starts with everything selected, in line with the Select All box,
            // which is built checked.
            item->setCheckState(Qt::Checked);
        }
        return;
    }
    // The other export modes hide the list and get no rows.
    if (!m_IsImport)
        return;
    for (const auto& [id, shape] : shapes) {
        Tandrel::Shape* inner = shape->GetShape();
        // Only shapes whose owner is an InteractiveMesh can be listed for import. A missing inner
        // shape or another kind of owner is skipped before either container grows, which keeps
        // rows and pointers paired.
        auto* mesh = inner != nullptr ? dynamic_cast<Tandrel::InteractiveMesh*>(inner->GetOwnerController()) : nullptr;
        if (mesh == nullptr)
            continue;
        m_Shapes.push_back(shape);
        auto* item = new QListWidgetItem(
            shape->GetName() + QStringLiteral("     ") + QString::number(mesh->GetVertexCount()), ui_listWidget);
        item->setCheckState(Qt::Unchecked);
    }
    // Starts with one target checked, so that accepting without touching the list still selects a
    // shape. An empty list leaves nothing to select.
    if (ui_listWidget->count() > 0)
        ui_listWidget->item(0)->setCheckState(Qt::Checked);
}

void DialogImportOBJ::SetFrameCountRowEnabled(bool on)
{
    labelFrameCount->setEnabled(on);
    ui_editFrameCount->setEnabled(on);
}

void DialogImportOBJ::OnSetValue()
{
    // The axes are read here as well, so the members match the boxes even if OnChangeXYZ never
    // ran.
    m_AxisX = comboBoxFromXTo->currentIndex();
    m_AxisY = comboBoxFromYTo->currentIndex();
    m_AxisZ = comboBoxFromZTo->currentIndex();
    // Taking the smaller count keeps the row index valid for both the list and the vector.
    const int rows = std::min(ui_listWidget->count(), static_cast<int>(m_Shapes.size()));
    if (m_IsImport) {
        // Cleared first, so no checked row means a null selection. If several rows are checked,
        // the last one wins.
        m_SelectedShape = nullptr;
        for (int row = 0; row < rows; ++row) {
            if (ui_listWidget->item(row)->checkState() == Qt::Checked)
                m_SelectedShape = m_Shapes[static_cast<std::size_t>(row)];
        }
        return;
    }
    std::vector<Tandrel::MatShape*> checked;
    for (int row = 0; row < rows; ++row) {
        if (ui_listWidget->item(row)->checkState() == Qt::Checked)
            checked.push_back(m_Shapes[static_cast<std::size_t>(row)]);
    }
    // From here on the vector holds only the checked shapes and no longer lines up with the list
    // rows, so this branch can run only once per filled list.
    m_Shapes = std::move(checked);
}

void DialogImportOBJ::OnSelectMeasureUnit()
{
    const int id = m_UnitGroup->checkedId();
    // checkedId() is -1 when nothing is checked; that and any id past the table fall back to the
    // last preset.
    const UnitPreset& preset
        = kUnitPresets[id >= 0 && id < static_cast<int>(kUnitPresets.size()) ? id : kUnitPresets.size() - 1];
    if (m_IsImport) {
        scaleSpin->setValue(preset.importPercent);
        return;
    }
    // The decimals must change before the value, because the spin box rounds to its current
    // precision. The 8 feet preset needs six places to show 0.041010; with three it would become
    // 0.041.
    scaleSpin->setDecimals(preset.exportDecimals);
    scaleSpin->setValue(preset.exportPercent);
}

void DialogImportOBJ::OnCheckAutoScale()
{
    const bool automatic = checkBoxAutoScale->isChecked();
    // Automatic scaling resets the unit to millimetres and the scale to 100 percent, then locks
    // both. The value is set explicitly because setChecked() does not run OnSelectMeasureUnit.
    // Switching it off unlocks the controls but does not bring back the earlier unit or scale.
    if (automatic) {
        m_UnitGroup->button(0)->setChecked(true);
        scaleSpin->setValue(kDefaultPercent);
    }
    for (QAbstractButton* button : m_UnitGroup->buttons())
        button->setEnabled(!automatic);
    scaleSpin->setEnabled(!automatic);
}

// Keeps the three axis choices distinct by swapping. The members still hold the choices from
// before the change: with 0, 1, 2 stored, setting the first box to 1 gives the second box the old
// 0, and the result is 1, 0, 2. It finds the changed box through sender(), so it works only when
// called by a signal.
void DialogImportOBJ::OnChangeXYZ(int index)
{
    QComboBox* const boxes[] = {comboBoxFromXTo, comboBoxFromYTo, comboBoxFromZTo};
    const int previous[] = {m_AxisX, m_AxisY, m_AxisZ};
    // Without blocking, the correction below would call this slot again for the other box before
    // the members are updated.
    for (QComboBox* box : boxes)
        box->blockSignals(true);
    for (int sender = 0; sender < 3; ++sender) {
        if (boxes[sender] != QObject::sender())
            continue;
        for (int other = 0; other < 3; ++other) {
            if (other != sender && boxes[other]->currentIndex() == index) {
                boxes[other]->setCurrentIndex(previous[sender]);
                break;
            }
        }
    }
    for (QComboBox* box : boxes)
        box->blockSignals(false);
    // Stored last, as these become the previous values for the next change.
    m_AxisX = comboBoxFromXTo->currentIndex();
    m_AxisY = comboBoxFromYTo->currentIndex();
    m_AxisZ = comboBoxFromZTo->currentIndex();
}

void DialogImportOBJ::OnSelectAll()
{
    const Qt::CheckState state = ui_AllSelection->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < ui_listWidget->count(); ++row)
        ui_listWidget->item(row)->setCheckState(state);
}

void DialogImportOBJ::OnChangeShapeListWidgetItem(QListWidgetItem* item)
{
    // Makes the check boxes act like radio buttons: all rows are cleared and the clicked one is
    // checked again, so clicking the current choice does not leave the list without one.
    for (int row = 0; row < ui_listWidget->count(); ++row)
        ui_listWidget->item(row)->setCheckState(Qt::Unchecked);
    if (item != nullptr)
        item->setCheckState(Qt::Checked);
}

void DialogImportOBJ::OnSelectFps()
{
    // The button's label is the number itself, so "24" sets 24.00. A direct call has no sender,
    // and the cast then yields null and leaves the field unchanged.
    if (auto* button = qobject_cast<QAbstractButton*>(sender()))
        DirectInputBox->setValue(button->text().toDouble());
}

void DialogImportOBJ::OnChangeLoadObjectTypeButtonGroup(bool checked)
{
    SetFrameCountRowEnabled(checked);
}
