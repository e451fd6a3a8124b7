# Voiding a range of NF-e numbers.
list(APPEND NFE_TRANSMISSION_SOURCES nfeinutilizacao.cpp)
list(APPEND NFE_TRANSMISSION_TESTS tests/inutilizacao_test.cpp)
