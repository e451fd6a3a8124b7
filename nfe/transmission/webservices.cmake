# Configuration tree, files and folders, component base, services table,
# web-service call base and report base of the fiscal documents.
if(NOT TARGET PkgConfig::LIBQRENCODE)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBQRENCODE REQUIRED IMPORTED_TARGET libqrencode)
endif()

# The built-in services table, compiled into the library.
qt_add_resources(NFE_TRANSMISSION_SERVICOS_RCC ${CMAKE_CURRENT_SOURCE_DIR}/servicosdfe.qrc)

list(APPEND NFE_TRANSMISSION_SOURCES
  pastaprograma.cpp confini.cpp configuracoes.cpp geralconf.cpp webservicesconf.cpp
  certificadosconf.cpp resptecconf.cpp arquivosconf.cpp tabelaservicos.cpp rezorodo.cpp
  zedudfe.cpp zedudfeservicos.cpp dfewebservice.cpp casasdecimais.cpp dfereport.cpp pintarqrcode.cpp
  ${NFE_TRANSMISSION_SERVICOS_RCC})
list(APPEND NFE_TRANSMISSION_LIBS platform_settings platform_mail platform_report PkgConfig::LIBQRENCODE)
list(APPEND NFE_TRANSMISSION_TESTS
  tests/configuracoes_test.cpp tests/arquivosconf_test.cpp tests/zedudfe_test.cpp tests/dfereport_test.cpp
  tests/dfewebservice_test.cpp
  ${PROJECT_SOURCE_DIR}/platform/mail/tests/smtpsink.cpp
  ${PROJECT_SOURCE_DIR}/platform/report/tests/testprintmanager.cpp)
list(APPEND NFE_TRANSMISSION_TEST_LIBS Qt6::Network)
