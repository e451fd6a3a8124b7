# Protocol query of one note by its access key.
list(APPEND NFE_TRANSMISSION_TESTS tests/consulta_test.cpp)
