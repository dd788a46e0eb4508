#include "PatternEditor/Geometry/PinList.h"

#include "Common/BinaryIO.h"

#include <memory>
#include <vector>

namespace Tandrel {

void PinList::WriteBinary(FILE* file) const
{
    WriteInt32(file, Count());
    for (const Pin* pin : *this)
        pin->Write(file);
}

bool PinList::Read(FILE* file)
{
    std::int32_t count = 0;
    if (!ReadInt32(file, count) || !HasBytesFor(file, count, Pin::RECORD_SIZE))
        return false;
    std::vector<std::unique_ptr<Pin>> pins;
    pins.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto pin = std::make_unique<Pin>(0.0f, 0);
        if (!pin->Read(file))
            return false;
        pins.push_back(std::move(pin));
    }
    for (auto& pin : pins)
        PushBack(pin.release());
    return true;
}

} // namespace Tandrel
