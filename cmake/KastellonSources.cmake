# The source lists of the stand-in layer, its devices and the game, as
# absolute paths, for every CMake project that compiles them (this one, the
# Windows build in windows/ and the browser build). Include it, then use:
#   KASTELLON_GAME_SOURCES      the game: state/, shell/, platform/, game/, render/, sound/
#   KASTELLON_STANDIN_SOURCES   the stand-in for the Windows interfaces (needs SDL2),
#                               with the C library's clock and random numbers
#                               and the demo recorder and player
#   KASTELLON_HEADLESS_SOURCES  the headless device (tests, benchmarks, tools)
#   KASTELLON_SDL_SOURCES       the SDL2 device (the real window, input and sound)
#   KASTELLON_DESKTOP_SOURCES   the SDL2 device's desktop part (sdl_host.h; not in a
#                               browser) and the window icon (include the folder
#                               that kastellon-assetgen --icon writes into)
#   KASTELLON_X11_SOURCES       the SDL2 device's watch of its window on an X
#                               server: the message box's placement without a
#                               window manager, and whether the window is covered
#                               (Xlib; with KASTELLON_HAVE_X11 defined)
#   KASTELLON_MAIN_SOURCES      main() for systems without Windows
#   KASTELLON_WEB_SOURCES       the SDL2 device's browser part (sdl_host.h, in place of
#                               the desktop part, under Emscripten): the page's
#                               waits, canvas and sound, and the page's settings
# and KASTELLON_ROOT, the folder that holds them (also the game's include root;
# the stand-in's public headers are in ${KASTELLON_ROOT}/standin/include).
# A new source file is added here by hand.
get_filename_component(KASTELLON_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

set(KASTELLON_GAME_SOURCES
    state/game_state.cpp
    state/state_hash.cpp
    shell/screens.cpp
    shell/winmain.cpp
    platform/display.cpp
    platform/images.cpp
    game/aiming.cpp
    game/crate.cpp
    game/layout.cpp
    game/meerkats.cpp
    game/shots.cpp
    render/backdrop.cpp
    render/foreground.cpp
    sound/playback.cpp
    sound/sound_bank.cpp)
list(TRANSFORM KASTELLON_GAME_SOURCES PREPEND ${KASTELLON_ROOT}/)

set(KASTELLON_STANDIN_SOURCES
    standin/src/bitmap_util.cpp
    standin/src/c_library.c
    standin/src/changed_rows.cpp
    standin/src/ddraw.cpp
    standin/src/device.cpp
    standin/src/dinput.cpp
    standin/src/dsound.cpp
    standin/src/mixer.cpp
    standin/src/mmio.cpp
    standin/src/pixels.cpp
    standin/src/win32.cpp
    standin/devices/demo_device.cpp
    standin/devices/input/demo_file.cpp)
list(TRANSFORM KASTELLON_STANDIN_SOURCES PREPEND ${KASTELLON_ROOT}/)

set(KASTELLON_HEADLESS_SOURCES ${KASTELLON_ROOT}/standin/devices/headless_device.cpp)
set(KASTELLON_SDL_SOURCES ${KASTELLON_ROOT}/standin/devices/sdl_device.cpp
                          ${KASTELLON_ROOT}/standin/devices/sdl_video.cpp
                          ${KASTELLON_ROOT}/standin/devices/sdl_input.cpp
                          ${KASTELLON_ROOT}/standin/devices/sdl_audio.cpp
                          ${KASTELLON_ROOT}/standin/devices/sdl_message_box.cpp
                          ${KASTELLON_ROOT}/standin/devices/sdl_clock.cpp
                          ${KASTELLON_ROOT}/standin/devices/settings.cpp
                          ${KASTELLON_ROOT}/standin/devices/input/bindings.cpp
                          ${KASTELLON_ROOT}/standin/devices/input/input_mapper.cpp
                          ${KASTELLON_ROOT}/standin/devices/input/pressed_inputs.cpp
                          ${KASTELLON_ROOT}/standin/devices/input/mouse_keyboard_source.cpp
                          ${KASTELLON_ROOT}/standin/devices/input/controller_source.cpp
                          ${KASTELLON_ROOT}/standin/devices/input/touch_source.cpp
                          ${KASTELLON_ROOT}/standin/devices/frame_scaler.cpp
                          ${KASTELLON_ROOT}/standin/devices/tick_pacer.cpp)
set(KASTELLON_DESKTOP_SOURCES ${KASTELLON_ROOT}/standin/devices/desktop_host.cpp
                              ${KASTELLON_ROOT}/standin/devices/window_icon.cpp)
set(KASTELLON_X11_SOURCES ${KASTELLON_ROOT}/standin/devices/x_box_watch.cpp
                          ${KASTELLON_ROOT}/standin/devices/x_window_cover.cpp)
set(KASTELLON_MAIN_SOURCES ${KASTELLON_ROOT}/standin/main.cpp)
set(KASTELLON_WEB_SOURCES ${KASTELLON_ROOT}/standin/devices/web_host.cpp
                          ${KASTELLON_ROOT}/standin/devices/web_settings.cpp)
