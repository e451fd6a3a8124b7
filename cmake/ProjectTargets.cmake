# Helpers shared by every folder: one static library per folder and one
# GoogleTest executable for its tests.

# The sources of one target are compiled a few at a time in one translation
# unit (CMake's unity build): most of a file's compile time goes to headers
# every file of a folder includes. Helpers private to a file therefore need
# names no other file of its target uses.
set(PROJECT_UNITY_BATCH_SIZE 16 CACHE STRING "Sources of a target compiled together; 0 turns the unity build off")

# project_unity_build(<target>): compiles <target> by batches of sources. A
# batch includes its sources like headers, so the compiler's warning about a
# header's class using a file-private type would flag every test fixture.
function(project_unity_build target)
  if(PROJECT_UNITY_BATCH_SIZE GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PROJECT_UNITY_BATCH_SIZE})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The test programs' own code is glue around the libraries, which keep -O2:
# -O1 compiles it a fifth faster.
set(PROJECT_TESTS_OPTIMIZE_FLAGS $<$<CONFIG:RelWithDebInfo>:-O1>)

# QtTest without the source and build folders that Qt6::Test defines in every
# file using it (for QFINDTESTDATA, not used here): absolute paths on the
# compile line keep a fresh clone from reusing the compiler cache.
add_library(project_qt_test INTERFACE)
target_link_libraries(project_qt_test INTERFACE $<LINK_ONLY:Qt6::Test>)
target_include_directories(project_qt_test SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(project_qt_test INTERFACE QT_TESTLIB_LIB)

set(PROJECT_PCH_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QDate>
  <QtCore/QDateTime> <QtCore/QVariant> <QtCore/QByteArray>
  <memory> <optional> <string> <vector> <functional>)

# Every library reuses one precompiled header, and every test program another:
# a header per target cost a 180 MB file and its compile each. The carriers
# are built with the same flags as the targets that reuse them (a static
# library is position independent through Qt, a program is not).
add_library(project_library_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/library_carrier.cpp)
target_link_libraries(project_library_pch PUBLIC Qt6::Core)
target_compile_options(project_library_pch PRIVATE -Wall -Wextra)
target_precompile_headers(project_library_pch PRIVATE ${PROJECT_PCH_HEADERS})

add_executable(project_tests_pch ${CMAKE_CURRENT_LIST_DIR}/pch/tests_carrier.cpp)
target_link_libraries(project_tests_pch PRIVATE Qt6::Core GTest::gtest GTest::gmock)
target_compile_options(project_tests_pch PRIVATE -Wall -Wextra ${PROJECT_TESTS_OPTIMIZE_FLAGS})
target_precompile_headers(project_tests_pch PRIVATE ${PROJECT_PCH_HEADERS} <gtest/gtest.h>)

# project_library(<name> SOURCES ... [PUBLIC_LIBS ...] [LIBS ...])
function(project_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_precompile_headers(${name} REUSE_FROM project_library_pch)
  project_unity_build(${name})
endfunction()

# Each test program runs in a few shards, each one process that runs its
# share of the program's tests in turn (GoogleTest's own sharding): a process
# per test case would start Qt, and often the data module, thousands of times.
# A failing shard prints the names of the tests that failed.
set(PROJECT_TEST_SHARDS 4 CACHE STRING "Processes each test program is split into")

# project_add_test_program(<target> [PREFIX p] [ENVIRONMENT ...]): registers
# <target>'s shards in CTest as <p><target>.<i>.
function(project_add_test_program target)
  cmake_parse_arguments(ARG "" "PREFIX" "ENVIRONMENT" ${ARGN})
  math(EXPR last "${PROJECT_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test_name ${ARG_PREFIX}${target}.${shard})
    add_test(NAME ${test_name} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${test_name} PROPERTIES ENVIRONMENT
      "GTEST_TOTAL_SHARDS=${PROJECT_TEST_SHARDS};GTEST_SHARD_INDEX=${shard};${ARG_ENVIRONMENT}")
  endforeach()
endfunction()

# project_tests(<name> SOURCES ... LIBS ...): <name>_tests, registered in
# CTest by shards, run headless (the test main sets the environment).
function(project_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name}_tests ${ARG_SOURCES})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} platform_testing GTest::gtest GTest::gmock)
  target_compile_options(${name}_tests PRIVATE -Wall -Wextra ${PROJECT_TESTS_OPTIMIZE_FLAGS})
  target_precompile_headers(${name}_tests REUSE_FROM project_tests_pch)
  project_unity_build(${name}_tests)
  project_add_test_program(${name}_tests)
endfunction()

# A folder whose code grows in separate topics keeps each topic's files in a
# <topic>.cmake beside its CMakeLists.txt; each one appends to the folder's
# lists (<PREFIX>_SOURCES, <PREFIX>_LIBS, <PREFIX>_TESTS, <PREFIX>_TEST_LIBS).
macro(project_topics)
  file(GLOB _project_topic_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _project_topic_files)
  foreach(_project_topic ${_project_topic_files})
    include(${_project_topic})
  endforeach()
endmacro()

# project_link_subsystems(<target>): links <target> to the library of every
# subsystem folder of PROJECT_FOLDERS present in the tree, named after its
# path with "_" for "/" (sales/counter: sales_counter). The platform/ folders
# come with them; acceptance/ and its folders hold tests only.
function(project_link_subsystems target)
  foreach(folder IN LISTS PROJECT_FOLDERS)
    if(NOT folder MATCHES "^(platform/|acceptance)" AND EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      string(REPLACE "/" "_" library ${folder})
      target_link_libraries(${target} PUBLIC ${library})
    endif()
  endforeach()
endfunction()
