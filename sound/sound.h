// Sound: the bank of twenty sounds loaded from WAV files, and playback
// through single sounds and voice groups.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "sound/sound_list.h"

extern LPDIRECTSOUND directSound;
extern LPDIRECTSOUNDBUFFER soundBuffers[soundCount];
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
static const int shotVoices = 8;
static const int hitVoices = 5;
static const int hoverVoices = 4;
extern const int shotGroup[shotVoices];
extern const int hitGroup[hitVoices];
extern const int hoverGroup[hoverVoices];
// The first-idle-voice rule: plays the first member of `group` (count
// members, tried in order while `played` is 0) whose status is not exactly
// DSBSTATUS_PLAYING, at pan 0 and `volume`, and sets `played` to 1.
void PlayFirstIdleVoice(const int* group, int count, LONG volume, int* played);
