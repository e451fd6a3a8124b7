# Event sending: cancellation, correction letter and the other NF-e events.
list(APPEND NFE_TRANSMISSION_SOURCES nfeenvevento.cpp)
list(APPEND NFE_TRANSMISSION_TESTS tests/evento_test.cpp)
