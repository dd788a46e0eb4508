# tandrel_add_benchmark(NameBench NameBench.cpp)
