# Taxpayer registry query, NFC-e CSC administration and the generic send of a
# caller-built request.
list(APPEND NFE_TRANSMISSION_SOURCES nfeconsultacadastro.cpp administrarcscnfce.cpp nfeenviowebservice.cpp)
list(APPEND NFE_TRANSMISSION_TESTS
  tests/consultacadastro_test.cpp tests/administrarcsc_test.cpp tests/enviowebservice_test.cpp)
