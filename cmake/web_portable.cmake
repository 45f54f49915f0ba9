# The parts of the show the web build compiles so far: those that draw
# nothing (the archive and its loader, the picture and Vorbis decoders, the
# spectrum, the log, the platform layer over SDL). The rest joins them once
# the renderer draws without fixed-function GL, which WebGL 2 lacks.
file(GLOB vv_data_location CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/data_location_*.cpp)
vv_platform_filter(vv_data_location)
add_library(verivurid_portable STATIC
  ${vv_data_location}
  resources/data_location.cpp
  resources/zip_reader.cpp
  resources/load_failure.cpp
  resources/loader.cpp
  resources/image_check.cpp
  resources/image_decode.cpp
  resources/image_decode_dds.cpp
  resources/image_decode_jpeg.cpp
  resources/image_decode_png.cpp
  resources/image_decode_tga.cpp
  audio/sound_errors.cpp
  audio/vorbis_memory_stream.cpp
  audio/vorbis_decode.cpp
  audio/spectrum.cpp
  audio/music_stream.cpp
  app/log.cpp
  app/timer.cpp
  platform/counter.cpp
  platform/message_box.cpp
  platform/unattended.cpp
  platform/standard_options.cpp)
target_include_directories(verivurid_portable PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(verivurid_portable PUBLIC
  vv_sdl vv_vorbisfile vv_kissfft vv_png vv_jpeg vv_zlib)
