#include "PatternEditor/VirtualSeamPointPair.h"

#include "PatternEditor/UBP.h"

namespace Tandrel {

void VirtualSeamPointPair::MergeUBPs() const
{
    UBP* first = m_first.FindUBP();
    UBP* second = m_second.FindUBP();
    if (first->IsConnectedTo(second))
        return;
    first->FindRoot()->TryMerge(second->FindRoot());
}

} // namespace Tandrel
