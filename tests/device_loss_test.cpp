// Another program taking the screen: the input devices are unacquired and the
// display loses its surfaces while the window is in the background, and the
// game picks up where it was once it is back in front.
#include "screen_support.h"

#include "support.h"

#include <standin/surface_access.h>

#include <ddraw.h>
#include <dinput.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace {

// ---- The stand-in's interfaces on their own ----

class LossInterfaceTest : public DisplayTest {};

TEST_F(LossInterfaceTest, AFocusLossUnacquiresBothDevicesUntilAcquiredInFront) {
    for (LPDIRECTINPUTDEVICE8A input : {keyboardDevice, mouseDevice}) {
        const DWORD size = input == keyboardDevice ? 256 : sizeof(DIMOUSESTATE);
        BYTE data[256];
        input->Acquire();
        ASSERT_EQ(input->GetDeviceState(size, data), DI_OK);

        device.setFocus(false);
        memset(data, 0x55, sizeof(data));
        EXPECT_EQ(input->GetDeviceState(size, data), DIERR_INPUTLOST);
        EXPECT_EQ(input->GetDeviceState(size, data), DIERR_NOTACQUIRED);
        EXPECT_EQ(data[0], 0x55); // a failed read leaves the buffer alone
        EXPECT_TRUE(FAILED(input->Acquire())) << "acquired in the background";
        EXPECT_EQ(input->GetDeviceState(size, data), DIERR_NOTACQUIRED);

        device.setFocus(true);
        EXPECT_EQ(input->GetDeviceState(size, data), DIERR_NOTACQUIRED);
        EXPECT_EQ(input->Acquire(), DI_OK);
        EXPECT_EQ(input->GetDeviceState(size, data), DI_OK);

        // A loss that is over before the next read still unacquires.
        device.setFocus(false);
        device.setFocus(true);
        EXPECT_EQ(input->GetDeviceState(size, data), DIERR_INPUTLOST);
        EXPECT_EQ(input->Acquire(), DI_OK);
        EXPECT_EQ(input->GetDeviceState(size, data), DI_OK);
    }
}

// The game's own poll over the same: what the player sees of a focus loss.
TEST_F(LossInterfaceTest, AWindowInTheBackgroundReadsNoInputUntilItIsBackInFront) {
    device.keyDown(DIK_LEFT);
    device.setButton(true);
    device.moveMouse(4, 4);
    PollInput();
    EXPECT_EQ(mouseState.lX, 4);

    // Going to the background lets go of everything; the reads that fail
    // leave no key, button or motion behind.
    device.setFocus(false);
    device.moveMouse(5, 7);
    PollInput();
    PollInput();
    EXPECT_EQ(keyboardState[DIK_LEFT], 0);
    EXPECT_EQ(mouseState.lX, 0);
    EXPECT_EQ(mouseState.lY, 0);
    EXPECT_EQ(mouseState.rgbButtons[0], 0);

    // Back in front, the devices are acquired again at the first poll and
    // deliver from the next.
    device.setFocus(true);
    device.keyDown(DIK_LEFT);
    PollInput();
    EXPECT_EQ(keyboardState[DIK_LEFT], 0);
    EXPECT_EQ(mouseState.lX, 0);
    device.keyDown(DIK_LEFT);
    device.setButton(true);
    device.moveMouse(3, -2);
    PollInput();
    EXPECT_EQ(keyboardState[DIK_LEFT], 0x80);
    EXPECT_EQ(mouseState.lX, 3);
    EXPECT_EQ(mouseState.lY, -2);
    EXPECT_EQ(mouseState.rgbButtons[0], 0x80);
}

TEST_F(LossInterfaceTest, ALostDisplayFailsBlitsAndFlipsUntilRestoredInFront) {
    LPDIRECTDRAWSURFACE picture = standin::CreateOffscreenSurface(directDraw, 8, 8);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(backBuffer->Blt(NULL, picture, NULL, DDBLT_WAIT, NULL), DD_OK);

    device.setFocus(false);
    for (LPDIRECTDRAWSURFACE surface : {primarySurface, backBuffer, picture})
        EXPECT_EQ(surface->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(backBuffer->Blt(NULL, picture, NULL, DDBLT_WAIT, NULL), DDERR_SURFACELOST);
    EXPECT_EQ(backBuffer->Blt(NULL, NULL, NULL, DDBLT_COLORFILL, &clearFx), DDERR_SURFACELOST);
    EXPECT_EQ(primarySurface->Flip(NULL, DDFLIP_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(primarySurface->Restore(), DDERR_WRONGMODE); // still in the background
    EXPECT_EQ(device.presentedFrames(), 0);

    device.setFocus(true);
    EXPECT_EQ(primarySurface->Flip(NULL, DDFLIP_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(primarySurface->Restore(), DD_OK);
    EXPECT_EQ(backBuffer->IsLost(), DD_OK); // restored with its flipping chain
    EXPECT_EQ(primarySurface->Flip(NULL, DDFLIP_WAIT), DD_OK);
    // The restored memory holds no picture: what a picture not loaded again shows.
    EXPECT_NE(device.lastFrame()[0], 0);
    EXPECT_EQ(backBuffer->Blt(NULL, picture, NULL, DDBLT_WAIT, NULL), DDERR_SURFACELOST);
    EXPECT_EQ(picture->Restore(), DD_OK);
    EXPECT_EQ(backBuffer->Blt(NULL, picture, NULL, DDBLT_WAIT, NULL), DD_OK);

    // The display alone can be lost too, with the focus kept.
    device.loseDisplay();
    EXPECT_EQ(picture->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(picture->Restore(), DD_OK);
    picture->Release();
}

// ---- The whole program, interrupted and not ----

// What the player does at one mouse read: where the crosshair is to be, the
// button and the keys held. `away`: the window is in the background at this
// read (and the player's hands do things the game must not see).
struct Read {
    int x, y;
    bool down = false;
    std::vector<int> keys = {};
    bool away = false;
};

std::vector<Read> Repeat(Read step, int count) {
    return std::vector<Read>(count, step);
}

std::vector<Read> Join(std::initializer_list<std::vector<Read>> parts) {
    std::vector<Read> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Read> Click(int x, int y) {
    return {{x, y, true}, {x, y, false}};
}

// Twelve reads in the background, moving, pressing the button and holding an
// arrow key and Escape; then the read at which the window is back.
std::vector<Read> Away(int x, int y) {
    std::vector<Read> steps;
    for (int i = 0; i < 12; i++)
        steps.push_back({x + 37 * i, y - 11 * i, i % 3 == 0, {DIK_LEFT, DIK_ESCAPE}, true});
    return steps;
}

// What a run shows: each presented frame's checksum by the number of mouse
// reads made before it, the surfaces alive at the end and the exit code.
struct Outcome {
    std::map<int, uint64_t> frames;
    int liveSurfaces = -1;
    int exitCode = -1; // -1: stopped when the script ran out
};

class LossReturnTest : public GameTest {
  protected:
    // Plays `steps`, one per mouse read, then stops. With `interrupted` the
    // window is in the background at the away steps; without, those steps
    // give no input at all, as the game is to see them.
    Outcome Play(const std::vector<Read>& steps, bool interrupted) {
        Outcome outcome;
        std::vector<int> held;
        device.frameLimit = 5000;
        device.onMouseRead = [&](int reads) {
            if (reads == 0)
                srand(12345); // the crate's places, after start-up's own seed
            if (reads >= static_cast<int>(steps.size()))
                standin::HeadlessDevice::stop();
            const Read& step = steps[static_cast<size_t>(reads)];
            // The read after the last away step is the return: the game's
            // devices are acquired again at it and read nothing yet.
            const bool returning =
                reads > 0 && steps[static_cast<size_t>(reads) - 1].away && !step.away;
            device.setFocus(!(interrupted && step.away));
            for (int key : held)
                device.keyUp(key);
            held.clear();
            device.setButton(false);
            if (returning || (step.away && !interrupted))
                return;
            device.moveMouse(step.x - crosshairX, step.y - crosshairY);
            device.setButton(step.down);
            held = step.keys;
            for (int key : held)
                device.keyDown(key);
        };
        device.onPresent = [&](int) {
            outcome.frames[device.mouseReads()] = device.frameChecksums().back();
        };
        std::optional<int> code = RunWinMain();
        outcome.exitCode = code ? *code : -1;
        outcome.liveSurfaces = standin::LiveSurfaceCount();
        return outcome;
    }

    // Runs the script uninterrupted in a child process and interrupted here,
    // and compares the frames after the return.
    void Compare(const std::vector<Read>& steps) {
        screens::TempDir dir;
        screens::WriteGameFiles(dir.path());
        dir.enter();
        int returnRead = -1;
        for (size_t i = 1; i < steps.size(); i++)
            if (steps[i - 1].away && !steps[i].away)
                returnRead = static_cast<int>(i);
        ASSERT_GT(returnRead, 0);

        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            Outcome outcome = Play(steps, false);
            std::ostringstream out;
            out << outcome.exitCode << ' ' << outcome.liveSurfaces << '\n';
            for (const auto& [reads, checksum] : outcome.frames)
                out << reads << ' ' << checksum << '\n';
            const std::string text = out.str();
            ssize_t written = write(channel[1], text.data(), text.size());
            _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        close(channel[1]);
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the uninterrupted run failed";
        Outcome plain;
        std::istringstream in(text);
        in >> plain.exitCode >> plain.liveSurfaces;
        int reads;
        uint64_t checksum;
        while (in >> reads >> checksum)
            plain.frames[reads] = checksum;

        Outcome interrupted = Play(steps, true);

        // Every frame from the pass after the return on is the same as without
        // the interruption. (A frame is filed under the reads made before it:
        // the return's own pass is returnRead + 1, its display still away when
        // the pass began.)
        int compared = 0;
        for (const auto& [reads, checksum] : plain.frames) {
            if (reads <= returnRead + 1)
                continue;
            ASSERT_TRUE(interrupted.frames.count(reads)) << "no frame after read " << reads;
            EXPECT_EQ(interrupted.frames[reads], checksum) << "the frame after read " << reads;
            compared++;
        }
        EXPECT_GE(compared, 3);
        // Nothing was shown in the background.
        for (int r = returnRead - 11; r <= returnRead + 1; r++)
            EXPECT_EQ(interrupted.frames.count(r), 0u) << "a frame shown in the background";
        EXPECT_EQ(interrupted.exitCode, plain.exitCode);
        EXPECT_EQ(interrupted.liveSurfaces, plain.liveSurfaces); // the reload leaks nothing
    }
};

const Read rest = {300, 600};
const Read onStart = {500, 230};
const Read onInstructions = {500, 330};
const Read onQuit = {500, 430};
const Read onBack = {100, 700};

TEST_F(LossReturnTest, InTheTitleMenu) {
    Compare(Join({Repeat(rest, 3), Repeat(onInstructions, 2), Away(200, 400), Repeat(onStart, 3),
                  Repeat(rest, 2)}));
}

TEST_F(LossReturnTest, InTheInstructions) {
    Compare(Join({Repeat(rest, 2), Click(onInstructions.x, onInstructions.y), Repeat({600, 400}, 2),
                  Away(300, 300), Repeat(onBack, 3), Repeat({600, 400}, 2),
                  Click(onBack.x, onBack.y), Repeat(rest, 3)}));
}

TEST_F(LossReturnTest, InPlayAimingWorksAfterTheReturn) {
    Read right = {580, 500, false, {DIK_RIGHT}};
    Compare(Join({Repeat(rest, 2), Click(onStart.x, onStart.y), Repeat({500, 340}, 3),
                  Repeat(right, 3), Away(600, 500), Repeat({220, 250}, 3), Click(220, 250),
                  Repeat(right, 3), Click(130, 500), Repeat({400, 400}, 3)}));
}

TEST_F(LossReturnTest, InTheCreditsToTheEnd) {
    Compare(Join({Repeat(rest, 2), Click(onQuit.x, onQuit.y), Repeat({600, 300}, 2), Away(400, 300),
                  Repeat({600, 300}, 2), Click(600, 300), Repeat(rest, 5)}));
}

} // namespace
