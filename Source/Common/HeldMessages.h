// The message boxes of a step whose outcome decides what they mean, held
// back instead of shown while the object lives: a reader run to check a
// file says why it refused it in one box of its caller's, or, when the
// file reads, its boxes are shown after all or dropped. Question boxes are
// not held: they reach the backend installed before. One lives on the
// stack of the step it holds.
#pragma once

#include "Common/HeadlessMessageBackend.h"

#include <QString>

namespace Tandrel {

class HeldMessages : private MessageBoxBackend {
public:
    HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
    // Puts the earlier backend back; what is still held is dropped.
    ~HeldMessages() override;

    // The held boxes' texts, one a line; empty when none was shown.
    QString Text() const;
    // Shows the held boxes, in order, through the earlier backend and
    // holds nothing more.
    void Release();

private:
    int Run(const QString& text, int type) override;

    MessageBoxBackend* m_Previous = nullptr;
    HeadlessMessageBackend m_Held;
    bool m_Holding = true;
};

} // namespace Tandrel
