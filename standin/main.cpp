// The executable's entry point on systems without Windows: reads the command
// line, opens the SDL device, finds the data directory and runs the game's
// WinMain.
#include <windows.h>

#include <standin/sdl_device.h>

#include "standin/settings/settings_place.h"
#include <standin/host_system.h>
#include "standin/demo/demo_reads.h"
#include "standin/pacing/pass_waits.h"
#include "standin/game_state_hash.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

bool HoldsGameData(const std::string& directory) {
    return standin::host::IsFolder(directory + "/Bilder");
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
    std::error_code noFolder;
    const std::filesystem::path here = std::filesystem::current_path(noFolder);
    candidates.push_back(noFolder ? "." : here.u8string());
    if (char* base = SDL_GetBasePath()) {
        // SDL names the folder in UTF-8 on every system.
        const std::filesystem::path folder = std::filesystem::u8path(base);
        candidates.push_back(folder.lexically_normal().u8string());
        candidates.push_back((folder / KASTELLON_RELATIVE_DATA_DIR).lexically_normal().u8string());
        SDL_free(base);
    }
    candidates.push_back(KASTELLON_DATA_DIR);
    candidates.push_back(KASTELLON_PACKAGE_DATA_DIR);
    std::vector<std::string> looked;
    for (const std::string& directory : candidates) {
        if (HoldsGameData(directory) && standin::host::ChangeFolder(directory))
            return;
        std::string shown = directory;
        while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\'))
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
    size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The usage, with the controls as the player's settings bind them.
void PrintUsage(std::FILE* out, const std::string& program,
                const standin::Settings& settings = standin::Settings()) {
    std::fprintf(out,
                 "Usage: %s [--fullscreen | --window] [--config FILE]\n"
                 "           [--record FILE | --playback FILE | --timedemo FILE]\n"
                 "       %s --settings [--config FILE]\n"
                 "       %s --help | --version\n"
                 "Kastellon, a shooting gallery at the castle walls.\n"
                 "\n"
                 "  --fullscreen  cover the whole screen (without either, as the settings say)\n"
                 "  --window      start in a 1024 x 768 window\n"
                 "  --config FILE read and keep the settings in FILE\n"
                 "  --settings    show the settings file's path and every setting, then exit\n"
                 "  --record FILE      play and record the game into the demo FILE\n"
                 "  --playback FILE    play the demo FILE back at its recorded pace (Escape\n"
                 "                     stops it), then print the passes played, the final\n"
                 "                     state's check and whether it ended as recorded\n"
                 "  --timedemo FILE    play the demo FILE back as fast as possible, then print\n"
                 "                     passes, seconds, passes per second and pass times too\n"
                 "  --help        show this help and exit\n"
                 "  --version     show the name and version and exit\n"
                 "\n",
                 program.c_str(), program.c_str(), program.c_str());
    std::fputs(standin::ChoicesControlsHelp(settings).c_str(), out);
}

// --record, --playback and --timedemo: the demo a game is recorded into or
// played back from. Its file is opened or read before the window opens, so
// a fault ends the program at once with one line and status 2.
struct DemoOptions {
    enum class Mode { None, Record, Playback, Timedemo } mode = Mode::None;
    std::string path;
    standin::Demo demo;
    standin::DemoWriter writer;
    std::unique_ptr<standin::DemoRecorder> recorder;
    std::unique_ptr<standin::DemoPlayer> player;

    // Takes the option at argv[*i] if it is one of the three.
    bool take(int argc, char** argv, int* i, std::string* error) {
        const char* names[] = {"--record", "--playback", "--timedemo"};
        for (int k = 0; k < 3; ++k) {
            if (std::strcmp(argv[*i], names[k]) != 0)
                continue;
            if (mode != Mode::None)
                *error = "only one of --record, --playback and --timedemo at a time";
            else if (*i + 1 >= argc || !argv[*i + 1][0])
                *error = std::string(names[k]) + " needs a file name";
            else {
                mode = Mode(k + 1);
                path = argv[++*i];
            }
            return true;
        }
        return false;
    }

    // Before the window: the demo read, or the recording's file made.
    bool prepare(bool* windowed, bool windowChosen, std::string* error) {
        if (mode == Mode::Record) {
            demo.header.gameVersion = KASTELLON_VERSION;
            demo.header.seed = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
            demo.header.windowed = *windowed;
            return writer.open(path, demo.header, error);
        }
        if (mode == Mode::None || !standin::ReadDemoFile(path, &demo, error))
            return mode == Mode::None;
        if (!windowChosen)
            *windowed = demo.header.windowed;
        return true;
    }

    // How the game's passes wait: a demo's clock or none at all.
    standin::Pace pace() const {
        if (mode == Mode::Playback)
            return standin::Pace::Recorded;
        return mode == Mode::Timedemo ? standin::Pace::Unpaced : standin::Pace::Live;
    }

    // The services the game is given: the device's, with a recorder or a
    // player in place of its reads and clock.
    standin::Services wrap(standin::Device& device) {
        if (mode == Mode::Record)
            recorder = std::make_unique<standin::DemoRecorder>(device, writer, demo.header.seed);
        else if (mode != Mode::None)
            player = std::make_unique<standin::DemoPlayer>(device, demo, pace());
        if (recorder)
            return standin::ServicesOf(device, recorder.get());
        return standin::ServicesOf(device, player.get());
    }

    // After the game: the recording named, or the playback's line printed.
    bool finish(const std::string& program) {
        std::string error;
        if (recorder && !recorder->finish(standin::GameStateHashText(), &error)) {
            std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
            return false;
        }
        if (player)
            std::printf(
                "%s\n",
                player->summary(mode == Mode::Timedemo, standin::GameStateHashText()).c_str());
        return true;
    }
};

int Run(int argc, char** argv) {
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    int windowChoice = -1; // from the settings unless given here
    std::string configPath;
    bool showSettings = false, showHelp = false;
    DemoOptions demo;
    std::string demoError;
    for (int i = 1; i < argc; ++i) {
        if (demo.take(argc, argv, &i, &demoError)) {
            if (!demoError.empty()) {
                std::fprintf(stderr, "%s: %s\n", program.c_str(), demoError.c_str());
                return 2;
            }
            continue;
        }
        if (!std::strcmp(argv[i], "--help")) {
            // The rest of the line counts only for the settings file whose
            // bindings the help names.
            for (int j = i + 1; j + 1 < argc; ++j)
                if (!std::strcmp(argv[j], "--config") && argv[j + 1][0])
                    configPath = argv[j + 1];
            showHelp = true;
            break;
        } else if (!std::strcmp(argv[i], "--version")) {
            std::printf("Kastellon %s\n", KASTELLON_VERSION);
            return 0;
        } else if (!std::strcmp(argv[i], "--window")) {
            windowChoice = 1;
        } else if (!std::strcmp(argv[i], "--fullscreen")) {
            windowChoice = 0;
        } else if (!std::strcmp(argv[i], "--settings")) {
            showSettings = true;
        } else if (!std::strcmp(argv[i], "--config") && i + 1 < argc && argv[i + 1][0]) {
            configPath = argv[++i];
        } else if (!std::strcmp(argv[i], "--config")) {
            std::fprintf(stderr, "%s: --config needs a file name\n", program.c_str());
            PrintUsage(stderr, program);
            return 2;
        } else {
            std::fprintf(stderr, "%s: unknown option '%s'\n", program.c_str(), argv[i]);
            PrintUsage(stderr, program);
            return 2;
        }
    }

    // The player's settings, where the build keeps them: one line for each
    // fault, the game plays on.
    std::vector<std::string> problems;
    const std::unique_ptr<standin::SettingsPlace> settings =
        standin::OpenSettingsPlace(program, configPath, showSettings || showHelp, &problems);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
    if (showHelp) {
        PrintUsage(stdout, program, settings->settings());
        return 0;
    }
    if (showSettings) {
        std::fputs(settings->report().c_str(), stdout);
        return 0;
    }
    const standin::Settings chosen = settings->settings();
    bool windowed =
        windowChoice < 0 ? settings->choosesDisplay() && chosen.windowed : windowChoice == 1;

    // A demo's own window mode counts unless the command line chose one.
    if (!demo.prepare(&windowed, windowChoice >= 0, &demoError)) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), demoError.c_str());
        return 2;
    }

    ChangeToDataDirectory(program);
    int result;
    {
        standin::SdlDevice device(program, windowed);
        device.applySettings(chosen);
        standin::ApplyPictureChoices(chosen);
        // A change from outside (the page's dialog) applies at once.
        settings->onChanged([&](const standin::Settings& now) { device.applySettings(now); });
        // Alt+Return's choice is kept for the next start.
        device.onDisplayModeChanged([&](bool nowWindowed) {
            std::string problem;
            if (!settings->change("display", nowWindowed ? "window" : "fullscreen", &problem) &&
                !problem.empty())
                std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
        });
        // So is the loudness the loudness keys set.
        device.onLoudnessChanged([&](int loudness) {
            std::string problem;
            if (!settings->change("loudness", std::to_string(loudness), &problem) &&
                !problem.empty())
                std::fprintf(stderr, "%s: %s\n", program.c_str(), problem.c_str());
        });
        device.setPace(demo.pace());
        standin::SetServices(demo.wrap(device));
        result = WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
        standin::SetServices({});
        if (!demo.finish(program) && result == 0)
            result = 1;
        settings->onChanged(nullptr);
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // Where the messages go (on Windows, the console of the prompt that
    // started the program, or a box when a run started from the desktop
    // fails), and the arguments in UTF-8.
    standin::host::MessageOutput output("Kastellon");
    std::vector<std::string> arguments = standin::host::Arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return output.finish(Run(int(arguments.size()), pointers.data()));
}
