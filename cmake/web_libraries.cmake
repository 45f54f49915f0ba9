# The libraries of the web build: Debian's source packages built with
# Emscripten by scripts/web-deps.sh into the prefixes VV_WEB_PREFIXES names.
# Everything is static: the .wasm carries every library it calls. No
# Emscripten port is linked (-sUSE_SDL=2 and the like): a port fetches its
# sources when first used, and Debian's Emscripten cannot store them.
include(${CMAKE_CURRENT_LIST_DIR}/static_packages.cmake)
set(VV_WEB_PREFIXES "" CACHE STRING "The library prefixes scripts/web-deps.sh --prefixes prints")
vv_use_prefixes("${VV_WEB_PREFIXES}" scripts/web-deps.sh)

vv_static_package(vv_sdl sdl2)
vv_static_package(vv_vorbisfile vorbisfile)
vv_static_package(vv_vorbisenc vorbisenc)
vv_static_package(vv_kissfft kissfft-float)
vv_static_package(vv_freetype freetype2)
vv_static_package(vv_zlib zlib)
vv_static_package(vv_png libpng)
vv_static_package(vv_jpeg libjpeg)
vv_static_package(vv_glu_tess glu-tess)

# Emscripten's linker runs JavaScript tools that load modules Debian installs
# in /usr/share/nodejs, where a node newer than Debian's own does not look.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endforeach()

# Programs of this build run under node (ctest, the tests' own runs). Node 20's
# own fetch would stand in for the file reads of Emscripten's loader, which
# then fail to find the .wasm.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node --no-experimental-fetch)
