// DirectInput 8: the system keyboard as a 256-byte state by key code and the
// system mouse as relative motion with its buttons, read from the device.
// Both are foreground devices: they deliver only while acquired, and the
// window losing the focus unacquires them.
#include <dinput.h>

#include <standin/services.h>
#include <standin/fail.h>
#include <standin/input_trace.h>

#include <cstring>

#include "ref_counted.h"

namespace standin_dinput {

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0, 0, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), 0, 0, sizeof(DIMOUSESTATE), 0, nullptr};

// Identifiers of the stand-in's own; they are compared, never interpreted.
const GUID GUID_SysKeyboard = {
    0x4b61736b, 0x0001, 0x0000, {'k', 'e', 'y', 'b', 'o', 'a', 'r', 'd'}};
const GUID GUID_SysMouse = {0x4b61736b, 0x0002, 0x0000, {'m', 'o', 'u', 's', 'e', 0, 0, 0}};
const IID IID_IDirectInput8A = {
    0x4b61736b, 0x0003, 0x0008, {'d', 'i', 'n', 'p', 'u', 't', '8', 'a'}};

} // namespace standin_dinput

namespace standin {
namespace {

std::vector<std::string>* inputTrace = nullptr;

bool SameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

class InputDevice : public RefCounted<IDirectInputDevice8A> {
  public:
    explicit InputDevice(bool keyboard) : keyboard_(keyboard) {}

    HRESULT SetDataFormat(LPCDIDATAFORMAT format) override {
        if (format != (keyboard_ ? &c_dfDIKeyboard : &c_dfDIMouse))
            Unsupported("IDirectInputDevice8A::SetDataFormat",
                        "only c_dfDIKeyboard on the keyboard and c_dfDIMouse on the mouse");
        formatSet_ = true;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        if (flags != (DISCL_FOREGROUND | DISCL_NONEXCLUSIVE))
            Unsupported("IDirectInputDevice8A::SetCooperativeLevel",
                        "only DISCL_FOREGROUND | DISCL_NONEXCLUSIVE");
        return window ? DI_OK : DIERR_INVALIDPARAM;
    }
    // A foreground device can only be acquired while the window is in front.
    HRESULT Acquire() override {
        log("Acquire");
        if (!formatSet_)
            return DIERR_INVALIDPARAM;
        ReadsAndClock* device = &CurrentReads();
        noticeFocusLoss(device);
        if (!device->hasFocus())
            return DIERR_OTHERAPPHASPRIO;
        if (acquired_)
            return DI_NOEFFECT;
        acquired_ = true;
        inputLost_ = false;
        return DI_OK;
    }
    HRESULT Unacquire() override {
        log("Unacquire");
        if (!acquired_)
            return DI_NOEFFECT;
        acquired_ = false;
        return DI_OK;
    }
    // The window losing the focus unacquires the device: the next read
    // reports the input lost, every read after it that the device is not
    // acquired, until Acquire succeeds again. A failed read leaves the
    // caller's buffer as it was.
    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        log("GetDeviceState");
        if (!data || size != (keyboard_ ? 256u : sizeof(DIMOUSESTATE)))
            Unsupported("IDirectInputDevice8A::GetDeviceState",
                        "the size must be that of the device's data format");
        ReadsAndClock* device = &CurrentReads();
        noticeFocusLoss(device);
        if (inputLost_ || !acquired_) {
            // What the device gathered meanwhile is taken and dropped:
            // nothing done while the device was away arrives later.
            drain(device);
            HRESULT result = inputLost_ ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
            inputLost_ = false;
            return result;
        }
        std::memset(data, 0, size);
        if (keyboard_) {
            device->readKeyboard(static_cast<uint8_t*>(data));
        } else {
            MouseRead read = device->readMouse();
            auto* state = static_cast<DIMOUSESTATE*>(data);
            state->lX = read.dx;
            state->lY = read.dy;
            state->rgbButtons[0] = read.leftDown ? 0x80 : 0;
        }
        return DI_OK;
    }

  private:
    void log(const char* call) {
        if (inputTrace)
            inputTrace->push_back(std::string(keyboard_ ? "keyboard " : "mouse ") + call);
    }

    void drain(ReadsAndClock* device) {
        if (keyboard_) {
            uint8_t keys[256];
            device->readKeyboard(keys);
        } else {
            device->readMouse();
        }
    }

    // Every focus loss since the last look unacquires the device, also one
    // that is over by now.
    void noticeFocusLoss(ReadsAndClock* device) {
        uint32_t losses = device->focusLosses();
        if (losses == seenFocusLosses_)
            return;
        seenFocusLosses_ = losses;
        if (acquired_) {
            acquired_ = false;
            inputLost_ = true;
        }
    }

    bool keyboard_;
    bool formatSet_ = false;
    bool acquired_ = false;
    bool inputLost_ = false;
    uint32_t seenFocusLosses_ = CurrentReads().focusLosses();
};

class DirectInput : public RefCounted<IDirectInput8A> {
  public:
    HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) override {
        if (!device || outer)
            return DIERR_INVALIDPARAM;
        if (SameGuid(guid, GUID_SysKeyboard))
            *device = new InputDevice(true);
        else if (SameGuid(guid, GUID_SysMouse))
            *device = new InputDevice(false);
        else
            Unsupported("IDirectInput8A::CreateDevice", "only the system keyboard and mouse");
        return DI_OK;
    }
};

} // namespace

void TraceInputCalls(std::vector<std::string>* log) {
    inputTrace = log;
}

} // namespace standin

HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out,
                                  LPUNKNOWN outer) {
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (!instance || version != 0x0800 || !standin::SameGuid(iid, IID_IDirectInput8A) || outer)
        standin::Unsupported("DirectInput8Create",
                             "only version 0x0800 of IDirectInput8A for this program");
    *out = static_cast<IDirectInput8A*>(new standin::DirectInput());
    return DI_OK;
}
