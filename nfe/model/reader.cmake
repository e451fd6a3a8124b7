# The NF-e reader: an NFe or nfeProc document back into the model.
list(APPEND NFE_MODEL_SOURCES
  nfer.h nfer.cpp nfer_parties.cpp nfer_det.cpp nfer_impostos.cpp nfer_total.cpp nfer_infadic.cpp)
list(APPEND NFE_MODEL_TESTS tests/nfer_test.cpp tests/nfer_fuzz_test.cpp tests/hostilexml_test.cpp)
