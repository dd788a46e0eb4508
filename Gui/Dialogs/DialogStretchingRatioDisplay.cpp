/*
 * Lets the user set up the cloth's stress or strain map, with the settings held in
 * Tandrel::g_Library rather than in the dialog. Showing the window runs LoadFromGlobals, which
 * fills the widgets from the library with the slots disconnected and then connects them. A slot
 * writes its change to the library and asks for a 3D redraw; a change of mode or unit also reloads
 * the widgets, because the suffix, decimals and numbers depend on it. Pressure bounds are held in
 * kilopascals and strain bounds as ratios, so both are converted on the way in and out.
 */
#include "Dialogs/DialogStretchingRatioDisplay.h"

#include "Dialogs/NamedWidget.h"
#include "Dialogs/TitleBar.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QSize kInitialSize(217, 272);
// The scene root's stress-map flag: 1 stress, 0 strain.
constexpr int kStressMap = 1;
constexpr int kStrainMap = 0;
// How far an edited bound stops short of the other: kPa, and a strain
// ratio of one percentage point.
constexpr float kStressGap = 1.0f;
constexpr double kStrainGap = 0.01;
constexpr float kPercent = 100.0f;
constexpr int kStressDecimals = 2;
constexpr int kStrainDecimals = 1;

// Asked anew at each use, so the branches follow the library's mode and not the radio buttons. A
// value other than 1 counts as strain.
bool ShowsStress()
{
    return Tandrel::g_Library.GetStressDisplayMode() == kStressMap;
}

// A unit that is neither of the first two falls to mmHg, the same default as for the radio buttons
// in LoadFromGlobals.
QString UnitSuffix(int unit)
{
    switch (unit) {
    case Tandrel::PressureUnitKilopascal:
        return QStringLiteral(" kPa");
    case Tandrel::PressureUnitGramForcePerSquareCentimetre:
        return QStringLiteral(" gf/cm2");
    default:
        return QStringLiteral(" mmHg");
    }
}

QDoubleSpinBox* MakeBoundBox(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(-DialogStretchingRatioDisplay::kBoundLimit, DialogStretchingRatioDisplay::kBoundLimit);
    box->setDecimals(kStrainDecimals);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // valueChanged waits until the entry is finished. Otherwise, with a minimum of 100 kPa, the
    // first digit of 150 would count as a maximum of 1 and be replaced by 101 at once.
    box->setKeyboardTracking(false);
    box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return box;
}

} // namespace

using Tandrel::Named;

DialogStretchingRatioDisplay::DialogStretchingRatioDisplay(QWidget* parent, Tandrel::MainFrameBase* mainFrame)
    : QDialog(parent)
    , m_MainFrame(mainFrame)
{
    // The form comes first because the button groups below need its radio buttons. The setting
    // slots are not connected here; the first showing does that through LoadFromGlobals.
    BuildForm();
    m_TitleBar = Tandrel::InstallTitleBar(this);
    // The narrow form must not cut its own title.
    setMinimumWidth(m_TitleBar->sizeHint().width());
    m_TypeGroup = new QButtonGroup(this);
    m_TypeGroup->addButton(radioButtonStress);
    m_TypeGroup->addButton(radioButtonStrain);
    m_UnitGroup = new QButtonGroup(this);
    for (QRadioButton* button : {radioButton_kPa, radioButton_gfcm2, radioButton_mmHg})
        m_UnitGroup->addButton(button);
    hide();
}

DialogStretchingRatioDisplay::~DialogStretchingRatioDisplay() = default;

// Leaves the widgets without settings: no type or unit is chosen until LoadFromGlobals runs.
void DialogStretchingRatioDisplay::BuildForm()
{
    setObjectName(QStringLiteral("DialogStretchingRatioDisplay"));
    setWindowTitle(tr("Stress/Strain Map Preference"));
    resize(kInitialSize);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    groupBox = Named(new QGroupBox(tr("Type and Range"), this), "groupBox");
    auto* range = new QGridLayout(groupBox);
    radioButtonStress = Named(new QRadioButton(tr("Stress"), groupBox), "radioButtonStress");
    radioButtonStrain = Named(new QRadioButton(tr("Strain"), groupBox), "radioButtonStrain");
    doubleSpinBoxMin = MakeBoundBox(groupBox, "doubleSpinBoxMin");
    doubleSpinBoxMin->setFocusPolicy(Qt::WheelFocus);
    doubleSpinBoxMax = MakeBoundBox(groupBox, "doubleSpinBoxMax");
    range->addWidget(radioButtonStress, 0, 0);
    range->addWidget(radioButtonStrain, 0, 1);
    range->addWidget(Named(new QLabel(tr("Min"), groupBox), "label"), 1, 0);
    range->addWidget(doubleSpinBoxMin, 1, 1);
    range->addWidget(Named(new QLabel(tr("Max"), groupBox), "label_2"), 2, 0);
    range->addWidget(doubleSpinBoxMax, 2, 1);
    layout->addWidget(groupBox);

    groupBox_3 = Named(new QGroupBox(tr("Unit"), this), "groupBox_3");
    auto* units = new QHBoxLayout(groupBox_3);
    radioButton_kPa = Named(new QRadioButton(tr("kPa"), groupBox_3), "radioButton_kPa");
    radioButton_gfcm2 = Named(new QRadioButton(tr("gf/cm2"), groupBox_3), "radioButton_gfcm2");
    radioButton_mmHg = Named(new QRadioButton(tr("mmHg"), groupBox_3), "radioButton_mmHg");
    for (QRadioButton* button : {radioButton_kPa, radioButton_gfcm2, radioButton_mmHg})
        units->addWidget(button);
    layout->addWidget(groupBox_3);

    groupBox_2 = Named(new QGroupBox(tr("Display"), this), "groupBox_2");
    auto* display = new QVBoxLayout(groupBox_2);
    checkBoxWeftStretching = Named(new QCheckBox(tr("Weft"), groupBox_2), "checkBoxWeftStretching");
    checkBoxWarpStretching = Named(new QCheckBox(tr("Warp"), groupBox_2), "checkBoxWarpStretching");
    checkBoxShearing = Named(new QCheckBox(tr("Shearing"), groupBox_2), "checkBoxShearing");
    for (QCheckBox* box : {checkBoxWeftStretching, checkBoxWarpStretching, checkBoxShearing})
        display->addWidget(box);
    layout->addWidget(groupBox_2);

    // The unit applies to the stress map only.
    connect(radioButtonStress, &QRadioButton::toggled, groupBox_3, &QWidget::setEnabled);
    // Both connections are needed: neither type is checked at first, so loading a strain map makes
    // only the strain button signal, and that must disable the units. DisconnectWidgets leaves the
    // two alone, so the group also follows a load.
    connect(radioButtonStrain, &QRadioButton::toggled, groupBox_3, &QWidget::setDisabled);
}

// The radio buttons use clicked, which setChecked does not emit. The spin boxes and check boxes
// use signals that setValue and setChecked do emit, so code that writes to them has to disconnect
// first. UniqueConnection keeps a repeated call from doubling a slot.
void DialogStretchingRatioDisplay::ConnectWidgets()
{
    constexpr auto unique = Qt::UniqueConnection;
    connect(radioButtonStress, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClickStress, unique);
    connect(radioButtonStrain, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClickStrain, unique);
    connect(radioButton_kPa, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClick_kPa, unique);
    connect(radioButton_gfcm2, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClick_gfcm2, unique);
    connect(radioButton_mmHg, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClick_mmHg, unique);
    connect(doubleSpinBoxMin, &QDoubleSpinBox::valueChanged, this, &DialogStretchingRatioDisplay::OnChangeMin, unique);
    connect(doubleSpinBoxMax, &QDoubleSpinBox::valueChanged, this, &DialogStretchingRatioDisplay::OnChangeMax, unique);
    connect(
        checkBoxWeftStretching, &QCheckBox::toggled, this, &DialogStretchingRatioDisplay::OnSetWeftStretching, unique);
    connect(
        checkBoxWarpStretching, &QCheckBox::toggled, this, &DialogStretchingRatioDisplay::OnSetWarpStretching, unique);
    connect(checkBoxShearing, &QCheckBox::toggled, this, &DialogStretchingRatioDisplay::OnSetShearing, unique);
}

// Must match ConnectWidgets pair by pair; a value slot left connected would treat numbers written
// by the program as typed by the user.
void DialogStretchingRatioDisplay::DisconnectWidgets()
{
    disconnect(radioButtonStress, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClickStress);
    disconnect(radioButtonStrain, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClickStrain);
    disconnect(radioButton_kPa, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClick_kPa);
    disconnect(radioButton_gfcm2, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClick_gfcm2);
    disconnect(radioButton_mmHg, &QRadioButton::clicked, this, &DialogStretchingRatioDisplay::OnClick_mmHg);
    disconnect(doubleSpinBoxMin, &QDoubleSpinBox::valueChanged, this, &DialogStretchingRatioDisplay::OnChangeMin);
    disconnect(doubleSpinBoxMax, &QDoubleSpinBox::valueChanged, this, &DialogStretchingRatioDisplay::OnChangeMax);
    disconnect(checkBoxWeftStretching, &QCheckBox::toggled, this, &DialogStretchingRatioDisplay::OnSetWeftStretching);
    disconnect(checkBoxWarpStretching, &QCheckBox::toggled, this, &DialogStretchingRatioDisplay::OnSetWarpStretching);
    disconnect(checkBoxShearing, &QCheckBox::toggled, this, &DialogStretchingRatioDisplay::OnSetShearing);
}

void DialogStretchingRatioDisplay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    LoadFromGlobals();
}

// The decimals are set before the values, so that a value is rounded only
// to the decimals it is shown with.
void DialogStretchingRatioDisplay::LoadFromGlobals()
{
    // With the slots connected, setValue would write rounded numbers back: a stored 12.3456 kPa
    // would be shown as 12.35 and then stored as that.
    DisconnectWidgets();
    const Tandrel::Library& library = Tandrel::g_Library;
    if (ShowsStress()) {
        const QString suffix = UnitSuffix(library.GetPressureUnit());
        for (QDoubleSpinBox* box : {doubleSpinBoxMin, doubleSpinBoxMax}) {
            box->setSuffix(suffix);
            box->setDecimals(kStressDecimals);
        }
        doubleSpinBoxMin->setValue(library.FromKilopascal(library.GetPressureMinimum()));
        doubleSpinBoxMax->setValue(library.FromKilopascal(library.GetPressureMaximum()));
    } else {
        for (QDoubleSpinBox* box : {doubleSpinBoxMin, doubleSpinBoxMax}) {
            box->setSuffix(QStringLiteral(" %"));
            box->setDecimals(kStrainDecimals);
        }
        // Strain is held as a ratio and shown in percent: 0.05 becomes 5.0 %.
        doubleSpinBoxMin->setValue(library.GetStrainMinimum() * kPercent);
        doubleSpinBoxMax->setValue(library.GetStrainMaximum() * kPercent);
    }
    checkBoxWeftStretching->setChecked(library.GetShowWeft());
    checkBoxWarpStretching->setChecked(library.GetShowWarp());
    checkBoxShearing->setChecked(library.GetShowShear());
    (ShowsStress() ? radioButtonStress : radioButtonStrain)->setChecked(true);
    // The unit is checked in strain mode too, so the choice is already right when the group is
    // enabled again.
    switch (library.GetPressureUnit()) {
    case Tandrel::PressureUnitKilopascal:
        radioButton_kPa->setChecked(true);
        break;
    case Tandrel::PressureUnitGramForcePerSquareCentimetre:
        radioButton_gfcm2->setChecked(true);
        break;
    default:
        radioButton_mmHg->setChecked(true);
        break;
    }
    // Comes last, when every widget has its value.
    ConnectWidgets();
}

// The mode is written before the reload, because LoadFromGlobals asks the library which bounds,
// suffix and decimals to show. Stress and strain have separate bounds, so the boxes change to the
// other pair.
void DialogStretchingRatioDisplay::OnClickStress()
{
    Tandrel::g_Library.SetStressDisplayMode(kStressMap);
    LoadFromGlobals();
    Redraw();
}

void DialogStretchingRatioDisplay::OnClickStrain()
{
    Tandrel::g_Library.SetStressDisplayMode(kStrainMap);
    LoadFromGlobals();
    Redraw();
}

// Only the unit is written here; the bounds are held in kilopascals, and the reload shows them in
// the new unit.
void DialogStretchingRatioDisplay::SetPressureUnit(int unit)
{
    Tandrel::g_Library.SetPressureUnit(unit);
    LoadFromGlobals();
    Redraw();
}

void DialogStretchingRatioDisplay::OnClick_kPa()
{
    SetPressureUnit(Tandrel::PressureUnitKilopascal);
}

void DialogStretchingRatioDisplay::OnClick_gfcm2()
{
    SetPressureUnit(Tandrel::PressureUnitGramForcePerSquareCentimetre);
}

void DialogStretchingRatioDisplay::OnClick_mmHg()
{
    SetPressureUnit(Tandrel::PressureUnitMillimetreOfMercury);
}

// For a bound that a slot has just corrected: without the disconnection, setValue would call that
// slot again from within itself. It ends with all ten slots connected, whatever the state before.
void DialogStretchingRatioDisplay::ShowBound(QDoubleSpinBox* box, double value)
{
    DisconnectWidgets();
    box->setValue(value);
    ConnectWidgets();
}

// The value arrives in the unit shown, or in percent, and is brought to the stored form before it
// is compared.
void DialogStretchingRatioDisplay::OnChangeMin(double value)
{
    Tandrel::Library& library = Tandrel::g_Library;
    if (ShowsStress()) {
        const float maximum = library.GetPressureMaximum();
        const float typed = library.ToKilopascal(static_cast<float>(value));
        // With kPa shown and a maximum of 100, typing 120 stores 99 and puts 99.00 in the box. An
        // equal value is stopped as well, which leaves a range of 1 kPa.
        if (typed >= maximum) {
            library.SetPressureRange(maximum - kStressGap, maximum);
            ShowBound(doubleSpinBoxMin, library.FromKilopascal(library.GetPressureMinimum()));
        } else {
            // The box already shows the accepted bound, so only the library is written.
            library.SetPressureRange(typed, maximum);
        }
    } else {
        const float maximum = library.GetStrainMaximum();
        const double ratio = value * 0.01;
        // With a maximum of 0.20, typing 25 gives a ratio of 0.25, so 0.19 is stored and 19.0 %
        // shown.
        if (ratio >= maximum) {
            library.SetStrainRange(static_cast<float>(maximum - kStrainGap), maximum);
            ShowBound(doubleSpinBoxMin, library.GetStrainMinimum() * kPercent);
        } else {
            library.SetStrainRange(static_cast<float>(ratio), maximum);
        }
    }
    Redraw();
}

void DialogStretchingRatioDisplay::OnChangeMax(double value)
{
    Tandrel::Library& library = Tandrel::g_Library;
    if (ShowsStress()) {
        const float minimum = library.GetPressureMinimum();
        const float typed = library.ToKilopascal(static_cast<float>(value));
        // With kPa shown and a minimum of 100, typing 80 stores a maximum of 101, which is then
        // read back from the library into the box.
        if (minimum >= typed) {
            library.SetPressureRange(minimum, minimum + kStressGap);
            ShowBound(doubleSpinBoxMax, library.FromKilopascal(library.GetPressureMaximum()));
        } else {
            library.SetPressureRange(minimum, typed);
        }
    } else {
        const float minimum = library.GetStrainMinimum();
        const double ratio = value * 0.01;
        // With a minimum of 0.05, typing 3 gives a ratio of 0.03, so the maximum becomes 0.06 and
        // the box shows 6.0 %.
        if (minimum >= ratio) {
            library.SetStrainRange(minimum, static_cast<float>(minimum + kStrainGap));
            ShowBound(doubleSpinBoxMax, library.GetStrainMaximum() * kPercent);
        } else {
            library.SetStrainRange(minimum, static_cast<float>(ratio));
        }
    }
    Redraw();
}

// SetShowStrains takes weft, warp and shear together, so each of these three slots passes its own
// new state and hands back the other two as the library has them.
void DialogStretchingRatioDisplay::OnSetWeftStretching(bool on)
{
    Tandrel::Library& library = Tandrel::g_Library;
    library.SetShowStrains(on, library.GetShowWarp(), library.GetShowShear());
    Redraw();
}

// The new state goes in second place. The order has to be kept, since swapped flags would still
// compile.
void DialogStretchingRatioDisplay::OnSetWarpStretching(bool on)
{
    Tandrel::Library& library = Tandrel::g_Library;
    library.SetShowStrains(library.GetShowWeft(), on, library.GetShowShear());
    Redraw();
}

void DialogStretchingRatioDisplay::OnSetShearing(bool on)
{
    Tandrel::Library& library = Tandrel::g_Library;
    library.SetShowStrains(library.GetShowWeft(), library.GetShowWarp(), on);
    Redraw();
}

// Does nothing without a main frame or while that has no 3D view; the setting is already in the
// library by then.
void DialogStretchingRatioDisplay::Redraw()
{
    if (m_MainFrame == nullptr)
        return;
    if (Tandrel::View3DBase* view = m_MainFrame->GetView3D())
        view->Redraw(false);
}
