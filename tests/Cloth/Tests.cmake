tandrel_add_test_suite(TandrelClothTests
  Cloth/SampleGarmentTest.cpp
  Cloth/SimulationPropertiesTest.cpp
)
