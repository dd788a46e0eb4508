#include "Dialogs/DialogCreateRectangle.h"

#include "Dialogs/InputDialogSupport.h"

#include <QDoubleSpinBox>
#include <QGridLayout>

namespace {

constexpr double kSmallest = 1.0;
constexpr double kLargest = 10000.0;

} // namespace

DialogCreateRectangle::DialogCreateRectangle(
    QWidget* parent, const QString& title, float width, float height, bool constrainProportions)
    : QDialog(parent)
    , m_Width(width)
    , m_Height(height)
    , m_ConstrainProportions(constrainProportions)
{
    setObjectName(QStringLiteral("CreateRect"));
    setWindowTitle(title.isEmpty() ? tr("Create Rectangle") : title);
    auto* layout = new QGridLayout(this);
    m_WidthBox = Tandrel::AddLengthRow(*layout, 0, tr("Width"), "RectWidth", kSmallest, kLargest, width);
    m_HeightBox = Tandrel::AddLengthRow(*layout, 1, tr("Height"), "RectHeight", kSmallest, kLargest, height);
    m_WidthBox->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_HeightBox->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    Tandrel::FinishInputDialog(*this, *layout);
    connect(this, &QDialog::accepted, this, &DialogCreateRectangle::SetValue);
}

void DialogCreateRectangle::SetValue()
{
    m_Width = m_WidthBox->value();
    m_Height = m_HeightBox->value();
}
