target_sources(TandrelSource PRIVATE
  Cloth/ClothController.cpp
  Cloth/ClothController.h
  Cloth/ClothControllerDisplayState.cpp
  Cloth/ClothControllerDisplayState.h
  Cloth/ClothControllerDrawing.cpp
  Cloth/ClothControllerRenderShape.cpp
  Cloth/ClothControllerThick.cpp
  Cloth/SimulationProperties.cpp
  Cloth/SimulationProperties.h
)
