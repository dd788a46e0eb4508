target_sources(TandrelSource PRIVATE
  Cloth/ClothController.cpp
  Cloth/ClothController.h
  Cloth/ClothControllerBinding.cpp
  Cloth/ClothControllerDisplayState.h
  Cloth/ClothControllerPins.cpp
  Cloth/ClothControllerRecord.cpp
  Cloth/ClothControllerStepping.cpp
  Cloth/ClothControllerStubs.cpp
  Cloth/ClothDraping.cpp
  Cloth/ClothDraping.h
  Cloth/SimulationProperties.cpp
  Cloth/SimulationProperties.h
)
