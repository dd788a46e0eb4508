target_sources(TandrelSource PRIVATE
  Cloth/ClothController.cpp
  Cloth/ClothController.h
  Cloth/ClothControllerBinding.cpp
  Cloth/ClothControllerDisplayState.cpp
  Cloth/ClothControllerDisplayState.h
  Cloth/ClothControllerPicking.cpp
  Cloth/ClothControllerDrawing.cpp
  Cloth/ClothControllerRenderShape.cpp
  Cloth/ClothControllerPins.cpp
  Cloth/ClothControllerRecord.cpp
  Cloth/ClothControllerStepping.cpp
  Cloth/ClothControllerThick.cpp
  Cloth/ClothDraping.cpp
  Cloth/ClothDraping.h
  Cloth/SimulationProperties.cpp
  Cloth/SimulationProperties.h
)
