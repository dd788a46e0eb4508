#include "Dialogs/DialogCreateCircle.h"

#include "Dialogs/InputDialogSupport.h"

#include <QDoubleSpinBox>
#include <QGridLayout>

#include <limits>

DialogCreateCircle::DialogCreateCircle(QWidget* parent, float radius, float centreX, float centreY)
    : QDialog(parent)
    , m_Radius(radius)
    , m_CenterX(centreX)
    , m_CenterY(centreY)
{
    setObjectName(QStringLiteral("CircleDialog"));
    setWindowTitle(tr("Circle Creation"));
    const double largest = std::numeric_limits<float>::max();
    auto* layout = new QGridLayout(this);
    m_RadiusBox = Tandrel::AddLengthRow(*layout, 0, tr("Radius"), "lineEdit_Radius", 1.0, largest, radius);
    m_XBox = Tandrel::AddLengthRow(*layout, 1, tr("X"), "lineEdit_X", -largest, largest, centreX);
    m_YBox = Tandrel::AddLengthRow(*layout, 2, tr("Y"), "lineEdit_Y", -largest, largest, centreY);
    Tandrel::FinishInputDialog(*this, *layout);
    connect(this, &QDialog::accepted, this, &DialogCreateCircle::SetValue);
}

void DialogCreateCircle::SetValue()
{
    m_Radius = static_cast<float>(m_RadiusBox->value());
    m_CenterX = static_cast<float>(m_XBox->value());
    m_CenterY = static_cast<float>(m_YBox->value());
}
