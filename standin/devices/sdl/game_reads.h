// The two things the SDL device reads of the game: where its crosshair is,
// and whether it shows a screen that changes only with input.
//
// Touch aims directly (a finger puts the crosshair under it), but the game
// moves its crosshair only by the relative motion it reads from the mouse.
// The motion that brings the crosshair to the finger is therefore worked out
// from where the crosshair is at the moment of the read, as the game holds
// it (crosshairX and crosshairY, its centre in screen pixels, defined with
// the rest of the process-wide state), within the limits the game keeps it
// in (defined there as well), rather than by keeping a copy of the game's
// crosshair rule here that could drift from it.
//
// The title menu, the instructions and the credits draw the same picture
// pass after pass until input arrives: they read no clock and nothing moves
// on them by itself. Such a screen waits for input instead of drawing its
// unchanged picture 60 times a second (idle_screen.h). Play is never such a
// screen: its soldiers, meerkats and crate move with time. The page also
// learns which screen shows, to tell a visitor with a gamepad how to go on.
//
// Only the SDL device's own source includes this header; the game's folders
// know nothing of it. The declarations have the game's own types.
#pragma once

#include "standin/input/picture_place.h"

extern const int crosshairLeft;
extern const int crosshairRight;
extern const int crosshairTop;
extern const int crosshairBottom;
extern int crosshairX;
extern int crosshairY;
extern unsigned char programRunning;
extern unsigned char menuActive;
extern unsigned char instructionsActive;
extern unsigned char creditsActive;

namespace standin {

inline CrosshairAt GameCrosshair() {
    return CrosshairAt{::crosshairX,   ::crosshairY,     ::crosshairLeft,
                       ::crosshairTop, ::crosshairRight, ::crosshairBottom};
}

enum class GameScreen { Title, Instructions, Credits, Play };

// The screen's name as the page knows it.
inline const char* GameScreenName(GameScreen screen) {
    switch (screen) {
    case GameScreen::Title:
        return "title";
    case GameScreen::Instructions:
        return "instructions";
    case GameScreen::Credits:
        return "credits";
    case GameScreen::Play:
        break;
    }
    return "play";
}

// Which screen runs: the instructions (opened from the title menu's pass),
// the title menu, the credits (shown once the main loop has ended), else play.
inline GameScreen GameScreenShown() {
    if (::instructionsActive == 1)
        return GameScreen::Instructions;
    if (::menuActive == 1)
        return GameScreen::Title;
    if (::programRunning == 0 && ::creditsActive == 1)
        return GameScreen::Credits;
    return GameScreen::Play;
}

// The title menu, the instructions or the credits (shown once the main loop
// has ended) are running.
inline bool GameShowsInputScreen() {
    return ::menuActive == 1 || ::instructionsActive == 1 ||
           (::programRunning == 0 && ::creditsActive == 1);
}

} // namespace standin
