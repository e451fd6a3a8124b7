# DF-e distribution query: documents of interest named and saved.
list(APPEND NFE_TRANSMISSION_SOURCES distribuicaodfe.cpp)
list(APPEND NFE_TRANSMISSION_TESTS tests/distribuicaodfe_test.cpp)
# The tests pack documents as the authority does.
if(NOT TARGET ZLIB::ZLIB)
  find_package(ZLIB REQUIRED)
endif()
list(APPEND NFE_TRANSMISSION_TEST_LIBS ZLIB::ZLIB)
