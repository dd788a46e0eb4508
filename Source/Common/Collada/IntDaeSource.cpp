#include "Common/Collada/IntDaeSource.h"

#include "Common/Collada/ColladaDom.h"
#include "Common/Logger.h"
#include "Ingredient/Content/Source.h"

#include <limits>

namespace Tandrel {

using namespace ColladaDom;

Source* IntDaeSource::createFrom(domSource* source)
{
    domSource::domTechnique_common* technique = source->getTechnique_common();
    domAccessor* accessor = technique ? technique->getAccessor() : nullptr;
    if (!accessor) {
        g_Logger.Print("Warning: IntDaeSource::createFrom: Unable to find COMMON technique");
        return nullptr;
    }
    const domUint stride = accessor->getStride();
    if (stride < 1 || stride > 4) {
        g_Logger.Print(" Unsupported stride: ");
        return nullptr;
    }
    domFloat_array* array = source->getFloat_array();
    if (!array) {
        g_Logger.Print("No float array found\n");
        return nullptr;
    }
    const domListOfFloats& values = array->getValue();
    const domUint count = accessor->getCount();
    if (count == 0 || values.getCount() == 0) {
        g_Logger.Print("Zero Array Count\n");
        return nullptr;
    }
    // The meshes read count elements of stride values each.
    if (count > values.getCount() / stride || count > std::numeric_limits<uint32_t>::max()) {
        g_Logger.Print("Float array shorter than the accessor\n");
        return nullptr;
    }
    auto* data = new float[values.getCount()];
    for (size_t i = 0; i < values.getCount(); ++i)
        data[i] = static_cast<float>(values[i]);
    return new Source(static_cast<int>(stride), static_cast<uint32_t>(count), data);
}

} // namespace Tandrel
