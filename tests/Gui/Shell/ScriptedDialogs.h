// Plays the user's part in every modal dialog the program runs while it is
// installed: records each dialog's class (and a message box's text and the
// note beneath it), and
// answers a message box by its text (Cancel, No, Yes), every other dialog
// with reject unless a test gives it an action. A box answered in its own
// loop runs modal as for a person, who clicks its button once it is up.
#pragma once

#include "Dialogs/DialogMessageBox.h"
#include "Dialogs/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TandrelTest {

class ScriptedDialogs {
public:
    struct Run {
        std::string className;
        QString text;
        QString note;
    };

    ScriptedDialogs()
        : m_Scope([this](QDialog& dialog) { return Play(dialog); })
    {
    }

    // The button a message box with this text gets (Ok, Yes, No, Cancel).
    void Answer(const QString& text, QDialogButtonBox::StandardButton button)
    {
        m_Answers[text] = button;
        m_WhileUp.erase(text);
    }
    // The same answer given in the box's own modal loop, clicked once the
    // box is the active modal window; whileUp runs first, the box open.
    void AnswerInItsLoop(
        const QString& text, QDialogButtonBox::StandardButton button, std::function<void()> whileUp = {})
    {
        m_Answers[text] = button;
        m_WhileUp[text] = whileUp ? std::move(whileUp) : [] {};
    }
    // What a dialog of this class does in place of its modal loop.
    void Act(const std::string& className, std::function<int(QDialog&)> action)
    {
        m_Actions[className] = std::move(action);
    }

    const std::vector<Run>& Runs() const { return m_Runs; }
    void Clear() { m_Runs.clear(); }
    std::vector<QString> MessageTexts() const
    {
        std::vector<QString> texts;
        for (const Run& run : m_Runs) {
            if (run.className == "DialogMessageBox")
                texts.push_back(run.text);
        }
        return texts;
    }

private:
    int Play(QDialog& dialog)
    {
        const std::string className = dialog.metaObject()->className();
        if (auto* box = qobject_cast<DialogMessageBox*>(&dialog)) {
            const QString text = box->GetMessageLabel()->text();
            m_Runs.push_back({className, text, box->GetNoteLabel()->text()});
            const auto answer = m_Answers.find(text);
            if (answer == m_Answers.end())
                return QDialog::Rejected;
            if (const auto whileUp = m_WhileUp.find(text); whileUp != m_WhileUp.end())
                return ClickInItsLoop(*box, answer->second, whileUp->second);
            if (QAbstractButton* button = box->GetButtonBox()->button(answer->second))
                button->click();
            return box->result();
        }
        m_Runs.push_back({className, QString(), QString()});
        const auto action = m_Actions.find(className);
        return action == m_Actions.end() ? QDialog::Rejected : action->second(dialog);
    }

    // Bounded: a box that never comes up is a failure, not a hang.
    static constexpr int kBoxUpWaitMs = 60000;
    static constexpr int kPollMs = 10;

    static int ClickInItsLoop(
        DialogMessageBox& box, QDialogButtonBox::StandardButton answer, const std::function<void()>& whileUp)
    {
        QAbstractButton* button = box.GetButtonBox()->button(answer);
        if (button == nullptr) {
            ADD_FAILURE() << "the box has no such button";
            return QDialog::Rejected;
        }
        const QDeadlineTimer deadline(kBoxUpWaitMs);
        QTimer poll;
        poll.setInterval(kPollMs);
        QObject::connect(&poll, &QTimer::timeout, &box, [&] {
            if (box.isVisible() && QApplication::activeModalWidget() == &box) {
                poll.stop();
                whileUp();
                button->click();
            } else if (deadline.hasExpired()) {
                poll.stop();
                ADD_FAILURE() << "the box never came up as the modal window";
                box.reject();
            }
        });
        poll.start();
        return box.exec();
    }

    std::vector<Run> m_Runs;
    std::map<QString, QDialogButtonBox::StandardButton> m_Answers;
    std::map<QString, std::function<void()>> m_WhileUp;
    std::map<std::string, std::function<int(QDialog&)>> m_Actions;
    Tandrel::ModalDialogHookScope m_Scope;
};

} // namespace TandrelTest
