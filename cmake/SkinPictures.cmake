# The skin's pictures and the menu icons, rasterised at build time from their
# SVGs (each drawn at the size of its control) at one and two device pixels a
# pixel, by Qt's own SVG renderer (resources/tools/raster_skin.cpp), and
# embedded as :/skin/<Window>/<Name>.png (and @2x.png) and :/icons/<index>.png;
# the tray icon as :/icons/app-<size>.png. The player parses no SVG at all.
add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/resources/tools ${CMAKE_BINARY_DIR}/raster_skin)

file(GLOB ZELK_SKIN_SVGS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/skin/*/*.svg
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/[0-9]*.svg)
set(ZELK_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)
set(ZELK_PICTURES_QRC ${ZELK_PICTURES_DIR}/pictures.qrc)
set(list "")
set(pngs "")
set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n")

# One picture: the SVG, its resource name without ".png", its size in pixels.
macro(zelk_picture svg name width height)
  set(png ${ZELK_PICTURES_DIR}/${name}.png)
  string(APPEND list "${svg} ${png} ${width} ${height}\n")
  string(APPEND qrc "    <file alias=\"${name}.png\">${png}</file>\n")
  list(APPEND pngs ${png})
endmacro()

foreach(svg ${ZELK_SKIN_SVGS})
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/resources ${svg})
  string(REGEX REPLACE "\\.svg$" "" rel ${rel})
  file(READ ${svg} head LIMIT 400)
  if(NOT head MATCHES "width=\"([0-9]+)\" height=\"([0-9]+)\"")
    message(FATAL_ERROR "${svg}: no width and height in pixels")
  endif()
  set(w ${CMAKE_MATCH_1})
  set(h ${CMAKE_MATCH_2})
  zelk_picture(${svg} ${rel} ${w} ${h})
  math(EXPR w2 "${w} * 2")
  math(EXPR h2 "${h} * 2")
  zelk_picture(${svg} ${rel}@2x ${w2} ${h2})
endforeach()
foreach(size 16 22 24 32 48 64)
  zelk_picture(${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/app.svg icons/app-${size} ${size} ${size})
endforeach()
string(APPEND qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${ZELK_PICTURES_QRC} CONTENT "${qrc}")
file(CONFIGURE OUTPUT ${ZELK_PICTURES_DIR}/pictures.list CONTENT "${list}")
add_custom_command(OUTPUT ${pngs}
  COMMAND zelk_raster_skin ${ZELK_PICTURES_DIR}/pictures.list
  DEPENDS zelk_raster_skin ${ZELK_SKIN_SVGS} ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/app.svg
    ${ZELK_PICTURES_DIR}/pictures.list
  COMMENT "Drawing the skin's pictures" VERBATIM)
