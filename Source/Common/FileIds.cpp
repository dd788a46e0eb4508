#include "Common/FileIds.h"

namespace Tandrel {

std::uint32_t& LastFileId()
{
    static std::uint32_t lastFileId = 0;
    return lastFileId;
}

} // namespace Tandrel
