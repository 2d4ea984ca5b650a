# Each layer compiles against an include root of its own: a folder in the build
# tree made of links to the source folders the layer may see. A header outside
# them does not resolve, so a forbidden include fails the build where it is made.
# The root is public: who links a layer sees what the layer sees.
function(zelk_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root}) # links only; a folder dropped from the list goes
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
      message(FATAL_ERROR "include root of ${target}: no folder src/${folder}")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Fails the configuration when `target`, or anything it links, matches `forbidden`
# (a regular expression over library names), e.g. the windows reaching Qt.
function(zelk_forbid_links target forbidden)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(lib ${links} ${interface})
      if(lib MATCHES "${forbidden}")
        message(FATAL_ERROR "${target} must not link ${lib} (through ${current})")
      endif()
      if(NOT lib MATCHES "-NOTFOUND$")
        list(APPEND pending ${lib})
      endif()
    endforeach()
  endwhile()
endfunction()
