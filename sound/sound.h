// Sound: the bank of twenty sounds loaded from WAV files, and playback
// through single sounds and voice groups.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

extern LPDIRECTSOUND directSound;
extern LPDIRECTSOUNDBUFFER soundBuffers[20];
extern DWORD soundStatus;

int xxxDSound_Init(HWND window);
void xxxDSound_Release();
int xxxDSound_Wave_laden(char* fileName, LPDIRECTSOUNDBUFFER* buffer);
int xxxDSound_Wave_Open(char* fileName, WAVEFORMATEX* format, DWORD* size, BYTE** data);
int xxxDSound_Wave_Format(HMMIO file, WAVEFORMATEX* format);
int xxxDSound_Wave_Daten(HMMIO file, DWORD* size, BYTE** data);

void xxxDSound_Play(LPDIRECTSOUNDBUFFER buffer, LONG pan, LONG volume);
void xxxDSound_Loop(LPDIRECTSOUNDBUFFER buffer, LONG pan, LONG volume, int on);

// Voice groups: runs of buffers that serve one kind of event.
extern const int shotGroup[8];
extern const int hitGroup[5];
extern const int hoverGroup[4];
// The first-idle-voice rule: plays the first member of `group` (count
// members, tried in order while `played` is 0) whose status is not exactly
// DSBSTATUS_PLAYING, at pan 0 and `volume`, and sets `played` to 1.
void PlayFirstIdleVoice(const int* group, int count, LONG volume, int* played);
