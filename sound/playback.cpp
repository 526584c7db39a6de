// Playing the sounds: once, in a loop, or through a voice group, where the
// first member that is not playing takes the sound.
#include "sound/sound.h"

DWORD soundStatus = 0;

const int shotGroup[shotVoices] = {soundShot1, soundShot2, soundShot3, soundShot4,
                                   soundShot5, soundShot6, soundShot7, soundShot8};
const int hitGroup[hitVoices] = {soundSoldierHit1, soundSoldierHit2, soundSoldierHit3,
                                 soundSoldierHit4, soundSoldierHit5};
const int hoverGroup[hoverVoices] = {soundHover, soundHover2, soundHover3, soundHover4};

// Plays a buffer once. A buffer that is still playing goes on from where it
// is with the new pan and volume; one that has ended starts from the
// beginning.
void xxxDSound_Play(LPDIRECTSOUNDBUFFER buffer, LONG pan, LONG volume) {
    if (buffer == NULL)
        return;
    buffer->SetPan(pan);
    buffer->SetVolume(volume);
    buffer->Play(0, 0, 0);
}

// Starts a buffer looping unless it already loops, or stops it.
void xxxDSound_Loop(LPDIRECTSOUNDBUFFER buffer, LONG pan, LONG volume, int on) {
    DWORD status = 0;

    if (buffer == NULL)
        return;
    buffer->GetStatus(&status);
    if (on != 0) {
        if (status & DSBSTATUS_LOOPING)
            return;
        buffer->SetPan(pan);
        buffer->SetVolume(volume);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
    } else {
        buffer->Stop();
    }
}

void PlayFirstIdleVoice(const int* group, int count, LONG volume, int* played) {
    for (int i = 0; i < count && *played == 0; i++) {
        LPDIRECTSOUNDBUFFER buffer = soundBuffers[group[i]];
        if (buffer == NULL)
            continue;
        buffer->GetStatus(&soundStatus);
        // Anything but exactly "playing" counts as idle.
        if (soundStatus != DSBSTATUS_PLAYING) {
            xxxDSound_Play(buffer, 0, volume);
            *played = 1;
        }
    }
}
