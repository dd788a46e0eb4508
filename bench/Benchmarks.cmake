tandrel_add_benchmark(SolverBench SolverBench.cpp SheetScene.h)
