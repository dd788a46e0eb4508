#include "PatternEditor/Geometry/VirtualSeamPointPair.h"

#include "PatternEditor/Geometry/UBP.h"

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
