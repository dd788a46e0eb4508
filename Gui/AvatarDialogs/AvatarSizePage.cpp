/*
 * Runs a page on which an avatar's height, width and single measurements are edited through paired
 * sliders and spin boxes, or taken from a table of presets. A slider only writes its spin box; the
 * box's change signal then commits the value to the avatar, and other widgets are refreshed with
 * their signals unlinked. The avatar is read and written in millimetres, while the boxes show the
 * chosen unit. Edits made with the widgets are bracketed by SizeChangeStart and FollowSizeChange,
 * which turn an instant change into a gradual morph when a cloth simulation can follow it.
 */
#include "AvatarDialogs/AvatarSizePage.h"

#include "AvatarDialogs/SignalLink.h"

#include "Avatar/Avatar.h"
#include "Avatar/MeasurementVector.h"
#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Tandrel::Avatar;
using Tandrel::Body;

// The values index the groups and rows arrays in SetupSizePage, so both have to keep this order.
enum Group { GroupHeight, GroupLength, GroupWidth };

// One editable measurement: its widget and slot key, caption and group, its
// position in the avatar's measurement vector and the definition that
// bounds it (a length or a girth index).
struct MeasurementKey {
    const char* key;
    const char* caption;
    Group group;
    // Index into the measurement vector, which is not the index into kKeys: ArmLength is entry 5
    // of kKeys but position 6.
    int position;
    bool isLength;
    int definition;
    void (AvatarSizePage::*fromSlider)(int);
    void (AvatarSizePage::*fromSpin)();
};

// Pastes the key into two slot names, so ToNeck gives OnUpdateToNeckFromSlider and
// OnUpdateToNeckFromSpin. A new key needs both slots in the class, or the table does not compile.
#define TD_SIZE_SLOTS(Key) &AvatarSizePage::OnUpdate##Key##FromSlider, &AvatarSizePage::OnUpdate##Key##FromSpin

// The index in this table is the key number used throughout the page, also for m_KeySliders and
// m_KeySpinBoxes. kToNeckKey, kToWaistKey and kNeckLengthKey are such indices written out by hand,
// so inserting or moving a row means changing them too.
const MeasurementKey kKeys[AvatarSizePage::kKeyCount] = {
    {"ToNeck", "To Neck", GroupHeight, 0, true, Body::HeightToNeck, TD_SIZE_SLOTS(ToNeck)},
    {"ToWaist", "To Waist", GroupHeight, 1, true, Body::HeightToWaist, TD_SIZE_SLOTS(ToWaist)},
    {"ToHip", "To Hip", GroupHeight, 2, true, Body::HeightToHip, TD_SIZE_SLOTS(ToHip)},
    {"ToKnee", "To Knee", GroupHeight, 3, true, Body::KneeToHeight, TD_SIZE_SLOTS(ToKnee)},
    {"NeckLength", "Neck", GroupLength, 4, true, Body::NeckLength, TD_SIZE_SLOTS(NeckLength)},
    {"ArmLength", "Arm", GroupLength, 6, true, Body::LeftArmLength, TD_SIZE_SLOTS(ArmLength)},
    {"UpperArmLength", "Upper Arm", GroupLength, 7, true, Body::LeftUpperArmLength, TD_SIZE_SLOTS(UpperArmLength)},
    {"ShoulderWidth", "Shoulder", GroupLength, 5, true, Body::ShoulderLength, TD_SIZE_SLOTS(ShoulderWidth)},
    {"Head", "Head", GroupWidth, 8, false, Body::HeadWidth, TD_SIZE_SLOTS(Head)},
    {"Neck", "Neck", GroupWidth, 9, false, Body::NeckWidth, TD_SIZE_SLOTS(Neck)},
    {"UpperChest", "Upper Chest", GroupWidth, 10, false, Body::UpperChestWidth, TD_SIZE_SLOTS(UpperChest)},
    {"Chest", "Chest", GroupWidth, 12, false, Body::ChestWidth, TD_SIZE_SLOTS(Chest)},
    {"UpperBack", "Upper Back", GroupWidth, 11, false, Body::UpperBackWidth, TD_SIZE_SLOTS(UpperBack)},
    {"Waist", "Waist", GroupWidth, 13, false, Body::WaistWidth, TD_SIZE_SLOTS(Waist)},
    {"Hip", "Hip", GroupWidth, 14, false, Body::HipWidth, TD_SIZE_SLOTS(Hip)},
    {"Bicep", "Bicep", GroupWidth, 15, false, Body::BicepWidth, TD_SIZE_SLOTS(Bicep)},
    {"Elbow", "Elbow", GroupWidth, 16, false, Body::ElbowWidth, TD_SIZE_SLOTS(Elbow)},
    {"Forearm", "Forearm", GroupWidth, 17, false, Body::ForearmWidth, TD_SIZE_SLOTS(Forearm)},
    {"Wrist", "Wrist", GroupWidth, 18, false, Body::WristWidth, TD_SIZE_SLOTS(Wrist)},
    {"Hand", "Hand", GroupWidth, 19, false, Body::HandWidth, TD_SIZE_SLOTS(Hand)},
    {"Thigh", "Thigh", GroupWidth, 20, false, Body::ThighWidth, TD_SIZE_SLOTS(Thigh)},
    {"Knee", "Knee", GroupWidth, 21, false, Body::KneeWidth, TD_SIZE_SLOTS(Knee)},
    {"Calf", "Calf", GroupWidth, 22, false, Body::CalfWidth, TD_SIZE_SLOTS(Calf)},
    {"Ankle", "Ankle", GroupWidth, 23, false, Body::AnkleWidth, TD_SIZE_SLOTS(Ankle)},
    {"Foot", "Foot", GroupWidth, 24, false, Body::FootWidth, TD_SIZE_SLOTS(Foot)},
};

#undef TD_SIZE_SLOTS

// The keys whose commit changes the back display.
constexpr int kToNeckKey = 0;
constexpr int kToWaistKey = 1;
// The back and head displays are filled after this key.
constexpr int kNeckLengthKey = 4;
const char* const kSizeFileFilter = "Avatar Size File (*.avs)";
const char* const kStyleSheet
    = "QGroupBox {margin : 0px;}QLabel {margin : 0px;}QSlider {margin : 0px;}QDoubleSpinBox {margin : 0px;}";
constexpr int kVerticalSectionSize = 30;
// Room for a spin box's four digits and two decimals.
constexpr int kSpinBoxWidth = 78;

Avatar& TheAvatar()
{
    return Tandrel::g_Library.GetAvatar();
}

// The definition's (min, max) in mm; (0, 0) when the avatar holds fewer
// definitions than the index.
void DefinitionRange(const MeasurementKey& key, float& minimum, float& maximum)
{
    Avatar& avatar = TheAvatar();
    minimum = maximum = 0.0f;
    const auto index = static_cast<size_t>(key.definition);
    if (key.isLength && index < avatar.GetLengthMeasurements().size()) {
        minimum = avatar.GetLengthMeasurements()[index].m_Min;
        maximum = avatar.GetLengthMeasurements()[index].m_Max;
    } else if (!key.isLength && index < avatar.GetGirthMeasurements().size()) {
        minimum = avatar.GetGirthMeasurements()[index].m_Min;
        maximum = avatar.GetGirthMeasurements()[index].m_Max;
    }
}

// The setters need a body with all its values.
bool HasAllValues(const Body& body)
{
    return body.m_Lengths.size() >= Body::LengthCount && body.m_Girths.size() >= Body::GirthCount;
}

QDoubleSpinBox* MakeSpinBox(QWidget* parent, const QString& name)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    // Without keyboard tracking valueChanged waits for Enter, lost focus or a step, so typing 175
    // does not commit 1 and 17 on the way.
    spin->setKeyboardTracking(false);
    spin->setMinimumWidth(kSpinBoxWidth);
    return spin;
}

QSlider* MakeSlider(QWidget* parent, const QString& name, Qt::Orientation orientation)
{
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    return slider;
}

QGridLayout* GroupGrid(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(AvatarSizePage::kGroupMargin, AvatarSizePage::kGroupTitleRoom,
        AvatarSizePage::kGroupMargin, AvatarSizePage::kGroupMargin);
    return grid;
}

// Builds a box for output only. LinkSizeWidgets does not link these displays, so a value shown in
// one commits nothing.
QDoubleSpinBox* MakeDisplay(QWidget* parent, const char* name)
{
    QDoubleSpinBox* display = MakeSpinBox(parent, QLatin1String(name));
    display->setEnabled(false);
    display->setReadOnly(true);
    display->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return display;
}

// setValue clamps to the box's range, rounds to its decimals and emits valueChanged only if the
// result differs from the present value. While the box is linked, showing a value here is
// therefore also what commits it.
void ShowValue(QDoubleSpinBox* spin, float value)
{
    spin->setValue(static_cast<double>(value));
}

// The spin box's value at a slider position over its range, in single
// precision; its own commit runs when the value changes.
void ShowSliderPosition(QDoubleSpinBox* spin, int position)
{
    // The range is already in the shown unit, so no conversion is needed: a box from 150 to 200
    // shows 175 at half of kSliderSteps.
    const double low = spin->minimum();
    const double high = spin->maximum();
    // The top position takes the maximum itself, so rounding in the interpolation cannot put the
    // end of the range out of reach.
    const float value = position == AvatarSizePage::kSliderSteps
        ? static_cast<float>(high)
        : static_cast<float>(low + (high - low) * position / AvatarSizePage::kSliderSteps);
    ShowValue(spin, value);
}

} // namespace

// The captions go feet, inch, centimetre, millimetre, the order in which SetupSizePage pairs them
// with its radio buttons; the number is the preset table's column width.
const AvatarSizePage::PageStyle AvatarSizePage::kEditorStyle = {{"ft", "in", "cm", "mm"}, 122};
const AvatarSizePage::PageStyle AvatarSizePage::kSizeEditorStyle = {{"Feet", "Inch", "Centimeter", "Milimeter"}, 100};

// m_MainFrame is null when the parent is absent or is no MainFrameBase. The page then still edits
// the avatar, but marks no scene change, requests no redraw and starts no morph.
AvatarSizePage::AvatarSizePage(QWidget* parent)
    : QDialog(parent)
    , m_MainFrame(dynamic_cast<Tandrel::MainFrameBase*>(parent))
{
}

AvatarSizePage::~AvatarSizePage() = default;

// metaObject is virtual, so the translation context is the derived dialog's class name, and one
// caption can be translated differently in each dialog. During this class's own constructor it
// would still name AvatarSizePage.
QString AvatarSizePage::TranslatedInDialog(const char* text) const
{
    return QCoreApplication::translate(metaObject()->className(), text);
}

// Maps a value to its share of kSliderSteps and cuts off the fraction: 1700 in a range of 1500 to
// 2000 lands at 0.4 of the steps. Value and bounds must share one unit; the callers here pass
// millimetres.
int AvatarSizePage::SliderPosition(float value, float minimum, float maximum)
{
    // The negated comparison catches NaN bounds along with an empty range, such as the (0, 0) of a
    // missing definition, before the division.
    if (!(maximum > minimum))
        return 0;
    const float position = (value - minimum) / (maximum - minimum) * static_cast<float>(kSliderSteps);
    if (std::isnan(position))
        return 0;
    // The slider clamps; the cast needs a value an int holds.
    return static_cast<int>(std::clamp(position, -1.0f, static_cast<float>(kSliderSteps + 1)));
}

// Builds the widgets under the page and returns a layout that has no parent yet, so the caller has
// to install it. No edit signal is linked here; UpdateSizeTable does that once ranges and values
// are in place.
QLayout* AvatarSizePage::SetupSizePage(QWidget* page, const PageStyle& style)
{
    setStyleSheet(QLatin1String(kStyleSheet));
    auto* layout = new QVBoxLayout();

    groupBoxBodySpace = new QGroupBox(TranslatedInDialog("Body Space"), page);
    groupBoxBodySpace->setObjectName(QStringLiteral("groupBoxBodySpace"));
    QGridLayout* space = GroupGrid(groupBoxBodySpace);
    label_29 = new QLabel(TranslatedInDialog("Height"), groupBoxBodySpace);
    label_29->setObjectName(QStringLiteral("label_29"));
    doubleSpinBoxHeight = MakeSpinBox(groupBoxBodySpace, QStringLiteral("doubleSpinBoxHeight"));
    sliderHeight = MakeSlider(groupBoxBodySpace, QStringLiteral("sliderHeight"), Qt::Vertical);
    tableWidgetBodySpace = new QTableWidget(2, 2, groupBoxBodySpace);
    tableWidgetBodySpace->setObjectName(QStringLiteral("tableWidgetBodySpace"));
    tableWidgetBodySpace->horizontalHeader()->hide();
    tableWidgetBodySpace->verticalHeader()->hide();
    tableWidgetBodySpace->verticalHeader()->setDefaultSectionSize(kVerticalSectionSize);
    tableWidgetBodySpace->horizontalHeader()->setDefaultSectionSize(style.tableColumnWidth);
    tableWidgetBodySpace->horizontalHeader()->setStretchLastSection(true);
    tableWidgetBodySpace->verticalHeader()->setStretchLastSection(true);
    tableWidgetBodySpace->setWordWrap(true);
    tableWidgetBodySpace->setAlternatingRowColors(false);
    sliderFatness = MakeSlider(groupBoxBodySpace, QStringLiteral("sliderFatness"), Qt::Horizontal);
    label_30 = new QLabel(TranslatedInDialog("Width"), groupBoxBodySpace);
    label_30->setObjectName(QStringLiteral("label_30"));
    doubleSpinBoxFatness = MakeSpinBox(groupBoxBodySpace, QStringLiteral("doubleSpinBoxFatness"));
    // Overrides the setting from MakeSpinBox: this box commits while the user is still typing.
    doubleSpinBoxFatness->setKeyboardTracking(true);
    space->addWidget(label_29, 0, 0);
    space->addWidget(doubleSpinBoxHeight, 0, 1);
    space->addWidget(sliderHeight, 1, 0);
    space->addWidget(tableWidgetBodySpace, 1, 1);
    space->addWidget(sliderFatness, 2, 1);
    space->addWidget(label_30, 3, 0);
    space->addWidget(doubleSpinBoxFatness, 3, 1);
    layout->addWidget(groupBoxBodySpace);

    groupBoxHeight = new QGroupBox(TranslatedInDialog("Height"), page);
    groupBoxHeight->setObjectName(QStringLiteral("groupBoxHeight"));
    groupBoxLength = new QGroupBox(TranslatedInDialog("Length"), page);
    groupBoxLength->setObjectName(QStringLiteral("groupBoxLength"));
    groupBoxFatness = new QGroupBox(TranslatedInDialog("Width"), page);
    groupBoxFatness->setObjectName(QStringLiteral("groupBoxFatness"));
    QGroupBox* groups[] = {groupBoxHeight, groupBoxLength, groupBoxFatness};
    QGridLayout* rows[] = {GroupGrid(groupBoxHeight), GroupGrid(groupBoxLength), GroupGrid(groupBoxFatness)};
    // Appends below the rows the grid already has, so the order of the calls is the order on
    // screen. A null slider leaves column 1 empty, as for the head and back displays.
    const auto addRow = [&](Group group, const QString& caption, QWidget* slider, QWidget* spin) {
        QGridLayout* grid = rows[group];
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(caption, groups[group]), row, 0);
        if (slider)
            grid->addWidget(slider, row, 1);
        grid->addWidget(spin, row, 2);
    };
    const auto addKey = [&](int k) {
        const MeasurementKey& key = kKeys[k];
        QWidget* parent = groups[key.group];
        m_KeySliders[static_cast<size_t>(k)]
            = MakeSlider(parent, QStringLiteral("horizontalSlider") + QLatin1String(key.key), Qt::Horizontal);
        m_KeySpinBoxes[static_cast<size_t>(k)]
            = MakeSpinBox(parent, QStringLiteral("doubleSpinBox") + QLatin1String(key.key));
        addRow(key.group, TranslatedInDialog(key.caption), m_KeySliders[static_cast<size_t>(k)],
            m_KeySpinBoxes[static_cast<size_t>(k)]);
    };
    // Length keys wait because their rows are mixed with two displays and run in another order
    // than the table: Arm comes before Shoulder there, but after it on screen.
    for (int k = 0; k < kKeyCount; ++k) {
        if (kKeys[k].group != GroupLength)
            addKey(k);
    }
    // The length group's rows: Head, Neck, Back, Shoulder, Arm, Upper Arm.
    doubleSpinBoxHeadLength = MakeDisplay(groupBoxLength, "doubleSpinBoxHeadLength");
    doubleSpinBoxBackLength = MakeDisplay(groupBoxLength, "doubleSpinBoxBackLength");
    addRow(GroupLength, TranslatedInDialog("Head"), nullptr, doubleSpinBoxHeadLength);
    addKey(kNeckLengthKey);
    addRow(GroupLength, TranslatedInDialog("Back"), nullptr, doubleSpinBoxBackLength);
    // Together with kNeckLengthKey these names cover every length key. A new one has to be added
    // here as well, or it gets no slider and spin box although the loops over kKeyCount use them.
    for (const char* name : {"ShoulderWidth", "ArmLength", "UpperArmLength"}) {
        for (int k = 0; k < kKeyCount; ++k) {
            if (qstrcmp(kKeys[k].key, name) == 0)
                addKey(k);
        }
    }

    auto* columns = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->addWidget(groupBoxHeight);
    left->addWidget(groupBoxLength);
    left->addStretch();
    columns->addLayout(left);
    columns->addWidget(groupBoxFatness);
    layout->addLayout(columns);

    groupBoxUnit = new QGroupBox(TranslatedInDialog("Unit"), page);
    groupBoxUnit->setObjectName(QStringLiteral("groupBoxUnit"));
    auto* units = new QHBoxLayout(groupBoxUnit);
    units->setContentsMargins(AvatarSizePage::kGroupMargin, AvatarSizePage::kGroupTitleRoom,
        AvatarSizePage::kGroupMargin, AvatarSizePage::kGroupMargin);
    QRadioButton** buttons[] = {&radioButtonFeet, &radioButtonInch, &radioButtonCentimeter, &radioButtonMilimeter};
    const char* names[] = {"radioButtonFeet", "radioButtonInch", "radioButtonCentimeter", "radioButtonMilimeter"};
    m_UnitGroup = new QButtonGroup(this);
    m_UnitGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = new QRadioButton(TranslatedInDialog(style.unitCaptions[i]), groupBoxUnit);
        (*buttons[i])->setObjectName(QLatin1String(names[i]));
        units->addWidget(*buttons[i]);
        m_UnitGroup->addButton(*buttons[i]);
    }
    units->addStretch();
    layout->addWidget(groupBoxUnit);
    // m_Unit and the checked button have to agree from the start. setChecked does not emit
    // clicked, so OnChangeUnit would not bring them into line.
    m_Unit = UnitCentimetre;
    radioButtonCentimeter->setChecked(true);
    return layout;
}

// ---- connections ----

void AvatarSizePage::ConnectKeySlider(int key)
{
    Tandrel::LinkSignal(
        true, m_KeySliders[static_cast<size_t>(key)], &QSlider::valueChanged, this, kKeys[key].fromSlider);
}

void AvatarSizePage::DisconnectKeySlider(int key)
{
    disconnect(m_KeySliders[static_cast<size_t>(key)], nullptr, this, nullptr);
}

// One list serves both directions, so a widget added here is connected and disconnected alike.
// Refreshes of the page run between a disconnect and a connect; a linked spin box would take each
// displayed value for an edit and commit it, rounded to its decimals.
void AvatarSizePage::LinkSizeWidgets(bool on)
{
    using Tandrel::LinkSignal;
    for (QRadioButton* button : {radioButtonFeet, radioButtonInch, radioButtonMilimeter, radioButtonCentimeter})
        LinkSignal(on, button, &QRadioButton::clicked, this, &AvatarSizePage::OnChangeUnit);
    LinkSignal(on, tableWidgetBodySpace, &QTableWidget::itemSelectionChanged, this, &AvatarSizePage::OnSetBody);
    LinkFileControls(on);
    LinkSignal(on, sliderHeight, &QSlider::valueChanged, this, &AvatarSizePage::OnSetHeightFromSlider);
    LinkSignal(on, sliderFatness, &QSlider::valueChanged, this, &AvatarSizePage::OnSetFatnessFromSlider);
    LinkSignal(on, doubleSpinBoxHeight, &QDoubleSpinBox::valueChanged, this, &AvatarSizePage::OnSetHeightFromSpin);
    LinkSignal(on, doubleSpinBoxFatness, &QDoubleSpinBox::valueChanged, this, &AvatarSizePage::OnSetFatnessFromSpin);
    for (int k = 0; k < kKeyCount; ++k)
        LinkSignal(on, m_KeySliders[static_cast<size_t>(k)], &QSlider::valueChanged, this, kKeys[k].fromSlider);
    for (int k = 0; k < kKeyCount; ++k)
        LinkSignal(on, m_KeySpinBoxes[static_cast<size_t>(k)], &QDoubleSpinBox::valueChanged, this, kKeys[k].fromSpin);
}

void AvatarSizePage::ConnectSizeWidgets()
{
    LinkSizeWidgets(true);
}

void AvatarSizePage::DisconnectSizeWidgets()
{
    LinkSizeWidgets(false);
}

// ---- refreshing ----

void AvatarSizePage::UpdateRanges()
{
    // Has to run with the widgets unlinked and before values are shown. setRange moves a value
    // that falls outside, which would count as an edit, and setValue clamps: with a centimetre
    // range of 150 to 200 still in place, 1700 mm would be shown as 200.
    Avatar& avatar = TheAvatar();
    const auto setRange = [this](QDoubleSpinBox* spin, float minimum, float maximum) {
        spin->setRange(static_cast<double>(Tandrel::ConvertLength(minimum, UnitMillimetre, m_Unit)),
            static_cast<double>(Tandrel::ConvertLength(maximum, UnitMillimetre, m_Unit)));
    };
    setRange(doubleSpinBoxHeight, avatar.GetMinHeight(), avatar.GetMaxHeight());
    setRange(doubleSpinBoxFatness, avatar.GetMinWaist(), avatar.GetMaxWaist());
    for (int k = 0; k < kKeyCount; ++k) {
        float minimum = 0.0f, maximum = 0.0f;
        DefinitionRange(kKeys[k], minimum, maximum);
        setRange(m_KeySpinBoxes[static_cast<size_t>(k)], minimum, maximum);
        if (k == kToNeckKey)
            // The back (to the neck less to the waist) never exceeds the
            // height to the neck.
            setRange(doubleSpinBoxBackLength, 0.0f, maximum);
    }
    const Tandrel::LengthMeasurement& head = avatar.GetHeadLengthRange();
    setRange(doubleSpinBoxHeadLength, head.m_Min, head.m_Max);
}

void AvatarSizePage::ShowTargets()
{
    // The boxes get the targets in the shown unit, the sliders get them in millimetres against
    // millimetre bounds, so a change of unit leaves the slider positions as they are.
    Avatar& avatar = TheAvatar();
    ShowValue(doubleSpinBoxHeight, Tandrel::ConvertLength(avatar.GetTargetHeight(), UnitMillimetre, m_Unit));
    ShowValue(doubleSpinBoxFatness, Tandrel::ConvertLength(avatar.GetTargetWaist(), UnitMillimetre, m_Unit));
    sliderHeight->setValue(SliderPosition(avatar.GetTargetHeight(), avatar.GetMinHeight(), avatar.GetMaxHeight()));
    sliderFatness->setValue(SliderPosition(avatar.GetTargetWaist(), avatar.GetMinWaist(), avatar.GetMaxWaist()));
}

void AvatarSizePage::OnUpdateLengthAndFatnessUI()
{
    const Body& body = TheAvatar().GetBody();
    if (body.m_Lengths.empty())
        return;
    const auto shown
        = [this](float millimetres) { return Tandrel::ConvertLength(millimetres, UnitMillimetre, m_Unit); };
    for (int k = 0; k < kKeyCount; ++k) {
        ShowValue(m_KeySpinBoxes[static_cast<size_t>(k)], shown(Tandrel::MeasurementAt(body, kKeys[k].position)));
        if (k == kNeckLengthKey) {
            ShowValue(doubleSpinBoxBackLength, shown(body.GetWaistToNeck()));
            ShowValue(doubleSpinBoxHeadLength, shown(body.GetHeadLength()));
        }
    }
    // The sliders are set from the body and not from the spin boxes, so the rounding of the boxes
    // does not reach them. The signals have to be off, or a slider's whole step would replace the
    // more exact value just shown in its box.
    for (int k = 0; k < kKeyCount; ++k) {
        float minimum = 0.0f, maximum = 0.0f;
        DefinitionRange(kKeys[k], minimum, maximum);
        m_KeySliders[static_cast<size_t>(k)]->setValue(
            SliderPosition(Tandrel::MeasurementAt(body, kKeys[k].position), minimum, maximum));
    }
}

void AvatarSizePage::UpdateSizeTable()
{
    // Unlinked first, because clearing the table and changing the ranges can emit signals that
    // would select a preset or commit a value. Both ways out link the widgets again.
    DisconnectSizeWidgets();
    UpdateRanges();
    tableWidgetBodySpace->clear();
    Avatar& avatar = TheAvatar();
    if (!avatar.HasSizePresets()) {
        ConnectSizeWidgets();
        return;
    }
    const std::vector<std::vector<Body>>& grid = avatar.GetSizePresets();
    const int rows = static_cast<int>(grid.size());
    // The first row sets the column count; shorter rows are filled up with empty names and longer
    // ones are cut.
    const int columns = static_cast<int>(grid.front().size());
    tableWidgetBodySpace->setRowCount(rows);
    tableWidgetBodySpace->setColumnCount(columns);
    // The table runs upwards: with five rows, preset row 0 sits in table row 4, at the bottom.
    // OnSetBody has to apply the same reversal.
    for (int i = 0; i < rows; ++i)
        tableWidgetBodySpace->setVerticalHeaderItem(rows - 1 - i, new QTableWidgetItem(QString::number(i)));
    for (int i = 0; i < columns; ++i)
        tableWidgetBodySpace->setHorizontalHeaderItem(i, new QTableWidgetItem(QString::number(i)));
    for (int r = 0; r < rows; ++r) {
        const std::vector<Body>& row = grid[static_cast<size_t>(rows - 1 - r)];
        for (int c = 0; c < columns; ++c) {
            const QString name = static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)].m_Name : QString();
            tableWidgetBodySpace->setItem(r, c, new QTableWidgetItem(name));
        }
    }
    ShowTargets();
    OnUpdateLengthAndFatnessUI();
    ConnectSizeWidgets();
}

void AvatarSizePage::SetEnabledGroups(bool enabled)
{
    for (QGroupBox* group : {groupBoxBodySpace, groupBoxHeight, groupBoxLength, groupBoxFatness, groupBoxUnit})
        group->setEnabled(enabled);
}

void AvatarSizePage::showEvent(QShowEvent*)
{
    if (!IsSizePageShown())
        return;
    if (TheAvatar().HasSizePresets()) {
        SetEnabledGroups(true);
        UpdateSizeTable();
        return;
    }
    SetEnabledGroups(false);
    if (ReportsMissingSizeData())
        Tandrel::ShowMessage(TranslatedInDialog("No avatar size data"));
}

// ---- edits ----

void AvatarSizePage::OnChangeUnit()
{
    // m_Unit has to change before the rebuild, which reads it for the ranges and values. The
    // avatar keeps its size, since the rebuild shows the converted numbers with the signals
    // unlinked.
    QAbstractButton* checked = m_UnitGroup->checkedButton();
    if (checked == radioButtonFeet)
        m_Unit = UnitFeet;
    else if (checked == radioButtonInch)
        m_Unit = UnitInch;
    else if (checked == radioButtonCentimeter)
        m_Unit = UnitCentimetre;
    else
        m_Unit = UnitMillimetre;
    UpdateSizeTable();
}

void AvatarSizePage::OnSetBody()
{
    QTableWidgetItem* current = tableWidgetBodySpace->currentItem();
    if (!current)
        return;
    // Has to come before the preset is applied, since it records the size the morph starts from.
    const SizeChangeOrigin start = SizeChangeStart();
    // Turns the table row back into a preset row: row 1 of five is preset row 3.
    TheAvatar().SelectSizePreset(tableWidgetBodySpace->rowCount() - 1 - current->row(), current->column(), true);
    DisconnectSizeWidgets();
    ShowTargets();
    OnUpdateLengthAndFatnessUI();
    ConnectSizeWidgets();
    FollowSizeChange(start);
    RequestRedraw();
}

// Only writes the spin box, whose valueChanged leads on to the commit, so slider and keyboard
// edits share one path. A move that leaves the rounded value the same commits nothing.
void AvatarSizePage::SetSpinFromSlider(int key, int position)
{
    ShowSliderPosition(m_KeySpinBoxes[static_cast<size_t>(key)], position);
}

void AvatarSizePage::OnSetHeightFromSlider(int position)
{
    ShowSliderPosition(doubleSpinBoxHeight, position);
}

void AvatarSizePage::OnSetFatnessFromSlider(int position)
{
    ShowSliderPosition(doubleSpinBoxFatness, position);
}

void AvatarSizePage::CommitMeasurement(int key)
{
    Avatar& avatar = TheAvatar();
    // Without its values the body has nothing the setters may write.
    if (!HasAllValues(avatar.GetBody()))
        return;
    QDoubleSpinBox* spin = m_KeySpinBoxes[static_cast<size_t>(key)];
    const auto millimetres
        = [this, spin] { return Tandrel::ConvertLength(static_cast<float>(spin->value()), m_Unit, UnitMillimetre); };
    const SizeChangeOrigin start = SizeChangeStart();
    avatar.SetMeasurement(kKeys[key].position, millimetres());
    // Only this slider is moved below, so it alone is unlinked. If it stayed linked, it would snap
    // the box to the value of a whole slider step and commit that in place of the typed one.
    DisconnectKeySlider(key);
    float minimum = 0.0f, maximum = 0.0f;
    DefinitionRange(kKeys[key], minimum, maximum);
    m_KeySliders[static_cast<size_t>(key)]->setValue(SliderPosition(millimetres(), minimum, maximum));
    ConnectKeySlider(key);
    if (key == kToNeckKey || key == kToWaistKey)
        ShowValue(
            doubleSpinBoxBackLength, Tandrel::ConvertLength(avatar.GetBody().GetWaistToNeck(), UnitMillimetre, m_Unit));
    FollowSizeChange(start);
    RequestRedraw();
}

void AvatarSizePage::OnSetHeightFromSpin()
{
    Avatar& avatar = TheAvatar();
    const SizeChangeOrigin start = SizeChangeStart();
    avatar.SetTargetHeight(
        Tandrel::ConvertLength(static_cast<float>(doubleSpinBoxHeight->value()), m_Unit, UnitMillimetre));
    // A new target height can alter the single measurements, so all of them are read back from the
    // body with every widget unlinked. The height box itself keeps what the user set.
    DisconnectSizeWidgets();
    sliderHeight->setValue(SliderPosition(avatar.GetTargetHeight(), avatar.GetMinHeight(), avatar.GetMaxHeight()));
    OnUpdateLengthAndFatnessUI();
    ConnectSizeWidgets();
    FollowSizeChange(start);
    RequestRedraw();
}

void AvatarSizePage::OnSetFatnessFromSpin()
{
    Avatar& avatar = TheAvatar();
    const SizeChangeOrigin start = SizeChangeStart();
    avatar.SetTargetWaist(
        Tandrel::ConvertLength(static_cast<float>(doubleSpinBoxFatness->value()), m_Unit, UnitMillimetre));
    // The refresh works as for the height. Leaving the box alone matters more here, because it
    // commits in the middle of typing.
    DisconnectSizeWidgets();
    sliderFatness->setValue(SliderPosition(avatar.GetTargetWaist(), avatar.GetMinWaist(), avatar.GetMaxWaist()));
    OnUpdateLengthAndFatnessUI();
    ConnectSizeWidgets();
    FollowSizeChange(start);
    RequestRedraw();
}

AvatarSizePage::SizeChangeOrigin AvatarSizePage::SizeChangeStart()
{
    Avatar& avatar = TheAvatar();
    Tandrel::View3DBase* view = m_MainFrame ? m_MainFrame->GetView3D() : nullptr;
    const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
    const bool simulationMode = Tandrel::g_RunMode == 1 || Tandrel::g_RunMode == 2;
    // The empty result tells FollowSizeChange to leave the change instant. A morph needs a view,
    // run mode 1 or 2, cloth with vertices, a skin root, presets and a complete body.
    if (!view || !simulationMode || !cloth || cloth->GetVertexCount() == 0 || !avatar.GetSkinRoot()
        || !avatar.HasSizePresets() || !HasAllValues(avatar.GetBody()))
        return {};
    avatar.CollectMeasurements(UnitCentimetre);
    // Recorded before the target of a running morph is applied, so the new morph starts from the
    // size now visible. If the waist is at 75 cm on its way to 80 and the hip is edited, the start
    // holds 75 while the new target keeps 80.
    const SizeChangeOrigin start {avatar.GetCollectedMeasurements(), avatar.GetBody().GetHeadLength()};
    // A change during a morph applies to the size the morph is heading for,
    // not to the size it has reached so far.
    if (avatar.IsSizeMorphActive())
        avatar.ApplySizeMorphTarget(UnitCentimetre);
    return start;
}

void AvatarSizePage::FollowSizeChange(const SizeChangeOrigin& start)
{
    // Has to follow the edit and be given the result of the SizeChangeStart call made before it,
    // because the body's present size is taken as the morph's target.
    Avatar& avatar = TheAvatar();
    MarkSizeChanged();
    if (start.measurements.empty()) {
        // The instant change wins over a morph still on its way.
        avatar.SetSizeMorphActive(false);
        return;
    }
    avatar.CollectMeasurements(UnitCentimetre);
    const std::vector<float> target = avatar.GetCollectedMeasurements();
    // The head length travels separately and in the body's millimetres, while the vectors of the
    // morph are in centimetres.
    const float targetHead = avatar.GetBody().GetHeadLength();
    // The change rebuilt the skin at once and no cloth step saw it: the
    // body goes back to where it started, its head length too, which the
    // measurement vector lacks, so that every step of the morph is a body
    // of one size.
    avatar.GetBody().SetLength(Body::HeadLength, start.headLength);
    avatar.SetMeasurements(start.measurements, UnitCentimetre);
    avatar.SetSizeMorphTarget(target, static_cast<float>(Tandrel::SizeMorphFrameCount()));
    avatar.SetSizeMorphHeadTarget(targetHead);
    // Switched on last, when the start size and both targets are in place.
    avatar.SetSizeMorphActive(true);
    // The main frame and the view need no test here: SizeChangeStart returns measurements only
    // when it has found both.
    Tandrel::View3DBase* view = m_MainFrame->GetView3D();
    view->SetSizeMorphOfCommandLine(false);
    // Switching on again would stop a drape that is running.
    if (!view->IsSimulating())
        view->SetSimulating(true);
}

void AvatarSizePage::MarkSizeChanged()
{
    if (m_MainFrame)
        m_MainFrame->MarkSceneChanged(Tandrel::MainFrameBase::SceneChangeSize);
}

void AvatarSizePage::RequestRedraw()
{
    if (m_MainFrame)
        if (Tandrel::View3DBase* view = m_MainFrame->GetView3D())
            view->Redraw(false);
}

// ---- the size file ----

void AvatarSizePage::SaveSizeFile()
{
    // The timer is stopped while the chooser is open. The restart below also runs after a
    // cancelled choice, which arrives as an empty path.
    if (m_MainFrame)
        m_MainFrame->RefreshViewsAndStopTimer();
    const QString path = ChooseAvatarSizingFile(this, TranslatedInDialog("Save File"), kSizeFileFilter, true);
    if (!path.isEmpty())
        TheAvatar().SaveAvatarSizeFile(path);
    if (m_MainFrame)
        m_MainFrame->RefreshViewsAndStartTimer();
}

void AvatarSizePage::LoadSizeFile()
{
    if (m_MainFrame)
        m_MainFrame->RefreshViewsAndStopTimer();
    const QString path = ChooseAvatarSizingFile(this, TranslatedInDialog("Open File"), kSizeFileFilter, false);
    Avatar& avatar = TheAvatar();
    if (!path.isEmpty()) {
        if (avatar.LoadAvatarSizeFile(path, true))
            MarkSizeChanged();
        // Asks the avatar and not the result of the load: a page disabled for lack of presets is
        // enabled here, and after a failed load any presets the avatar holds are shown again.
        if (avatar.HasSizePresets()) {
            SetEnabledGroups(true);
            UpdateSizeTable();
            RequestRedraw();
        }
    }
    if (m_MainFrame)
        m_MainFrame->RefreshViewsAndStartTimer();
}

QString ChooseAvatarSizingFile(QWidget* parent, const QString& caption, const char* filter, bool save)
{
    return Tandrel::RunFileChooserIn(parent, caption, "Path", "LastAvatarSizingFilePath", QLatin1String(filter), save);
}
