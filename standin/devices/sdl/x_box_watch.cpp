#include "x_box_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SDL_syswm.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace standin {

namespace {

// Whether a window manager announces itself on the root window (as every
// EWMH window manager does).
bool WindowManagerRuns(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = nullptr;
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

// The mapped window titled `caption` among `parent`'s children, or theirs
// down to `depth` levels (a window manager puts each top-level window into
// a frame of its own), or None.
Window FindBox(Display* display, Window parent, const std::string& caption, int depth) {
    Window root, above, found = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &above, &children, &count))
        return None;
    for (unsigned int i = count; i-- > 0 && found == None;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        if (TitleIs(display, children[i], caption))
            found = children[i];
        else if (depth > 1)
            found = FindBox(display, children[i], caption, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

// Where a window of the given size is centred on the screen.
void Centre(Display* display, int width, int height, int* x, int* y) {
    *x = (DisplayWidth(display, DefaultScreen(display)) - width) / 2;
    *y = (DisplayHeight(display, DefaultScreen(display)) - height) / 2;
    *x = *x > 0 ? *x : 0;
    *y = *y > 0 ? *y : 0;
}

std::atomic<bool> errorSeen{false};

int NoteError(Display*, XErrorEvent*) {
    errorSeen = true; // a window may go away while it is looked at
    return 0;
}

} // namespace

struct XBoxWatch::Watcher {
    Watcher(Display* display, const std::string& caption, std::atomic<bool>& closeAsked)
        : display(display), caption(caption), closeAsked(closeAsked) {}

    void run();
    // Takes the window manager's messages to the game's window off SDL's
    // connection: a close asks for the game's close, a ping is answered (as
    // SDL would) so that the game does not look hung; others are kept.
    void readGameWindow();
    // Puts the kept messages back for SDL to read once the box is gone.
    void returnGameMessages();
    // Carries out the requests to map and move top-level windows that come
    // to us while we place them, the box's centred.
    void placeWindows();
    void sendClose(Window box);

    Display* display;
    std::string caption;
    std::atomic<bool>& closeAsked;
    // SDL's connection and the game's window on it, or null: read only while
    // the box is up, when the game's thread waits for the box (SDL makes its
    // connections safe to share between threads).
    Display* gameDisplay = nullptr;
    Window gameWindow = None;
    std::vector<XEvent> keptMessages;
    bool windowManager = false;
    bool placing = false; // top-level windows' requests come to us
    std::atomic<bool> stop{false};
    std::thread thread;
};

void XBoxWatch::Watcher::placeWindows() {
    while (placing && XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowChanges changes{};
            changes.x = request.x;
            changes.y = request.y;
            changes.width = request.width;
            changes.height = request.height;
            changes.border_width = request.border_width;
            changes.sibling = request.above;
            changes.stack_mode = request.detail;
            unsigned long mask = request.value_mask;
            XWindowAttributes attributes;
            if (TitleIs(display, request.window, caption) &&
                XGetWindowAttributes(display, request.window, &attributes)) {
                Centre(display, (mask & CWWidth) ? request.width : attributes.width,
                       (mask & CWHeight) ? request.height : attributes.height, &changes.x,
                       &changes.y);
                mask |= CWX | CWY;
            }
            XConfigureWindow(display, request.window, static_cast<unsigned int>(mask), &changes);
        } else if (event.type == MapRequest) {
            const Window window = event.xmaprequest.window;
            XWindowAttributes attributes;
            if (TitleIs(display, window, caption) &&
                XGetWindowAttributes(display, window, &attributes)) {
                int x, y;
                Centre(display, attributes.width, attributes.height, &x, &y);
                XMoveWindow(display, window, x, y);
            }
            XMapRaised(display, window);
        } else if (event.type == CirculateRequest) {
            if (event.xcirculaterequest.place == PlaceOnTop)
                XRaiseWindow(display, event.xcirculaterequest.window);
            else
                XLowerWindow(display, event.xcirculaterequest.window);
        }
        XFlush(display);
    }
}

void XBoxWatch::Watcher::sendClose(Window box) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = box;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, box, False, NoEventMask, &event);
    XFlush(display);
}

void XBoxWatch::Watcher::readGameWindow() {
    const Atom protocols = XInternAtom(gameDisplay, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(gameDisplay, "WM_DELETE_WINDOW", False);
    const Atom ping = XInternAtom(gameDisplay, "_NET_WM_PING", False);
    XEvent event;
    while (XCheckTypedWindowEvent(gameDisplay, gameWindow, ClientMessage, &event)) {
        const bool protocol = event.xclient.message_type == protocols && event.xclient.format == 32;
        const Atom what = static_cast<Atom>(event.xclient.data.l[0]);
        if (protocol && what == deleteWindow) {
            closeAsked = true;
        } else if (protocol && what == ping) {
            const Window root = DefaultRootWindow(gameDisplay);
            event.xclient.window = root;
            XSendEvent(gameDisplay, root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                       &event);
            XFlush(gameDisplay);
        } else {
            keptMessages.push_back(event);
        }
    }
}

void XBoxWatch::Watcher::returnGameMessages() {
    for (auto kept = keptMessages.rbegin(); kept != keptMessages.rend(); ++kept)
        XPutBackEvent(gameDisplay, &*kept);
    keptMessages.clear();
}

void XBoxWatch::Watcher::run() {
    const Window root = DefaultRootWindow(display);
    Window box = None;
    bool closeSent = false;
    while (!stop.load()) {
        placeWindows();
        if (box == None) {
            box = FindBox(display, root, caption, windowManager ? 3 : 1);
            if (box != None && !windowManager) {
                // Placed by us already, unless it was there before we were.
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, box, &attributes)) {
                    int x, y;
                    Centre(display, attributes.width, attributes.height, &x, &y);
                    if (x != attributes.x || y != attributes.y)
                        XMoveWindow(display, box, x, y);
                }
                XRaiseWindow(display, box);
                XSetInputFocus(display, box, RevertToPointerRoot, CurrentTime);
            }
            if (box != None && placing) {
                // The box stands; other windows go back to placing themselves.
                placeWindows();
                XSelectInput(display, root, NoEventMask);
                placing = false;
            }
            XSync(display, False);
        }
        // Once the box shows, SDL has made it and its thread waits.
        if (box != None && gameDisplay)
            readGameWindow();
        if (box != None && !closeSent && closeAsked.load()) {
            sendClose(box);
            closeSent = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (gameDisplay)
        returnGameMessages();
    XCloseDisplay(display);
}

XBoxWatch::XBoxWatch(const std::string& caption, std::atomic<bool>& closeAsked, SDL_Window* game) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    watcher_ = std::make_unique<Watcher>(display, caption, closeAsked);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (game && SDL_GetWindowWMInfo(game, &info) && info.subsystem == SDL_SYSWM_X11) {
        watcher_->gameDisplay = info.info.x11.display;
        watcher_->gameWindow = info.info.x11.window;
    }
    watcher_->windowManager = WindowManagerRuns(display);
    // The handler is process-wide; SDL's own calls on its connection are over
    // before the box shows, and the game's thread waits for the box.
    XErrorHandler previous = XSetErrorHandler(NoteError);
    if (!watcher_->windowManager) {
        // Without a window manager the box's requests to be mapped and
        // moved come to us, so that it appears centred and is drawn once.
        errorSeen = false;
        XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
        XSync(display, False);
        watcher_->placing = !errorSeen.load(); // else someone else places windows
    }
    XSetErrorHandler(previous);
    watcher_->thread = std::thread([watcher = watcher_.get()] {
        XErrorHandler previous = XSetErrorHandler(NoteError);
        watcher->run();
        XSetErrorHandler(previous);
    });
}

XBoxWatch::~XBoxWatch() {
    if (!watcher_)
        return;
    watcher_->stop = true;
    watcher_->thread.join();
}

} // namespace standin
