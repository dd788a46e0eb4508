/*
 * Installs itself as the message box backend on construction and sorts boxes by kind: questions go
 * on to the earlier backend, the others are recorded in m_Held for Text to read or Release to
 * replay.
 */
#include "Common/HeldMessages.h"

#include "Common/ErrorReport.h"

#include <QStringList>

namespace Tandrel {

HeldMessages::HeldMessages()
    : m_Previous(SetMessageBoxBackend(this))
{
}

HeldMessages::~HeldMessages()
{
    // After Release the earlier backend is already back, and setting it again could displace one
    // installed since.
    if (m_Holding)
        SetMessageBoxBackend(m_Previous);
}

QString HeldMessages::Text() const
{
    QStringList texts;
    for (const HeadlessMessageBackend::Message& message : m_Held.Messages())
        texts.append(message.text);
    return texts.join(QLatin1Char('\n'));
}

void HeldMessages::Release()
{
    if (!m_Holding)
        return;
    m_Holding = false;
    // Must precede the replay, or the boxes would come back to Run and be added to the list being
    // walked.
    SetMessageBoxBackend(m_Previous);
    for (const HeadlessMessageBackend::Message& message : m_Held.Messages())
        ShowMessageBox(message.text, message.type);
    m_Held.Clear();
}

int HeldMessages::Run(const QString& text, int type)
{
    if (type == MessageBoxYesNo || type == MessageBoxYesNoCancel)
        return m_Previous ? m_Previous->Run(text, type) : ClosedMessageBoxResult(type);
    return m_Held.Run(text, type);
}

} // namespace Tandrel
