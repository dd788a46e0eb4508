#include "PropertyBrowser/Editors/QtSliderAndSpinEditWidget.h"

#include "PropertyBrowser/Editors/EditorWidgetLayout.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QSpinBox>

namespace {
const int kBoxWidth = 45;
const int kSliderMaximumWidth = 1900;
const int kInitialLimit = 500;
} // namespace

QtSliderAndSpinEditWidget::QtSliderAndSpinEditWidget(QWidget* parent)
    : QWidget(parent)
    , m_Slider(new QSlider(Qt::Horizontal))
    , m_SpinBox(new QSpinBox)
{
    QHBoxLayout* layout = EditorWidgets::MakeRowLayout(this);
    m_SpinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_SpinBox->setRange(-kInitialLimit, kInitialLimit);
    m_SpinBox->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_SpinBox->setFixedWidth(kBoxWidth);
    m_SpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    layout->addWidget(m_SpinBox);
    m_Slider->setMaximumWidth(kSliderMaximumWidth);
    m_Slider->setRange(-kInitialLimit, kInitialLimit);
    m_Slider->setTickInterval(1);
    m_Slider->setTracking(false);
    m_Slider->installEventFilter(this);
    m_Slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_Slider);
}

void QtSliderAndSpinEditWidget::setValue(int value, QtProperty*)
{
    m_Slider->setValue(value);
    m_SpinBox->setValue(value);
}

void QtSliderAndSpinEditWidget::setRange(int minimum, int maximum)
{
    m_Slider->setRange(minimum, maximum);
    m_SpinBox->setRange(minimum, maximum);
}

bool QtSliderAndSpinEditWidget::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_Slider && EditorWidgets::PassKeysAndWheel(event))
        return true;
    return QWidget::eventFilter(object, event);
}
