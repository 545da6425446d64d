# Run after a test program is linked (cmake -P): lists the program's tests and writes the CTest
# file that runs them one suite per process, as the test "<program>:<Suite>" with the filter
# "Suite.*". A process per suite instead of per case spares most of the start-up (loading the
# program's libraries, the sanitizers' set-up and leak check) while a failure still names its
# suite; tools/failed-tests.sh names the failed cases and shows their output.
#
# Inputs (-D): PROGRAM (name), EXECUTABLE, WORKING_DIR, ENVIRONMENT ("|" between entries),
# TIMEOUT (seconds for the listing), COST (CTest's COST of each suite), OUTPUT (the CTest file
# written).
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIR}"
                TIMEOUT ${TIMEOUT}
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# A suite's line starts in the first column with its name and a dot (a typed suite's comment may
# follow); the cases below it are indented.
string(REGEX MATCHALL "(^|\n)[^ \n#]+\\." lines "${listing}")
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
set(script "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n?(.+)\\.$" "\\1" suite "${line}")
  set(name "${PROGRAM}:${suite}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " ENVIRONMENT [==[${environment}]==] COST ${COST})\n")
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "${EXECUTABLE} lists no tests")
endif()
file(WRITE "${OUTPUT}" "${script}")
