# add_custom_type_resource(target TYPE_NAME ID DATA_FILE)
# Links DATA_FILE into target as the resource with the text type TYPE_NAME (UTF-8 here,
# stored as UTF-16 as the loader expects, so FindResourceW finds it by that name) and the
# numeric id ID. Needed because windres cannot compile such a type from an .rc file.
set(SETUP_CUSTOM_RESOURCE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_custom_resource.sh)

function(add_custom_type_resource target type_name id data_file)
  if(NOT CMAKE_RC_COMPILER)
    message(FATAL_ERROR "add_custom_type_resource needs windres (CMAKE_RC_COMPILER)")
  endif()
  get_filename_component(data_path ${data_file} ABSOLUTE)
  string(MD5 type_key "${type_name}")
  set(stem ${CMAKE_CURRENT_BINARY_DIR}/${target}_resource_${type_key}_${id})
  add_custom_command(
    OUTPUT ${stem}.o
    COMMAND ${SETUP_CUSTOM_RESOURCE_SCRIPT} ${type_name} ${id} ${data_path} ${stem}.res
    COMMAND ${CMAKE_RC_COMPILER} -J res -O coff -i ${stem}.res -o ${stem}.o
    DEPENDS ${SETUP_CUSTOM_RESOURCE_SCRIPT} ${data_path}
    COMMENT "Resource ${id} of type ${type_name} for ${target}"
    VERBATIM)
  set_source_files_properties(${stem}.o PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${stem}.o)
endfunction()
