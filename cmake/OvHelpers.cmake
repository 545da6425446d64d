# ov_add_subdirs(): adds every direct subfolder that has a CMakeLists.txt, in name order.
function(ov_add_subdirs)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The tests run one suite per process; OV_TEST_EACH_CASE gives every case a process (and CTest
# test) of its own instead, for `ctest -R` on a case's name.
option(OV_TEST_EACH_CASE "Register every test case as a CTest test of its own" OFF)

# ov_add_test(name SOURCES a.cpp ... LIBS lib ...): test sources, registered with CTest case by
# case. Each call makes the object library `name` (its folder may add definitions, include folders
# and dependencies to it); the calls under one folder of tests/ (subfolders included) are linked
# into one GoogleTest program, tests_<folder>, made when the whole tree is configured: one link and
# one test listing per subsystem instead of one per call. Calls that link the OpenGL back end go
# to tests_<folder>_gl, those that link the test movies to tests_<folder>_movies (see below).
# Test suites and fixtures must therefore have distinct names across the files of one folder.
# The tests find their files through tests/support/test_paths.h (the library test_paths).
# With OV_TEST_PCH every test binary reuses one precompiled header of GoogleTest and GoogleMock.
function(ov_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${T_SOURCES})
  target_link_libraries(${name} PUBLIC ${T_LIBS} test_paths GTest::gtest GTest::gmock)
  ov_test_compile_options(${name})
  if(OV_TEST_PCH)
    ov_test_pch_target()
    target_precompile_headers(${name} REUSE_FROM ov_test_pch)
  endif()

  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" program "tests_${folder}")
  # Each test suite runs as a process of its own, so parts that load large shared libraries at
  # start-up get programs of their own and the others do not pay for loading them: the OpenGL
  # back end (which also keeps the null back end the others' default renderer) and the test
  # movies (FFmpeg's encoders, a hundred libraries).
  if(platform_render_gl IN_LIST T_LIBS)
    string(APPEND program _gl)
  elseif(video_test_movies IN_LIST T_LIBS)
    string(APPEND program _movies)
  endif()
  get_property(programs GLOBAL PROPERTY OV_TEST_PROGRAMS)
  if(NOT programs)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ov_make_test_programs)
  endif()
  if(NOT program IN_LIST programs)
    set_property(GLOBAL APPEND PROPERTY OV_TEST_PROGRAMS ${program})
  endif()
  set_property(GLOBAL APPEND PROPERTY OV_TEST_PARTS_${program} ${name})
  # Suites that start the game or draw with the software GL driver take the longest; a run with
  # no times of earlier runs (a fresh clone) starts them first instead of leaving them for last.
  if(program MATCHES "_(gl|movies)$" OR test_game_run IN_LIST T_LIBS)
    set_property(GLOBAL PROPERTY OV_TEST_SLOW_${program} ON)
  endif()
endfunction()

# ov_make_test_programs(): links the test programs from the parts ov_add_test collected.
function(ov_make_test_programs)
  # Without the unit tests (OV_UNIT_TESTS off) no program is made: the parts are left unbuilt.
  if(NOT OV_UNIT_TESTS)
    return()
  endif()
  # A program needs a source of its own; its code is in its parts and main in gtest_main.
  set(source ${CMAKE_BINARY_DIR}/ov_test_program.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The test program's code is in the object libraries it links.\n")
  endif()
  get_property(programs GLOBAL PROPERTY OV_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    get_property(parts GLOBAL PROPERTY OV_TEST_PARTS_${program})
    add_executable(${program} ${source})
    target_link_libraries(${program} PRIVATE ${parts} GTest::gtest GTest::gmock GTest::gtest_main)
    if(NOT OV_SANITIZE)
      ov_test_crash_report_target()
      target_link_libraries(${program} PRIVATE ov_test_crash_report)
    endif()
    # Mesa's software rasteriser draws in the test's own thread (LP_NUM_THREADS=0) and keeps no
    # shader cache on disk (MESA_SHADER_CACHE_DISABLE): tests already run side by side; no driver
    # thread (the rasteriser's, the cache writer's) is left while the process ends, where the leak
    # checker's stop-the-world has crashed on them; and no test reads or writes a cache that other
    # processes and earlier runs share.
    set(environment OV_NO_DIALOGS=1 ALSOFT_DRIVERS=null LP_NUM_THREADS=0
                    MESA_SHADER_CACHE_DISABLE=true)
    if(OV_TEST_EACH_CASE)
      gtest_discover_tests(${program} DISCOVERY_TIMEOUT 120
                           PROPERTIES ENVIRONMENT "${environment}")
    else()
      get_property(slow GLOBAL PROPERTY OV_TEST_SLOW_${program})
      set(cost 0)
      if(slow)
        set(cost 10)
      endif()
      ov_register_test_suites(${program} "${environment}" ${cost})
    endif()
  endforeach()
endfunction()

# ov_register_test_suites(program environment cost): registers the program's tests with CTest one
# suite per process (cmake/OvTestSuites.cmake), listed after each link of the program; cost is
# CTest's COST of each (higher starts first when no earlier run's times are known).
function(ov_register_test_suites program environment cost)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${program})
  string(REPLACE ";" "|" environment "${environment}")
  add_custom_command(TARGET ${program} POST_BUILD
    BYPRODUCTS ${base}_suites.cmake
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=${program} -D EXECUTABLE=$<TARGET_FILE:${program}>
            -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D ENVIRONMENT=${environment}
            -D TIMEOUT=120 -D COST=${cost} -D OUTPUT=${base}_suites.cmake
            -P ${CMAKE_SOURCE_DIR}/cmake/OvTestSuites.cmake
    VERBATIM)
  file(WRITE ${base}_suites_include.cmake
    "if(EXISTS \"${base}_suites.cmake\")\n"
    "  include(\"${base}_suites.cmake\")\n"
    "else()\n"
    "  add_test(${program}_NOT_BUILT ${program}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()

# ov_test_compile_options(target): what test code compiles with beyond the project's flags. In
# optimised builds the tests keep line tables only (-g1: what their failure backtraces need) and
# are not optimised themselves (-O0 halves their compile time; the game's libraries they test keep
# the build's optimisation), which compiles them much faster. With the precompiled header GCC 12 reports false -Warray-bounds and
# -Wstringop-overflow/-overread in the standard library's string code of optimised builds, so
# these are off for test code there (the sanitizer build checks bounds at run time).
function(ov_test_compile_options target)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-g1;-O0>")
  # __FILE__ (in GoogleTest's messages) names a source by its path in the checkout, not by the
  # absolute path by which a unity source includes it: test objects then hold no path of the
  # checkout, and the compiler cache serves them to a checkout at another path (CI's clones).
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
  if(OV_TEST_PCH)
    target_compile_options(${target} PRIVATE
      $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
  endif()
endfunction()

# ov_test_crash_report_target(): the object library that makes a test program print the call
# stack when a signal kills it (sanitizer builds report crashes themselves); made once.
function(ov_test_crash_report_target)
  if(TARGET ov_test_crash_report)
    return()
  endif()
  add_library(ov_test_crash_report OBJECT ${CMAKE_SOURCE_DIR}/tests/support/crash_report.cpp)
  target_link_options(ov_test_crash_report INTERFACE -rdynamic)
endfunction()

# ov_test_pch_target(): the target that builds the tests' shared precompiled header, made once;
# its flags match the test binaries' so that they can use it.
function(ov_test_pch_target)
  if(TARGET ov_test_pch)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/ov_test_pch.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Builds the tests' precompiled header.\n")
  endif()
  add_library(ov_test_pch STATIC ${source})
  target_link_libraries(ov_test_pch PRIVATE GTest::gtest GTest::gmock)
  ov_test_compile_options(ov_test_pch)
  target_precompile_headers(ov_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# ov_layer_library(name [LIBS lib ...]): a static library of every .cpp under the current folder
# (subfolders included); libraries not defined (yet) are skipped. Several developers add files to one layer without editing this list.
function(ov_layer_library name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(lib IN LISTS L_LIBS)
    if(TARGET ${lib})
      target_link_libraries(${name} PUBLIC ${lib})
    endif()
  endforeach()
endfunction()
