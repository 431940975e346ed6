etudes_bench(gfx_bench SOURCES gfx_bench.cc LIBS gfx testkit)
