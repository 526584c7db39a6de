// Preloaded into the real executable (LD_PRELOAD) by scripts/bench.sh to see
// its frames reach the screen, without changing the game:
//   KASTELLON_FIRST_FRAME_FD  the CLOCK_MONOTONIC time (ns) of the first
//                             presented frame is written there once
//   KASTELLON_PRESENT_COUNT   a file that holds the number of frames
//                             presented so far, rewritten after every frame
//                             (a frame equal to the last one is not presented)
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using PresentFunction = void (*)(void*);

long long presented = 0;
int countFile = -2; // -2: not opened yet, -1: not wanted

void NoteFirstFrame() {
    const char* fd = std::getenv("KASTELLON_FIRST_FRAME_FD");
    if (!fd)
        return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int length =
        std::snprintf(line, sizeof(line), "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
    if (write(std::atoi(fd), line, size_t(length)) < 0)
        std::perror("present probe");
}

void NoteCount() {
    if (countFile == -2) {
        const char* path = std::getenv("KASTELLON_PRESENT_COUNT");
        countFile = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }
    if (countFile < 0)
        return;
    char line[32];
    int length = std::snprintf(line, sizeof(line), "%-20lld\n", presented);
    if (pwrite(countFile, line, size_t(length), 0) < 0)
        std::perror("present probe");
}

void NotePresent() {
    if (++presented == 1)
        NoteFirstFrame();
    NoteCount();
}

} // namespace

// The game shows its frames through a renderer (OpenGL) or straight on the
// window's own pixels (its own scaling); every way is counted.
extern "C" void SDL_RenderPresent(void* renderer) {
    static PresentFunction next =
        reinterpret_cast<PresentFunction>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    next(renderer);
    NotePresent();
}

extern "C" int SDL_UpdateWindowSurface(void* window) {
    using Function = int (*)(void*);
    static Function next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    int result = next(window);
    NotePresent();
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    using Function = int (*)(void*, const void*, int);
    static Function next =
        reinterpret_cast<Function>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    int result = next(window, rects, count);
    NotePresent();
    return result;
}
