# Run by CTest as it starts (see add_suite_tests in tests/CMakeLists.txt):
# lists a test program's tests and adds one CTest test per test suite, which
# runs the suite's tests each in a process of its own (tests/test_main.cpp).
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
foreach(suite IN LISTS suites)
  math(EXPR timeout "${case_timeout} * ${count_${suite}}")
  add_test("${prefix}${suite}" "${program}" "--fork-each=${case_timeout}" "--gtest_filter=${suite}.*")
  set_tests_properties("${prefix}${suite}" PROPERTIES TIMEOUT ${timeout}
                       SKIP_REGULAR_EXPRESSION "\\[fork-each\\] all tests skipped" ${properties})
endforeach()
