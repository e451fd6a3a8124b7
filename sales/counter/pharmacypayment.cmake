# The pharmacy counter's payment: conditions, receivables with financing
# companies, card-fee payables, its closing and its payment panel.
list(APPEND SALES_COUNTER_SOURCES pharmacypayment.cpp pharmacypaymentpanel.cpp)
list(APPEND SALES_COUNTER_TESTS tests/pharmacypayment_test.cpp tests/pharmacypaymentpanel_test.cpp)
