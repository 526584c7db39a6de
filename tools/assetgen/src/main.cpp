// kastellon-assetgen OUTDIR
//
// Draws every picture and synthesises every sound the game loads and writes
// them under OUTDIR: the Bilder/ tree of BMP files and sound0.wav to
// sound19.wav. The output depends only on this source and the fonts, so
// repeated runs give identical files.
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

bool writePictures(const fs::path& outDir) {
    using namespace assetgen;
    PictureSet set;
    paintBackdrop(set);
    paintProps(set);
    paintDigits(set);
    paintFigures(set);
    paintScreens(set);
    for (const PictureEntry& entry : kPictures) {
        const Image& image = set.get(entry.path);
        if (image.width != entry.width || image.height != entry.height) {
            std::fprintf(stderr, "kastellon-assetgen: %s is %dx%d, not %dx%d\n", entry.path,
                         image.width, image.height, entry.width, entry.height);
            return false;
        }
        const fs::path path = outDir / entry.path;
        fs::create_directories(path.parent_path());
        if (!writeBmp(image, path.string())) {
            std::fprintf(stderr, "kastellon-assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

bool writeSounds(const fs::path& outDir) {
    using namespace assetgen;
    const std::vector<Samples> sounds = synthesizeSounds();
    for (size_t i = 0; i < sounds.size(); ++i) {
        const fs::path path = outDir / ("sound" + std::to_string(i) + ".wav");
        if (!writeWav(sounds[i], kSampleRate, path.string())) {
            std::fprintf(stderr, "kastellon-assetgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: kastellon-assetgen OUTDIR\n";
    const std::string argument = argc == 2 ? argv[1] : "";
    if (argument == "-h" || argument == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    // An option is not taken for a directory to write into (a directory
    // whose name starts with a dash can be given as ./-name).
    if (argc != 2 || argument.empty() || argument[0] == '-') {
        std::fputs(usage, stderr);
        return 2;
    }
    const fs::path outDir = argument;
    try {
        fs::create_directories(outDir);
        assetgen::loadFonts(KASTELLON_FONT_DIR);
        const bool ok = writePictures(outDir) && writeSounds(outDir);
        assetgen::releaseFonts();
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kastellon-assetgen: %s\n", e.what());
        return 1;
    }
}
