// Screenshots for the Wine test.
//   screen_tool shot OUT.ppm          writes the X screen ($DISPLAY) as a PPM picture
//   screen_tool same SHOT.ppm REFERENCE.ppm MIN_PERCENT
//                                     compares the top left of SHOT with REFERENCE
// The display runs the game at 16 bits per pixel and the X server widens that
// to its own depth, so pixels are compared in RGB565: each channel cut to its
// top 5, 6 and 5 bits. "same" prints the share of equal pixels and exits with
// 0 when it is at least MIN_PERCENT, 1 when not, 2 on a usage or file error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // 3 bytes per pixel, rows top to bottom
};

bool WritePpm(const std::string& path, const Picture& picture) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
    std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), file);
    return std::fclose(file) == 0;
}

// Reads a binary PPM with a maximum value of 255 and no comments.
bool ReadPpm(const std::string& path, Picture* picture) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    int maxValue = 0;
    bool ok = std::fscanf(file, "P6 %d %d %d", &picture->width, &picture->height, &maxValue) == 3 &&
              maxValue == 255 && picture->width > 0 && picture->height > 0 &&
              std::fgetc(file) != EOF;
    if (ok) {
        picture->rgb.resize((size_t)picture->width * picture->height * 3);
        ok = std::fread(picture->rgb.data(), 1, picture->rgb.size(), file) == picture->rgb.size();
    }
    std::fclose(file);
    return ok;
}

// One channel of an X pixel, scaled to 8 bits, from its mask.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    unsigned long maximum = mask >> shift;
    return (unsigned char)(((pixel & mask) >> shift) * 255 / maximum);
}

int Shot(const std::string& path) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "cannot read the screen\n");
        XCloseDisplay(display);
        return 2;
    }
    Picture picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.resize((size_t)picture.width * picture.height * 3);
    unsigned char* out = picture.rgb.data();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            *out++ = Channel(pixel, image->red_mask);
            *out++ = Channel(pixel, image->green_mask);
            *out++ = Channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    if (!WritePpm(path, picture)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }
    return 0;
}

int Same(const std::string& shotPath, const std::string& referencePath, double minPercent) {
    Picture shot, reference;
    if (!ReadPpm(shotPath, &shot) || !ReadPpm(referencePath, &reference)) {
        std::fprintf(stderr, "cannot read %s or %s\n", shotPath.c_str(), referencePath.c_str());
        return 2;
    }
    if (shot.width < reference.width || shot.height < reference.height) {
        std::fprintf(stderr, "the screenshot (%dx%d) is smaller than the reference (%dx%d)\n",
                     shot.width, shot.height, reference.width, reference.height);
        return 1;
    }
    long equal = 0;
    for (int y = 0; y < reference.height; ++y) {
        const unsigned char* a = &shot.rgb[(size_t)y * shot.width * 3];
        const unsigned char* b = &reference.rgb[(size_t)y * reference.width * 3];
        for (int x = 0; x < reference.width; ++x, a += 3, b += 3) {
            if ((a[0] >> 3) == (b[0] >> 3) && (a[1] >> 2) == (b[1] >> 2) &&
                (a[2] >> 3) == (b[2] >> 3))
                ++equal;
        }
    }
    double percent = 100.0 * equal / ((double)reference.width * reference.height);
    std::printf("%.2f%% of the pixels equal (at least %.2f%% wanted)\n", percent, minPercent);
    return percent >= minPercent ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "shot" && argc == 3)
        return Shot(argv[2]);
    if (command == "same" && argc == 5)
        return Same(argv[2], argv[3], std::atof(argv[4]));
    std::fprintf(stderr, "usage: %s shot OUT.ppm | same SHOT.ppm REFERENCE.ppm MIN_PERCENT\n",
                 argv[0]);
    return 2;
}
