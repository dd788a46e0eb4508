/*
 * Builds a small form with a distance box and a length box, hides the row the current tool does
 * not use, and copies the typed values into the members when the dialog is accepted. For tool 9
 * both rows stay, and an edit in one box recomputes the other from the members, which keep their
 * opening values while the user types.
 */
#include "Dialogs/DialogTranslate.h"

#include "Dialogs/InputDialogSupport.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr double kDistanceLimit = 10000.0;
constexpr double kLengthLimit = 100000.0;
constexpr int kSeamEditTool = 9;
const QSize kDialogSize(171, 138);

bool ShowsOnlyLength(int toolMode)
{
    return toolMode == 5 || toolMode == 6;
}

bool ShowsOnlyDistance(int toolMode)
{
    return toolMode == 7 || toolMode == 14;
}

void HideRow(QGridLayout& layout, int row)
{
    // Empty cells give a null item and are skipped. Items that are found must be widgets, since
    // widget() returns null for a nested layout.
    for (int column = 0; column < 3; ++column) {
        if (QLayoutItem* item = layout.itemAtPosition(row, column))
            item->widget()->hide();
    }
}

} // namespace

DialogTranslate::DialogTranslate(QWidget* parent, float length, float distance, int toolMode)
    : QDialog(parent)
    , m_Length(length)
    , m_Distance(distance)
    , m_ToolMode(toolMode)
{
    setObjectName(QStringLiteral("Translate"));
    setWindowTitle(toolMode == 6 ? tr("Create Seam Line") : tr("Translation"));
    resize(kDialogSize);
    setMinimumSize(kDialogSize);
    auto* layout = new QGridLayout(this);
    m_DistanceBox
        = Tandrel::AddLengthRow(*layout, 0, tr("Distance"), "distanceSpinBox", -kDistanceLimit, kDistanceLimit, 0.0);
    m_LengthBox = Tandrel::AddLengthRow(*layout, 1, tr("Length"), "lengthSpinBox", -kLengthLimit, kLengthLimit, 0.0);
    // The decimals are set before the values, so both boxes round to a tenth: 12.34 is held, and
    // read back on OK, as 12.3.
    m_DistanceBox->setDecimals(1);
    m_LengthBox->setDecimals(1);
    // The hidden box keeps the value it was built with, and OnChangeDistance still reads it on OK,
    // so only the getter for the visible row is meaningful for these tools.
    if (ShowsOnlyLength(toolMode)) {
        HideRow(*layout, 0);
        m_LengthBox->setValue(length);
    } else if (ShowsOnlyDistance(toolMode)) {
        HideRow(*layout, 1);
        m_DistanceBox->setValue(distance);
    } else {
        // The boxes start with magnitudes; the sign of the distance survives in m_AddDistance.
        m_LengthBox->setValue(std::fabs(length));
        m_DistanceBox->setValue(std::fabs(distance));
        m_AddDistance = distance >= 0.0f;
    }
    Tandrel::FinishInputDialog(*this, *layout);
    // Connected last, so that the initial values run no slot.
    connect(this, &QDialog::accepted, this, &DialogTranslate::OnChangeDistance);
    connect(m_DistanceBox, &QDoubleSpinBox::valueChanged, this, &DialogTranslate::OnChangeInputDistanceValue);
    connect(m_LengthBox, &QDoubleSpinBox::valueChanged, this, &DialogTranslate::OnChangeInputTotalLengthValue);
}

void DialogTranslate::OnChangeDistance()
{
    if (m_DistanceBox->hasAcceptableInput())
        m_Length = static_cast<float>(m_LengthBox->value());
    if (m_DistanceBox->hasAcceptableInput() && m_LengthBox->hasAcceptableInput()) {
        m_Distance = static_cast<float>(m_DistanceBox->value());
        m_Length = static_cast<float>(m_LengthBox->value());
    }
    update();
}

void DialogTranslate::OnChangeInputDistanceValue(double distance)
{
    if (m_ToolMode != kSeamEditTool)
        return;
    const float d = static_cast<float>(distance);
    // With length 120 and distance 20 the base is 100, so typing 35 gives 135. With length 80 and
    // distance -20 the base is again 100, and 35 gives 65.
    const float length = m_AddDistance ? m_Length - m_Distance + d : m_Length - m_Distance - d;
    // Without the blocker, this write would run the length handler, which would write back into
    // the box being typed in.
    const QSignalBlocker block(m_LengthBox);
    m_LengthBox->setValue(length);
}

void DialogTranslate::OnChangeInputTotalLengthValue(double length)
{
    if (m_ToolMode != kSeamEditTool)
        return;
    const QSignalBlocker block(m_DistanceBox);
    m_DistanceBox->setValue(length - m_Length + m_Distance);
}
