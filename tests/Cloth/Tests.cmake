tandrel_add_test_suite(TandrelClothTests
  Cloth/ClothControllerPickingTest.cpp
  Cloth/SimulationPropertiesTest.cpp
)
