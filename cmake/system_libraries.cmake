# link_system_libraries(target <PUBLIC|PRIVATE|INTERFACE> name...)
#
# Links Windows system libraries (user32, gdi32, shell32, ...) delay-loaded: the
# executable's import table does not name them, and each is bound on the first call
# into it, after WinMain has limited the library search to System32
# (SetDefaultDllDirectories). A DLL that the loader binds before WinMain is searched
# for in the program's own folder, the usual planting spot, so only KNOWN DLLs may be
# imported statically (tests/windows/imports checks the exe).
#
# Delay loading rather than binding each function by hand: call sites stay plain
# Win32 calls, typed by the SDK headers, so no hand-written pointer type can drift
# from the real signature (a stdcall mismatch on i686 corrupts the stack silently).
# The delay-load import libraries are made at build time from mingw's own import
# libraries (dlltool --output-delaylib for x86_64, our own generator for i686, whose
# linker drops dlltool's lazy-binding code); mingw's __delayLoadHelper2 binds them
# with LoadLibraryA, which follows the default directories set in WinMain.
include_guard(GLOBAL)

function(system_delay_library_target out name)
  # Found from the function's own file: a plain variable set at include time would be
  # missing in every other directory, since the include guard skips it there.
  set(system_library_tool ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make_delay_library.sh)
  set(i686_library_tool ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make_i686_delay_library.sh)
  set(i686_member_writer ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/write_i686_delay_members.py)
  set(target_name system_delay_${name})
  if(NOT TARGET ${target_name})
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(machine i386:x86-64)
    else()
      set(machine i386)
    endif()
    set(import_library)
    foreach(root ${CMAKE_FIND_ROOT_PATH})
      if(EXISTS ${root}/lib/lib${name}.a)
        set(import_library ${root}/lib/lib${name}.a)
        break()
      endif()
    endforeach()
    if(NOT import_library)
      message(FATAL_ERROR "link_system_libraries: no import library lib${name}.a under ${CMAKE_FIND_ROOT_PATH}")
    endif()
    get_filename_component(tool_prefix ${CMAKE_C_COMPILER} NAME)
    string(REGEX REPLACE "-gcc(-posix)?$" "" tool_prefix ${tool_prefix})
    find_program(SETUP_DLLTOOL NAMES ${tool_prefix}-dlltool REQUIRED)
    find_program(SETUP_NM NAMES ${tool_prefix}-nm REQUIRED)
    set(output ${CMAKE_BINARY_DIR}/system_libraries/libdelay_${name}.a)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/system_libraries
      COMMAND ${system_library_tool} ${SETUP_NM} ${SETUP_DLLTOOL} ${machine} ${import_library}
              ${name}.dll ${output}
      DEPENDS ${system_library_tool} ${i686_library_tool} ${i686_member_writer} ${import_library}
      VERBATIM)
    add_custom_target(${target_name}_file DEPENDS ${output})
    add_library(${target_name} INTERFACE)
    target_link_libraries(${target_name} INTERFACE ${output})
    add_dependencies(${target_name} ${target_name}_file)
  endif()
  set(${out} ${target_name} PARENT_SCOPE)
endfunction()

function(link_system_libraries target scope)
  foreach(name ${ARGN})
    string(TOLOWER ${name} name)
    system_delay_library_target(library ${name})
    target_link_libraries(${target} ${scope} ${library})
  endforeach()
endfunction()
