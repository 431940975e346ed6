etudes_bench(linkscan_bench SOURCES linkscan_bench.cc LIBS linkscan_lib)
add_dependencies(linkscan_bench linkscan)
