tandrel_add_test_suite(TandrelSimulationTests
  Simulation/Collision/CollisionBoundsTest.cpp
  Simulation/Collision/CollisionHierarchyTest.cpp
  Simulation/Collision/CollisionMeshes.h
  Simulation/Collision/ContinuousCollisionTest.cpp
  Simulation/Collision/DeforZelmContactResponseTest.cpp
  Simulation/Collision/DeforZelmProximityForcesTest.cpp
  Simulation/Collision/DeforZelmProximityResponseTest.cpp
  Simulation/Collision/HashTableTest.cpp
  Simulation/Collision/IntersectionPathsTest.cpp
  Simulation/Collision/ProximityDetectionTest.cpp
  Simulation/Collision/VoxelTest.cpp
  Simulation/Meshes/GroundTriangleTest.cpp
  Simulation/Meshes/InteractiveMeshTest.cpp
  Simulation/Meshes/MeshTest.cpp
  Simulation/Meshes/SkinMeshTest.cpp
  Simulation/Solver/ChunkClaimsTest.cpp
  Simulation/Solver/ClothDrapeTest.cpp
  Simulation/Solver/DeforZelmBendingTest.cpp
  Simulation/Solver/DeforZelmEditsTest.cpp
  Simulation/Solver/DeforZelmForcesTest.cpp
  Simulation/Solver/DeforZelmPropertiesTest.cpp
  Simulation/Solver/DeforZelmSolveTest.cpp
  Simulation/Solver/DeforZelmStateTest.cpp
  Simulation/Solver/DeforZelmStepModesTest.cpp
  Simulation/Solver/DeforZelmStepTest.cpp
  Simulation/Solver/DeforZelmTest.cpp
  Simulation/Solver/DeforZelmWeldTest.cpp
  Simulation/Solver/SheetFixture.h
  Simulation/Solver/SolverFixtures.h
  Simulation/Solver/SpringTest.cpp
  Simulation/Solver/SystemLayoutTest.cpp
  Simulation/Solver/FreeCoresTest.cpp
  Simulation/Solver/ThreadChoiceTest.cpp
  Simulation/Solver/ThreadScopes.h
  Simulation/Solver/VertexOrderTest.cpp
  Simulation/Solver/WindPropertiesTest.cpp
)
# The benchmarks' busy processes load the machine in the tests of results
# that must not depend on the threads' timing.
target_sources(TandrelSimulationTests PRIVATE ${PROJECT_SOURCE_DIR}/bench/BackgroundLoad.cpp
  ${PROJECT_SOURCE_DIR}/bench/BackgroundLoad.h)
target_include_directories(TandrelSimulationTests PRIVATE ${PROJECT_SOURCE_DIR}/bench)
