# The NF-e TXT layouts and the TXT rendering of a note.
list(APPEND NFE_MODEL_SOURCES layouttxt.h layouttxt.cpp)
list(APPEND NFE_MODEL_TESTS tests/layouttxt_test.cpp)
