# The tax authority's request and answer messages.
list(APPEND NFE_MODEL_SOURCES
  leituraresposta.cpp
  consstatserv.cpp retconsstatserv.cpp
  retenvnfe.cpp consrecidfe.cpp retconsrecidfe.cpp
  infevento.cpp eventonfe.cpp reteventonfe.cpp
  conssitnfe.cpp retconssitnfe.cpp
  inutnfe.cpp retinutnfe.cpp
  conscad.cpp retconscad.cpp
  distdfeint.cpp doczip.cpp retdistdfeint.cpp
  admcscnfce.cpp retadmcscnfce.cpp)
list(APPEND NFE_MODEL_TESTS
  tests/statusmessages_test.cpp tests/receiptmessages_test.cpp tests/protocolquery_test.cpp
  tests/reteventonfe_test.cpp tests/eventonfe_test.cpp tests/inutmessages_test.cpp
  tests/registrymessages_test.cpp tests/cscmessages_test.cpp tests/distribution_test.cpp
  tests/answerfixtures_test.cpp)
