// The recommended Windows build's game with a controller: the game's own
// sources over the stand-in and its SDL device, as in Kastellon.exe, started
// in play, with SDL's virtual joystick plugged in as a game controller. The
// left stick pushed up and right moves the crosshair up and right, and a pull
// of the right trigger fires one shot; then the game is asked to close.
// Run in the game's data folder (windows-dist), on SDL's dummy drivers
// (SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy, as tests/wine/controller.sh
// does).
// Prints what it saw; exit code 0 when all holds, 1 otherwise.
#include <windows.h>

#include "shell/shell.h"
#include "state/game_state.h"

#include <standin/device.h>
#include <standin/sdl_device.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Frames (presents) at which the pad moves, and the end.
constexpr int kPlug = 2, kPush = 5, kRest = 35, kPull = 40, kLetGo = 48, kEnd = 56;

// Stands in for the device's display: drives the pad frame by frame from
// the game's presents, and notes what the game's state shows.
class PadPlayer : public standin::Display {
  public:
    explicit PadPlayer(standin::Display& inner) : inner_(inner) {}

    bool openVideo(std::string* error) override { return inner_.openVideo(error); }
    void desktopSize(int* width, int* height) override { inner_.desktopSize(width, height); }
    bool openDisplay(int width, int height) override { return inner_.openDisplay(width, height); }
    void closeDisplay() override { inner_.closeDisplay(); }
    void present(const uint16_t* pixels, int pitch, int width, int height) override {
        inner_.present(pixels, pitch, width, height);
        step(++frames_);
    }
    bool pictureShown() override { return inner_.pictureShown(); }
    void pictureLoaded(const std::string& name, IDirectDrawSurface* surface) override {
        inner_.pictureLoaded(name, surface);
    }

    bool plugged = false;
    int startX = 0, startY = 0, movedX = 0, movedY = 0, ammoBefore = 0, ammoAfter = 0;

  private:
    void step(int frame) {
        if (frame == kPlug)
            plug();
        if (!pad_)
            return;
        if (frame == kPush) {
            startX = crosshairX;
            startY = crosshairY;
            SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
            SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, -32768);
        } else if (frame == kRest) {
            movedX = crosshairX;
            movedY = crosshairY;
            SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, 0);
            SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY, 0);
        } else if (frame == kPull) {
            ammoBefore = ammo;
            SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        } else if (frame == kLetGo) {
            SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        } else if (frame == kEnd) {
            ammoAfter = ammo;
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

    // A controller in the standard layout, its triggers at rest.
    void plug() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0 || !SDL_IsGameController(index) || !(pad_ = SDL_JoystickOpen(index))) {
            std::printf("no virtual controller: %s\n", SDL_GetError());
            return;
        }
        plugged = true;
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }

    standin::Display& inner_;
    int frames_ = 0;
    SDL_Joystick* pad_ = nullptr;
};

} // namespace

int main() {
    // The dummy window never has the keyboard focus, and SDL drops a
    // controller's events while no window of the program has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

    standin::SdlDevice device("kastellon_controller_play", true);
    PadPlayer pad(device);
    standin::Services services = standin::ServicesOf(device);
    services.display = &pad;
    standin::SetServices(services);
    menuActive = 0; // straight into play
    gameRunning = 1;
    const int result = WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT);
    standin::SetServices({});

    std::printf("game ended with %d; crosshair %d,%d -> %d,%d; shots %d -> %d\n", result,
                pad.startX, pad.startY, pad.movedX, pad.movedY, pad.ammoBefore, pad.ammoAfter);
    const bool moved = pad.movedX > pad.startX && pad.movedY < pad.startY;
    const bool fired = pad.ammoAfter == pad.ammoBefore - 1;
    std::printf("the stick %s the crosshair; the trigger %s\n", moved ? "moved" : "did NOT move",
                fired ? "fired one shot" : "did NOT fire one shot");
    const bool ok = result == 0 && pad.plugged && moved && fired;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
