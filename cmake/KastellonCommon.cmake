# What every Kastellon project sets first (this one, the Windows build in
# windows/ and the browser build in web/), after its project() line:
#   set(KASTELLON_DEFAULT_BUILD_TYPE Release)   # optional, RelWithDebInfo otherwise
#   include(${...}/cmake/KastellonCommon.cmake)
# C++17 without compiler extensions, a build type when none is given, and in
# a Release build (a release's, a packager's) the source and build folders
# left out of the compiled code (file names read relative to them), so that
# the same source built in another folder gives the same bytes. Builds for
# development keep whole paths: their debug information finds the sources,
# and ccache shares their objects between clones (CCACHE_BASEDIR).
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT KASTELLON_DEFAULT_BUILD_TYPE)
    set(KASTELLON_DEFAULT_BUILD_TYPE RelWithDebInfo)
endif()
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE ${KASTELLON_DEFAULT_BUILD_TYPE} CACHE STRING "Build type" FORCE)
endif()

get_filename_component(KASTELLON_COMMON_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# The compiler takes the last matching map first: the build folder, often
# inside the source folder, comes after it.
add_compile_options(
    "$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${KASTELLON_COMMON_SOURCE_ROOT}=.>"
    "$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
