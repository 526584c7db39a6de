// Silences standard error for a scope: the sound libraries under SDL (alsa-lib
// above all) print several lines of their own when no sound device can be
// opened, where the player should read one line of ours.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace standin {

#ifdef __EMSCRIPTEN__
// A browser has no such libraries, and its console is the page's.
class QuietStderr {
  public:
    QuietStderr() = default;
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};
#else
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};
#endif

} // namespace standin
