# Every test ends: a case that hangs (a box waiting for an answer, a child that never exits) fails
# after a limit instead of holding the suite. Tests that set no TIMEOUT of their own get one, much
# longer than they take; under Wine programs start slowly, and the limit is longer there.
if(WIN32)
    set(ORVANE_TEST_TIMEOUT 900)
else()
    set(ORVANE_TEST_TIMEOUT 300)
endif()

# Gives each test of the calling folder without a TIMEOUT the default one. Call it at the end of
# every CMakeLists.txt that adds tests.
function(orvane_limit_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test ${tests})
        get_test_property(${test} TIMEOUT timeout)
        if(NOT timeout)
            set_tests_properties(${test} PROPERTIES TIMEOUT ${ORVANE_TEST_TIMEOUT})
        endif()
    endforeach()
endfunction()
