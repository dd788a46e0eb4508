#include "Gui/PropertyBrowser/RecordingHost.h"

#include "PropertyBrowser/Core/QtProperty.h"

namespace TandrelTest {

void RecordingHost::SetPropertyHighlight(QtProperty* property, bool highlighted)
{
    property->m_bHighlight = highlighted;
    calls.push_back({"highlight", property, highlighted});
}

} // namespace TandrelTest
