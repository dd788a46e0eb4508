#include "PropertyBrowser/Editors/QtSliderAndDoubleSpinEditWidget.h"

#include "PropertyBrowser/Editors/EditorWidgetLayout.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSlider>

namespace {
const int kBoxWidth = 45;
const int kSliderMaximumWidth = 1900;
const int kSliderInitialLimit = 500;
const int kLastPosition = 99;
} // namespace

QtSliderAndDoubleSpinEditWidget::QtSliderAndDoubleSpinEditWidget(QWidget* parent)
    : QWidget(parent)
    , m_Slider(new QSlider(Qt::Horizontal))
    , m_SpinBox(new QDoubleSpinBox)
{
    QHBoxLayout* layout = EditorWidgets::MakeRowLayout(this);
    m_SpinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_SpinBox->setRange(0, kLastPosition);
    m_SpinBox->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_SpinBox->setFixedWidth(kBoxWidth);
    m_SpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    layout->addWidget(m_SpinBox);
    m_Slider->setMaximumWidth(kSliderMaximumWidth);
    m_Slider->setRange(-kSliderInitialLimit, kSliderInitialLimit);
    m_Slider->setTickInterval(1);
    m_Slider->installEventFilter(this);
    m_Slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_Slider);
}

void QtSliderAndDoubleSpinEditWidget::setValue(double spinValue, int sliderPosition, QtProperty*)
{
    m_SpinBox->setValue(spinValue);
    m_Slider->setValue(sliderPosition);
}

void QtSliderAndDoubleSpinEditWidget::setRange(int minimum, int maximum)
{
    m_Slider->setRange(minimum, maximum);
}

bool QtSliderAndDoubleSpinEditWidget::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_Slider && EditorWidgets::PassKeysAndWheel(event))
        return true;
    return QWidget::eventFilter(object, event);
}
