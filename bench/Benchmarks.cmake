tandrel_add_benchmark(ShapeBench ShapeBench.cpp)
tandrel_add_benchmark(SolverBench SolverBench.cpp SheetScene.h)
