# The source lists of the stand-in layer, its devices and the game, as
# absolute paths, for every CMake project that compiles them (this one, the
# Windows build in windows/ and the browser build). One folder is one library:
#   KASTELLON_GAME_SOURCES      the game: state/, shell/, platform/, game/, render/, sound/
#   KASTELLON_STANDIN_SOURCES   standin/src/: the stand-in for the Windows interfaces
#                               (needs SDL2), with the C library's clock and random numbers
#   KASTELLON_DEMO_SOURCES      standin/demo/: the demo format, its reader and writer,
#                               and the recorder and player that wrap a device
#   KASTELLON_INPUT_SOURCES     standin/input/: the input sources and their mapper,
#                               and the bindings (no SDL)
#   KASTELLON_SETTINGS_SOURCES  standin/settings/: the table of player choices and the
#                               settings file (no SDL)
#   KASTELLON_DESKTOP_SETTINGS_SOURCES  where the desktop keeps the settings (a file);
#                               the browser's part is in KASTELLON_WEB_SOURCES
#   KASTELLON_WORDS_SOURCES     standin/words/: what the screens say about the controls,
#                               and its drawing into their pictures (no SDL)
#   KASTELLON_PACING_SOURCES    standin/pacing/: the tick pacer (also the Windows build's)
#   KASTELLON_HEADLESS_SOURCES  standin/devices/headless/: the headless device
#   KASTELLON_SDL_SOURCES       standin/devices/sdl/: the SDL2 device (the real window,
#                               input and sound)
#   KASTELLON_DESKTOP_SOURCES   the SDL2 device's desktop part (sdl_host.h; not in a
#                               browser) and the window icon (include the folder that
#                               kastellon-assetgen --icon writes into); its
#                               screenshots: KASTELLON_PNG_SCREENSHOT_SOURCES (libpng)
#                               or KASTELLON_WINDOWS_SCREENSHOT_SOURCES (GDI+)
#   KASTELLON_X11_SOURCES       the SDL2 device's watch of its window on an X
#                               server: the message box's placement without a
#                               window manager, and whether the window is covered
#                               (Xlib; with KASTELLON_HAVE_X11 defined)
#   KASTELLON_MAIN_SOURCES      main() for systems without Windows
#   KASTELLON_WEB_SOURCES       the SDL2 device's browser part (sdl_host.h, in place of
#                               the desktop part, under Emscripten): the page's
#                               waits, canvas, sound and screenshots (downloads),
#                               and where the page keeps the settings (its local storage)
# and KASTELLON_ROOT, the folder that holds them (also the game's include root,
# from which the stand-in's folders include each other's headers; the
# stand-in's public headers are in ${KASTELLON_ROOT}/standin/include).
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
    standin/src/services.cpp
    standin/src/dinput.cpp
    standin/src/dsound.cpp
    standin/src/mixer.cpp
    standin/src/mmio.cpp
    standin/src/pixels.cpp
    standin/src/player_choices.cpp
    standin/src/win32.cpp
    standin/src/host_files.cpp)
# What differs below the stand-in between the systems is a part of its own
# (standin/host_system.h): the C library's clock the game reads, and the
# system's files, console and close requests. On Windows it is a list of
# its own, KASTELLON_WINDOWS_HOST_SOURCES, built against the system's
# headers (without the stand-in's Windows-named ones).
if(WIN32)
    set(KASTELLON_WINDOWS_HOST_SOURCES ${KASTELLON_ROOT}/standin/src/c_time_windows.c
                                       ${KASTELLON_ROOT}/standin/src/host_windows.cpp)
else()
    list(APPEND KASTELLON_STANDIN_SOURCES standin/src/c_time.c standin/src/host_posix.cpp)
endif()
list(TRANSFORM KASTELLON_STANDIN_SOURCES PREPEND ${KASTELLON_ROOT}/)

set(KASTELLON_DEMO_SOURCES ${KASTELLON_ROOT}/standin/demo/demo_reads.cpp
                           ${KASTELLON_ROOT}/standin/demo/demo_file.cpp)
set(KASTELLON_INPUT_SOURCES
    standin/input/bindings.cpp
    standin/input/controller_source.cpp
    standin/input/input_mapper.cpp
    standin/input/mouse_keyboard_source.cpp
    standin/input/pressed_inputs.cpp
    standin/input/touch_source.cpp)
list(TRANSFORM KASTELLON_INPUT_SOURCES PREPEND ${KASTELLON_ROOT}/)
set(KASTELLON_SETTINGS_SOURCES ${KASTELLON_ROOT}/standin/settings/choices.cpp
                               ${KASTELLON_ROOT}/standin/settings/settings.cpp)
# Where the settings live, one part for each kind of build: the desktop's
# file here, the page's storage in KASTELLON_WEB_SOURCES.
set(KASTELLON_DESKTOP_SETTINGS_SOURCES ${KASTELLON_ROOT}/standin/settings/desktop_settings_place.cpp)
set(KASTELLON_WORDS_SOURCES ${KASTELLON_ROOT}/standin/words/screen_words.cpp
                            ${KASTELLON_ROOT}/standin/words/word_painter.cpp)
set(KASTELLON_PACING_SOURCES ${KASTELLON_ROOT}/standin/pacing/tick_pacer.cpp)

set(KASTELLON_HEADLESS_SOURCES ${KASTELLON_ROOT}/standin/devices/headless/headless_device.cpp)
set(KASTELLON_SDL_SOURCES
    standin/devices/sdl/sdl_device.cpp
    standin/devices/sdl/sdl_video.cpp
    standin/devices/sdl/sdl_input.cpp
    standin/devices/sdl/sdl_audio.cpp
    standin/devices/sdl/sdl_message_box.cpp
    standin/devices/sdl/sdl_clock.cpp
    standin/devices/sdl/frame_scaler.cpp
    standin/devices/sdl/pause_picture.cpp
    standin/devices/sdl/shown_words.cpp)
list(TRANSFORM KASTELLON_SDL_SOURCES PREPEND ${KASTELLON_ROOT}/)
set(KASTELLON_DESKTOP_SOURCES ${KASTELLON_ROOT}/standin/devices/sdl/desktop_host.cpp
                              ${KASTELLON_ROOT}/standin/devices/sdl/window_icon.cpp)
# Screenshots as PNG files: with libpng on Linux, with the system's GDI+ on
# Windows (against the real Windows headers, beside the host part there).
set(KASTELLON_PNG_SCREENSHOT_SOURCES ${KASTELLON_ROOT}/standin/devices/sdl/screenshot_file.cpp)
set(KASTELLON_WINDOWS_SCREENSHOT_SOURCES
    ${KASTELLON_ROOT}/standin/devices/sdl/screenshot_windows.cpp)
set(KASTELLON_X11_SOURCES ${KASTELLON_ROOT}/standin/devices/sdl/x_box_watch.cpp
                          ${KASTELLON_ROOT}/standin/devices/sdl/x_window_cover.cpp)
set(KASTELLON_MAIN_SOURCES ${KASTELLON_ROOT}/standin/main.cpp)
set(KASTELLON_WEB_SOURCES ${KASTELLON_ROOT}/standin/devices/sdl/web_host.cpp
                          ${KASTELLON_ROOT}/standin/devices/sdl/screenshot_web.cpp
                          ${KASTELLON_ROOT}/standin/settings/web_settings.cpp)
