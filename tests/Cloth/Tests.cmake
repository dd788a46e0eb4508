tandrel_add_test_suite(TandrelClothTests
  Cloth/ClothControllerPickingTest.cpp
  Cloth/ClothControllerSteppingTest.cpp
  Cloth/ClothControllerTest.cpp
  Cloth/ClothFixtures.h
  Cloth/SimulationPropertiesTest.cpp
)
