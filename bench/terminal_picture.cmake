etudes_bench(terminal_picture_bench SOURCES terminal_picture_bench.cc LIBS gfx stepdraw_lib testkit)
target_compile_definitions(terminal_picture_bench PRIVATE ETUDES_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
