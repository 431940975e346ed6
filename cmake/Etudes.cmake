# Helpers that keep each program's CMakeLists.txt to a few lines.

# etudes_program(NAME SOURCES file... [LIBS lib...])
# Builds NAME_lib (the program's logic, callable from tests) from SOURCES and
# the executable NAME from NAME/main.cpp, installed to <prefix>/bin.
function(etudes_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_lib STATIC ${P_SOURCES})
  target_include_directories(${name}_lib PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}_lib PUBLIC common ${P_LIBS})
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# etudes_test(NAME SOURCES file... [LIBS lib...])
# A GoogleTest executable registered with CTest. End-to-end tests find the
# built programs through testkit (ETUDES_BIN_DIR).
function(etudes_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testkit GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
