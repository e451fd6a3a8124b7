# The benefit-card provider's client and its window (Tfrmsolucard), a library
# of its own in solucard/; the counters register the window.
add_subdirectory(solucard)
list(APPEND SALES_COUNTER_LIBS sales_counter_solucard)
