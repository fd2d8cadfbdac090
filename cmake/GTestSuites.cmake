# Run at the start of ctest (a test include file): lists the tests of one
# GoogleTest program and adds one ctest per test suite, which runs the suite's
# tests in one process. A program pays its start-up (sanitizer runtime, fixtures
# loaded once) per suite instead of per test, and suites stay independent of
# each other. Variables: EXE (the program), AREA (the ctest name prefix),
# ENV (the environment, a ;-list), TIMEOUT (seconds per suite).
if(NOT EXISTS "${EXE}")
  add_test("${AREA}.NOT_BUILT" "${CMAKE_COMMAND}" -E false)
  return()
endif()
execute_process(COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  add_test("${AREA}.LISTING_FAILED" "${CMAKE_COMMAND}" -E false)
  return()
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
# Suites with more tests are started first (ctest runs the costliest first when
# it has no timings of its own yet), so a long suite does not end the run alone.
set(suites "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot; a parameterised
  # suite's line carries a comment after it.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  set(name "${AREA}.${suite}")
  add_test("${name}" "${EXE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${ENV}" TIMEOUT "${TIMEOUT}"
    COST "${count_${suite}}")
endforeach()
