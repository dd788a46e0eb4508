tandrel_add_test_suite(TandrelClothTests
  Cloth/SimulationPropertiesTest.cpp
)
