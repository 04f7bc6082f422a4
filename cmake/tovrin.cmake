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
  # What ctest gives every test of the suite; the suite's name comes first so a
  # test can tell that it runs under ctest and check that the rest arrived.
  set(environment "TOVRIN_TEST_SUITE=${name}" "QT_QPA_PLATFORM=offscreen"
                  "TOVRIN_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
  string(REPLACE ";" "|" environment_text "${environment}")
  target_compile_definitions(${name} PRIVATE TOVRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             TOVRIN_TEST_ENVIRONMENT="${environment_text}")
  # The sanitizer build's options go into every test binary itself.
  if(TOVRIN_SANITIZE)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/SanitizerOptions.cpp)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # The discovery splits a list given in its PROPERTIES into separate words,
  # so only a list's first element would arrive as the property; the
  # environment is set on the discovered tests by a script that ctest runs
  # after the discovery's own.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${script} "if(${name}_TESTS)\n"
       "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
