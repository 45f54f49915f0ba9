# Files that only one system builds are named for it: Linux-only sources end in
# _linux.cpp, _gtk.cpp or _glx.cpp, Windows-only sources in _windows.cpp,
# _win32.cpp or _wgl.cpp, web-only sources (Emscripten, the browser) in
# _web.cpp or _emscripten.cpp. Every module folder takes its sources through
# vv_module_sources, so this is the one place that picks them.
set(vv_linux_sources "linux|gtk|glx")
set(vv_windows_sources "windows|win32|wgl")
set(vv_web_sources "web|emscripten")
if(EMSCRIPTEN)
  set(VV_OTHER_SYSTEM_SOURCES "_(${vv_linux_sources}|${vv_windows_sources})\\.cpp$")
elseif(WIN32)
  set(VV_OTHER_SYSTEM_SOURCES "_(${vv_linux_sources}|${vv_web_sources})\\.cpp$")
else()
  set(VV_OTHER_SYSTEM_SOURCES "_(${vv_windows_sources}|${vv_web_sources})\\.cpp$")
endif()

# vv_platform_filter(LIST_VAR): drops the other system's files from a list.
function(vv_platform_filter list_var)
  set(files ${${list_var}})
  if(files)
    list(FILTER files EXCLUDE REGEX "${VV_OTHER_SYSTEM_SOURCES}")
  endif()
  set(${list_var} ${files} PARENT_SCOPE)
endfunction()

# vv_module_sources(OUT_VAR): every .cpp file of the calling folder that this
# system builds.
function(vv_module_sources out_var)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  vv_platform_filter(files)
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()
