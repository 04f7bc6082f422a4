# Helpers shared by the folders' build files.

# tovrin_sources(<var> <folder>...): every .cpp under the given folders,
# re-globbed when files are added, so a new class needs no build-file edit.
function(tovrin_sources var)
  set(globs)
  foreach(dir ${ARGN})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  endforeach()
  file(GLOB found CONFIGURE_DEPENDS ${globs})
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# tovrin_test_suite(<name> <folder> LIBS <libs>...): one GoogleTest binary for
# the tests of one library; every test runs under ctest with the offscreen
# Qt platform so no display is needed.
function(tovrin_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE TOVRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The sanitizer build's options go into every test binary itself.
  if(TOVRIN_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/SanitizerOptions.cpp)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOVRIN_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp"
    DISCOVERY_TIMEOUT 60)
endfunction()
