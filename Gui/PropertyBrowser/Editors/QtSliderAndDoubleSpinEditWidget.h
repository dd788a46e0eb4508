// The fabric slider rows' editor: a slider over positions 0 to 99 with a
// number box. Dragging moves only the box; the position commits on release.
#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QSlider;
class QtProperty;

class QtSliderAndDoubleSpinEditWidget : public QWidget {
    Q_OBJECT

public:
    explicit QtSliderAndDoubleSpinEditWidget(QWidget* parent = nullptr);

    QSlider* slider() const { return m_Slider; }
    QDoubleSpinBox* spinBox() const { return m_SpinBox; }

    bool eventFilter(QObject* object, QEvent* event) override;

public Q_SLOTS:
    void setValue(double spinValue, int sliderPosition, QtProperty* property);
    // The slider only.
    void setRange(int minimum, int maximum);

Q_SIGNALS:
    void valueChanged(int value);

private:
    QSlider* m_Slider;
    QDoubleSpinBox* m_SpinBox;
};
