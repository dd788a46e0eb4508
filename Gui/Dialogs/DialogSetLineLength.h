// Splits the picked line of a pattern outline at a typed length: the
// lengths before and after the split point, either of which may be
// entered. The opener asks the pattern editor to split on acceptance.
#pragma once

#include <QDialog>

class QDoubleSpinBox;

namespace Tandrel {
class PatternEditor;
}

class DialogSetLineLength : public QDialog {
public:
    DialogSetLineLength(QWidget* parent, Tandrel::PatternEditor* editor, float lengthBefore, float lengthAfter);

    float GetLengthBefore() const;
    float GetLengthAfter() const;

private:
    void OnBeforeChanged(double value);
    void OnAfterChanged(double value);

    Tandrel::PatternEditor* m_Editor = nullptr;
    QDoubleSpinBox* m_Before = nullptr;
    QDoubleSpinBox* m_After = nullptr;
    float m_Total = 0.0f;
};
