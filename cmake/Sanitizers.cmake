# ZELK_SANITIZE=address,undefined or ZELK_SANITIZE=thread instruments the whole
# build (use a build folder of its own). Any finding stops the process.
set(ZELK_SANITIZE "" CACHE STRING "Sanitizers: address,undefined | thread | empty for none")

if(ZELK_SANITIZE)
  string(REPLACE "," ";" zelk_sanitizers "${ZELK_SANITIZE}")
  foreach(s ${zelk_sanitizers})
    if(NOT s MATCHES "^(address|undefined|thread)$")
      message(FATAL_ERROR "ZELK_SANITIZE: unknown sanitizer '${s}'")
    endif()
  endforeach()
  if("thread" IN_LIST zelk_sanitizers AND "address" IN_LIST zelk_sanitizers)
    message(FATAL_ERROR "ZELK_SANITIZE: thread and address cannot be combined")
  endif()
  add_compile_options(-fsanitize=${ZELK_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${ZELK_SANITIZE})
  if("undefined" IN_LIST zelk_sanitizers)
    # Undefined behaviour aborts like the other findings instead of only printing.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
