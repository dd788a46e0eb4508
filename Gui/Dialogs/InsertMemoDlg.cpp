/*
 * Asks for a multi-line text in a plain editor above OK and Cancel; the text stays readable
 * through GetText after the dialog has ended, whichever button ended it.
 */
#include "Dialogs/InsertMemoDlg.h"

#include "Dialogs/InputDialogSupport.h"

#include <QGridLayout>
#include <QPlainTextEdit>

InsertMemoDlg::InsertMemoDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertMemoDlgClass"));
    setWindowTitle(tr("Memo Insertion"));
    resize(284, 172);
    auto* layout = new QGridLayout(this);
    m_Text = new QPlainTextEdit(this);
    m_Text->setObjectName(QStringLiteral("plainTextEdit"));
    layout->addWidget(m_Text, 0, 0, 1, 3);
    Tandrel::FinishInputDialog(*this, *layout);
}

QString InsertMemoDlg::GetText() const
{
    return m_Text->toPlainText();
}
