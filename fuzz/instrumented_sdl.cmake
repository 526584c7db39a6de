# An SDL2 of our own for the fuzz targets: built from an SDL2 source tree (as
# scripts/sdl2-source.sh unpacks Debian's) with the same sanitizer and
# coverage instrumentation as our code, so that the fuzzers' feedback and
# the sanitizers reach SDL's BMP reader, its surface conversion and its
# audio converter, which decode and convert every hostile input first.
# Only what the targets use is built: the dummy video and audio drivers,
# no window system, no sound server, no D-Bus, no input devices. It is
# built into the build directory and replaces the system's SDL2 for the
# whole build (the fuzz build is for the fuzz targets).
include(ExternalProject)
if(NOT EXISTS ${KASTELLON_FUZZ_SDL_SOURCE}/include/SDL.h)
    message(FATAL_ERROR "KASTELLON_FUZZ_SDL_SOURCE=${KASTELLON_FUZZ_SDL_SOURCE} holds no SDL2 "
                        "source tree (sh scripts/sdl2-source.sh unpacks one)")
endif()
set(KASTELLON_SDL_PREFIX ${CMAKE_BINARY_DIR}/sdl2-instrumented)
set(KASTELLON_SDL_LIBRARY ${KASTELLON_SDL_PREFIX}/lib/libSDL2.a)
string(REPLACE ";" " " KASTELLON_SDL_FLAGS
       "-fsanitize=fuzzer-no-link;${KASTELLON_SANITIZER_FLAGS}")
set(KASTELLON_SDL_OFF
    SDL_SHARED SDL_TEST SDL_X11 SDL_WAYLAND SDL_KMSDRM SDL_RPI SDL_VIVANTE SDL_OFFSCREEN
    SDL_DIRECTFB SDL_OPENGL SDL_OPENGLES SDL_VULKAN SDL_ALSA SDL_PULSEAUDIO SDL_PIPEWIRE
    SDL_JACK SDL_ESD SDL_ARTS SDL_NAS SDL_SNDIO SDL_OSS SDL_FUSIONSOUND SDL_DISKAUDIO
    SDL_LIBSAMPLERATE SDL_DBUS SDL_IBUS SDL_HIDAPI SDL_JOYSTICK SDL_HAPTIC SDL_SENSOR
    SDL_LIBUDEV SDL_WERROR SDL_ASAN)
set(KASTELLON_SDL_OPTIONS)
foreach(option ${KASTELLON_SDL_OFF})
    list(APPEND KASTELLON_SDL_OPTIONS -D${option}=OFF)
endforeach()
ExternalProject_Add(sdl2_instrumented
    SOURCE_DIR ${KASTELLON_FUZZ_SDL_SOURCE}
    BINARY_DIR ${KASTELLON_SDL_PREFIX}-build
    INSTALL_DIR ${KASTELLON_SDL_PREFIX}
    CMAKE_ARGS
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
        -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
        -DCMAKE_C_FLAGS=${KASTELLON_SDL_FLAGS}
        -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
        -DCMAKE_INSTALL_LIBDIR=lib
        -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL2_DISABLE_SDL2MAIN=ON
        -DSDL_DUMMYVIDEO=ON -DSDL_DUMMYAUDIO=ON
        ${KASTELLON_SDL_OPTIONS}
    BUILD_BYPRODUCTS ${KASTELLON_SDL_LIBRARY}
    USES_TERMINAL_BUILD ON)

# The system's SDL2 target now names the instrumented library: everything
# that links SDL in this build links it.
file(MAKE_DIRECTORY ${KASTELLON_SDL_PREFIX}/include/SDL2)
set_target_properties(PkgConfig::SDL2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${KASTELLON_SDL_PREFIX}/include/SDL2
    INTERFACE_COMPILE_OPTIONS ""
    INTERFACE_LINK_OPTIONS ""
    INTERFACE_LINK_DIRECTORIES ""
    INTERFACE_LINK_LIBRARIES "${KASTELLON_SDL_LIBRARY};${CMAKE_DL_LIBS};m;Threads::Threads")
foreach(target standin standin_headless standin_sdl)
    if(TARGET ${target})
        add_dependencies(${target} sdl2_instrumented)
    endif()
endforeach()
