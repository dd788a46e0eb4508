tandrel_add_test_suite(TandrelSimulationTests
  Simulation/DeforZelmPropertiesTest.cpp
  Simulation/HashTableTest.cpp
  Simulation/SpringTest.cpp
  Simulation/VoxelTest.cpp
  Simulation/WindPropertiesTest.cpp
)
