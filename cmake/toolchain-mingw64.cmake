# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads, so
# std::thread and std::mutex work). The libraries come from the prefixes
# scripts/windows-deps.sh builds: pass them as -DVV_WINDOWS_PREFIXES="a;b;...".
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VV_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VV_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${VV_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VV_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Headers and libraries only from the MinGW sysroot and our own prefixes, never
# from the build machine; programs (windres, pkg-config) from the build machine.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VV_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${VV_MINGW_TRIPLET} ${VV_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
