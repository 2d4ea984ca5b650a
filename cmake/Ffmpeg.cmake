# FFmpeg for the WMA plug-in: Debian's own source (scripts/fetch-ffmpeg.sh puts
# it in .deps/ffmpeg), built static with only what plays ASF, MP3 and WAV. Linked
# into zelkmusic-ffmpeg.so, it maps about 20 MB less than Debian's shared
# libavcodec and libavformat, whose 84 dependencies (codecs, TLS, network) a
# player of three formats never uses. Defines the target zelk_ffmpeg.
include(ExternalProject)

set(ZELK_FFMPEG_SOURCE ${CMAKE_SOURCE_DIR}/.deps/ffmpeg CACHE PATH
  "FFmpeg's unpacked source (scripts/fetch-ffmpeg.sh)")
if(NOT EXISTS ${ZELK_FFMPEG_SOURCE}/configure)
  message(FATAL_ERROR "No FFmpeg source in ${ZELK_FFMPEG_SOURCE}: run scripts/fetch-ffmpeg.sh "
    "(scripts/install-deps.sh runs it) or set ZELK_FFMPEG_SOURCE")
endif()
find_program(ZELK_MAKE make REQUIRED)
set(zelk_ffmpeg_asm)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  # Without its assembly FFmpeg decodes more slowly, and a WMA's last bits differ.
  find_program(ZELK_NASM nasm)
  if(NOT ZELK_NASM)
    message(FATAL_ERROR "nasm is needed to build FFmpeg (scripts/install-deps.sh installs it)")
  endif()
  set(zelk_ffmpeg_asm --x86asmexe=${ZELK_NASM})
endif()
if(DEFINED ENV{JOBS})
  set(zelk_jobs $ENV{JOBS})
else()
  cmake_host_system_information(RESULT zelk_jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
set(ZELK_FFMPEG_JOBS ${zelk_jobs} CACHE STRING "Parallel jobs of FFmpeg's make")

# The same compiler as the rest of the build and its plain flags (a package's
# hardening), never the sanitizers' or the fuzzer's options: FFmpeg is trusted
# code here, instrumented neither way, as Debian's shared one was.
set(zelk_ffmpeg_cc ${CMAKE_C_COMPILER})
if(CMAKE_C_COMPILER_LAUNCHER)
  list(JOIN CMAKE_C_COMPILER_LAUNCHER " " zelk_launcher)
  set(zelk_ffmpeg_cc "${zelk_launcher} ${CMAKE_C_COMPILER}")
endif()
set(zelk_ffmpeg_decoders wmav1 wmav2 wmapro wmavoice wmalossless
  mp1 mp1float mp2 mp2float mp3 mp3float
  pcm_s16le pcm_s24le pcm_s32le pcm_u8 pcm_f32le pcm_f64le pcm_alaw pcm_mulaw
  adpcm_ms adpcm_ima_wav)
list(JOIN zelk_ffmpeg_decoders "," zelk_ffmpeg_decoders)

set(zelk_ffmpeg_prefix ${CMAKE_BINARY_DIR}/ffmpeg)
set(zelk_ffmpeg_libs)
foreach(lib avformat avcodec swresample avutil)
  list(APPEND zelk_ffmpeg_libs ${zelk_ffmpeg_prefix}/lib/lib${lib}.a)
endforeach()
ExternalProject_Add(zelk_ffmpeg_build
  SOURCE_DIR ${ZELK_FFMPEG_SOURCE}
  BINARY_DIR ${zelk_ffmpeg_prefix}/build
  INSTALL_DIR ${zelk_ffmpeg_prefix}
  STAMP_DIR ${zelk_ffmpeg_prefix}/stamp
  TMP_DIR ${zelk_ffmpeg_prefix}/tmp
  DOWNLOAD_COMMAND ""
  UPDATE_COMMAND ""
  CONFIGURE_COMMAND <SOURCE_DIR>/configure --prefix=<INSTALL_DIR> "--cc=${zelk_ffmpeg_cc}"
    "--extra-cflags=${CMAKE_C_FLAGS}" ${zelk_ffmpeg_asm}
    --enable-static --disable-shared --enable-pic
    --disable-everything --disable-autodetect --disable-programs --disable-doc
    --disable-network --disable-avdevice --disable-avfilter --disable-swscale
    --disable-postproc --enable-swresample --enable-protocol=file
    --enable-demuxer=asf,mp3,wav --enable-parser=mpegaudio
    --enable-decoder=${zelk_ffmpeg_decoders}
  BUILD_COMMAND ${ZELK_MAKE} -j${ZELK_FFMPEG_JOBS}
  INSTALL_COMMAND ${ZELK_MAKE} install
  BUILD_BYPRODUCTS ${zelk_ffmpeg_libs}
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
# A newly fetched source (a Debian security update) is configured and built again.
ExternalProject_Add_StepDependencies(zelk_ffmpeg_build configure
  ${ZELK_FFMPEG_SOURCE}/debian/changelog)

add_library(zelk_ffmpeg INTERFACE)
add_dependencies(zelk_ffmpeg zelk_ffmpeg_build)
# Made by the build; created here so that CMake accepts it as an include folder.
file(MAKE_DIRECTORY ${zelk_ffmpeg_prefix}/include)
target_include_directories(zelk_ffmpeg SYSTEM INTERFACE ${zelk_ffmpeg_prefix}/include)
find_package(Threads REQUIRED)
target_link_libraries(zelk_ffmpeg INTERFACE ${zelk_ffmpeg_libs} m Threads::Threads)
