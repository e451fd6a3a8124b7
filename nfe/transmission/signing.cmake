# XML signing, schema validation and the HTTPS transport.
if(NOT TARGET OpenSSL::SSL)
  find_package(OpenSSL 3 REQUIRED)
endif()
list(APPEND NFE_TRANSMISSION_LIBS platform_net OpenSSL::SSL)
list(APPEND NFE_TRANSMISSION_TESTS
  tests/httpsservidorteste.cpp tests/proxyteste.cpp tests/httpsservidorteste_test.cpp
  tests/assinaturaxml_test.cpp tests/xsdquickcheck_test.cpp tests/canonicosimples_test.cpp tests/textosimples_test.cpp tests/referenciaassinatura_test.cpp tests/assinaturapelotexto_test.cpp tests/transportehttps_test.cpp)
list(APPEND NFE_TRANSMISSION_TEST_LIBS OpenSSL::SSL)
if(NOT TARGET PkgConfig::XMLSEC)
  pkg_check_modules(XMLSEC REQUIRED IMPORTED_TARGET xmlsec1-openssl)
endif()
if(NOT TARGET PkgConfig::LIBXML2)
  pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
endif()
list(APPEND NFE_TRANSMISSION_SOURCES
  bibliotecasxml.cpp xsdvalidacao.cpp
  xsd/xsdpattern.cpp xsd/xsdschemamodel.cpp xsd/xsdschemaloader.cpp xsd/xsdvalues.cpp xsd/xsdquickcheck.cpp
  soocaminho.cpp escritaxml.cpp canonicosimples.cpp textosimples.cpp documentosimples.cpp dfesslxmlsignlibxml2.cpp dfesslxmlsignxmlsec.cpp dfesslhttpcurl.cpp errostransporte.cpp
  dfesslxmlsignmsxml.cpp dfesslxmlsignmsxmlcapicom.cpp)
list(APPEND NFE_TRANSMISSION_LIBS PkgConfig::XMLSEC PkgConfig::LIBXML2)
