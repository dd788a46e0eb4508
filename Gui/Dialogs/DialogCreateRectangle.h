// Width and height of a rectangle typed in place of a drag (rectangle and
// inner-rectangle tools), or the printed size of an image (print-texture
// tool). A proportion link beside the two rows keeps their ratio while it
// is on. The opener runs it modally and reads the result when accepted.
#pragma once

#include <QDialog>

class ClickLabel;
class QDoubleSpinBox;

class DialogCreateRectangle : public QDialog {
    Q_OBJECT

public:
    // A non-empty title replaces "Create Rectangle". Width and height are
    // kept within 1 to 10000 mm.
    DialogCreateRectangle(QWidget* parent, const QString& title, float width, float height, bool constrainProportions);

    double GetWidth() const { return m_Width; }
    double GetHeight() const { return m_Height; }
    bool IsConstrainProportions() const { return m_ConstrainProportions; }
    double GetWidthPerHeight() const { return m_WidthPerHeight; }
    double GetHeightPerWidth() const { return m_HeightPerWidth; }
    QDoubleSpinBox* GetWidthBox() const { return m_WidthBox; }
    QDoubleSpinBox* GetHeightBox() const { return m_HeightBox; }
    ClickLabel* GetLink() const { return m_Link; }

private:
    void SetValue();
    void SetConstrainProportions();
    void OnChangeWidth();
    void OnChangeHeight();
    void ShowLink();
    void TakeBoxValues();

    QDoubleSpinBox* m_WidthBox = nullptr;
    QDoubleSpinBox* m_HeightBox = nullptr;
    ClickLabel* m_Link = nullptr;
    double m_Width = 0.0;
    double m_Height = 0.0;
    // The ratios the link keeps; taken from the values shown when the link
    // is switched on.
    double m_WidthPerHeight = 1.0;
    double m_HeightPerWidth = 1.0;
    bool m_ConstrainProportions = false;
};
