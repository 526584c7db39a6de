// Support for the sound tests: the game started on the headless device in a
// temporary directory that holds the sound files a test wrote.
#pragma once

#include "support.h"
#include "wav_fixture.h"

#include "shell/shell.h"
#include "sound/sound.h"

#include <dsound.h>

#include <string>
#include <vector>

class SoundGameTest : public GameTest {
  protected:
    // Writes sound0.wav to sound19.wav, each `frames` frames of a constant.
    void WriteAllSounds(int frames = 22050, int16_t value = 10000) {
        for (int i = 0; i < soundCount; i++)
            wav::Write(wav::SoundName(i), wav::Constant(frames, value));
    }

    // Runs the program through its start-up and stops it at its first
    // input poll, before any menu or play frame.
    void StartUp() {
        device.onMouseRead = [](int) { standin::HeadlessDevice::stop(); };
        ASSERT_FALSE(RunWinMain().has_value()) << "the program ended during its start-up";
        device.onMouseRead = nullptr;
    }

    // The message boxes as shown, with the caption dropped where it is "XXX".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const std::string& box : device.messageBoxes())
            texts.push_back(box.rfind("XXX: ", 0) == 0 ? box.substr(5) : "caption? " + box);
        return texts;
    }

    DWORD Status(int index) {
        DWORD status = 0xDEAD;
        EXPECT_NE(soundBuffers[index], nullptr) << index;
        if (soundBuffers[index]) {
            EXPECT_EQ(soundBuffers[index]->GetStatus(&status), DS_OK);
        }
        return status;
    }

    size_t FramesHeard() const { return device.audio().size() / 2; }
    int16_t Left(size_t frame) const { return device.audio().at(2 * frame); }

    wav::TempDir dir;
};
