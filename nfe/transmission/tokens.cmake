# Certificates on tokens and smart cards (A3), tested on SoftHSM2 tokens.
list(APPEND NFE_TRANSMISSION_TESTS ${PROJECT_SOURCE_DIR}/platform/security/tests/softhsmtoken.cpp tests/tokena3_test.cpp)
