#include "Dialogs/DialogCreateRectangle.h"

#include "Dialogs/ClickLabel.h"
#include "Dialogs/InputDialogSupport.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QPixmap>
#include <QSignalBlocker>

namespace {

constexpr double kSmallest = 1.0;
constexpr double kLargest = 10000.0;
constexpr int kLinkWidth = 20;
constexpr int kLinkMinimumHeight = 30;
constexpr int kLinkMaximumHeight = 50;
const QSize kDialogSize(200, 150);

// A side of 0 (an image that could not be read) gives no ratio: the link
// then keeps the sides equal.
double Ratio(float numerator, float denominator)
{
    if (numerator == 0.0f || denominator == 0.0f)
        return 1.0;
    return static_cast<float>(numerator / denominator);
}

} // namespace

DialogCreateRectangle::DialogCreateRectangle(
    QWidget* parent, const QString& title, float width, float height, bool constrainProportions)
    : QDialog(parent)
    , m_Width(width)
    , m_Height(height)
    , m_WidthPerHeight(Ratio(width, height))
    , m_HeightPerWidth(Ratio(height, width))
    , m_ConstrainProportions(constrainProportions)
{
    setObjectName(QStringLiteral("CreateRect"));
    setWindowTitle(title.isEmpty() ? tr("Create Rectangle") : title);
    auto* layout = new QGridLayout(this);
    m_WidthBox = Tandrel::AddLengthRow(*layout, 0, tr("Width"), "RectWidth", kSmallest, kLargest, width);
    m_HeightBox = Tandrel::AddLengthRow(*layout, 1, tr("Height"), "RectHeight", kSmallest, kLargest, height);
    m_WidthBox->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_HeightBox->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_Link = new ClickLabel(this);
    m_Link->setObjectName(QStringLiteral("constrainProportions"));
    m_Link->setFixedWidth(kLinkWidth);
    m_Link->setMinimumHeight(kLinkMinimumHeight);
    m_Link->setMaximumHeight(kLinkMaximumHeight);
    m_Link->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Link, 0, 3, 2, 1);
    ShowLink();
    Tandrel::FinishInputDialog(*this, *layout);
    setFixedSize(kDialogSize);
    // Connected last, so that the initial values run no slot.
    connect(this, &QDialog::accepted, this, &DialogCreateRectangle::SetValue);
    connect(m_WidthBox, &QDoubleSpinBox::valueChanged, this, &DialogCreateRectangle::OnChangeWidth);
    connect(m_HeightBox, &QDoubleSpinBox::valueChanged, this, &DialogCreateRectangle::OnChangeHeight);
    connect(m_Link, &ClickLabel::clicked, this, &DialogCreateRectangle::SetConstrainProportions);
}

void DialogCreateRectangle::SetValue()
{
    TakeBoxValues();
}

void DialogCreateRectangle::TakeBoxValues()
{
    m_Width = m_WidthBox->value();
    m_Height = m_HeightBox->value();
}

void DialogCreateRectangle::ShowLink()
{
    m_Link->setPixmap(QPixmap(m_ConstrainProportions ? QStringLiteral(":/TandrelKeldar/Resources/Icon/link.png")
                                                     : QStringLiteral(":/TandrelKeldar/Resources/Icon/delink.png")));
}

void DialogCreateRectangle::SetConstrainProportions()
{
    m_ConstrainProportions = !m_ConstrainProportions;
    if (m_ConstrainProportions) {
        m_WidthPerHeight = m_WidthBox->value() / m_HeightBox->value();
        m_HeightPerWidth = m_HeightBox->value() / m_WidthBox->value();
    }
    ShowLink();
}

void DialogCreateRectangle::OnChangeWidth()
{
    if (m_ConstrainProportions) {
        const QSignalBlocker block(m_HeightBox);
        m_HeightBox->setValue(m_WidthBox->value() * m_HeightPerWidth);
    }
    TakeBoxValues();
}

void DialogCreateRectangle::OnChangeHeight()
{
    if (m_ConstrainProportions) {
        const QSignalBlocker block(m_WidthBox);
        m_WidthBox->setValue(m_HeightBox->value() * m_WidthPerHeight);
    }
    TakeBoxValues();
}
