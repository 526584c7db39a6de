// Screenshots on the desktop: the PNG holds the frame's pixels as the display
// shows them, the file goes into the player's pictures folder under a new
// name, and nothing already there is overwritten.
#include "standin/devices/sdl/screenshot.h"

#include <standin/pixel_convert.h>
#include "sdl_support.h"

#include <SDL.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The pixels stand row after row without padding, so pixel (x, y) is at y * width + x, unlike in
// the test frames, whose rows lie a pitch apart.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xFFRRGGBB
};

// Decodes PNG bytes with libpng's simplified reader.
bool DecodePng(const std::vector<uint8_t>& bytes, Decoded* out) {
    // libpng wants the struct zeroed and its version set before a read begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    // The wanted format is set between the two calls because beginning the read fills in the
    // file's own. Bytes in the order B, G, R, A make 0xAARRGGBB when a little-endian machine reads
    // them as one uint32_t, and a picture without alpha gets 0xFF there.
    image.format = PNG_FORMAT_BGRA;
    out->width = int(image.width);
    out->height = int(image.height);
    out->pixels.resize(size_t(image.width) * image.height);
    // A row stride of 0 means rows packed at the picture's width, which is the size just given to
    // pixels.
    return png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
}

// A file that cannot be opened gives an empty vector, which DecodePng then refuses.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A frame with every red, green and blue level somewhere, in a surface whose
// pitch is wider than the picture.
std::vector<uint16_t> TestFrame(int width, int height, int pitch) {
    // What the loop does not reach stays 0xFFFF: the padding to the right of each row. Code that
    // took the width for the pitch would pull it into the picture and shift the rows below.
    std::vector<uint16_t> frame(size_t(pitch) * height, 0xFFFF);
    // The product wraps at 32 bits and its upper half becomes the pixel, which scatters
    // neighbouring values over the 16-bit range: (0, 0) gives 0, and (1, 0) gives 7 * 2654435761
    // modulo 2^32 = 1401181143, whose upper half is 0x5384.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[size_t(y) * pitch + x] = uint16_t((x * 7 + y * 13) * 2654435761u >> 16);
    return frame;
}

} // namespace

TEST(ScreenshotTest, ThePngDecodesToTheFrameAsTheDisplayShowsIt) {
    const int width = 1024, height = 768, pitch = 1040;
    const std::vector<uint16_t> frame = TestFrame(width, height, pitch);
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(standin::EncodePng(frame.data(), pitch, width, height, &png, &error)) << error;

    Decoded decoded;
    ASSERT_TRUE(DecodePng(png, &decoded));
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    // Mismatches are counted so that a broken encoder gives one failure and not up to 786432. The
    // decoded side steps by width and the frame by pitch, 16 pixels more a row.
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += decoded.pixels[size_t(y) * width + x] !=
                     standin::WidenRgb565(frame[size_t(y) * pitch + x]);
    EXPECT_EQ(wrong, 0);
}

TEST(ScreenshotTest, TheFolderIsThePlayersPicturesFolder) {
    const std::string userDirs = "# written by xdg-user-dirs-update\n"
                                 "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                 "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // One call and the folder it must give; a null variable or home means unset. An absolute
    // variable wins, a relative one is passed over for the file's entry, and an entry that is
    // relative or lacks its closing quote falls back to Pictures under home. With no home either,
    // the answer is empty.
    struct Case {
        const char* variable;
        std::string userDirs;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/data/shots/", userDirs, "/home/ana", "/data/shots/Kastellon"},
        {"relative", userDirs, "/home/ana", "/home/ana/Bilder/Kastellon"},
        {nullptr, userDirs, "/home/ana", "/home/ana/Bilder/Kastellon"},
        {nullptr, "XDG_PICTURES_DIR=\"/srv/pics\"\n", "/home/ana", "/srv/pics/Kastellon"},
        {nullptr, "XDG_PICTURES_DIR=\"pics\"\n", "/home/ana", "/home/ana/Pictures/Kastellon"},
        {nullptr, "XDG_PICTURES_DIR=\"$HOME/unterminated\n", "/home/ana",
         "/home/ana/Pictures/Kastellon"},
        {nullptr, "", "/home/ana", "/home/ana/Pictures/Kastellon"},
        {nullptr, "", nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(standin::ScreenshotFolder(c.variable, c.userDirs, c.home), c.folder)
            << (c.variable ? c.variable : "(unset)") << " / " << c.userDirs;
}

TEST(ScreenshotTest, EveryShotIsANewFileAndNoneIsOverwritten) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("screenshot_test_" + std::to_string(getpid()));
    // Starting without the folder means the first save has to create it as well as the one inside
    // it.
    std::filesystem::remove_all(folder);
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    const std::vector<uint16_t> frame = TestFrame(64, 48, 64);

    std::vector<std::string> paths;
    // The three saves follow each other without a pause, so a name made from the time in seconds
    // alone could repeat.
    for (int i = 0; i < 3; ++i) {
        std::string path, error;
        ASSERT_TRUE(standin::SaveScreenshot(frame.data(), 64, 64, 48, &path, &error)) << error;
        EXPECT_EQ(std::filesystem::path(path).parent_path(), folder / "Kastellon");
        EXPECT_EQ(std::filesystem::path(path).extension(), ".png");
        for (const std::string& earlier : paths)
            EXPECT_NE(path, earlier);
        paths.push_back(path);
        Decoded decoded;
        EXPECT_TRUE(DecodePng(ReadAll(path), &decoded)) << path;
    }
    // Counting the directory's entries also catches a stray file left beside the three pictures,
    // which the returned paths would not show.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Kastellon"),
                            std::filesystem::directory_iterator()),
              3);

    // A folder that cannot be made is one line naming it.
    const std::filesystem::path blocked = folder / "file";
    // The temporary stream closes at the end of this statement, so a plain file stands where the
    // next save needs a directory.
    std::ofstream(blocked) << "not a folder";
    setenv("XDG_PICTURES_DIR", blocked.c_str(), 1);
    std::string path, error;
    EXPECT_FALSE(standin::SaveScreenshot(frame.data(), 64, 64, 48, &path, &error));
    EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;

    // The environment belongs to the whole process, so the variable would otherwise reach the
    // tests that run after this one.
    unsetenv("XDG_PICTURES_DIR");
    std::filesystem::remove_all(folder);
}

// F12 through the SDL device (SDL's dummy video driver): the frame presented
// next is kept, once for one press.
TEST(ScreenshotTest, F12KeepsTheNextFramePresented) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("screenshot_key_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    {
        // The device lives only in this block, so it is gone before the folder is read.
        const std::unique_ptr<standin::SdlDevice> opened = OpenDummySdlDevice("screenshot_test");
        ASSERT_NE(opened, nullptr);
        standin::SdlDevice& device = *opened;
        const std::vector<uint16_t> first = TestFrame(1024, 768, 1024);
        // Despite its name this frame is presented before the other one. It is green throughout,
        // while the other begins with a 0 pixel, so the first pixel alone tells which was kept.
        std::vector<uint16_t> second(first.size(), 0x07E0);

        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_F12;
        ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
        // SDL_PushEvent copies the event, so the same variable can be changed and sent again.
        key.key.repeat = 1; // held down: still one screenshot
        ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
        // The key has to be taken in before a frame is presented, or the green frame would go by
        // without a request waiting.
        device.pumpEvents();
        device.present(second.data(), 1024, 1024, 768);
        // If the request outlived the frame before, this one would add a second file and fail the
        // count below.
        device.present(first.data(), 1024, 1024, 768);
    }
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Kastellon"))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    Decoded decoded;
    ASSERT_TRUE(DecodePng(ReadAll(shots[0]), &decoded));
    EXPECT_EQ(decoded.pixels[0], standin::WidenRgb565(0x07E0));
    unsetenv("XDG_PICTURES_DIR");
    std::filesystem::remove_all(folder);
}
