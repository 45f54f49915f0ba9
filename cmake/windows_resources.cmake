# The Windows build's resources (app/show_resources.rc): the settings dialog,
# the program icon, the version record and the manifest
# (app/verivurid.manifest), for the show and for the test
# program that checks the dialog. The icon file is drawn by the Linux build's
# verivurid-icon (tools/desktop), which writes build/windows/verivurid.ico;
# VV_WINDOWS_ICON names it.
get_filename_component(VV_RESOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(VV_WINDOWS_ICON "" CACHE FILEPATH "The Windows icon file the Linux build wrote (build/windows/verivurid.ico)")

# vv_add_show_resources(TARGET): links the resources into TARGET.
function(vv_add_show_resources target)
  if(NOT VV_WINDOWS_ICON)
    message(FATAL_ERROR "VV_WINDOWS_ICON must name the .ico the Linux build wrote (build/windows/verivurid.ico)")
  endif()
  get_filename_component(name ${VV_WINDOWS_ICON} NAME)
  if(NOT name STREQUAL "verivurid.ico")
    message(FATAL_ERROR "VV_WINDOWS_ICON must end in verivurid.ico, the name the resource script uses")
  endif()
  get_filename_component(folder ${VV_WINDOWS_ICON} DIRECTORY)
  set(script ${VV_RESOURCE_ROOT}/app/show_resources.rc)
  target_sources(${target} PRIVATE ${script})
  # The resource compiler finds the icon through its include directories.
  set_property(SOURCE ${script} APPEND PROPERTY INCLUDE_DIRECTORIES ${folder})
  set_property(SOURCE ${script} APPEND PROPERTY OBJECT_DEPENDS ${VV_WINDOWS_ICON}
    ${VV_RESOURCE_ROOT}/app/verivurid.manifest)
  target_include_directories(${target} PRIVATE ${VV_RESOURCE_ROOT})
endfunction()
