// What the fuzz targets do with one input, shared with the tests that replay
// the inputs the fuzzers once found: the bytes are written to a file and
// loaded the way the game loads its data, then used the way the game uses it.
// Each harness returns an empty string when the input was handled soundly,
// otherwise a line saying what went wrong. Memory and undefined-behaviour
// errors are left to the sanitizers.
#pragma once

#include "platform/platform.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <bitmap_util.h>
#include <ddraw.h>
#include <dsound.h>
#include <mmsystem.h>
#include <windows.h>

#include <standin/headless_device.h>
#include <standin/surface_access.h>

#include "standin/demo/demo_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace fuzz {

// A directory of its own for the input file, removed at the end.
class InputFile {
  public:
    explicit InputFile(const char* name) {
        char pattern[] = "/tmp/kastellon-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        directory_ = pattern;
        path_ = directory_ + "/" + name;
    }
    ~InputFile() {
        unlink(path_.c_str());
        rmdir(directory_.c_str());
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Writes the input; the path is what the loaders are given.
    char* write(const uint8_t* data, size_t size) {
        FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr)
            throw std::runtime_error("cannot write " + path_);
        if (size > 0 && std::fwrite(data, 1, size, file) != size) {
            std::fclose(file);
            throw std::runtime_error("cannot write " + path_);
        }
        std::fclose(file);
        return &path_[0];
    }

  private:
    std::string directory_;
    std::string path_;
};

// The game's window, as start-up makes it: the owner of message boxes and
// the window DirectDraw and DirectSound are bound to.
inline void MakeGameWindow() {
    if (hwnd == NULL && !InitWindow(GetModuleHandleA(NULL), SW_SHOWDEFAULT))
        throw std::runtime_error("the game's window could not be made");
}

// The sound path: the whole load of one file into a sound buffer of the
// headless DirectSound (xxxDSound_Wave_laden, through xxxDSound_Wave_Open and
// the multimedia file functions), which then plays for a moment.
class WavHarness {
  public:
    WavHarness() : file_("fuzz.wav") {
        standin::SetCurrentDevice(&windowDevice_);
        MakeGameWindow();
    }
    ~WavHarness() { standin::SetCurrentDevice(nullptr); }

    std::string run(const uint8_t* data, size_t size) {
        char* name = file_.write(data, size);
        // A device per input, so that its log of message boxes starts empty.
        standin::HeadlessDevice device;
        device.captureAudio = false;
        standin::SetCurrentDevice(&device);
        std::string problem = loadAndPlay(name, device);
        standin::SetCurrentDevice(&windowDevice_);
        return problem;
    }

  private:
    static std::string loadAndPlay(char* name, standin::HeadlessDevice& device) {
        if (FAILED(DirectSoundCreate(NULL, &directSound, NULL)))
            return "the headless DirectSound could not be made";
        std::string problem;
        if (FAILED(directSound->SetCooperativeLevel(hwnd, DSSCL_NORMAL)))
            problem = "the cooperative level was refused";
        const size_t boxesBefore = device.messageBoxes().size();
        LPDIRECTSOUNDBUFFER buffer = NULL;
        int loaded = problem.empty() ? xxxDSound_Wave_laden(name, &buffer) : 0;
        const bool quiet = device.messageBoxes().size() == boxesBefore;
        if (problem.empty() && loaded && (buffer == NULL || !quiet))
            problem = "a load reported success without a quiet, filled buffer";
        if (problem.empty() && !loaded && quiet)
            problem = "a failed load showed no message";
        if (buffer != NULL) {
            // The game's uses: the loop at its volume, and a single play.
            buffer->SetVolume(-2500);
            buffer->SetPan(0);
            buffer->Play(0, 0, DSBPLAY_LOOPING);
            device.advance(40);
            DWORD status = 0;
            buffer->GetStatus(&status);
            buffer->Stop();
            buffer->Play(0, 0, 0);
            device.advance(40);
            buffer->Release();
        }
        directSound->Release();
        directSound = NULL;
        return problem;
    }

    standin::HeadlessDevice windowDevice_;
    InputFile file_;
};

// The picture path: the bitmap utility, the picture's colour key, and the
// blits the game makes with pictures onto the clipped back buffer: at its own
// size, stretched and shrunk, keyed and opaque, partly off the screen.
class BitmapHarness {
  public:
    BitmapHarness() : file_("fuzz.bmp") {
        standin::SetCurrentDevice(&device_);
        MakeGameWindow();
        if (!InitDirectX(hwnd))
            throw std::runtime_error("the headless display could not be set up");
        InitClipper();
        key_.dwColorSpaceLowValue = 0x07E0;
        key_.dwColorSpaceHighValue = 0x07E0;
    }
    ~BitmapHarness() {
        ReleaseDirectX();
        standin::SetCurrentDevice(nullptr);
    }

    std::string run(const uint8_t* data, size_t size) {
        char* name = file_.write(data, size);
        const int liveBefore = standin::LiveSurfaceCount();
        LPDIRECTDRAWSURFACE picture = LoadBitmapSurface(directDraw, name, 0, 0);
        if (picture == NULL)
            return standin::LiveSurfaceCount() == liveBefore ? "" : "a failed load kept a surface";

        std::string problem;
        standin::SurfacePixels pixels = standin::PixelsOf(picture);
        if (pixels.width <= 0 || pixels.height <= 0 || pixels.pixels == nullptr)
            problem = "a loaded picture has no pixels";
        const int w = pixels.width, h = pixels.height;
        picture->SetColorKey(DDCKEY_SRCBLT, &key_);
        RECT places[] = {
            {1024 - w / 2, 768 - h / 2, 1024 - w / 2 + w, 768 - h / 2 + h}, // own size, corner
            {-37, -21, 500, 300},                                           // past two edges
            {300, 200, 301, 201},                                           // one pixel
            {17, 400, 17 + 3 * w % 2000 + 1, 400 + 2 * h % 1500 + 1},       // stretched
        };
        for (RECT& place : places) {
            backBuffer->Blt(&place, picture, NULL, DDBLT_KEYSRC | DDBLT_WAIT, NULL);
            backBuffer->Blt(&place, picture, NULL, DDBLT_WAIT, NULL);
        }
        picture->Release();
        if (problem.empty() && standin::LiveSurfaceCount() != liveBefore)
            problem = "the picture's surface outlived its release";
        return problem;
    }

  private:
    standin::HeadlessDevice device_;
    InputFile file_;
    DDCOLORKEY key_;
};

// Any bytes as a demo file through the demo reader. A refusal is one line;
// a demo it accepts writes out as it was read: each record formatted and
// read again gives the same record. Returns what went wrong, or nothing.
class DemoHarness {
  public:
    std::string run(const uint8_t* data, size_t size) {
        standin::Demo demo;
        std::string error;
        if (!standin::ParseDemo(std::string(reinterpret_cast<const char*>(data), size), &demo,
                                &error)) {
            if (error.empty() || error.find('\n') != std::string::npos)
                return "a refusal is not one line: \"" + error + "\"";
            return "";
        }
        for (const standin::InputRecord& record : demo.records) {
            standin::InputRecord again;
            std::string line = standin::FormatRecord(record);
            if (!standin::ParseRecord(line, &again, &error) || !(again == record))
                return "a record does not read back as written: " + line;
        }
        return "";
    }
};

} // namespace fuzz
