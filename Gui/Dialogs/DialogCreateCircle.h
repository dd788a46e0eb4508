// Radius and centre of a circle typed in place of a drag (circle and
// inner-circle tools). Each box hands its value over when its editing
// finishes (Return or focus loss); the opener runs the dialog modally and
// reads the result when accepted.
#pragma once

#include <QDialog>

class QDoubleSpinBox;

class DialogCreateCircle : public QDialog {
    Q_OBJECT

public:
    DialogCreateCircle(QWidget* parent, float radius, float centreX, float centreY);

    float GetRadius() const { return m_Radius; }
    float GetCenterX() const { return m_CenterX; }
    float GetCenterY() const { return m_CenterY; }
    QDoubleSpinBox* GetRadiusBox() const { return m_RadiusBox; }
    QDoubleSpinBox* GetXBox() const { return m_XBox; }
    QDoubleSpinBox* GetYBox() const { return m_YBox; }

private:
    void OnChangeRadius();
    void OnChangeX();
    void OnChangeY();
    // Accepting takes what the boxes show, edited or not.
    void SetValue();

    QDoubleSpinBox* m_RadiusBox = nullptr;
    QDoubleSpinBox* m_XBox = nullptr;
    QDoubleSpinBox* m_YBox = nullptr;
    float m_Radius = 0.0f;
    float m_CenterX = 0.0f;
    float m_CenterY = 0.0f;
};
