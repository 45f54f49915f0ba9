# The libraries of the Windows build: Debian's source packages cross-built by
# scripts/windows-deps.sh into the prefixes the toolchain file searches
# (VV_WINDOWS_PREFIXES). Everything is linked statically, the C and C++
# run-times included, so the show needs no DLL of ours: what it imports is
# Windows' own.
include(${CMAKE_CURRENT_LIST_DIR}/static_packages.cmake)
vv_use_prefixes("${VV_WINDOWS_PREFIXES}" scripts/windows-deps.sh)

# SDL2 without its main: sdl2.pc renames every main (-Dmain=SDL_main) and puts
# SDL2main into every program's link, and only the show's entry wants that
# (vv_sdl_main; SDL_main.h renames the show's main where it includes SDL.h).
vv_static_package(vv_sdl sdl2 DROP -Dmain=SDL_main -lmingw32 -lSDL2main -mwindows
  -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
# SDL2main's WinMain turns the command line into SDL_main's arguments.
add_library(vv_sdl_main INTERFACE)
target_link_libraries(vv_sdl_main INTERFACE -lmingw32 -lSDL2main vv_sdl)

vv_static_package(vv_glew glew)
vv_static_package(vv_vorbisfile vorbisfile)
vv_static_package(vv_kissfft kissfft-float)
vv_static_package(vv_freetype freetype2)
vv_static_package(vv_zlib zlib)
vv_static_package(vv_png libpng)
vv_static_package(vv_jpeg libjpeg)

find_package(Threads REQUIRED)
find_package(GTest REQUIRED CONFIG)
add_library(vv_platform_libraries INTERFACE)
target_link_libraries(vv_platform_libraries INTERFACE
  vv_sdl vv_glew vv_vorbisfile vv_kissfft vv_freetype vv_png vv_jpeg vv_zlib
  glu32 opengl32 comctl32 Threads::Threads)
# Static C and C++ run-times and pthreads for every program.
add_link_options(-static -static-libgcc -static-libstdc++)

# The settings dialog, the icon and the version record (vv_add_show_resources).
include(${CMAKE_CURRENT_LIST_DIR}/windows_resources.cmake)

# The tests run the Windows programs under Wine, each in a fresh prefix and
# under an X server of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)

# data.zip beside the show: the Linux build makes it (its asset tool runs on
# the build machine), scripts/build-windows.sh names that build.
set(VV_LINUX_BUILD "" CACHE PATH "The Linux build whose data.zip the Windows show carries")
if(NOT EXISTS "${VV_LINUX_BUILD}/bin/data.zip")
  message(FATAL_ERROR "No data.zip in VV_LINUX_BUILD (${VV_LINUX_BUILD}/bin): scripts/build-windows.sh makes it")
endif()
add_custom_command(OUTPUT ${VV_BIN_DIR}/data.zip
  COMMAND ${CMAKE_COMMAND} -E copy ${VV_LINUX_BUILD}/bin/data.zip ${VV_BIN_DIR}/data.zip
  DEPENDS ${VV_LINUX_BUILD}/bin/data.zip)
add_custom_target(data_zip ALL DEPENDS ${VV_BIN_DIR}/data.zip)
