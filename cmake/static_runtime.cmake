# vv_gl_and_vorbis: GLEW, GLU, libvorbisfile, libvorbis and libogg for whatever
# links the show's core library. A program whose target property
# VV_STATIC_RUNTIME is on (the show) gets Debian's static archives of them, so
# the release archive needs no copy of these libraries; every other program
# (tools, tests) links the shared ones. The property is read from the program
# being linked, so one core library serves both.
#
# libGLU.a calls into GL: OpenGL::GL (libGL.so.1) comes after the archives.
set(vv_static_archives)
foreach(name GLEW GLU vorbisfile vorbis ogg)
  find_library(VV_STATIC_${name} NAMES lib${name}.a)
  if(NOT VV_STATIC_${name})
    message(FATAL_ERROR "lib${name}.a not found: scripts/install-deps.sh installs it")
  endif()
  list(APPEND vv_static_archives ${VV_STATIC_${name}})
endforeach()
# package-release.sh puts the licence of each of them into the archive.
string(REPLACE ";" "\n" vv_static_list "${vv_static_archives}")
file(WRITE ${CMAKE_BINARY_DIR}/static-libraries.txt "${vv_static_list}\n")

add_library(vv_gl_and_vorbis INTERFACE)
target_include_directories(vv_gl_and_vorbis INTERFACE
  ${GLEW_INCLUDE_DIRS} ${GLU_INCLUDE_DIRS} ${VORBISFILE_INCLUDE_DIRS})
set(vv_static_runtime "$<BOOL:$<TARGET_PROPERTY:VV_STATIC_RUNTIME>>")
target_link_libraries(vv_gl_and_vorbis INTERFACE
  "$<${vv_static_runtime}:${vv_static_archives}>"
  "$<$<NOT:${vv_static_runtime}>:PkgConfig::GLEW;PkgConfig::GLU;PkgConfig::VORBISFILE>"
  OpenGL::GL m)
