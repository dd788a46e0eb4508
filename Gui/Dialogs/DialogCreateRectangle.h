// Width and height of a rectangle typed in place of a drag (rectangle and
// inner-rectangle tools), or the printed size of an image (print-texture
// tool). The opener runs it modally and reads the result when accepted.
#pragma once

#include <QDialog>

class QDoubleSpinBox;

class DialogCreateRectangle : public QDialog {
public:
    // A non-empty title replaces "Create Rectangle". Width and height are
    // kept within 1 to 10000 mm.
    DialogCreateRectangle(QWidget* parent, const QString& title, float width, float height, bool constrainProportions);

    double GetWidth() const { return m_Width; }
    double GetHeight() const { return m_Height; }
    bool IsConstrainProportions() const { return m_ConstrainProportions; }
    QDoubleSpinBox* GetWidthBox() const { return m_WidthBox; }
    QDoubleSpinBox* GetHeightBox() const { return m_HeightBox; }

private:
    void SetValue();

    QDoubleSpinBox* m_WidthBox = nullptr;
    QDoubleSpinBox* m_HeightBox = nullptr;
    double m_Width = 0.0;
    double m_Height = 0.0;
    bool m_ConstrainProportions = false;
};
