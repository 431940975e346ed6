# The web page in headless Chromium against the native programs of this
# build. The page is the web preset's (build-web/page, which ./test builds
# first); the test is skipped, with its reason, where the page, the browser,
# its driver or selenium is missing. Debian's python3-selenium belongs to
# Debian's python3.
find_program(ETUDES_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ETUDES_SYSTEM_PYTHON)
  find_program(ETUDES_SYSTEM_PYTHON python3)
endif()
add_test(NAME web_page
  COMMAND ${ETUDES_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/web/page_test.py
    --page ${CMAKE_SOURCE_DIR}/build-web/page --bin ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(web_page PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
