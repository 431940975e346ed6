etudes_bench(powlen_bench SOURCES powlen_bench.cc LIBS powlen_lib testkit)
# The comparison loop on GMP's mpz_mul_ui, when GMP is installed (benchmark
# only; the program does not use it).
find_library(ETUDES_GMP_LIBRARY gmp)
find_path(ETUDES_GMP_INCLUDE gmp.h)
if(ETUDES_GMP_LIBRARY AND ETUDES_GMP_INCLUDE)
  target_link_libraries(powlen_bench PRIVATE ${ETUDES_GMP_LIBRARY})
  target_include_directories(powlen_bench PRIVATE ${ETUDES_GMP_INCLUDE})
  target_compile_definitions(powlen_bench PRIVATE ETUDES_HAVE_GMP=1)
endif()
