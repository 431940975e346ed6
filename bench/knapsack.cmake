etudes_bench(knapsack_bench SOURCES knapsack_bench.cc LIBS knapsack_lib)
