# The schema scripts: each subsystem keeps its own in <folder>/schema/, run in
# the program as ":/schema/<folder>/<script>". All of them travel in one
# resource of app_core, which the program, every test program and every bench
# link: whatever a binary links, the databases it makes carry the whole schema.

# project_schema_resources(<target>): adds every script of every folder of
# PROJECT_FOLDERS to <target>'s resources, and gives <target>'s code the
# folders that hold scripts, in building order (PROJECT_SCHEMA_FOLDERS, comma
# separated), which is the order their scripts run in.
function(project_schema_resources target)
  set(folders)
  foreach(folder IN LISTS PROJECT_FOLDERS)
    file(GLOB scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/schema/*.sql)
    if(scripts)
      list(APPEND folders ${folder})
      string(REPLACE "/" "_" name ${folder})
      qt_add_resources(${target} schema_${name} PREFIX /schema/${folder} BASE ${PROJECT_SOURCE_DIR}/${folder}/schema
                       FILES ${scripts})
    endif()
  endforeach()
  list(JOIN folders "," joined)
  target_compile_definitions(${target} PRIVATE PROJECT_SCHEMA_FOLDERS="${joined}")
endfunction()
