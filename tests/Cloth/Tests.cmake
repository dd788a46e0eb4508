tandrel_add_test_suite(TandrelClothTests
  Cloth/ClothControllerSteppingTest.cpp
  Cloth/ClothControllerTest.cpp
  Cloth/ClothFixtures.h
  Cloth/SampleGarmentTest.cpp
  Cloth/SimulationPropertiesTest.cpp
)
