// Times a program from its start to its first frame on the screen.
//   kastellon-startup PROGRAM [ARGUMENTS...]
// Starts PROGRAM with KASTELLON_FIRST_FRAME_FD naming the write end of a pipe.
// The program (kastellon-headless-title, or the game with the present probe
// preloaded) writes the CLOCK_MONOTONIC time of its first frame there in
// nanoseconds. Prints the milliseconds from just before the program was
// started to that frame, then ends the program.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long long MonotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void EndChild(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        return 1;
    }
    const long long started = MonotonicNanoseconds();
    pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        close(channel[0]);
        setenv("KASTELLON_FIRST_FRAME_FD", std::to_string(channel[1]).c_str(), 1);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    close(channel[1]);

    // The first line the program writes, within 30 seconds.
    std::string line;
    pollfd waiting{channel[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&waiting, 1, 30000) > 0) {
        char buffer[64];
        ssize_t got = read(channel[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        line.append(buffer, size_t(got));
    }
    EndChild(child);
    if (line.find('\n') == std::string::npos) {
        std::fprintf(stderr, "%s: %s showed no frame\n", argv[0], argv[1]);
        return 1;
    }
    long long shown = std::atoll(line.c_str());
    std::printf("%.1f\n", double(shown - started) / 1e6);
    return 0;
}
