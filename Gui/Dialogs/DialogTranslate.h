// An exact value typed in the middle of a drag: the distance dragged points
// move (tools 7 and 14), the length of a seam line being drawn (tools 5 and
// 6), or the length of a seam line being edited (tool 9), where the
// distance and the length mirror each other around the picked seam line's
// length. The opener runs it modally and reads the result when accepted.
#pragma once

#include <QDialog>

class QDoubleSpinBox;

class DialogTranslate : public QDialog {
    Q_OBJECT

public:
    DialogTranslate(QWidget* parent, float length, float distance, int toolMode);

    float GetLength() const { return m_Length; }
    float GetDistance() const { return m_Distance; }
    int GetToolMode() const { return m_ToolMode; }
    bool IsAddDistance() const { return m_AddDistance; }
    QDoubleSpinBox* GetLengthBox() const { return m_LengthBox; }
    QDoubleSpinBox* GetDistanceBox() const { return m_DistanceBox; }

private:
    void OnChangeDistance();
    void OnChangeInputDistanceValue(double distance);
    void OnChangeInputTotalLengthValue(double length);

    QDoubleSpinBox* m_DistanceBox = nullptr;
    QDoubleSpinBox* m_LengthBox = nullptr;
    // The constructor's values until OK; m_Length - m_Distance is the
    // length of the seam line before the edit.
    float m_Length = 0.0f;
    float m_Distance = 0.0f;
    int m_ToolMode = 0;
    // Tool 9: the edit lengthened the seam line.
    bool m_AddDistance = false;
};
