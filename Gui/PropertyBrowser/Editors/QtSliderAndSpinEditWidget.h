// An integer slider with a number box: the slider moves with the mouse only
// (keys and the wheel go on to the tree) and commits while dragged; the box
// commits when editing is finished.
#pragma once

#include <QWidget>

class QSlider;
class QSpinBox;
class QtProperty;

class QtSliderAndSpinEditWidget : public QWidget {
    Q_OBJECT

public:
    explicit QtSliderAndSpinEditWidget(QWidget* parent = nullptr);

    QSlider* slider() const { return m_Slider; }
    QSpinBox* spinBox() const { return m_SpinBox; }

    bool eventFilter(QObject* object, QEvent* event) override;

public Q_SLOTS:
    void setValue(int value, QtProperty* property);
    // Slider and number box.
    void setRange(int minimum, int maximum);

Q_SIGNALS:
    void valueChanged(int value);

private:
    QSlider* m_Slider;
    QSpinBox* m_SpinBox;
};
