// Placeholder until DirectInput is built.
#include <dinput.h>
const DIDATAFORMAT c_dfDIKeyboard = {};
const DIDATAFORMAT c_dfDIMouse = {};
const GUID GUID_SysKeyboard = {};
const GUID GUID_SysMouse = {};
const IID IID_IDirectInput8A = {};
HRESULT WINAPI DirectInput8Create(HINSTANCE, DWORD, REFIID, LPVOID* out, LPUNKNOWN) {
    *out = nullptr;
    return E_FAIL;
}
