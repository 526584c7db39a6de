// The SDL device's input: SDL's events turned into plain input events for
// the InputMapper, and the game controllers SDL finds, opened as they come
// and closed as they go.
#pragma once

#include "standin/input/input_mapper.h"

#include <SDL.h>

#include <vector>

namespace standin {

class SdlInput {
  public:
    SdlInput() = default;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput() { close(); }

    // Starts SDL's game controller support; controllers already plugged in
    // arrive as events. Without it the mouse and keyboard still work.
    void open();
    void close();

    // Brings SDL's controllers up to date, before the device takes SDL's
    // events: their sticks and buttons are read (they tell nothing by
    // themselves) and controllers plugged in or out are found. SDL would do
    // it at every look at its events, several times a pass, with a pad or
    // not, and wake its event wait every 3 seconds for it; here it is done
    // at every look only while a controller is open, and without one only
    // a look now and then for one plugged in (at most every
    // kLookForPadsMs; in a page the browser's gamepadconnected event tells
    // SDL of one at once, and the look finds nothing more).
    void updateControllers();
    static constexpr uint32_t kLookForPadsMs = 1000;

    // Takes one SDL event; those that are no input are ignored. `now` is the
    // device's clock, which the events are stamped on: each event's time is
    // `now` less its age, so the mapper never reads a clock of its own.
    void handle(const SDL_Event& event, uint32_t now);
    InputMapper& mapper() { return mapper_; }
    // A game controller is plugged in and open.
    bool hasControllers() const { return !controllers_.empty(); }

  private:
    void addController(int deviceIndex, uint32_t time);
    void removeController(SDL_JoystickID id, uint32_t time);

    InputMapper mapper_;
    bool controllersOpen_ = false;
    std::vector<SDL_GameController*> controllers_;
    uint32_t lastUpdate_ = 0; // SDL's milliseconds at the last update or look
};

// The event that switches between full screen and a window (the table's
// switch_display row: Alt+Return),
// which the device handles itself.
bool IsFullscreenToggle(const SDL_Event& event);
// A key bound to keep the picture as a screenshot (F12), which the device
// handles itself.
bool IsScreenshotKey(const SDL_Event& event, const Bindings& bindings);
// A key or controller button bound to pause the game and go on (Pause, P,
// the pad's Guide button), which the device handles itself.
bool IsPauseKey(const SDL_Event& event, const Bindings& bindings);
// An event that only ends a press (a key, a button let go): while the game
// is paused these still reach the input part, so nothing stays held.
bool IsRelease(const SDL_Event& event);

// The loudness keys (the bindings' keyLouder and keyQuieter): +1 for a
// press of a louder key, -1 for a quieter one, 0 for any other event.
int LoudnessKey(const SDL_Event& event, const Bindings& bindings);

} // namespace standin
