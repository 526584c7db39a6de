// Placeholder until the software DirectDraw is built.
#include <ddraw.h>
HRESULT WINAPI DirectDrawCreate(GUID*, LPDIRECTDRAW* directDraw, IUnknown*) {
    *directDraw = nullptr;
    return DDERR_NODIRECTDRAWHW;
}
