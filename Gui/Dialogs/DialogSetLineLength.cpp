/*
 * Builds a form with three ways to split one line and turns each edit into a preview in the
 * pattern editor. The constructor lays out the widgets, fills in their values and only then
 * connects them. From there an edit runs a slot that, with the spin boxes disconnected, updates
 * any related boxes, hands the editor a fraction of the line or a count, and asks for a redraw.
 * Picking a group runs that mode's slot, so the preview follows the mode. The total length given
 * at construction is the base of the conversions between millimetres, percent and fractions.
 */
#include "Dialogs/DialogSetLineLength.h"

#include "Common/ErrorReport.h"
#include "Dialogs/TitleBar.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QSize kDialogSize(336, 295);
// No part of a split may be shorter than this (mm).
constexpr float kShortestPart = 0.1f;
constexpr int kSegmentLengthWidth = 90;
constexpr int kLineCountWidth = 80;
constexpr int kTotalLengthWidth = 120;
constexpr int kFewestLines = 2;

// Serves the millimetre and the percent boxes. The decimals are set here, before any range,
// because a QDoubleSpinBox rounds its bounds and values to them; what is read back is therefore in
// steps of 0.1.
QDoubleSpinBox* NewLengthBox(QWidget* parent, const char* objectName)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setDecimals(1);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

// A checkable group disables its contents while unchecked, so only the boxes of the checked mode
// can be edited.
QGroupBox* NewGroup(QWidget* parent, const char* objectName, const QString& title, bool checked)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(objectName));
    group->setCheckable(true);
    group->setChecked(checked);
    return group;
}

} // namespace

DialogSetLineLength::DialogSetLineLength(
    QWidget* parent, Tandrel::PatternEditor* editor, float lengthBefore, float lengthAfter)
    : QDialog(parent)
    , m_PatternEditor(editor)
    , m_TotalLength(lengthBefore + lengthAfter)
{
    setObjectName(QStringLiteral("SetLineLengthDialog"));
    setWindowTitle(tr("Split Line"));
    resize(kDialogSize);
    auto* layout = new QVBoxLayout(this);

    m_Groups[0] = NewGroup(this, "groupBox_1", tr("Split into two lines"), true);
    auto* twoParts = new QGridLayout(m_Groups[0]);
    const char* lengthNames[2] = {"lengthSpinBox0", "lengthSpinBox1"};
    const char* ratioNames[2] = {"ratioSpinBox0", "ratioSpinBox1"};
    for (int i = 0; i < 2; ++i) {
        m_LengthBoxes[i] = NewLengthBox(m_Groups[0], lengthNames[i]);
        m_RatioBoxes[i] = NewLengthBox(m_Groups[0], ratioNames[i]);
        twoParts->addWidget(new QLabel(tr("Length #%1").arg(i + 1), m_Groups[0]), i, 0);
        twoParts->addWidget(m_LengthBoxes[i], i, 1);
        twoParts->addWidget(new QLabel(tr("Ratio #%1").arg(i + 1), m_Groups[0]), i, 2);
        twoParts->addWidget(m_RatioBoxes[i], i, 3);
    }
    layout->addWidget(m_Groups[0]);

    m_Groups[1] = NewGroup(this, "groupBox_2", tr("Split with length"), false);
    auto* pieces = new QGridLayout(m_Groups[1]);
    m_SegmentLength = NewLengthBox(m_Groups[1], "lengthOfLine_SpinBox");
    m_SegmentLength->setMinimumWidth(kSegmentLengthWidth);
    m_Reverse = new QCheckBox(tr("Reverse direction"), m_Groups[1]);
    m_Reverse->setObjectName(QStringLiteral("inverseDirection"));
    pieces->addWidget(new QLabel(tr("Segment length"), m_Groups[1]), 0, 0);
    pieces->addWidget(m_SegmentLength, 0, 1);
    pieces->addWidget(m_Reverse, 1, 0, 1, 2);
    layout->addWidget(m_Groups[1]);

    m_Groups[2] = NewGroup(this, "groupBox_3", tr("Uniform split"), false);
    auto* equal = new QGridLayout(m_Groups[2]);
    m_LineCount = new QSpinBox(m_Groups[2]);
    m_LineCount->setObjectName(QStringLiteral("lineSize_SpinBox"));
    m_LineCount->setMinimumWidth(kLineCountWidth);
    equal->addWidget(new QLabel(tr("Number of lines"), m_Groups[2]), 0, 0);
    equal->addWidget(m_LineCount, 0, 1);
    layout->addWidget(m_Groups[2]);

    auto* totalRow = new QHBoxLayout();
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(tr("Total Length"), this));
    m_Total = NewLengthBox(this, "totalLength");
    m_Total->setMinimumWidth(kTotalLengthWidth);
    totalRow->addWidget(m_Total);
    layout->addLayout(totalRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    Tandrel::InstallTitleBar(this);

    // Every value goes in before any connection exists, so the editor is
    // not called while the dialog is built.
    const float total = m_TotalLength;
    // The shortest part as a percentage of the line: for 50 mm it is 0.1 / 50 * 100 = 0.2, so a
    // ratio runs from 0.2 to 99.8. The test keeps a zero total out of the division.
    const float shortestRatio = total > 0.0f ? kShortestPart / total * 100.0f : 0.0f;
    for (int i = 0; i < 2; ++i) {
        // Ranges go in before values: a new QDoubleSpinBox ends at 99.99 and would cut a longer
        // length to that.
        m_LengthBoxes[i]->setRange(kShortestPart, total);
        m_RatioBoxes[i]->setRange(shortestRatio, 100.0f - shortestRatio);
        m_LengthBoxes[i]->setSuffix(QStringLiteral(" mm"));
        m_RatioBoxes[i]->setSuffix(QStringLiteral(" %"));
    }
    const float lengths[2] = {lengthBefore, lengthAfter};
    for (int i = 0; i < 2; ++i) {
        m_LengthBoxes[i]->setValue(lengths[i]);
        m_RatioBoxes[i]->setValue(total > 0.0f ? lengths[i] / total * 100.0f : 0.0f);
    }
    m_SegmentLength->setRange(1.0, total);
    m_SegmentLength->setValue(lengthBefore);
    m_SegmentLength->setSuffix(QStringLiteral(" mm"));
    m_Total->setRange(0.0, total);
    m_Total->setValue(total);
    m_Total->setSuffix(QStringLiteral(" mm"));
    // For reading only; the slots calculate with m_TotalLength, which is not rounded to 0.1 mm.
    m_Total->setEnabled(false);
    m_Total->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The box lets 1 through and the slot raises it to two. The upper limit stays at the QSpinBox
    // default of 99.
    m_LineCount->setMinimum(1);
    m_LineCount->setValue(kFewestLines);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ConnectSpinBoxes();
    // Connected once, outside ConnectSpinBoxes, since no slot writes to this check box.
    connect(m_Reverse, &QCheckBox::toggled, this, &DialogSetLineLength::OnSplitMoreThanTwoLinesAndChangeLineLength);
    // A click comes from the user and not from setChecked, so SelectGroup can change the checks
    // without running these slots again.
    connect(m_Groups[0], &QGroupBox::clicked, this, &DialogSetLineLength::OnSelectGroup1);
    connect(m_Groups[1], &QGroupBox::clicked, this, &DialogSetLineLength::OnSelectGroup2);
    connect(m_Groups[2], &QGroupBox::clicked, this, &DialogSetLineLength::OnSelectGroup3);
}

// Read from the box, so rounded to 0.1 mm. The other two modes do not write the length boxes,
// which then keep the last two-part values.
float DialogSetLineLength::GetLengthBefore() const
{
    return static_cast<float>(m_LengthBoxes[0]->value());
}

float DialogSetLineLength::GetLengthAfter() const
{
    return static_cast<float>(m_LengthBoxes[1]->value());
}

// UniqueConnection keeps a repeated call from adding a connection that already exists.
void DialogSetLineLength::ConnectSpinBoxes()
{
    connect(m_LengthBoxes[0], &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnChangeLength0,
        Qt::UniqueConnection);
    connect(m_LengthBoxes[1], &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnChangeLength1,
        Qt::UniqueConnection);
    connect(m_RatioBoxes[0], &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnChangeRatio0,
        Qt::UniqueConnection);
    connect(m_RatioBoxes[1], &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnChangeRatio1,
        Qt::UniqueConnection);
    connect(m_SegmentLength, &QDoubleSpinBox::valueChanged, this,
        &DialogSetLineLength::OnSplitMoreThanTwoLinesAndChangeLineLength, Qt::UniqueConnection);
    connect(m_LineCount, &QSpinBox::valueChanged, this, &DialogSetLineLength::OnSplitMoreThanTwoLinesAndChangeLineSize,
        Qt::UniqueConnection);
}

// Has to name the same six pairs as ConnectSpinBoxes. With a pair left out, setValue in one slot
// would start another, which could write rounded values back over the box being edited.
void DialogSetLineLength::DisconnectSpinBoxes()
{
    disconnect(m_LengthBoxes[0], &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnChangeLength0);
    disconnect(m_LengthBoxes[1], &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnChangeLength1);
    disconnect(m_RatioBoxes[0], &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnChangeRatio0);
    disconnect(m_RatioBoxes[1], &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnChangeRatio1);
    disconnect(m_SegmentLength, &QDoubleSpinBox::valueChanged, this,
        &DialogSetLineLength::OnSplitMoreThanTwoLinesAndChangeLineLength);
    disconnect(
        m_LineCount, &QSpinBox::valueChanged, this, &DialogSetLineLength::OnSplitMoreThanTwoLinesAndChangeLineSize);
}

// The editor takes the position as a fraction of the line: 50 mm of 200 gives 0.25.
void DialogSetLineLength::PreviewTwoParts(double firstLength)
{
    m_PatternEditor->SetPickedLineLength(static_cast<float>(firstLength / m_TotalLength));
    m_PatternEditor->Redraw2DView();
}

// On a 200 mm line, typing 50 sets the other length to 150 and the ratios to 25 and 75.
void DialogSetLineLength::OnChangeLength0()
{
    DisconnectSpinBoxes();
    const double total = m_TotalLength;
    const double first = m_LengthBoxes[0]->value();
    m_LengthBoxes[1]->setValue(total - first);
    m_RatioBoxes[0]->setValue(first / total * 100.0);
    m_RatioBoxes[1]->setValue((total - first) / total * 100.0);
    PreviewTwoParts(first);
    ConnectSpinBoxes();
}

// The preview still takes the first length: typing 150 of 200 here previews a split at 50 mm.
void DialogSetLineLength::OnChangeLength1()
{
    DisconnectSpinBoxes();
    const double total = m_TotalLength;
    const double second = m_LengthBoxes[1]->value();
    const double first = total - second;
    m_LengthBoxes[0]->setValue(first);
    m_RatioBoxes[0]->setValue(first / total * 100.0);
    m_RatioBoxes[1]->setValue(second / total * 100.0);
    PreviewTwoParts(first);
    ConnectSpinBoxes();
}

void DialogSetLineLength::OnChangeRatio0()
{
    DisconnectSpinBoxes();
    const double total = m_TotalLength;
    const double ratio = m_RatioBoxes[0]->value();
    m_LengthBoxes[0]->setValue(ratio * total / 100.0);
    m_LengthBoxes[1]->setValue((100.0 - ratio) * total / 100.0);
    m_RatioBoxes[1]->setValue(100.0 - ratio);
    // Read back from the box rather than recalculated, so the preview agrees with the length
    // shown: 33.3 % of 123.4 mm is 41.0922, shown and previewed as 41.1.
    PreviewTwoParts(m_LengthBoxes[0]->value());
    ConnectSpinBoxes();
}

// The typed ratio belongs to the second part: 30 on a 200 mm line puts the split at 140 mm.
void DialogSetLineLength::OnChangeRatio1()
{
    DisconnectSpinBoxes();
    const double total = m_TotalLength;
    const double ratio = m_RatioBoxes[1]->value();
    m_LengthBoxes[0]->setValue((100.0 - ratio) * total / 100.0);
    m_LengthBoxes[1]->setValue(ratio * total / 100.0);
    m_RatioBoxes[0]->setValue(100.0 - ratio);
    PreviewTwoParts(m_LengthBoxes[0]->value());
    ConnectSpinBoxes();
}

// Serves both the segment length and the direction box and reads both each time. A 50 mm piece on
// a 200 mm line goes to the editor as 0.25.
void DialogSetLineLength::OnSplitMoreThanTwoLinesAndChangeLineLength()
{
    DisconnectSpinBoxes();
    const double segment = m_SegmentLength->value();
    if (!m_PatternEditor->SetRepeatedSplitPoints(static_cast<float>(segment / m_TotalLength), m_Reverse->isChecked()))
        Tandrel::ShowMessage(tr("A too short line can be generated. Please reset the length."));
    m_PatternEditor->Redraw2DView();
    ConnectSpinBoxes();
}

void DialogSetLineLength::OnSplitMoreThanTwoLinesAndChangeLineSize()
{
    DisconnectSpinBoxes();
    int count = m_LineCount->value();
    if (count < kFewestLines) {
        // Written while disconnected, so raising 1 to 2 does not run this slot a second time.
        m_LineCount->setValue(kFewestLines);
        count = kFewestLines;
    }
    if (!m_PatternEditor->SetEqualSplitPoints(static_cast<unsigned>(count)))
        Tandrel::ShowMessage(tr("A too short line can be generated. Please reset the number of segments"));
    // Shows the length of one equal piece, 50 mm for four on a 200 mm line. It must be written
    // before reconnecting, or the segment length slot would run and prepare its own split over the
    // equal one.
    m_SegmentLength->setValue(m_TotalLength / static_cast<float>(count));
    m_PatternEditor->Redraw2DView();
    ConnectSpinBoxes();
}

// A click on the checked group unchecks it; setting all three from the index checks it again, so
// exactly one mode stays on.
void DialogSetLineLength::SelectGroup(int index)
{
    for (int i = 0; i < 3; ++i)
        m_Groups[i]->setChecked(i == index);
}

void DialogSetLineLength::OnSelectGroup1()
{
    SelectGroup(0);
    OnChangeLength0();
}

void DialogSetLineLength::OnSelectGroup2()
{
    SelectGroup(1);
    OnSplitMoreThanTwoLinesAndChangeLineLength();
}

// This also rewrites the segment length, so a return to the second mode starts from the length of
// an equal piece.
void DialogSetLineLength::OnSelectGroup3()
{
    SelectGroup(2);
    OnSplitMoreThanTwoLinesAndChangeLineSize();
}
