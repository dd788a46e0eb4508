#include "Dialogs/DialogSetLineLength.h"

#include "Dialogs/InputDialogSupport.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QSignalBlocker>

DialogSetLineLength::DialogSetLineLength(
    QWidget* parent, Tandrel::PatternEditor* editor, float lengthBefore, float lengthAfter)
    : QDialog(parent)
    , m_Editor(editor)
    , m_Total(lengthBefore + lengthAfter)
{
    setObjectName(QStringLiteral("DialogSetLineLength"));
    setWindowTitle(tr("Split Line"));
    auto* layout = new QGridLayout(this);
    m_Before = Tandrel::AddLengthRow(*layout, 0, tr("Length"), "lengthBefore", 0.0, m_Total, lengthBefore);
    m_After = Tandrel::AddLengthRow(*layout, 1, tr("Rest"), "lengthAfter", 0.0, m_Total, lengthAfter);
    m_Before->setDecimals(1);
    m_After->setDecimals(1);
    Tandrel::FinishInputDialog(*this, *layout);
    connect(m_Before, &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnBeforeChanged);
    connect(m_After, &QDoubleSpinBox::valueChanged, this, &DialogSetLineLength::OnAfterChanged);
}

float DialogSetLineLength::GetLengthBefore() const
{
    return static_cast<float>(m_Before->value());
}

float DialogSetLineLength::GetLengthAfter() const
{
    return static_cast<float>(m_After->value());
}

void DialogSetLineLength::OnBeforeChanged(double value)
{
    const QSignalBlocker block(m_After);
    m_After->setValue(m_Total - value);
}

void DialogSetLineLength::OnAfterChanged(double value)
{
    const QSignalBlocker block(m_Before);
    m_Before->setValue(m_Total - value);
}
