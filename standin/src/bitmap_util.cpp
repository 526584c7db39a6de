// The bitmap utility: a BMP file into a new offscreen RGB565 surface of the
// picture's own size. SDL's BMP reader decodes every variant a paint program
// writes (1, 4, 8, 24 and 32 bits, RLE or not, bottom-up or top-down); the
// pixels are then turned into RGB565 by truncating each channel, so that
// (0,255,0) and (0,252,0) both become pure green 0x07E0.
//
// The file's header is checked before SDL sees it: the reader takes memory
// for the whole picture before it reads a pixel, so a header that promises a
// picture larger than any the game could use, or more rows than the file
// holds, is refused before anything is taken. Only regular files are opened,
// so a named pipe or a device in a picture's place cannot block the game.
#include <bitmap_util.h>

#include <standin/fail.h>
#include <standin/surface_access.h>

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

uint16_t ToRgb565(uint32_t argb) {
    uint32_t r = (argb >> 16) & 0xFF;
    uint32_t g = (argb >> 8) & 0xFF;
    uint32_t b = argb & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The largest picture loaded: 4096 x 4096 pixels, and no side longer than
// an offscreen surface may be. Four times the screen on each side.
constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = 4096 * 4096;

uint32_t Le(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = value << 8 | bytes[i];
    return value;
}

// Whether the header describes a picture the loader may take memory for:
// within the size limits and, for the uncompressed layouts, with every row
// in the file (SDL's reader fails on a missing row, but only after it has
// taken the memory for all of them).
bool PlausibleHeader(FILE* file) {
    uint8_t header[14 + 40] = {};
    size_t got = fread(header, 1, sizeof header, file);
    if (got < 14 + 16 || header[0] != 'B' || header[1] != 'M')
        return false;
    const uint32_t pixelOffset = Le(header + 10, 4);
    const uint32_t infoSize = Le(header + 14, 4);
    int64_t width, height, bits, compression = 0;
    if (infoSize == 12) { // the old core header: 16-bit sizes
        width = Le(header + 18, 2);
        height = Le(header + 20, 2);
        bits = Le(header + 24, 2);
    } else if (infoSize >= 40 && got >= 14 + 20) {
        width = static_cast<int32_t>(Le(header + 18, 4));
        height = static_cast<int32_t>(Le(header + 22, 4));
        if (height < 0) // top-down rows
            height = -height;
        bits = Le(header + 28, 2);
        compression = Le(header + 30, 4);
    } else {
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels)
        return false;

    const bool uncompressed = compression == 0 || compression == 3;
    if (uncompressed && pixelOffset != 0) {
        struct stat info;
        if (fstat(fileno(file), &info) != 0)
            return false;
        // Rows are padded to four bytes; the last row's padding may be missing.
        const int64_t stride = (width * bits + 31) / 32 * 4;
        const int64_t lastRow = (width * bits + 7) / 8;
        if (pixelOffset + stride * (height - 1) + lastRow > static_cast<int64_t>(info.st_size))
            return false;
    }
    return fseek(file, 0, SEEK_SET) == 0;
}

// The file opened for reading when it is a regular file, else null.
FILE* OpenRegularFile(const char* name) {
    int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr)
        close(descriptor);
    return file;
}

// The picture as 32-bit ARGB, whatever the file's layout; null when the file
// cannot be read or decoded.
SdlSurface DecodeBmp(const char* name) {
    FILE* file = OpenRegularFile(name);
    if (file == nullptr)
        return nullptr;
    if (!PlausibleHeader(file)) {
        fclose(file);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) {
        fclose(file);
        return nullptr;
    }
    SdlSurface decoded(SDL_LoadBMP_RW(stream, 1));
    if (!decoded)
        return nullptr;
    return SdlSurface(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

} // namespace

LPDIRECTDRAWSURFACE LoadBitmapSurface(LPDIRECTDRAW directDraw, LPCSTR name, int width, int height) {
    if (width != 0 || height != 0)
        standin::Unsupported("LoadBitmapSurface",
                             "only the picture's own size (0, 0) is supported");
    if (name == nullptr)
        return nullptr;

    SdlSurface picture = DecodeBmp(name);
    if (!picture || picture->w <= 0 || picture->h <= 0)
        return nullptr;

    LPDIRECTDRAWSURFACE surface =
        standin::CreateOffscreenSurface(directDraw, picture->w, picture->h);
    if (surface == nullptr)
        return nullptr;

    standin::SurfacePixels target = standin::PixelsOf(surface);
    if (SDL_MUSTLOCK(picture.get()))
        SDL_LockSurface(picture.get());
    const auto* sourceBytes = static_cast<const uint8_t*>(picture->pixels);
    for (int y = 0; y < picture->h; y++) {
        const auto* sourceRow = reinterpret_cast<const uint32_t*>(sourceBytes + y * picture->pitch);
        uint16_t* targetRow = target.pixels + static_cast<size_t>(y) * target.pitch;
        for (int x = 0; x < picture->w; x++)
            targetRow[x] = ToRgb565(sourceRow[x]);
    }
    if (SDL_MUSTLOCK(picture.get()))
        SDL_UnlockSurface(picture.get());

    standin::SetSurfaceName(surface, name);
    return surface;
}
