#include "Dialogs/DialogTranslate.h"

#include "Dialogs/InputDialogSupport.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr double kDistanceLimit = 10000.0;
constexpr double kLengthLimit = 100000.0;

void HideRow(QGridLayout& layout, int row)
{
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
    auto* layout = new QGridLayout(this);
    m_DistanceBox
        = Tandrel::AddLengthRow(*layout, 0, tr("Distance"), "distanceSpinBox", -kDistanceLimit, kDistanceLimit, 0.0);
    m_LengthBox = Tandrel::AddLengthRow(*layout, 1, tr("Length"), "lengthSpinBox", -kLengthLimit, kLengthLimit, 0.0);
    m_DistanceBox->setDecimals(1);
    m_LengthBox->setDecimals(1);
    if (toolMode == 5 || toolMode == 6) {
        HideRow(*layout, 0);
        m_LengthBox->setValue(length);
    } else if (toolMode == 7 || toolMode == 14) {
        HideRow(*layout, 1);
        m_DistanceBox->setValue(distance);
    } else {
        m_LengthBox->setValue(std::fabs(length));
        m_DistanceBox->setValue(std::fabs(distance));
    }
    Tandrel::FinishInputDialog(*this, *layout);
    connect(this, &QDialog::accepted, this, &DialogTranslate::OnChangeDistance);
}

void DialogTranslate::OnChangeDistance()
{
    m_Distance = static_cast<float>(m_DistanceBox->value());
    m_Length = static_cast<float>(m_LengthBox->value());
}
