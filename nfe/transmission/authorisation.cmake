# NF-e component, note list, service status, batch authorisation with
# receipt polling, and the protocol query that settles an unanswered batch.
list(APPEND NFE_TRANSMISSION_SOURCES
  zedunfe.cpp notafiscal.cpp notasfiscais.cpp webservicesnfe.cpp nfewebservice.cpp identificacaoresposta.cpp
  nfelotewebservice.cpp
  nfestatusservico.cpp nferecepcao.cpp nferecibo.cpp nferetrecepcao.cpp nfeconsulta.cpp)
list(APPEND NFE_TRANSMISSION_TESTS
  tests/sefazteste.cpp tests/regrasautoridade.cpp tests/sefazjulgadora.cpp tests/sefazjulgadora_test.cpp
  tests/zedunfe_test.cpp tests/notasfiscais_test.cpp tests/autorizacao_test.cpp)
