# The libraries of the Linux build: Debian's own packages.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
# libGL.so.1 itself, not GLVND's libOpenGL.so.0 and libGLX.so.0: every desktop
# has libGL.so.1 (Debian's libgl1), while libOpenGL.so.0 is a package of its own
# that a default installation may lack. libGL.so.1 carries the GLX calls too.
set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS serialization)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/static_runtime.cmake)
add_library(vv_platform_libraries INTERFACE)
target_link_libraries(vv_platform_libraries INTERFACE
  PkgConfig::SDL2 vv_gl_and_vorbis PkgConfig::GTK3 PkgConfig::LIBPNG PkgConfig::LIBJPEG
  PkgConfig::KISSFFT PkgConfig::FREETYPE PkgConfig::FONTCONFIG
  PkgConfig::ZLIB OpenGL::GL ${X11_LIBRARIES} Threads::Threads)
