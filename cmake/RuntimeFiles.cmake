# The files the program reads at run time, put beside its executable by the
# build: the official NF-e schemas in Schemas/ and the CODANP script an older
# database is given. A test program that reaches them gets the same copy
# beside itself, so it finds them the way the program does.
set(PROJECT_RUNTIME_SCHEMAS ${PROJECT_SOURCE_DIR}/nfe/model/Schemas)
set(PROJECT_RUNTIME_SCRIPTS ${PROJECT_SOURCE_DIR}/app/schema/codanp.sql)

# project_runtime_files(<target>): copies the runtime files into the folder
# <target>'s executable is written to, before <target> is built.
function(project_runtime_files target)
  get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT folder)
    set(folder ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(GLOB schemas CONFIGURE_DEPENDS ${PROJECT_RUNTIME_SCHEMAS}/*.xsd)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_runtime_files.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/Schemas
    COMMAND ${CMAKE_COMMAND} -E copy ${schemas} ${folder}/Schemas
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_RUNTIME_SCRIPTS} ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${schemas} ${PROJECT_RUNTIME_SCRIPTS}
    COMMENT "Runtime files beside ${target}"
    VERBATIM)
  add_custom_target(${target}_runtime_files DEPENDS ${stamp})
  add_dependencies(${target} ${target}_runtime_files)
endfunction()
