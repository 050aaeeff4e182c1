# Run by CTest as it starts (see add_suite_tests in tests/CMakeLists.txt):
# lists a test program's tests and adds one CTest test per test suite, which
# runs the suite's tests each in a process of its own (tests/test_main.cpp),
# or, when asked, one test for the whole program in one process.
# Given: program, prefix, case_timeout (seconds) and properties (of each test).
if(NOT EXISTS "${program}")
  add_test("${prefix}NOT_BUILT" "${program}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND "${program}" --gtest_list_tests OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  # Listing failed: a test that runs the listing again fails, saying why.
  add_test("${prefix}LISTING_FAILED" "${program}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
# Asked for as CTest starts (QUILLOMAR_TEST_ONE_PROCESS=1, scripts/test.sh
# --one-process): the whole program as one test, labelled one_process, all
# its tests in one process, so that what one test leaves behind reaches the
# ones after it.
if("$ENV{QUILLOMAR_TEST_ONE_PROCESS}")
  set(total 0)
  foreach(suite IN LISTS suites)
    math(EXPR total "${total} + ${count_${suite}}")
  endforeach()
  math(EXPR timeout "${case_timeout} * ${total}")
  get_filename_component(name "${program}" NAME)
  add_test("one_process.${prefix}${name}" "${program}")
  set_tests_properties("one_process.${prefix}${name}" PROPERTIES TIMEOUT ${timeout} LABELS one_process ${properties})
  return()
endif()
foreach(suite IN LISTS suites)
  math(EXPR timeout "${case_timeout} * ${count_${suite}}")
  add_test("${prefix}${suite}" "${program}" "--fork-each=${case_timeout}" "--gtest_filter=${suite}.*")
  set_tests_properties("${prefix}${suite}" PROPERTIES TIMEOUT ${timeout}
                       SKIP_REGULAR_EXPRESSION "\\[fork-each\\] all tests skipped" ${properties})
endforeach()
