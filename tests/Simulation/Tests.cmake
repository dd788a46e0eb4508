tandrel_add_test_suite(TandrelSimulationTests
  Simulation/DeforZelmPropertiesTest.cpp
  Simulation/SpringTest.cpp
  Simulation/WindPropertiesTest.cpp
)
