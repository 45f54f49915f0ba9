# The libraries a cross build links, each built by a script of ours into a
# prefix of its own (scripts/windows-deps.sh, scripts/web-deps.sh), found
# through their pkg-config files in those prefixes alone: nothing of the
# host's can slip in.
find_package(PkgConfig REQUIRED)

# vv_use_prefixes(PREFIXES SCRIPT): pkg-config searches PREFIXES, which SCRIPT
# builds (named in the message when a library is missing).
function(vv_use_prefixes prefixes script)
  set(dirs)
  foreach(prefix ${prefixes})
    list(APPEND dirs ${prefix}/lib/pkgconfig)
  endforeach()
  string(REPLACE ";" ":" dirs "${dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${dirs}")
  set(ENV{PKG_CONFIG_PATH} "")
  set(vv_pkgconfig_dirs "${dirs}" PARENT_SCOPE)
  set(vv_deps_script "${script}" PARENT_SCOPE)
endfunction()

# vv_static_package(TARGET MODULE [DROP flag...]): an interface target with
# what `pkg-config --static` gives for MODULE, asked on every configure (a
# changed prefix is seen at once), less the DROP flags.
function(vv_static_package target module)
  cmake_parse_arguments(ARG "" "" "DROP" ${ARGN})
  foreach(part cflags-only-I cflags-only-other libs)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --static --${part} ${module}
      OUTPUT_VARIABLE flags RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed)
      message(FATAL_ERROR "pkg-config finds no ${module} in ${vv_pkgconfig_dirs}: ${vv_deps_script} builds it")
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
