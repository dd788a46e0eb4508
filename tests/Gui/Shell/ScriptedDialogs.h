// Plays the user's part in every modal dialog the program runs while it is
// installed: records each dialog's class (and a message box's text), and
// answers a message box by its text (Cancel, No, Yes), every other dialog
// with reject unless a test gives it an action.
#pragma once

#include "Dialogs/DialogMessageBox.h"
#include "Dialogs/ModalDialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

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
    };

    ScriptedDialogs()
        : m_Scope([this](QDialog& dialog) { return Play(dialog); })
    {
    }

    // The button a message box with this text gets (Ok, Yes, No, Cancel).
    void Answer(const QString& text, QDialogButtonBox::StandardButton button) { m_Answers[text] = button; }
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
            m_Runs.push_back({className, text});
            const auto answer = m_Answers.find(text);
            if (answer == m_Answers.end())
                return QDialog::Rejected;
            if (QAbstractButton* button = box->GetButtonBox()->button(answer->second))
                button->click();
            return box->result();
        }
        m_Runs.push_back({className, QString()});
        const auto action = m_Actions.find(className);
        return action == m_Actions.end() ? QDialog::Rejected : action->second(dialog);
    }

    std::vector<Run> m_Runs;
    std::map<QString, QDialogButtonBox::StandardButton> m_Answers;
    std::map<std::string, std::function<int(QDialog&)>> m_Actions;
    Tandrel::ModalDialogHookScope m_Scope;
};

} // namespace TandrelTest
