// Placeholder until playback is built: every buffer is absent.
#include "sound/sound.h"
DWORD soundStatus = 0;
const int shotGroup[8] = {3, 4, 5, 6, 7, 8, 9, 10};
const int hitGroup[5] = {11, 12, 13, 14, 15};
const int hoverGroup[4] = {0, 17, 18, 19};
void xxxDSound_Play(LPDIRECTSOUNDBUFFER, LONG, LONG) {}
void xxxDSound_Loop(LPDIRECTSOUNDBUFFER, LONG, LONG, int) {}
void PlayFirstIdleVoice(const int*, int, LONG, int*) {}
