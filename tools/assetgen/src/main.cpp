// kastellon-assetgen OUTDIR
// kastellon-assetgen --list
// kastellon-assetgen --icon OUTDIR
//
// Draws every picture and synthesises every sound the game loads and writes
// them under OUTDIR: the Bilder/ tree of BMP files (with the few text files
// of Bilder/Worte/, see screens.cpp) and soundN.wav for each
// sound N of sound/sound_list.h. The output depends only on this source and
// the fonts, so repeated runs give identical files. With --list it writes
// nothing and prints the path of every file it would write, relative to
// OUTDIR, one per line: installation, the Windows folder and the browser's
// data take what it lists. With --icon it draws only the game's icon into
// OUTDIR (see icon.hpp).
#include "icon.hpp"
#include "pictures.hpp"
#include "sound.hpp"
#include "text.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#ifndef KASTELLON_FONT_DIR
#define KASTELLON_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace fs = std::filesystem;

namespace {

// Every picture, by its path below the output directory. The painters name
// what they draw: this set is the generator's list of pictures.
assetgen::PictureSet paintPictures() {
    using namespace assetgen;
    PictureSet set;
    paintBackdrop(set);
    paintProps(set);
    paintDigits(set);
    paintFigures(set);
    paintScreens(set);
    return set;
}

std::string soundPath(size_t i) {
    return "sound" + std::to_string(i) + ".wav";
}

bool writePictures(const assetgen::PictureSet& set, const fs::path& outDir) {
    for (const auto& [name, image] : set.all()) {
        const fs::path path = outDir / name;
        fs::create_directories(path.parent_path());
        if (!assetgen::writeBmp(image, path.string())) {
            std::fprintf(stderr, "kastellon-assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    for (const auto& [name, text] : set.texts()) {
        const fs::path path = outDir / name;
        fs::create_directories(path.parent_path());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (file && std::fclose(file) != 0)
            written = false;
        if (!written) {
            std::fprintf(stderr, "kastellon-assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

bool writeSounds(const std::vector<assetgen::Samples>& sounds, const fs::path& outDir) {
    using namespace assetgen;
    for (size_t i = 0; i < sounds.size(); ++i) {
        const fs::path path = outDir / soundPath(i);
        if (!writeWav(sounds[i], kSampleRate, path.string())) {
            std::fprintf(stderr, "kastellon-assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: kastellon-assetgen OUTDIR\n"
                        "       kastellon-assetgen --list\n"
                        "       kastellon-assetgen --icon OUTDIR\n";
    const std::string argument = argc == 2 ? argv[1] : "";
    if (argument == "-h" || argument == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "--icon") {
        if (argc != 3 || !*argv[2] || argv[2][0] == '-') {
            std::fputs(usage, stderr);
            return 2;
        }
        try {
            if (assetgen::writeIcons(argv[2]))
                return 0;
            std::fprintf(stderr, "kastellon-assetgen: cannot write the icon into %s\n", argv[2]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kastellon-assetgen: %s\n", e.what());
        }
        return 1;
    }
    const bool list = argument == "--list";
    // An option is not taken for a directory to write into (a directory
    // whose name starts with a dash can be given as ./-name).
    if (argc != 2 || argument.empty() || (argument[0] == '-' && !list)) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        assetgen::loadFonts(KASTELLON_FONT_DIR);
        const assetgen::PictureSet pictures = paintPictures();
        assetgen::releaseFonts();
        const std::vector<assetgen::Samples> sounds = assetgen::synthesizeSounds();
        if (list) {
            for (const auto& entry : pictures.all())
                std::printf("%s\n", entry.first.c_str());
            for (const auto& entry : pictures.texts())
                std::printf("%s\n", entry.first.c_str());
            for (size_t i = 0; i < sounds.size(); ++i)
                std::printf("%s\n", soundPath(i).c_str());
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        const fs::path outDir = argument;
        fs::create_directories(outDir);
        return writePictures(pictures, outDir) && writeSounds(sounds, outDir) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kastellon-assetgen: %s\n", e.what());
        return 1;
    }
}
