target_sources(TandrelSource PRIVATE
  Cloth/ClothController.cpp
  Cloth/ClothController.h
  Cloth/ClothControllerPicking.cpp
  Cloth/ClothControllerStandIns.cpp
  Cloth/SimulationProperties.cpp
  Cloth/SimulationProperties.h
)
