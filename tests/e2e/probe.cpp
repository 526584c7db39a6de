// Looks at what the real game shows and plays, for the end-to-end tests:
//   probe grab OUT.ppm                 the X screen as a picture
//   probe compare SHOT.ppm PICTURE.bmp X Y   mean difference of the picture
//                                      against the shot at (X, Y), key pixels skipped
//   probe counter SHOT.ppm DATA score|ammo   the digits the counter shows
//   probe loudness AUDIO.raw           peak of signed 16-bit samples
//   probe same SHOT.ppm REFERENCE.ppm MIN_PERCENT
//                                      the share of the reference's pixels that
//                                      the top left of the shot equals in RGB565;
//                                      exits 0 when at least MIN_PERCENT, else 1
//   probe close WINDOW                 asks the window (decimal id) to close, as a
//                                      window manager's close does (WM_DELETE_WINDOW)
//   probe cover SECONDS                covers the whole screen with a window of its
//                                      own for that long, then takes it away
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// One channel of an X pixel, scaled to 8 bits, from its mask (X servers
// of any depth).
unsigned char Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    unsigned long maximum = mask >> shift;
    return (unsigned char)(((pixel & mask) >> shift) * 255 / maximum);
}

bool Grab(Picture* out) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        return false;
    }
    out->width = attributes.width;
    out->height = attributes.height;
    out->rgb.resize(size_t(out->width) * out->height * 3);
    for (int y = 0; y < out->height; ++y) {
        for (int x = 0; x < out->width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* rgb = &out->rgb[(size_t(y) * out->width + x) * 3];
            rgb[0] = Channel(pixel, image->red_mask);
            rgb[1] = Channel(pixel, image->green_mask);
            rgb[2] = Channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return true;
}

bool WritePpm(const Picture& picture, const char* path) {
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
    std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), file);
    return std::fclose(file) == 0;
}

bool ReadPpm(const char* path, Picture* out) {
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    int maxValue = 0;
    bool ok = std::fscanf(file, "P6 %d %d %d", &out->width, &out->height, &maxValue) == 3 &&
              maxValue == 255 && std::fgetc(file) != EOF;
    if (ok) {
        out->rgb.resize(size_t(out->width) * out->height * 3);
        ok = std::fread(out->rgb.data(), 1, out->rgb.size(), file) == out->rgb.size();
    }
    std::fclose(file);
    return ok;
}

bool ReadBmp(const std::string& path, Picture* out) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded)
        return false;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!surface)
        return false;
    out->width = surface->w;
    out->height = surface->h;
    out->rgb.resize(size_t(out->width) * out->height * 3);
    for (int y = 0; y < out->height; ++y)
        std::memcpy(&out->rgb[size_t(y) * out->width * 3],
                    static_cast<unsigned char*>(surface->pixels) + y * surface->pitch,
                    size_t(out->width) * 3);
    SDL_FreeSurface(surface);
    return true;
}

// What a picture pixel looks like on a 16-bit display: each channel truncated.
bool IsKey(const unsigned char* rgb) {
    return rgb[0] < 8 && rgb[1] >= 252 && rgb[2] < 8;
}

// Mean per-channel difference of the picture's non-key pixels against the
// shot, with the picture's top left at (x0, y0); the shot is 1:1 with the game.
double Difference(const Picture& shot, const Picture& picture, int x0, int y0) {
    double total = 0;
    long count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* want = picture.at(x, y);
            if (IsKey(want) || x0 + x >= shot.width || y0 + y >= shot.height)
                continue;
            const unsigned char* got = shot.at(x0 + x, y0 + y);
            for (int c = 0; c < 3; ++c)
                total += std::abs(int(got[c]) - int(want[c] & (c == 1 ? 0xFC : 0xF8)));
            count += 3;
        }
    }
    return count ? total / count : 1e9;
}

std::string ReadCounter(const Picture& shot, const std::string& data, bool score) {
    static const char* names[10] = {"Null",  "Eins",  "Zwei",   "Drei", "Vier",
                                    "Fuenf", "Sechs", "Sieben", "Acht", "Neun"};
    std::string shown;
    int places = score ? 4 : 2;
    for (int place = 0; place < places; ++place) {
        int x0 = score ? 754 + 60 * place : 20 + 50 * place;
        int y0 = score ? 20 : 690;
        char best = '?';
        double bestDifference = 12.0; // mean channel difference a match must beat
        for (int digit = 0; digit < 10; ++digit) {
            std::string path = data + (score ? "/Bilder/Zahlen/" : "/Bilder/Schusszahlen/") +
                               names[digit] + (score ? ".bmp" : "S.bmp");
            Picture picture;
            if (!ReadBmp(path, &picture))
                return "missing " + path;
            double difference = Difference(shot, picture, x0, y0);
            if (difference < bestDifference) {
                bestDifference = difference;
                best = char('0' + digit);
            }
        }
        shown += best;
    }
    return shown;
}

// The game draws in 16 bits and the X server widens that to its own depth,
// so pixels are compared in RGB565: each channel cut to its top 5, 6 and 5
// bits. Prints the share of equal pixels.
int Same(const char* shotPath, const char* referencePath, double minPercent) {
    Picture shot, reference;
    if (!ReadPpm(shotPath, &shot) || !ReadPpm(referencePath, &reference)) {
        std::fprintf(stderr, "probe: cannot read %s or %s\n", shotPath, referencePath);
        return 2;
    }
    if (shot.width < reference.width || shot.height < reference.height) {
        std::fprintf(stderr,
                     "probe: the screenshot (%dx%d) is smaller than the reference (%dx%d)\n",
                     shot.width, shot.height, reference.width, reference.height);
        return 1;
    }
    long equal = 0;
    for (int y = 0; y < reference.height; ++y) {
        const unsigned char* a = shot.at(0, y);
        const unsigned char* b = reference.at(0, y);
        for (int x = 0; x < reference.width; ++x, a += 3, b += 3)
            if ((a[0] >> 3) == (b[0] >> 3) && (a[1] >> 2) == (b[1] >> 2) &&
                (a[2] >> 3) == (b[2] >> 3))
                ++equal;
    }
    double percent = 100.0 * equal / ((double)reference.width * reference.height);
    std::printf("%.2f%% of the pixels equal (at least %.2f%% wanted)\n", percent, minPercent);
    return percent >= minPercent ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr, "usage: probe grab OUT.ppm | compare SHOT.ppm PICTURE.bmp X Y | "
                         "counter SHOT.ppm DATA score|ammo | loudness AUDIO.raw | "
                         "same SHOT.ppm REFERENCE.ppm MIN_PERCENT | close WINDOW | "
                         "cover SECONDS\n");
    return 2;
}

// Sends the window the WM_DELETE_WINDOW message of the window manager
// protocol, which is how a window manager's close button reaches a program.
bool AskToClose(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
}

// Maps a window over the whole screen, placed by nobody (no window manager
// moves it), for `seconds`, then destroys it: what lies below is covered.
bool Cover(double seconds) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    Window cover = XCreateWindow(
        display, RootWindow(display, screen), 0, 0, unsigned(DisplayWidth(display, screen)),
        unsigned(DisplayHeight(display, screen)), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    usleep(useconds_t(seconds * 1e6));
    XDestroyWindow(display, cover);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    if (command == "grab") {
        Picture shot;
        if (!Grab(&shot) || !WritePpm(shot, argv[2])) {
            std::fprintf(stderr, "probe: cannot grab the screen\n");
            return 1;
        }
        return 0;
    }
    if (command == "compare" && argc == 6) {
        Picture shot, picture;
        if (!ReadPpm(argv[2], &shot) || !ReadBmp(argv[3], &picture))
            return 1;
        std::printf("%.2f\n", Difference(shot, picture, std::atoi(argv[4]), std::atoi(argv[5])));
        return 0;
    }
    if (command == "counter" && argc == 5) {
        Picture shot;
        if (!ReadPpm(argv[2], &shot))
            return 1;
        std::printf("%s\n", ReadCounter(shot, argv[3], std::strcmp(argv[4], "score") == 0).c_str());
        return 0;
    }
    if (command == "same" && argc == 5)
        return Same(argv[2], argv[3], std::atof(argv[4]));
    if (command == "close")
        return AskToClose(std::strtoul(argv[2], nullptr, 10)) ? 0 : 1;
    if (command == "cover")
        return Cover(std::atof(argv[2])) ? 0 : 1;
    if (command == "loudness") {
        FILE* file = std::fopen(argv[2], "rb");
        if (!file)
            return 1;
        int16_t samples[4096];
        size_t count;
        int peak = 0;
        while ((count = std::fread(samples, 2, 4096, file)) > 0)
            for (size_t i = 0; i < count; ++i)
                peak = std::max(peak, std::abs(int(samples[i])));
        std::fclose(file);
        std::printf("%d\n", peak);
        return 0;
    }
    return Usage();
}
