# `cmake --install` and the Debian package. An installed player lives as
#   bin/zelkmusic, lib/zelkmusic/zelkmusic-audio.so,
#   share/{applications,mime/packages,metainfo,icons/hicolor,man/man1}
# and finds its sound module from its own real path (bin/../lib/zelkmusic).
include(GNUInstallDirs)

set(ZELK_INSTALL_MODULEDIR "${CMAKE_INSTALL_LIBDIR}/zelkmusic" CACHE STRING
  "Folder of the sound module, relative to the install prefix")
# The executable looks for the module this way from its own folder; both ends
# are relative to the prefix, so a package's other prefix keeps it right.
file(RELATIVE_PATH ZELK_MODULE_FROM_BINDIR "/prefix/${CMAKE_INSTALL_BINDIR}"
  "/prefix/${ZELK_INSTALL_MODULEDIR}")
# platform/Installation.h reads it: the same value wherever "installed" is decided.
target_compile_definitions(zelk_audio_lazy PRIVATE
  ZELK_AUDIO_MODULE_FROM_BINDIR="${ZELK_MODULE_FROM_BINDIR}")
target_compile_definitions(zelk_settings PRIVATE
  ZELK_AUDIO_MODULE_FROM_BINDIR="${ZELK_MODULE_FROM_BINDIR}")
target_compile_definitions(zelk_playlist PRIVATE
  ZELK_AUDIO_MODULE_FROM_BINDIR="${ZELK_MODULE_FROM_BINDIR}")

install(TARGETS zelkmusic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zelk_audio_module zelk_ffmpeg_plugin LIBRARY DESTINATION ${ZELK_INSTALL_MODULEDIR})

set(ZELK_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
install(FILES ${ZELK_PACKAGING}/ZelkMusic.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZELK_PACKAGING}/zelkmusic-list.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${ZELK_PACKAGING}/invalid.zelkmusic.ZelkMusic.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons: the scalable one is the player's own SVG; the fixed sizes are drawn
# from it at build time when rsvg-convert (librsvg2-bin) is there.
set(ZELK_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/app.svg)
set(ZELK_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${ZELK_ICON_SVG} DESTINATION ${ZELK_ICON_DIR}/scalable/apps RENAME zelkmusic.svg)
find_program(ZELK_RSVG_CONVERT rsvg-convert)
if(ZELK_RSVG_CONVERT)
  set(ZELK_ICON_PNGS)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/zelkmusic.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${ZELK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ZELK_ICON_SVG}
      DEPENDS ${ZELK_ICON_SVG} VERBATIM)
    list(APPEND ZELK_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${ZELK_ICON_DIR}/${size}x${size}/apps)
  endforeach()
  add_custom_target(zelk_icons ALL DEPENDS ${ZELK_ICON_PNGS})
else()
  message(STATUS "rsvg-convert not found: only the scalable icon is installed")
endif()

# The manual page, compressed as Debian wants it.
set(ZELK_MAN_GZ ${CMAKE_BINARY_DIR}/man/zelkmusic.1.gz)
add_custom_command(OUTPUT ${ZELK_MAN_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "gzip -9n -c '${ZELK_PACKAGING}/zelkmusic.1' > '${ZELK_MAN_GZ}'"
  DEPENDS ${ZELK_PACKAGING}/zelkmusic.1 VERBATIM)
add_custom_target(zelk_man ALL DEPENDS ${ZELK_MAN_GZ})
install(FILES ${ZELK_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The change log, where Debian looks for it.
set(ZELK_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${ZELK_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND sh -c "gzip -9n -c '${ZELK_PACKAGING}/changelog' > '${ZELK_CHANGELOG_GZ}'"
  DEPENDS ${ZELK_PACKAGING}/changelog VERBATIM)
add_custom_target(zelk_changelog ALL DEPENDS ${ZELK_CHANGELOG_GZ})
install(FILES ${ZELK_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zelkmusic)
# The licence, in Debian's machine-readable form.
install(FILES ${ZELK_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zelkmusic)
# FFmpeg linked into its plug-in on purpose (its reason inside).
install(FILES ${ZELK_PACKAGING}/zelkmusic.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME zelkmusic)

# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkmusic)
set(CPACK_PACKAGE_VENDOR "Zelk music developers")
set(CPACK_PACKAGE_CONTACT "Zelk music developers <dev@zelkmusic.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio player with one play list and skinned windows")
# One string: separate arguments would be joined with ";" into the control file.
# CPack puts the summary first and indents the rest; an empty line becomes " .".
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zelk music plays MP3, WAV and WMA files, one at a time, from a single play\n"
  "list that can be saved as a play-list file. Its small frameless windows come\n"
  "in dark and gold, and its interface is in Russian.\n"
  "\n"
  "When its options ask for it, it loads the last list at the next start and\n"
  "keeps the last track and its position. It offers keyboard shortcuts, media\n"
  "keys, a tray icon, a compact mini player and a timed action.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zelk music developers <dev@zelkmusic.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zelkmusic.invalid/")
# Depends comes from the binaries through cmake/DebDepends.cmake, not from CPack's
# own CPACK_DEBIAN_PACKAGE_SHLIBDEPS: that one also calls ldconfig from postinst
# and postrm for any shared object under /usr/lib, and the sound module is a
# private plug-in there, not a library on the loader's path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_ZELK_SHLIBDEPS_FILES ${CMAKE_BINARY_DIR}/zelkmusic
  ${CMAKE_BINARY_DIR}/zelkmusic-audio${CMAKE_SHARED_MODULE_SUFFIX}
  ${CMAKE_BINARY_DIR}/zelkmusic-ffmpeg${CMAKE_SHARED_MODULE_SUFFIX})
set(CPACK_ZELK_SHLIBDEPS_DIR ${CMAKE_BINARY_DIR}/deb-shlibdeps)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/DebDepends.cmake)
# Loaded by Qt at run time, so not seen in the binaries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core, qt6-wayland")
include(CPack)
