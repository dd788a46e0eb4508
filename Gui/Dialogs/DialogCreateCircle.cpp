#include "Dialogs/DialogCreateCircle.h"

#include "Dialogs/InputDialogSupport.h"

#include <QDoubleSpinBox>
#include <QGridLayout>

#include <limits>

namespace {

const QSize kDialogSize(182, 142);

} // namespace

DialogCreateCircle::DialogCreateCircle(QWidget* parent, float radius, float centreX, float centreY)
    : QDialog(parent)
    , m_Radius(radius)
    , m_CenterX(centreX)
    , m_CenterY(centreY)
{
    setObjectName(QStringLiteral("CircleDialog"));
    setWindowTitle(tr("Circle Creation"));
    resize(kDialogSize);
    const double largest = std::numeric_limits<float>::max();
    auto* layout = new QGridLayout(this);
    m_RadiusBox = Tandrel::AddLengthRow(*layout, 0, tr("Radius"), "lineEdit_Radius", 1.0, largest, radius);
    m_XBox = Tandrel::AddLengthRow(*layout, 1, tr("X"), "lineEdit_X", -largest, largest, centreX);
    m_YBox = Tandrel::AddLengthRow(*layout, 2, tr("Y"), "lineEdit_Y", -largest, largest, centreY);
    Tandrel::FinishInputDialog(*this, *layout);
    connect(m_RadiusBox, &QDoubleSpinBox::editingFinished, this, &DialogCreateCircle::OnChangeRadius);
    connect(m_XBox, &QDoubleSpinBox::editingFinished, this, &DialogCreateCircle::OnChangeX);
    connect(m_YBox, &QDoubleSpinBox::editingFinished, this, &DialogCreateCircle::OnChangeY);
    connect(this, &QDialog::accepted, this, &DialogCreateCircle::SetValue);
}

void DialogCreateCircle::OnChangeRadius()
{
    if (!m_RadiusBox->hasAcceptableInput())
        return;
    m_Radius = static_cast<float>(m_RadiusBox->value());
    update();
}

void DialogCreateCircle::OnChangeX()
{
    m_CenterX = static_cast<float>(m_XBox->value());
    update();
}

void DialogCreateCircle::OnChangeY()
{
    m_CenterY = static_cast<float>(m_YBox->value());
    update();
}

void DialogCreateCircle::SetValue()
{
    OnChangeRadius();
    OnChangeX();
    OnChangeY();
}
