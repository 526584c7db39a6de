/*
 * Where no window manager announces itself, finds the window titled with the caption, centres it,
 * raises it and gives it the input focus. The constructor checks for a window manager, then hands
 * its own X connection to a thread, which looks every 10 ms until it has placed the window once or
 * is told to stop. The destructor stops and joins that thread, so the object must live as long as
 * the box may still appear.
 */
#include "bare_x_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace standin {

namespace {

// Whether a window manager announces itself on the root window (as every
// EWMH window manager does).
bool WindowManagerRuns(Display* display) {
    // True asks for the atom only if it exists: None means no client has ever named this property.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = nullptr;
    // A missing property also returns Success, but with a count of 0.
    const bool present =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &value) == Success &&
        count == 1;
    if (value)
        XFree(value);
    return present;
}

bool TitleIs(Display* display, Window window, const std::string& caption) {
    XTextProperty name;
    if (!XGetWMName(display, window, &name))
        return false;
    const bool same = name.value && name.nitems == caption.size() &&
                      std::memcmp(name.value, caption.data(), caption.size()) == 0;
    if (name.value)
        XFree(name.value);
    return same;
}

// The mapped top-level window titled `caption`, or None.
Window FindBox(Display* display, const std::string& caption) {
    Window root, parent, found = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return None;
    // XQueryTree lists children bottom to top, so counting down finds the topmost match; with no
    // children the loop ends at once.
    for (unsigned int i = count; i-- > 0 && found == None;) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && TitleIs(display, children[i], caption))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// Xlib's default handler would end the process on such an error.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0; // the box may go away while it is looked at
}

} // namespace

struct BareXBox::Watcher {
    std::atomic<bool> stop{false};
    std::thread thread;
};

BareXBox::BareXBox(const std::string& caption) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    if (WindowManagerRuns(display)) {
        XCloseDisplay(display);
        return;
    }
    watcher_ = std::make_unique<Watcher>();
    // The thread owns the connection and closes it; `stop` stays valid because the destructor
    // joins before the Watcher is freed.
    watcher_->thread = std::thread([display, caption, stop = &watcher_->stop] {
        // The handler is process-wide; SDL's own calls here go through its
        // connection and are over before the box shows.
        XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
        while (!stop->load()) {
            Window box = FindBox(display, caption);
            if (box != None) {
                XWindowAttributes attributes;
                XGetWindowAttributes(display, box, &attributes);
                // A box 400 wide on a screen 1920 wide goes to x 760; one wider than the screen
                // gives a negative x, raised to 0 below.
                const int x =
                    (DisplayWidth(display, DefaultScreen(display)) - attributes.width) / 2;
                const int y =
                    (DisplayHeight(display, DefaultScreen(display)) - attributes.height) / 2;
                XMoveWindow(display, box, x > 0 ? x : 0, y > 0 ? y : 0);
                XRaiseWindow(display, box);
                XSetInputFocus(display, box, RevertToPointerRoot, CurrentTime);
                // Waits for the server to handle the requests, so their errors arrive while
                // IgnoreErrors is still installed.
                XSync(display, False);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XSetErrorHandler(previous);
        XCloseDisplay(display);
    });
}

BareXBox::~BareXBox() {
    if (!watcher_)
        return;
    watcher_->stop = true;
    watcher_->thread.join();
}

} // namespace standin
