# The pharmacy counter (Tfrmbalcao5): the default counter with the pharmacy
# variant, its formula items and quote models.
list(APPEND SALES_COUNTER_SOURCES frmbalcao5.cpp frmbalcao5print.cpp pharmacysalereceipt.cpp)
list(APPEND SALES_COUNTER_TESTS tests/frmbalcao5_test.cpp tests/pharmacysalereceipt_test.cpp tests/frmbalcao5print_test.cpp)
