// Message boxes without a screen, for tests and batch runs: every box is
// recorded instead of shown, and questions get a preset answer, so nothing
// ever blocks. Whoever installs it owns it.
#pragma once

#include "Common/MessageBoxBackend.h"

#include <QString>

#include <vector>

namespace Tandrel {

class HeadlessMessageBackend : public MessageBoxBackend {
public:
    struct Message {
        QString text;
        int type;
        int result;
    };

    // The answer a question box closed without a button gives: No for Yes/No,
    // Cancel for Yes/No/Cancel. It is the answer until SetAnswer is called.
    static constexpr int kAnswerClosed = -1;

    int Run(const QString& text, int type) override;

    // The button code every later question box returns (MessageBoxResult, or
    // kAnswerClosed). Cancel given to a Yes/No box counts as a close.
    void SetAnswer(int answer) { m_Answer = answer; }
    const std::vector<Message>& Messages() const { return m_Messages; }
    void Clear() { m_Messages.clear(); }

private:
    int m_Answer = kAnswerClosed;
    std::vector<Message> m_Messages;
};

} // namespace Tandrel
