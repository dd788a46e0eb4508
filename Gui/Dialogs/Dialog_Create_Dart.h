// The four arms of a diamond-shaped dart typed in place of a drag (dart
// tool). The opener runs it modally and reads the result when accepted.
#pragma once

#include <QDialog>

class QDoubleSpinBox;

class Dialog_Create_Dart : public QDialog {
    Q_OBJECT

public:
    static constexpr double kDefaultArm = 100.0; // mm

    explicit Dialog_Create_Dart(QWidget* parent);

    double GetLeftWidth() const { return m_LeftWidth; }
    double GetRightWidth() const { return m_RightWidth; }
    double GetUpHeight() const { return m_UpHeight; }
    double GetDownHeight() const { return m_DownHeight; }

private:
    void SetValue();

    QDoubleSpinBox* m_LeftBox = nullptr;
    QDoubleSpinBox* m_RightBox = nullptr;
    QDoubleSpinBox* m_TopBox = nullptr;
    QDoubleSpinBox* m_BottomBox = nullptr;
    double m_LeftWidth = kDefaultArm;
    double m_RightWidth = kDefaultArm;
    double m_UpHeight = kDefaultArm;
    double m_DownHeight = kDefaultArm;
};
