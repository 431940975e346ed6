etudes_bench(wordhist_bench SOURCES wordhist_bench.cc wordhist_text.cc wordhist_limits.cc LIBS wordhist_lib)
# Writes the generated texts for wordhist.sh, and runs the limits it compares
# wordhist with.
add_executable(wordhist_textgen wordhist_textgen.cc wordhist_text.cc)
add_executable(wordhist_limits wordhist_limits_main.cc wordhist_limits.cc)
set_property(GLOBAL APPEND PROPERTY ETUDES_BENCHMARKS wordhist_textgen wordhist_limits)
