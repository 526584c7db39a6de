# Cross build for 32-bit Windows with Debian's MinGW-w64 compilers
# (g++-mingw-w64-i686-win32). The 32-bit structures have the sizes a DirectX
# game of its time saw (DDSURFACEDESC 108 bytes, DDBLTFX 100). Running the
# result under Wine needs wine32, which needs a kernel that runs 32-bit
# programs.
set(KASTELLON_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
