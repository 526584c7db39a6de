// The executable's entry point on systems without Windows: opens the SDL
// device, finds the data directory and runs the game's WinMain.
#include <windows.h>

#include <standin/sdl_device.h>

#include <SDL.h>

#include <cstdio>
#include <string>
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
// be moved, then where it was configured) are tried; with none of them the
// game starts all the same.
void ChangeToDataDirectory() {
    if (HoldsGameData("."))
        return;
    std::string candidates[3];
    if (char* base = SDL_GetBasePath()) {
        candidates[0] = base;
        candidates[1] = std::string(base) + "../" KASTELLON_RELATIVE_DATA_DIR;
        SDL_free(base);
    }
    candidates[2] = KASTELLON_DATA_DIR;
    for (const std::string& directory : candidates) {
        if (!directory.empty() && HoldsGameData(directory) && chdir(directory.c_str()) == 0)
            return;
    }
}

std::string ProgramName(const char* path) {
    std::string name = path ? path : "Kastellon";
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

int main(int, char** argv) {
    ChangeToDataDirectory();
    int result;
    {
        standin::SdlDevice device(ProgramName(argv[0]));
        standin::SetCurrentDevice(&device);
        result = WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
        standin::SetCurrentDevice(nullptr);
    }
    return result;
}
