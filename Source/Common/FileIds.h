// The process-wide counter of file ids (GIDs): the exchange writers give an
// element whose file id is 0 the next value (incremented, then taken), and a
// read document raises it to its largest id. 0 at start.
#pragma once

#include <cstdint>

namespace Tandrel {

std::uint32_t& LastFileId();

} // namespace Tandrel
