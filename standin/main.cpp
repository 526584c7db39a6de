// The executable's entry point on systems without Windows: reads the command
// line, opens the SDL device, finds the data directory and runs the game's
// WinMain.
#include <windows.h>

#include <standin/sdl_device.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool HoldsGameData(const std::string& directory) {
    struct stat info;
    return stat((directory + "/Bilder").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The pictures and sounds are read relative to the working directory. When it
// holds none, the directory next to the executable and then the installed data
// directory (found from the executable's own place, so an installed tree can
// be moved, then where it was configured, last where the package puts it) are
// tried. With none of them the
// player is told where the game looked, and it starts all the same (its own
// message boxes then name each file it cannot load).
void ChangeToDataDirectory(const std::string& program) {
    if (HoldsGameData("."))
        return;
    std::vector<std::string> candidates;
    char here[4096];
    candidates.push_back(getcwd(here, sizeof here) ? here : ".");
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back(std::filesystem::path(base).lexically_normal().string());
        candidates.push_back((std::filesystem::path(base) / KASTELLON_RELATIVE_DATA_DIR)
                                 .lexically_normal()
                                 .string());
        SDL_free(base);
    }
    candidates.push_back(KASTELLON_DATA_DIR);
    candidates.push_back(KASTELLON_PACKAGE_DATA_DIR);
    std::vector<std::string> looked;
    for (const std::string& directory : candidates) {
        if (HoldsGameData(directory) && chdir(directory.c_str()) == 0)
            return;
        std::string shown = directory;
        while (shown.size() > 1 && shown.back() == '/')
            shown.pop_back();
        if (std::find(looked.begin(), looked.end(), shown) == looked.end())
            looked.push_back(shown);
    }
    std::string list;
    for (const std::string& directory : looked)
        list += (list.empty() ? "" : ", ") + directory;
    std::fprintf(stderr,
                 "%s: the game's pictures and sounds (a Bilder folder) were not found in %s\n",
                 program.c_str(), list.c_str());
}

std::string ProgramName(const char* path) {
    std::string name = path ? path : "Kastellon";
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void PrintUsage(std::FILE* out, const std::string& program) {
    std::fprintf(out,
                 "Usage: %s [--fullscreen | --window]\n"
                 "       %s --help | --version\n"
                 "Kastellon, a shooting gallery: pan with the arrow keys, aim with the mouse,\n"
                 "fire with the left button.\n"
                 "\n"
                 "  --fullscreen  cover the whole screen (the default)\n"
                 "  --window      start in a 1024 x 768 window\n"
                 "  --help        show this help and exit\n"
                 "  --version     show the name and version and exit\n"
                 "\n"
                 "Controls: the mouse aims, the left button fires (when released), the Left\n"
                 "and Right arrow keys pan, Escape goes back to the title menu, Alt+Enter\n"
                 "switches between full screen and the window. A game controller (left stick,\n"
                 "A, shoulder buttons, B) and a touch screen work as well.\n",
                 program.c_str(), program.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    bool windowed = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            PrintUsage(stdout, program);
            return 0;
        } else if (!std::strcmp(argv[i], "--version")) {
            std::printf("Kastellon %s\n", KASTELLON_VERSION);
            return 0;
        } else if (!std::strcmp(argv[i], "--window")) {
            windowed = true;
        } else if (!std::strcmp(argv[i], "--fullscreen")) {
            windowed = false;
        } else {
            std::fprintf(stderr, "%s: unknown option '%s'\n", program.c_str(), argv[i]);
            PrintUsage(stderr, program);
            return 2;
        }
    }

    ChangeToDataDirectory(program);
    int result;
    {
        standin::SdlDevice device(program, windowed);
        standin::SetCurrentDevice(&device);
        result = WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
        standin::SetCurrentDevice(nullptr);
    }
    return result;
}
