# The program ends in order on a termination signal.
list(APPEND APP_SOURCES terminationsignals.cpp)
list(APPEND APP_TESTS tests/terminationsignals_test.cpp)
