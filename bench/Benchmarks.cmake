tandrel_add_benchmark(AccessoryMapBench AccessoryMapBench.cpp BenchShape.h)
tandrel_add_benchmark(AvatarBench AllocationCounter.cpp AllocationCounter.h AvatarBench.cpp BenchShape.h)
tandrel_add_benchmark(AvatarLoadBench AllocationCounter.cpp AllocationCounter.h AvatarLoadBench.cpp)
target_compile_definitions(AvatarLoadBench PRIVATE TANDREL_BENCH_DATA_DIR="${PROJECT_SOURCE_DIR}/Data")
tandrel_add_benchmark(EditorBench AllocationCounter.cpp AllocationCounter.h EditorBench.cpp)
tandrel_add_benchmark(ExchangeBench ExchangeBench.cpp)
tandrel_add_benchmark(MeshExchangeBench MeshExchangeBench.cpp SheetScene.h)
tandrel_add_benchmark(PatternMeshBench PatternMeshBench.cpp)
tandrel_add_benchmark(ShapeBench AllocationCounter.cpp AllocationCounter.h ShapeBench.cpp)
tandrel_add_benchmark(SolverBench SolverBench.cpp SheetScene.h)
# The 3D window's frame, paints and binding tests; needs a display.
tandrel_add_benchmark(ViewBench ViewBench.cpp)
target_link_libraries(ViewBench PRIVATE TandrelGui Qt6::Test)
add_dependencies(ViewBench TandrelRuntimeData)
# The command line's batch images through the main window; needs a display.
tandrel_add_benchmark(BatchImagesBench BatchImagesBench.cpp)
target_link_libraries(BatchImagesBench PRIVATE TandrelGui Qt6::Test)
add_dependencies(BatchImagesBench TandrelRuntimeData)
# The animation editor dock's paint and scrub with 20 long motions; needs a
# display.
tandrel_add_benchmark(AnimationEditorBench AnimationEditorBench.cpp)
target_link_libraries(AnimationEditorBench PRIVATE TandrelGui Qt6::Test)
add_dependencies(AnimationEditorBench TandrelRuntimeData)
# The main window's ticks, clicks and idle cost while it simulates; needs a
# display; prints CSV lines.
tandrel_add_benchmark(WindowBench BackgroundLoad.cpp BackgroundLoad.h ParseList.h WindowBench.cpp)
target_link_libraries(WindowBench PRIVATE TandrelGui Qt6::Test)
add_dependencies(WindowBench TandrelRuntimeData)
# The property panels' refresh and slider drag, and the scene tree's build;
# needs a display.
tandrel_add_benchmark(PanelBench AllocationCounter.cpp AllocationCounter.h PanelBench.cpp)
target_link_libraries(PanelBench PRIVATE TandrelGui)
