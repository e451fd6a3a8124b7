# The NF-e reader: an NFe or nfeProc document back into the model.
list(APPEND NFE_MODEL_SOURCES
  nfer.h nfer.cpp nfer_parties.cpp nfer_det.cpp nfer_impostos.cpp nfer_total.cpp nfer_infadic.cpp)
# libxml2 checks that a document is well-formed before it is read.
list(APPEND NFE_MODEL_LIBS PkgConfig::LIBXML2)
list(APPEND NFE_MODEL_TESTS tests/nfer_test.cpp tests/nfer_fuzz_test.cpp)
