target_sources(TandrelSource PRIVATE
  Simulation/BendingWing.h
  Simulation/CNumericLocaleScope.h
  Simulation/DeforZelmEdge.h
  Simulation/DeforZelmProperties.cpp
  Simulation/DeforZelmProperties.h
  Simulation/DeforZelmTriangle.h
  Simulation/DeforZelmVertex.h
  Simulation/DynamicsProperties.h
  Simulation/PhysicalProperty.h
  Simulation/Spring.cpp
  Simulation/Spring.h
  Simulation/WindProperties.cpp
  Simulation/WindProperties.h
)
