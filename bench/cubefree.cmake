etudes_bench(cubefree_bench SOURCES cubefree_bench.cc LIBS cubefree_lib)
