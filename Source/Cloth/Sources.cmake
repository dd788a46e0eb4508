target_sources(TandrelSource PRIVATE
  Cloth/ClothController.cpp
  Cloth/ClothController.h
  Cloth/SimulationProperties.cpp
  Cloth/SimulationProperties.h
)
