/*
 * Answers every box at once and records it with the result it gave.
 */
#include "Common/HeadlessMessageBackend.h"

#include "Common/ErrorReport.h"

namespace Tandrel {

int HeadlessMessageBackend::Run(const QString& text, int type)
{
    // A box that asks nothing ignores the preset answer and gives Ok.
    int result = MessageBoxOk;
    if (type == MessageBoxYesNo || type == MessageBoxYesNoCancel) {
        const bool valid = m_Answer == MessageBoxYes || m_Answer == MessageBoxNo
            || (m_Answer == MessageBoxCancel && type == MessageBoxYesNoCancel);
        // A preset that is no button of this box becomes its closed result.
        result = valid ? m_Answer : ClosedMessageBoxResult(type);
    }
    m_Messages.push_back({text, type, result});
    return result;
}

} // namespace Tandrel
