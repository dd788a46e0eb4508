/*
 * Shows four spin boxes, one for each arm of the dart, and copies them into the members in a
 * single step when the dialog is accepted. Boxes and members start from the same default, so the
 * getters return 100 for each arm until then, and also after a cancel.
 */
#include "Dialogs/Dialog_Create_Dart.h"

#include "Dialogs/InputDialogSupport.h"

#include <QDoubleSpinBox>
#include <QGridLayout>

namespace {

constexpr double kSmallest = 1.0;
constexpr double kLargest = 10000.0;
const QSize kDialogSize(190, 156);

} // namespace

Dialog_Create_Dart::Dialog_Create_Dart(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog_Create_Dart"));
    setWindowTitle(tr("Dart Creation"));
    resize(kDialogSize);
    auto* layout = new QGridLayout(this);
    m_LeftBox = Tandrel::AddLengthRow(*layout, 0, tr("Width(Left)"), "dartLeftWidth", kSmallest, kLargest, kDefaultArm);
    m_RightBox
        = Tandrel::AddLengthRow(*layout, 1, tr("Width(Right)"), "dartRightWidth", kSmallest, kLargest, kDefaultArm);
    m_TopBox = Tandrel::AddLengthRow(*layout, 2, tr("Height(Up)"), "dartTopHeight", kSmallest, kLargest, kDefaultArm);
    m_BottomBox
        = Tandrel::AddLengthRow(*layout, 3, tr("Height(Down)"), "dartBottomHeight", kSmallest, kLargest, kDefaultArm);
    Tandrel::FinishInputDialog(*this, *layout);
    // QDialog emits accepted before a modal exec() returns, so the caller can use the getters
    // straight afterwards.
    connect(this, &QDialog::accepted, this, &Dialog_Create_Dart::SetValue);
}

void Dialog_Create_Dart::SetValue()
{
    m_LeftWidth = m_LeftBox->value();
    m_RightWidth = m_RightBox->value();
    m_UpHeight = m_TopBox->value();
    m_DownHeight = m_BottomBox->value();
}
