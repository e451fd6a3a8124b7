# The weighing shops' counter (Tfrmbalcao8): item entry, scale labels, the
# serial scale and item posting.
list(APPEND SALES_COUNTER_SOURCES
  buscaitem.cpp itemrules.cpp scaleconfig.cpp weighingsettings.cpp weighingdocument.cpp tirapontuacao.cpp
  frmbalcao8.cpp frmbalcao8payment.cpp frmbalcao8closing.cpp frmbalcao8documents.cpp frmbalcao8print.cpp)
list(APPEND SALES_COUNTER_LIBS app finance platform_device platform_security platform_textprint sales_orders Qt6::PrintSupport)
list(APPEND SALES_COUNTER_TESTS
  tests/weighingfixture.cpp tests/buscaitem_test.cpp tests/itemrules_test.cpp tests/scale_test.cpp
  tests/frmbalcao8_test.cpp tests/frmbalcao8payment_test.cpp tests/orderticket_test.cpp)
list(APPEND SALES_COUNTER_TEST_LIBS app_testing project_qt_test)
list(REMOVE_DUPLICATES SALES_COUNTER_LIBS)
list(REMOVE_DUPLICATES SALES_COUNTER_TEST_LIBS)
