// The text of a memo that the insert-memo tool pins on a pattern. Made
// without a parent; the opener runs it modally and reads the text.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class InsertMemoDlg : public QDialog {
    Q_OBJECT

public:
    explicit InsertMemoDlg(QWidget* parent = nullptr);

    QString GetText() const;
    QPlainTextEdit* GetTextEdit() const { return m_Text; }

private:
    QPlainTextEdit* m_Text = nullptr;
};
