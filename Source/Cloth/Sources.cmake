target_sources(TandrelSource PRIVATE
  Cloth/ClothController.cpp
  Cloth/ClothController.h
  Cloth/SampleGarment.cpp
  Cloth/SampleGarment.h
  Cloth/SimulationProperties.cpp
  Cloth/SimulationProperties.h
  Cloth/StandInBody.cpp
  Cloth/StandInBody.h
)
