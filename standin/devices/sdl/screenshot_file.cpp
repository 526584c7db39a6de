// The desktop's screenshots (screenshot.h): a PNG file, written by libpng,
// under a new name in the player's pictures folder.
#include "screenshot.h"

#include <standin/host_system.h>
#include <standin/pixel_convert.h>

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace standin {

namespace {

// The value of XDG_PICTURES_DIR in user-dirs.dirs ("$HOME/Bilder" or an
// absolute path, in double quotes); "" when it names none.
std::string UserDirsPictures(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos)
            return "";
        std::string value = line.substr(key.size(), end - key.size());
        if (value.compare(0, 6, "$HOME/") == 0 && !home.empty())
            return home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
        return "";
    }
    return "";
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

// libpng reports a fault through a jump out of its call; the message is kept.
void Fail(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

} // namespace

std::string ScreenshotFolder(const char* xdgPicturesDir, const std::string& userDirs,
                             const char* home) {
    std::string pictures;
    if (xdgPicturesDir && xdgPicturesDir[0] == '/')
        pictures = xdgPicturesDir;
    else
        pictures = UserDirsPictures(userDirs, home ? home : "");
    if (pictures.empty() && home && home[0] == '/')
        pictures = std::string(home) + "/Pictures";
    if (pictures.empty())
        return "";
    while (pictures.size() > 1 && pictures.back() == '/')
        pictures.pop_back();
    return pictures + "/Kastellon";
}

bool EncodePng(const uint16_t* pixels, int pitch, int width, int height, std::vector<uint8_t>* png,
               std::string* error) {
    std::vector<uint8_t> rgb(size_t(width) * 3);
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, Fail, Warn);
    if (!writer) {
        *error = "cannot start the PNG writer";
        return false;
    }
    png_infop info = png_create_info_struct(writer);
    // Nothing below holds a resource but the writer itself, so a jump out
    // of libpng only has to free it.
    if (!info || setjmp(png_jmpbuf(writer))) {
        if (error->empty())
            *error = "cannot encode the picture as PNG";
        png_destroy_write_struct(&writer, &info);
        return false;
    }
    png->clear();
    png_set_write_fn(writer, png, WriteToVector, Flush);
    // The fastest compression: a screenshot is taken while the game runs.
    png_set_compression_level(writer, 1);
    png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        const uint16_t* row = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t wide = WidenRgb565(row[x]);
            rgb[size_t(x) * 3] = uint8_t(wide >> 16);
            rgb[size_t(x) * 3 + 1] = uint8_t(wide >> 8);
            rgb[size_t(x) * 3 + 2] = uint8_t(wide);
        }
        png_write_row(writer, rgb.data());
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}

bool SaveScreenshot(const uint16_t* pixels, int pitch, int width, int height, std::string* shownAs,
                    std::string* error) {
    const char* home = std::getenv("HOME");
    std::string userDirs;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configDir = config && config[0] == '/' ? std::string(config)
                                  : home && home[0] == '/'   ? std::string(home) + "/.config"
                                                             : std::string();
    if (!configDir.empty()) {
        std::ifstream in(configDir + "/user-dirs.dirs");
        std::ostringstream text;
        text << in.rdbuf();
        userDirs = text.str();
    }
    const std::string folder = ScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), userDirs, home);
    if (folder.empty()) {
        *error = "no pictures folder (HOME is not set)";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        *error = "cannot create " + folder + ": " + made.message();
        return false;
    }
    std::vector<uint8_t> png;
    if (!EncodePng(pixels, pitch, width, height, &png, error))
        return false;

    // A new name from the time, with a number added while one is taken; the
    // file is created only if it does not exist, so nothing is overwritten.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "kastellon-%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 1000; ++n) {
        const std::string path =
            folder + "/" + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
        bool taken = false;
        if (!host::WriteNewFile(path, png.data(), png.size(), &taken, error)) {
            if (taken)
                continue;
            return false;
        }
        *shownAs = path;
        return true;
    }
    *error = "too many screenshots named " + std::string(stamp) + " in " + folder;
    return false;
}

} // namespace standin
