# Warnings for the project's own code; errors with ZELK_WERROR (the project's own
# check, on in scripts/test.sh), plain warnings for anyone else's build. Generated
# code (moc, rcc) and third-party headers (included as SYSTEM) are left out.
set(ZELK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  CACHE STRING "Warnings of the project's own targets (errors with ZELK_WERROR)")
# Shown but not yet errors, e.g. -Wsign-conversion while it still fires across the code.
set(ZELK_WARNINGS_PENDING "" CACHE STRING "Warnings shown on the project's own targets, not errors")
option(ZELK_WERROR "Treat ZELK_WARNINGS as errors" OFF)
# GCC 12 at -O3 reports a memcpy of exabytes "that may overlap" inside libstdc++
# for every `"text" + std::string` and for small assignments into a string (GCC bugs
# 105329, 105651): a false positive of the optimiser, not a fault of the code, and
# too common to silence at each call.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(ZELK_COMPILER_FALSE_POSITIVES -Wno-restrict)
endif()

# Clang checks the locks named on the fields (backends/audio/Mutex.h).
set(ZELK_CLANG_WARNINGS -Wthread-safety)

function(zelk_warnings)
  set(pending)
  foreach(flag ${ZELK_WARNINGS_PENDING})
    string(REGEX REPLACE "^-W" "-Wno-error=" relaxed ${flag})
    list(APPEND pending ${flag} ${relaxed})
  endforeach()
  foreach(target ${ARGN})
    target_compile_options(${target} PRIVATE ${ZELK_WARNINGS} ${ZELK_COMPILER_FALSE_POSITIVES}
      $<$<CXX_COMPILER_ID:Clang>:${ZELK_CLANG_WARNINGS}>
      $<$<BOOL:${ZELK_WERROR}>:-Werror>
      ${pending} ${ZELK_SANITIZE_WARNINGS_OFF})
  endforeach()
endfunction()

# The tests' assertions take integers as doubles (EXPECT_NEAR), so -Wconversion
# would only ask for casts there.
set(ZELK_TEST_WARNINGS_OFF -Wconversion CACHE STRING "Warnings of ZELK_WARNINGS left off in tests")

function(zelk_test_warnings)
  zelk_warnings(${ARGN})
  foreach(flag ${ZELK_TEST_WARNINGS_OFF})
    string(REGEX REPLACE "^-W" "-Wno-" off ${flag})
    foreach(target ${ARGN})
      target_compile_options(${target} PRIVATE ${off})
    endforeach()
  endforeach()
endfunction()

# Generated sources compile without the project's warnings.
function(zelk_quiet_generated target)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(source MATCHES "/qrc_[^/]*\\.cpp$")
      set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -w)
    endif()
  endforeach()
  get_target_property(autogen ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen)
    set(autogen ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen)
  endif()
  set_source_files_properties(${autogen}/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES COMPILE_OPTIONS -w)
endfunction()
