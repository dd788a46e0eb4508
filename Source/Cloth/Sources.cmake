target_sources(TandrelSource PRIVATE
  Cloth/ClothController.cpp
  Cloth/ClothController.h
  Cloth/ClothControllerBinding.cpp
  Cloth/ClothControllerDisplayState.h
  Cloth/ClothControllerStepping.cpp
  Cloth/ClothControllerStubs.cpp
  Cloth/ClothDraping.cpp
  Cloth/ClothDraping.h
  Cloth/SampleDrape.cpp
  Cloth/SampleDrape.h
  Cloth/SampleGarment.cpp
  Cloth/SampleGarment.h
  Cloth/SimulationProperties.cpp
  Cloth/SimulationProperties.h
  Cloth/StandInBody.cpp
  Cloth/StandInBody.h
)
