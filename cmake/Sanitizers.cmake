# ZELK_SANITIZE=address,undefined or ZELK_SANITIZE=thread instruments the whole
# build (use a build folder of its own). Any finding stops the process.
set(ZELK_SANITIZE "" CACHE STRING "Sanitizers: address,undefined | thread | empty for none")

# The fuzz build: every library with libFuzzer's coverage, under ASan and UBSan.
if(ZELK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZELK_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  if(NOT ZELK_SANITIZE)
    set(ZELK_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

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
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis gives false alarms on instrumented code (inside libstdc++).
    set(ZELK_SANITIZE_WARNINGS_OFF -Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=${ZELK_SANITIZE})
  add_compile_definitions(ZELK_SANITIZED=1)
  if("undefined" IN_LIST zelk_sanitizers)
    # Undefined behaviour aborts like the other findings instead of only printing.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
