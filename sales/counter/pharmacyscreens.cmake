# The pharmacy counter's formula items and document browser.
list(APPEND SALES_COUNTER_SOURCES
  formulaingredients.cpp frmitform.cpp pharmacydocuments.cpp pharmacyreceipt.cpp frmedorcafarma.cpp)
list(APPEND SALES_COUNTER_TESTS tests/frmitform_test.cpp tests/frmedorcafarma_test.cpp)
