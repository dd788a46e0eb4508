#include "Shell/UncommittedTextWatch.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace Tandrel {

namespace {

// The line edit that holds what is typed into the focused widget: the
// widget itself, or the line edit a spin box or combo box keeps as a child
// and passes its focus to.
QLineEdit* TextOf(QWidget* focused)
{
    if (focused == nullptr)
        return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(focused))
        return edit;
    for (QLineEdit* edit : focused->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (edit->focusProxy() == focused)
            return edit;
    }
    return nullptr;
}

} // namespace

UncommittedTextWatch::UncommittedTextWatch()
{
    connect(qApp, &QApplication::focusChanged, this, &UncommittedTextWatch::OnFocusChanged);
}

bool UncommittedTextWatch::HoldsText() const
{
    return m_Field != nullptr && m_Text != nullptr && m_Text->isModified() && m_Field->isVisible();
}

bool UncommittedTextWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field gives up what it holds; a popup of its own or a
    // switch to another application's window does not leave it.
    if (watched == m_Field && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            Release();
    }
    return QObject::eventFilter(watched, event);
}

void UncommittedTextWatch::OnFocusChanged(QWidget*, QWidget* now)
{
    QLineEdit* edit = TextOf(now);
    if (edit == nullptr)
        return;
    connect(edit, &QLineEdit::textEdited, this, &UncommittedTextWatch::OnTextEdited, Qt::UniqueConnection);
    connect(edit, &QLineEdit::returnPressed, this, &UncommittedTextWatch::OnCommitted, Qt::UniqueConnection);
    connect(edit, &QLineEdit::editingFinished, this, &UncommittedTextWatch::OnCommitted, Qt::UniqueConnection);
    // A spin box takes Return and the end of editing itself.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(now))
        connect(
            spin, &QAbstractSpinBox::editingFinished, this, &UncommittedTextWatch::OnCommitted, Qt::UniqueConnection);
}

void UncommittedTextWatch::OnTextEdited()
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (edit == nullptr)
        return;
    QWidget* field = edit->focusProxy() != nullptr ? edit->focusProxy() : edit;
    if (field == m_Field && edit == m_Text)
        return;
    Release();
    m_Field = field;
    m_Text = edit;
    field->installEventFilter(this);
}

void UncommittedTextWatch::OnCommitted()
{
    if (sender() != nullptr && (sender() == m_Field || sender() == m_Text))
        Release();
}

void UncommittedTextWatch::Release()
{
    if (m_Field != nullptr)
        m_Field->removeEventFilter(this);
    m_Field = nullptr;
    m_Text = nullptr;
}

} // namespace Tandrel
