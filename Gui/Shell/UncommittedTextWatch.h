// Text a person typed into a field of the program and has not committed:
// keystrokes in a line edit, a spin box or an editable combo box (an open
// editor of an item view among them) that neither Return nor leaving the
// field has taken, and that the program has not replaced since. The main
// window owns one and asks it before a command line from outside runs: the
// line would change what the field edits under the person's hands.
#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;

namespace Tandrel {

class UncommittedTextWatch : public QObject {
    Q_OBJECT

public:
    // Watches the application's focus from now on.
    UncommittedTextWatch();

    // A field holds typed text: it has the focus, or lost it only to a
    // popup or to another application's window.
    bool HoldsText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A field that takes the focus reports its typing and its commit here
    // from then on.
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnTextEdited();
    // The field's Return or end of editing, from the signal's sender.
    void OnCommitted();
    void Release();

    // The field that holds typed text and the line edit that holds it (the
    // field itself, or the line edit of a spin box or combo box); null when
    // none does.
    QPointer<QWidget> m_Field;
    QPointer<QLineEdit> m_Text;
};

} // namespace Tandrel
