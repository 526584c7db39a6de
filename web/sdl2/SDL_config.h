/* SDL's build configuration for the browser: SDL's own Emscripten settings,
 * less what the game does not use (OpenGL, sensors, threads, loadable
 * objects, the disk audio driver). Joysticks stay: game controllers reach
 * SDL through the browser's Gamepad API. Compiled without SDL's configure
 * step; installed in place of SDL's generic SDL_config.h. */
#ifndef KASTELLON_SDL_CONFIG_H
#define KASTELLON_SDL_CONFIG_H

#include "SDL_config_emscripten.h"

#undef SDL_VIDEO_RENDER_OGL_ES2
#undef SDL_VIDEO_OPENGL_ES2
#undef SDL_VIDEO_OPENGL_EGL
#undef SDL_AUDIO_DRIVER_DISK
#undef SDL_SENSOR_DUMMY
#define SDL_SENSOR_DISABLED 1
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
#undef SDL_THREAD_PTHREAD
#undef SDL_THREAD_PTHREAD_RECURSIVE_MUTEX

#endif
