# Read by cpack before it builds the Debian package: adds to Depends what the
# player and its sound module link (dpkg-shlibdeps on the built binaries).
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(ZELK_DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
  # dpkg-shlibdeps wants to run at the top of a source package.
  file(MAKE_DIRECTORY ${CPACK_ZELK_SHLIBDEPS_DIR}/debian)
  file(WRITE ${CPACK_ZELK_SHLIBDEPS_DIR}/debian/control "")
  execute_process(COMMAND ${ZELK_DPKG_SHLIBDEPS} -O ${CPACK_ZELK_SHLIBDEPS_FILES}
    WORKING_DIRECTORY ${CPACK_ZELK_SHLIBDEPS_DIR}
    OUTPUT_VARIABLE zelk_shlibdeps RESULT_VARIABLE zelk_result ERROR_VARIABLE zelk_error
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT zelk_result EQUAL 0 OR NOT zelk_shlibdeps MATCHES "^shlibs:Depends=(.+)$")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies: ${zelk_error}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
