// The bitmap utility: a BMP file into a new offscreen RGB565 surface of the
// picture's own size. SDL's BMP reader decodes every variant a paint program
// writes (1, 4, 8, 24 and 32 bits, RLE or not, bottom-up or top-down); the
// pixels are then turned into RGB565 by truncating each channel, so that
// (0,255,0) and (0,252,0) both become pure green 0x07E0. The layout the
// game's pictures come in (24 bits, uncompressed) is read straight into the
// surface instead, which gives the same pixels without SDL's two
// intermediate pictures; start-up loads about 10 MB of them.
//
// The file's header is checked before SDL sees it: the reader takes memory
// for the whole picture before it reads a pixel, so a header that promises a
// picture larger than any the game could use, more rows than the file holds,
// or a surface beyond what is left of the offscreen surfaces' memory budget,
// is refused before anything is taken. Only regular files are opened, so a
// named pipe or a device in a picture's place cannot block the game. The
// device hears of every picture loaded (it may draw words into it).
#include <bitmap_util.h>

#include <standin/services.h>
#include <standin/player_choices.h>
#include <standin/fail.h>
#include <standin/host_system.h>
#include <standin/pixel_convert.h>
#include <standin/surface_access.h>

#include "surface_memory.h"

#include <SDL.h>

#include <sys/stat.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

uint16_t ToRgb565(uint32_t argb) {
    return standin::NarrowToRgb565((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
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

// What the loader needs of a BMP file's headers.
struct BmpHeader {
    int64_t fileSize = 0;
    int64_t pixelOffset = 0;
    int64_t infoSize = 0;
    int64_t width = 0, height = 0; // height without its sign
    bool topDown = false;
    int64_t bits = 0, compression = 0;
};

// Reads the headers at the start of the file; false when they are not a
// BMP's, or claim to be longer than the file.
bool ReadHeader(FILE* file, BmpHeader* bmp) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0)
        return false;
    bmp->fileSize = info.st_size;
    uint8_t header[14 + 40] = {};
    size_t got = fread(header, 1, sizeof header, file);
    if (got < 14 + 16 || header[0] != 'B' || header[1] != 'M')
        return false;
    bmp->pixelOffset = Le(header + 10, 4);
    bmp->infoSize = Le(header + 14, 4);
    if (14 + bmp->infoSize > bmp->fileSize)
        return false;
    if (bmp->infoSize == 12) { // the old core header: 16-bit sizes
        bmp->width = Le(header + 18, 2);
        bmp->height = Le(header + 20, 2);
        bmp->bits = Le(header + 24, 2);
    } else if (bmp->infoSize >= 40 && got >= 14 + 20) {
        bmp->width = static_cast<int32_t>(Le(header + 18, 4));
        bmp->height = static_cast<int32_t>(Le(header + 22, 4));
        bmp->topDown = bmp->height < 0;
        if (bmp->topDown)
            bmp->height = -bmp->height;
        bmp->bits = Le(header + 28, 2);
        bmp->compression = Le(header + 30, 4);
    } else {
        return false;
    }
    return true;
}

// Whether the header describes a picture the loader may take memory for:
// within the size limits, with room for its surface in the budget and, for
// the uncompressed layouts, with every row in the file (SDL's reader fails
// on a missing row, but only after it has taken the memory for all of them).
bool PlausibleHeader(const BmpHeader& bmp) {
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.width > kMaxPictureSide ||
        bmp.height > kMaxPictureSide || bmp.width * bmp.height > kMaxPicturePixels)
        return false;
    if (!standin::OffscreenMemoryFits(static_cast<uint64_t>(bmp.width * bmp.height) *
                                      sizeof(uint16_t)))
        return false;

    const bool uncompressed = bmp.compression == 0 || bmp.compression == 3;
    if (uncompressed) {
        // A pixel offset of 0 makes SDL read the rows right after the headers
        // (and the palette): they begin no earlier than the end of the header.
        const int64_t offset = bmp.pixelOffset != 0 ? bmp.pixelOffset : 14 + bmp.infoSize;
        // Rows are padded to four bytes; the last row's padding may be missing.
        const int64_t stride = (bmp.width * bmp.bits + 31) / 32 * 4;
        const int64_t lastRow = (bmp.width * bmp.bits + 7) / 8;
        if (offset + stride * (bmp.height - 1) + lastRow > bmp.fileSize)
            return false;
    }
    return true;
}

// Whether the picture is in the layout paint programs save a true-colour
// picture in: 24 bits per pixel, uncompressed, the pixels after the
// headers. Such a file is read straight into the surface.
bool PlainTrueColour(const BmpHeader& bmp) {
    return bmp.infoSize >= 40 && bmp.infoSize != 64 && bmp.bits == 24 && bmp.compression == 0 &&
           bmp.pixelOffset >= 14 + bmp.infoSize;
}

bool IndexedPicture(const SDL_Surface* picture) {
    return picture->format->format == SDL_PIXELFORMAT_INDEX8 && picture->format->palette != nullptr;
}

// The picture decoded by SDL from the open file (which it closes): 8-bit
// palette indices for the paletted layouts (SDL widens 1 and 4 bits, and
// decodes RLE, to 8), else 32-bit ARGB; null when the file cannot be
// decoded. Indices stay indices, so that an RLE picture takes a quarter of
// the memory of its ARGB form while it is decoded.
SdlSurface DecodeBmp(FILE* file) {
    if (fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (stream == nullptr) {
        fclose(file);
        return nullptr;
    }
    SdlSurface decoded(SDL_LoadBMP_RW(stream, 1));
    if (!decoded || IndexedPicture(decoded.get()))
        return decoded;
    return SdlSurface(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Copies a decoded picture into the surface's pixels as RGB565. An index
// beyond the palette becomes black, as in SDL's own conversion.
void CopyDecoded(SDL_Surface* picture, const standin::SurfacePixels& target) {
    if (SDL_MUSTLOCK(picture))
        SDL_LockSurface(picture);
    const auto* sourceBytes = static_cast<const uint8_t*>(picture->pixels);
    if (IndexedPicture(picture)) {
        const SDL_Palette* palette = picture->format->palette;
        uint16_t colours[256] = {};
        for (int i = 0; i < std::min(palette->ncolors, 256); i++) {
            const SDL_Color& c = palette->colors[i];
            colours[i] = ToRgb565(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b);
        }
        for (int y = 0; y < picture->h; y++) {
            const uint8_t* sourceRow = sourceBytes + static_cast<size_t>(y) * picture->pitch;
            uint16_t* targetRow = target.pixels + static_cast<size_t>(y) * target.pitch;
            for (int x = 0; x < picture->w; x++)
                targetRow[x] = colours[sourceRow[x]];
        }
    } else {
        for (int y = 0; y < picture->h; y++) {
            const auto* sourceRow = reinterpret_cast<const uint32_t*>(
                sourceBytes + static_cast<size_t>(y) * picture->pitch);
            uint16_t* targetRow = target.pixels + static_cast<size_t>(y) * target.pitch;
            for (int x = 0; x < picture->w; x++)
                targetRow[x] = ToRgb565(sourceRow[x]);
        }
    }
    if (SDL_MUSTLOCK(picture))
        SDL_UnlockSurface(picture);
}

// Reads the rows of a plain 24-bit file into the surface's pixels, a block
// of rows at a time. Every row is read with its padding, as SDL's reader
// does, so a file it would refuse is refused here too. The device hears of
// every block as of a file (a panorama takes a while to convert, and a
// device that shares its thread with a page lets the page run meanwhile).
bool ReadTrueColourRows(FILE* file, const BmpHeader& bmp, const standin::SurfacePixels& target) {
    if (fseek(file, bmp.pixelOffset, SEEK_SET) != 0)
        return false;
    const size_t stride = static_cast<size_t>(bmp.width * 3 + 3) / 4 * 4;
    const size_t rowsPerBlock = std::max<size_t>(1, 65536 / stride);
    std::vector<uint8_t> block(stride * rowsPerBlock);
    for (int64_t row = 0; row < bmp.height;) {
        if (row > 0)
            standin::LoadingFile();
        const size_t rows = std::min<size_t>(rowsPerBlock, static_cast<size_t>(bmp.height - row));
        if (fread(block.data(), stride, rows, file) != rows)
            return false;
        for (size_t i = 0; i < rows; i++, row++) {
            const int64_t y = bmp.topDown ? row : bmp.height - 1 - row;
            const uint8_t* bgr = block.data() + i * stride;
            uint16_t* out = target.pixels + static_cast<size_t>(y) * target.pitch;
            for (int64_t x = 0; x < bmp.width; x++, bgr += 3)
                out[x] = standin::NarrowToRgb565(bgr[2], bgr[1], bgr[0]);
        }
    }
    return true;
}

} // namespace

LPDIRECTDRAWSURFACE LoadBitmapSurface(LPDIRECTDRAW directDraw, LPCSTR name, int width, int height) {
    if (width != 0 || height != 0)
        standin::Unsupported("LoadBitmapSurface",
                             "only the picture's own size (0, 0) is supported");
    if (name == nullptr)
        return nullptr;

    standin::LoadingFile();
    FILE* file = standin::host::OpenRegularFile(standin::FileFor(name).c_str());
    if (file == nullptr)
        return nullptr;
    BmpHeader bmp;
    if (!ReadHeader(file, &bmp) || !PlausibleHeader(bmp)) {
        fclose(file);
        return nullptr;
    }

    LPDIRECTDRAWSURFACE surface = nullptr;
    if (PlainTrueColour(bmp)) {
        // Straight from the file into the surface: no intermediate pictures.
        surface = standin::CreateOffscreenSurface(directDraw, static_cast<int>(bmp.width),
                                                  static_cast<int>(bmp.height));
        bool read = surface != nullptr && ReadTrueColourRows(file, bmp, standin::PixelsOf(surface));
        fclose(file);
        if (!read) {
            if (surface)
                surface->Release();
            return nullptr;
        }
    } else {
        SdlSurface picture = DecodeBmp(file);
        if (!picture || picture->w <= 0 || picture->h <= 0)
            return nullptr;
        surface = standin::CreateOffscreenSurface(directDraw, picture->w, picture->h);
        if (surface == nullptr)
            return nullptr;
        CopyDecoded(picture.get(), standin::PixelsOf(surface));
    }

    standin::SetSurfaceName(surface, name);
    standin::CurrentDisplay().pictureLoaded(name, surface);
    return surface;
}
