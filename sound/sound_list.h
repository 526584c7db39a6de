// The game's sounds, named once: the game plays them by these names and the
// sound generator makes them by the same ones. Plain numbers only, so that
// the generator can include this header.
#pragma once

// The sounds by what plays them. Each is the index of its buffer in
// soundBuffers and the number in its file's name (sound0.wav ... sound19.wav).
enum SoundIndex {
    soundHover = 0,      // the crosshair arrives on a button; the hover group's first voice
    soundBackground = 1, // the background loop during play
    soundMeerkatHit = 2, // a meerkat is hit
    soundShot1 = 3,      // the shot group's voices, 3 to 10
    soundShot2,
    soundShot3,
    soundShot4,
    soundShot5,
    soundShot6,
    soundShot7,
    soundShot8,
    soundSoldierHit1 = 11, // the hit group's voices, 11 to 15
    soundSoldierHit2,
    soundSoldierHit3,
    soundSoldierHit4,
    soundSoldierHit5,
    soundCrateHit = 16, // the crate is hit
    soundHover2 = 17,   // the hover group's other voices, 17 to 19
    soundHover3,
    soundHover4,
    soundCount // the number of sounds in the bank
};
