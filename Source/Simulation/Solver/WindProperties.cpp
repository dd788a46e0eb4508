#include "Simulation/Solver/WindProperties.h"

namespace Tandrel {

WindProperties::WindProperties()
{
    m_Direction = m_Direction / m_Direction.Length();
    m_CurrentDirection = m_Direction;
}

} // namespace Tandrel
