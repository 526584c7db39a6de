/*
 * Adds visibility notices to what SDL's X connection already receives, then picks the watched
 * window's out of SDL's system events; after a failed watch, read ignores them all.
 */
#include "x_window_cover.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace standin {

void XWindowCover::watch(SDL_Window* window) {
    window_ = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Window x11Window = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, x11Window, &attributes))
        return;
    // XSelectInput replaces this client's whole mask, so SDL's own bits are kept; without them its
    // window would stop getting input.
    XSelectInput(display, x11Window, attributes.your_event_mask | VisibilityChangeMask);
    XFlush(display);
    // SDL drops these events unless they are enabled.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    window_ = x11Window;
}

// Returning false leaves `*covered` untouched; a partly obscured window returns true with
// `*covered` false.
bool XWindowCover::read(const SDL_Event& event, bool* covered) const {
    if (event.type != SDL_SYSWMEVENT || !window_ || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != VisibilityNotify || x.xvisibility.window != window_)
        return false;
    *covered = x.xvisibility.state == VisibilityFullyObscured;
    return true;
}

} // namespace standin
