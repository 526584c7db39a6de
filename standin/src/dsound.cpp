// Placeholder until DirectSound is built.
#include <dsound.h>
HRESULT WINAPI DirectSoundCreate(LPCGUID, LPDIRECTSOUND* directSound, LPUNKNOWN) {
    *directSound = nullptr;
    return DSERR_NODRIVER;
}
