// Splits the picked line of a pattern outline by numbers, in one of three
// modes (one checked group box each): into two lines at a length or ratio
// from the line's start, into pieces of a length, or into equal pieces.
// Every edit prepares the split on the editor's picked shape at once and
// redraws the pattern window; the opener asks the editor to split on
// acceptance. Lengths are millimetres along the line.
#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;

namespace Tandrel {
class PatternEditor;
}

class DialogSetLineLength : public QDialog {
    Q_OBJECT

public:
    // The editor is not owned; the lengths are those of the line before and
    // after the picked position.
    DialogSetLineLength(QWidget* parent, Tandrel::PatternEditor* editor, float lengthBefore, float lengthAfter);

    float GetLengthBefore() const;
    float GetLengthAfter() const;
    float GetTotalLength() const { return m_TotalLength; }

    QGroupBox* GetGroup(int index) const { return m_Groups[index]; }
    QDoubleSpinBox* GetLengthBox(int index) const { return m_LengthBoxes[index]; }
    QDoubleSpinBox* GetRatioBox(int index) const { return m_RatioBoxes[index]; }
    QDoubleSpinBox* GetSegmentLengthBox() const { return m_SegmentLength; }
    QCheckBox* GetReverseBox() const { return m_Reverse; }
    QSpinBox* GetLineCountBox() const { return m_LineCount; }
    QDoubleSpinBox* GetTotalLengthBox() const { return m_Total; }

private:
    void OnChangeLength0();
    void OnChangeLength1();
    void OnChangeRatio0();
    void OnChangeRatio1();
    void OnSelectGroup1();
    void OnSelectGroup2();
    void OnSelectGroup3();
    void OnSplitMoreThanTwoLinesAndChangeLineLength();
    void OnSplitMoreThanTwoLinesAndChangeLineSize();

    // The six value connections of the boxes; each slot that writes into
    // other boxes runs between the two, so no write feeds back.
    void DisconnectSpinBoxes();
    void ConnectSpinBoxes();
    void SelectGroup(int index);
    // The two-part preview at the first length, then the redraw.
    void PreviewTwoParts(double firstLength);

    Tandrel::PatternEditor* m_PatternEditor = nullptr;
    float m_TotalLength = 0.0f;
    QGroupBox* m_Groups[3] {};
    QDoubleSpinBox* m_LengthBoxes[2] {};
    QDoubleSpinBox* m_RatioBoxes[2] {};
    QDoubleSpinBox* m_SegmentLength = nullptr;
    QCheckBox* m_Reverse = nullptr;
    QSpinBox* m_LineCount = nullptr;
    QDoubleSpinBox* m_Total = nullptr;
};
