etudes_bench(wordhist_bench SOURCES wordhist_bench.cc wordhist_text.cc LIBS wordhist_lib)
# Writes the generated text for wordhist.sh (the comparison with wc -w).
add_executable(wordhist_textgen wordhist_textgen.cc wordhist_text.cc)
