// An exact value typed in the middle of a drag: the distance dragged points
// move (tools 7 and 14), the length of a seam line being drawn (tools 5 and
// 6), or the length of a seam line being edited (tool 9). The opener runs
// it modally and reads the result when accepted.
#pragma once

#include <QDialog>

class QDoubleSpinBox;

class DialogTranslate : public QDialog {
public:
    DialogTranslate(QWidget* parent, float length, float distance, int toolMode);

    float GetLength() const { return m_Length; }
    float GetDistance() const { return m_Distance; }
    int GetToolMode() const { return m_ToolMode; }
    QDoubleSpinBox* GetLengthBox() const { return m_LengthBox; }
    QDoubleSpinBox* GetDistanceBox() const { return m_DistanceBox; }

private:
    void OnChangeDistance();

    QDoubleSpinBox* m_DistanceBox = nullptr;
    QDoubleSpinBox* m_LengthBox = nullptr;
    float m_Length = 0.0f;
    float m_Distance = 0.0f;
    int m_ToolMode = 0;
};
