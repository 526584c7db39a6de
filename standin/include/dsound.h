// Stand-in for the subset of DirectSound that Kastellon uses: static sound
// buffers mixed in software and played through the device's audio output.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#define DS_OK S_OK
#define DSERR_GENERIC E_FAIL
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_NODRIVER ((HRESULT)0x88780078)
#define DSERR_BADFORMAT ((HRESULT)0x88780064)
#define DSERR_INVALIDCALL ((HRESULT)0x88780032)
#define DSERR_CONTROLUNAVAIL ((HRESULT)0x8878001E)

#define DSSCL_NORMAL 0x00000001u

#define DSBCAPS_STATIC 0x00000002u
// In DirectSound a control has to be asked for when the buffer is created; SetVolume or SetPan
// without its bit fails with DSERR_CONTROLUNAVAIL.
#define DSBCAPS_CTRLFREQUENCY 0x00000020u
#define DSBCAPS_CTRLPAN 0x00000040u
#define DSBCAPS_CTRLVOLUME 0x00000080u

// Bits to be tested with a mask, not compared for equality: a looping buffer that plays reports
// 0x1 + 0x4 = 0x5.
#define DSBSTATUS_PLAYING 0x00000001u
#define DSBSTATUS_BUFFERLOST 0x00000002u
#define DSBSTATUS_LOOPING 0x00000004u

#define DSBPLAY_LOOPING 0x00000001u

// Hundredths of a decibel, and attenuation only: 0 is the sound as recorded, -600 is 6 dB down
// (about half the amplitude), -10000 is 100 dB down.
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000

#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 200000

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
};
typedef DSBUFFERDESC* LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

struct IDirectSoundBuffer : IUnknown {
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    // The buffer is a ring, so a range past its end comes back in two parts: 300 bytes from offset
    // 900 of a 1000-byte buffer are 100 bytes at the first pointer and 200 at the second.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
                         LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) = 0;
    // Takes back the pointers Lock gave, with the bytes really written to each part.
    virtual HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2,
                           DWORD audioBytes2) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound : IUnknown {
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                      LPUNKNOWN outer) = 0;
};
typedef IDirectSound* LPDIRECTSOUND;

HRESULT WINAPI DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* directSound, LPUNKNOWN outer);
