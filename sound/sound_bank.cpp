// Placeholder until the sound bank is built: no sounds are loaded.
#include "sound/sound.h"
LPDIRECTSOUND directSound = NULL;
LPDIRECTSOUNDBUFFER soundBuffers[20];
int xxxDSound_Init(HWND) { return 0; }
void xxxDSound_Release() {}
