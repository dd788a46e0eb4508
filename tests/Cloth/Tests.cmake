tandrel_add_test_suite(TandrelClothTests
  Cloth/AllocationCounter.cpp
  Cloth/ClothControllerDrawingTest.cpp
  Cloth/ClothControllerRenderShapeTest.cpp
  Cloth/SimulationPropertiesTest.cpp
)
