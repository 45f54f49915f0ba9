# The libraries of the Windows build: Debian's source packages cross-built by
# scripts/windows-deps.sh into the prefixes the toolchain file searches
# (VV_WINDOWS_PREFIXES). Everything is linked statically, the C and C++
# run-times included, so the show needs no DLL of ours: what it imports is
# Windows' own.
find_package(PkgConfig REQUIRED)
set(vv_pkgconfig_dirs)
foreach(prefix ${VV_WINDOWS_PREFIXES})
  list(APPEND vv_pkgconfig_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" vv_pkgconfig_dirs "${vv_pkgconfig_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${vv_pkgconfig_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# vv_static_package(TARGET MODULE [DROP flag...]): an interface target with
# what `pkg-config --static` gives for MODULE, asked on every configure (a
# changed prefix is seen at once), less the DROP flags.
function(vv_static_package target module)
  cmake_parse_arguments(ARG "" "" "DROP" ${ARGN})
  foreach(part cflags-only-I cflags-only-other libs)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --static --${part} ${module}
      OUTPUT_VARIABLE flags RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed)
      message(FATAL_ERROR "pkg-config finds no ${module} in ${vv_pkgconfig_dirs}: scripts/windows-deps.sh builds it")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(ARG_DROP AND flags)
      list(REMOVE_ITEM flags ${ARG_DROP})
    endif()
    set(${part} ${flags})
  endforeach()
  list(TRANSFORM cflags-only-I REPLACE "^-I" "")
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${cflags-only-I})
  target_compile_options(${target} INTERFACE ${cflags-only-other})
  target_link_libraries(${target} INTERFACE ${libs})
endfunction()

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
