# Reads src/include-graph.txt: the folders of src/, lowest first, and what each may include.
# Each folder becomes a static library whose headers only the targets linking it can see.

# tumble_folder_target(<folder> <out-var>): engine/core -> tumble_engine_core, flow -> tumble_flow.
function(tumble_folder_target folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} tumble_${name} PARENT_SCOPE)
endfunction()

# tumble_read_include_graph(<file>): sets TUMBLE_GRAPH_FOLDERS (in the file's order) and, for each
# folder F, TUMBLE_GRAPH_DEPS_<target of F> (the folders it may include, without the `^` marks).
macro(tumble_read_include_graph file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} _graph_lines)
  set(TUMBLE_GRAPH_FOLDERS)
  foreach(_line IN LISTS _graph_lines)
    string(REGEX REPLACE "#.*$" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    if(NOT _line MATCHES "^([a-z0-9_/]+):(.*)$")
      message(FATAL_ERROR "${file}: cannot read the line '${_line}'")
    endif()
    set(_folder ${CMAKE_MATCH_1})
    string(REPLACE "^" "" _deps "${CMAKE_MATCH_2}")
    separate_arguments(_deps)
    list(APPEND TUMBLE_GRAPH_FOLDERS ${_folder})
    tumble_folder_target(${_folder} _target)
    set(TUMBLE_GRAPH_DEPS_${_target} ${_deps})
  endforeach()
endmacro()

# tumble_folder_library(<folder> [EXCLUDE files...]): the folder's library. Its include root in the
# build tree holds one link, <folder> -> src/<folder>, and it links the folders it may include.
function(tumble_folder_library folder)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  tumble_folder_target(${folder} target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  if(arg_EXCLUDE)
    list(REMOVE_ITEM sources ${arg_EXCLUDE})
  endif()
  add_library(${target} STATIC ${sources})
  tumble_target_setup(${target})
  set(root ${CMAKE_BINARY_DIR}/inc/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  foreach(dep IN LISTS TUMBLE_GRAPH_DEPS_${target})
    tumble_folder_target(${dep} dep_target)
    target_link_libraries(${target} PUBLIC ${dep_target})
  endforeach()
  # The game's folders call each other upward in a few places, so their libraries form cycles;
  # the linker needs to see such a group more than twice.
  set_property(TARGET ${target} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
endfunction()
