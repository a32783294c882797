# qw_library(NAME DIR [RECURSE] [DEPS ...]): a static library of every .cpp in DIR.
# Sources are globbed so that new files need no edit here; re-run cmake after adding one
# (CONFIGURE_DEPENDS does that for you on the next build).
function(qw_library name dir)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;EXCLUDE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qw_test(NAME DIR DEPS ... [ENV ...] [NEEDS_PROGRAM]): one GoogleTest executable of every *_test.cpp
# in DIR. ENV entries change the tests' environment in the form of ENVIRONMENT_MODIFICATION
# (NAME=op:value, e.g. string_append), so that options the caller already set survive. Only a test
# that starts the real program says NEEDS_PROGRAM, so the others build without waiting for it. SERIAL
# tests run alone, after the others (their sound devices spin on a null output and would starve
# or be starved by a full parallel run).
function(qw_test name dir)
  cmake_parse_arguments(ARG "NEEDS_PROGRAM;SERIAL" "" "DEPS;ENV" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QW_REFDATA_DIR="${QW_REFDATA_DIR}"
    QW_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}/tests"
    QW_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}/tests"
    QW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_NEEDS_PROGRAM)
    target_compile_definitions(${name} PRIVATE QW_QUERNWICK_BIN="$<TARGET_FILE:quernwick>")
    add_dependencies(${name} quernwick)
  endif()
  # Each value is passed quoted so that its list stays one property value.
  set(sdl_env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software")
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  # ctest lists each program's tests when it starts; the sanitizer build of a large test program can
  # take far longer than CMake's 5 seconds to list them on a busy machine, and a listing that runs out
  # of time stops ctest before any test runs. Ten minutes, as long as one test may take. Our
  # parameterised tests name their instances themselves; without NO_PRETTY_VALUES CMake 3.25
  # keeps gtest's "# GetParam() = <bytes>" note in such a test's ctest name.
  if(ARG_ENV)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 600 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "${sdl_env}" ENVIRONMENT_MODIFICATION "${ARG_ENV}" RUN_SERIAL ${serial})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 600 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "${sdl_env}" RUN_SERIAL ${serial})
  endif()
endfunction()
