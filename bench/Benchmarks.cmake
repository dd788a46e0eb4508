tandrel_add_benchmark(EditorBench AllocationCounter.cpp AllocationCounter.h EditorBench.cpp)
tandrel_add_benchmark(PatternMeshBench PatternMeshBench.cpp)
tandrel_add_benchmark(ShapeBench AllocationCounter.cpp AllocationCounter.h ShapeBench.cpp)
tandrel_add_benchmark(SolverBench SolverBench.cpp SheetScene.h)
# The 3D window's frame, paints and binding tests; needs a display.
tandrel_add_benchmark(ViewBench ViewBench.cpp)
target_link_libraries(ViewBench PRIVATE TandrelGui Qt6::Test)
add_dependencies(ViewBench TandrelRuntimeData)
