# Static programs for Windows by MinGW-w64, on the libraries that scripts/build-windows prepares.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR "$ENV{VELMIRA_PROCESSOR}" CACHE STRING "i686 or x86_64")
set(CMAKE_CXX_COMPILER ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-g++-posix)

set(libraries "${CMAKE_CURRENT_LIST_DIR}/../build/windows/libraries/${CMAKE_SYSTEM_PROCESSOR}")
set(ENV{PKG_CONFIG_LIBDIR} "${libraries}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)


# x87 arithmetic rounds differently, and would change frame numbers and pixels.
string(JOIN " " CMAKE_CXX_FLAGS_INIT
    -msse2 -mfpmath=sse -mstackrealign
    -D__MINGW_USE_VC2005_COMPAT -D_FILE_OFFSET_BITS=64 -D_WIN32_WINNT=0x0601
    -DCAIRO_WIN32_STATIC_BUILD)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s -Wl,--gc-sections")
