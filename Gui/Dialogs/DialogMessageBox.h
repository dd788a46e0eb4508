// The program's modal message box: a text under a title naming its kind,
// optionally a note beneath it, with the kind's buttons, on a frameless
// dialog with the program's title bar. Created, run (RunModalDialog), read
// and destroyed by its caller; every message of the program reaches it
// through ShowMessage and ShowMessageBox once the main window has
// installed DialogMessageBackend.
#pragma once

#include "Common/MessageBoxBackend.h"

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;

namespace Tandrel {
class TitleBar;
}

class DialogMessageBox : public QDialog {
    Q_OBJECT

public:
    // type: 0 information, 1 warning (Ok), 2 question (Yes, No), 3 question
    // (Yes, No, Cancel); anything else shows no button and counts as
    // information.
    DialogMessageBox(const QString& text, int type, QWidget* parent = nullptr);

    // 0 Ok or Yes, 1 No, 2 Cancel; until a button is clicked the answer of
    // a box closed without one (1 for Yes/No, 2 for Yes/No/Cancel, else 0).
    int GetResult() const { return m_Result; }
    int GetType() const { return m_Type; }
    Tandrel::TitleBar* GetTitleBar() const { return m_TitleBar; }
    QDialogButtonBox* GetButtonBox() const { return m_ButtonBox; }
    QLabel* GetMessageLabel() const { return m_MessageLabel; }
    // A second text beneath the message, wrapped: why the box came and
    // what its answers lead to. Empty (the default) hides it.
    void SetNote(const QString& note);
    QLabel* GetNoteLabel() const { return m_NoteLabel; }

public slots:
    void OnClicked(QAbstractButton* button);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int m_Type = 0;
    int m_Result = 0;
    QDialogButtonBox* m_ButtonBox = nullptr;
    QLabel* m_MessageLabel = nullptr;
    QLabel* m_NoteLabel = nullptr;
    Tandrel::TitleBar* m_TitleBar = nullptr;
};

// Runs every message box of the program as a DialogMessageBox; a question
// carries the note of the innermost QuestionNoteScope alive.
class DialogMessageBackend : public Tandrel::MessageBoxBackend {
public:
    int Run(const QString& text, int type) override;
};

// While one lives, every question box of the backend says its note beneath
// the text; the printed boxes stay as they are. Scopes nest.
class QuestionNoteScope {
public:
    explicit QuestionNoteScope(const QString& note);
    QuestionNoteScope(const QuestionNoteScope&) = delete;
    QuestionNoteScope& operator=(const QuestionNoteScope&) = delete;
    ~QuestionNoteScope();

private:
    QString m_Previous;
};
