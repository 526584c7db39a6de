#include "pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Wider vector units are used where the processor has them, chosen at run
// time; the compiler needs to know the target attributes for that.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) &&                             \
    (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define STANDIN_PIXELS_WIDE 1
#define STANDIN_AVX2 __attribute__((target("avx2")))
#define STANDIN_AVX512 __attribute__((target("avx512f,avx512bw")))
#endif

namespace standin {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

namespace {

// What every path provides:
//   Fill(out, count, colour)                  one row of `count` pixels
//   Keyed(out, outPitch, in, inPitch, count, rows, keyLow, keyHigh)
//                                             `rows` rows of `count` pixels,
//                                             leaving out keyLow..keyHigh
// Pitches are in pixels; keyLow <= keyHigh.

// One pixel at a time, for any machine.
struct PortableRows {
    static void Fill(uint16_t* out, int count, uint16_t colour) {
        std::fill(out, out + count, colour);
    }

    static void Keyed(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch,
                      int count, int rows, uint16_t keyLow, uint16_t keyHigh) {
        for (; rows > 0; --rows, out += outPitch, in += inPitch) {
            for (int i = 0; i < count; ++i) {
                uint16_t pixel = in[i];
                if (pixel < keyLow || pixel > keyHigh)
                    out[i] = pixel;
            }
        }
    }
};

// The SSE2 and AVX2 keyed copies work on whole blocks of pixels without a
// branch per block: every block is read, blended with the target by a mask
// of its opaque pixels and stored. A pixel is key when pixel - keyLow <=
// keyHigh - keyLow as unsigned numbers; these units compare signed 16-bit
// numbers, so both sides are offset by 0x8000. A row's last, partial block
// is done as a whole block that overlaps the one before it: a keyed copy
// done twice over the same pixels gives the same result.

#if defined(__SSE2__)
// Eight pixels at a time.
struct Sse2Rows {
    static void Fill(uint16_t* out, int count, uint16_t colour) {
        const __m128i value = _mm_set1_epi16(static_cast<short>(colour));
        int i = 0;
        for (; i + 8 <= count; i += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), value);
        for (; i < count; ++i)
            out[i] = colour;
    }

    static void Keyed(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch,
                      int count, int rows, uint16_t keyLow, uint16_t keyHigh) {
        if (count < 8) {
            PortableRows::Keyed(out, outPitch, in, inPitch, count, rows, keyLow, keyHigh);
            return;
        }
        const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
        const __m128i low = _mm_set1_epi16(static_cast<short>(keyLow));
        const __m128i range = _mm_set1_epi16(static_cast<short>((keyHigh - keyLow) ^ 0x8000));
        for (; rows > 0; --rows, out += outPitch, in += inPitch) {
            for (int i = 0;; i += 8) {
                if (i + 8 > count)
                    i = count - 8;
                __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                __m128i opaque =
                    _mm_cmpgt_epi16(_mm_xor_si128(_mm_sub_epi16(pixels, low), bias), range);
                __m128i* place = reinterpret_cast<__m128i*>(out + i);
                __m128i under = _mm_loadu_si128(place);
                _mm_storeu_si128(place, _mm_or_si128(_mm_and_si128(opaque, pixels),
                                                     _mm_andnot_si128(opaque, under)));
                if (i + 8 == count)
                    break;
            }
        }
    }
};
#endif

#if defined(STANDIN_PIXELS_WIDE)
// Sixteen pixels at a time, on processors that have AVX2.
struct Avx2Rows {
    STANDIN_AVX2 static void Fill(uint16_t* out, int count, uint16_t colour) {
        const __m256i value = _mm256_set1_epi16(static_cast<short>(colour));
        int i = 0;
        for (; i + 16 <= count; i += 16)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), value);
        for (; i < count; ++i)
            out[i] = colour;
    }

    STANDIN_AVX2 static void Keyed(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in,
                                   ptrdiff_t inPitch, int count, int rows, uint16_t keyLow,
                                   uint16_t keyHigh) {
        if (count < 16) {
            Sse2Rows::Keyed(out, outPitch, in, inPitch, count, rows, keyLow, keyHigh);
            return;
        }
        const __m256i bias = _mm256_set1_epi16(static_cast<short>(0x8000));
        const __m256i low = _mm256_set1_epi16(static_cast<short>(keyLow));
        const __m256i range = _mm256_set1_epi16(static_cast<short>((keyHigh - keyLow) ^ 0x8000));
        for (; rows > 0; --rows, out += outPitch, in += inPitch) {
            for (int i = 0;; i += 16) {
                if (i + 16 > count)
                    i = count - 16;
                __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
                __m256i opaque = _mm256_cmpgt_epi16(
                    _mm256_xor_si256(_mm256_sub_epi16(pixels, low), bias), range);
                __m256i* place = reinterpret_cast<__m256i*>(out + i);
                __m256i under = _mm256_loadu_si256(place);
                _mm256_storeu_si256(place, _mm256_blendv_epi8(under, pixels, opaque));
                if (i + 16 == count)
                    break;
            }
        }
    }
};

// Thirty-two pixels at a time, on processors that have AVX-512 with its
// 16-bit operations: a masked store writes the opaque pixels alone, so the
// target is never read, and a masked load and store take a row's last,
// partial block.
struct Avx512Rows {
    STANDIN_AVX512 static void Fill(uint16_t* out, int count, uint16_t colour) {
        const __m512i value = _mm512_set1_epi16(static_cast<short>(colour));
        int i = 0;
        for (; i + 32 <= count; i += 32)
            _mm512_storeu_si512(out + i, value);
        if (i < count)
            _mm512_mask_storeu_epi16(out + i, (__mmask32(1) << (count - i)) - 1, value);
    }

    STANDIN_AVX512 static void Keyed(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in,
                                     ptrdiff_t inPitch, int count, int rows, uint16_t keyLow,
                                     uint16_t keyHigh) {
        const __m512i low = _mm512_set1_epi16(static_cast<short>(keyLow));
        const __m512i range = _mm512_set1_epi16(static_cast<short>(keyHigh - keyLow));
        const int whole = count & ~31;
        const __mmask32 tail = (__mmask32(1) << (count & 31)) - 1;
        for (; rows > 0; --rows, out += outPitch, in += inPitch) {
            for (int i = 0; i < whole; i += 32) {
                __m512i pixels = _mm512_loadu_si512(in + i);
                __mmask32 opaque = _mm512_cmpgt_epu16_mask(_mm512_sub_epi16(pixels, low), range);
                _mm512_mask_storeu_epi16(out + i, opaque, pixels);
            }
            if (tail) {
                __m512i pixels = _mm512_maskz_loadu_epi16(tail, in + whole);
                __mmask32 opaque =
                    _mm512_mask_cmpgt_epu16_mask(tail, _mm512_sub_epi16(pixels, low), range);
                _mm512_mask_storeu_epi16(out + whole, opaque, pixels);
            }
        }
    }
};
#endif

void CopyRows(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int count,
              int rows) {
    const size_t bytes = sizeof(uint16_t) * count;
    for (; rows > 0; --rows, out += outPitch, in += inPitch)
        std::memcpy(out, in, bytes);
}

// Stretched rows take their source columns from a table. They are rare in the
// game (pictures are made at the size they are drawn) and stay one pixel at a
// time on every path.
void KeyedRowMapped(uint16_t* out, const uint16_t* in, const int* columns, int count,
                    uint16_t keyLow, uint16_t keyHigh) {
    for (int i = 0; i < count; ++i) {
        uint16_t pixel = in[columns[i]];
        if (pixel < keyLow || pixel > keyHigh)
            out[i] = pixel;
    }
}

void OpaqueRowMapped(uint16_t* out, const uint16_t* in, const int* columns, int count) {
    for (int i = 0; i < count; ++i)
        out[i] = in[columns[i]];
}

template <class Rows>
void Fill(uint16_t* target, int targetPitch, const PixelRect& area, uint16_t colour) {
    if (area.empty())
        return;
    // A colour whose two bytes are equal (black, white) is a plain memset.
    const bool bytewise = (colour >> 8) == (colour & 0xFF);
    const int count = area.width();
    uint16_t* out = target + static_cast<ptrdiff_t>(area.top) * targetPitch + area.left;
    for (int y = area.top; y < area.bottom; ++y, out += targetPitch) {
        if (bytewise)
            std::memset(out, colour & 0xFF, sizeof(uint16_t) * count);
        else
            Rows::Fill(out, count, colour);
    }
}

// A picture drawn at a size other than its own: every target row picks its
// source row, and every column its source column from a table.
template <class Rows> void Stretch(const StretchJob& job, bool keyed) {
    const PixelRect& place = job.place;
    const PixelRect& visible = job.visible;
    const int placeWidth = place.width();
    const int placeHeight = place.height();
    const int count = visible.width();
    const bool sameWidth = placeWidth == job.sourceWidth;

    std::vector<int> columns;
    if (!sameWidth) {
        columns.resize(count);
        for (int i = 0; i < count; ++i)
            columns[i] = static_cast<int>(static_cast<int64_t>(visible.left + i - place.left) *
                                          job.sourceWidth / placeWidth);
    }
    const int firstColumn = visible.left - place.left; // used when the width is kept

    // Target row y takes source row (y - place.top) * sourceHeight / placeHeight:
    // divided out for the first visible row, then stepped by the whole and
    // the remainder of sourceHeight / placeHeight, with no division per row.
    const int64_t firstProduct = static_cast<int64_t>(visible.top - place.top) * job.sourceHeight;
    int sourceRow = static_cast<int>(firstProduct / placeHeight);
    int remainder = static_cast<int>(firstProduct % placeHeight);
    const int stepWhole = job.sourceHeight / placeHeight;
    const int stepRemainder = job.sourceHeight % placeHeight;
    int previousRow = -1;

    uint16_t* out =
        job.target + static_cast<ptrdiff_t>(visible.top) * job.targetPitch + visible.left;
    for (int y = visible.top; y < visible.bottom; ++y, out += job.targetPitch) {
        const uint16_t* in = job.source + static_cast<ptrdiff_t>(sourceRow) * job.sourcePitch;
        if (keyed) {
            if (sameWidth)
                Rows::Keyed(out, 0, in + firstColumn, 0, count, 1, job.keyLow, job.keyHigh);
            else
                KeyedRowMapped(out, in, columns.data(), count, job.keyLow, job.keyHigh);
        } else if (sameWidth) {
            std::memcpy(out, in + firstColumn, sizeof(uint16_t) * count);
        } else if (sourceRow == previousRow) {
            // An enlargement repeats the row just drawn.
            std::memcpy(out, out - job.targetPitch, sizeof(uint16_t) * count);
        } else {
            OpaqueRowMapped(out, in, columns.data(), count);
        }
        previousRow = sourceRow;
        sourceRow += stepWhole;
        remainder += stepRemainder;
        if (remainder >= placeHeight) {
            remainder -= placeHeight;
            ++sourceRow;
        }
    }
}

template <class Rows> void Draw(const StretchJob& job) {
    const PixelRect& place = job.place;
    const PixelRect& visible = job.visible;
    if (visible.empty() || place.empty() || job.sourceWidth <= 0 || job.sourceHeight <= 0)
        return;
    // A key range that holds no colour makes every pixel opaque.
    const bool keyed = job.keyed && job.keyLow <= job.keyHigh;
    if (place.width() != job.sourceWidth || place.height() != job.sourceHeight) {
        Stretch<Rows>(job, keyed);
        return;
    }
    // The picture at its own size, perhaps clipped: rows straight across.
    const uint16_t* in = job.source +
                         static_cast<ptrdiff_t>(visible.top - place.top) * job.sourcePitch +
                         (visible.left - place.left);
    uint16_t* out =
        job.target + static_cast<ptrdiff_t>(visible.top) * job.targetPitch + visible.left;
    if (keyed)
        Rows::Keyed(out, job.targetPitch, in, job.sourcePitch, visible.width(), visible.height(),
                    job.keyLow, job.keyHigh);
    else
        CopyRows(out, job.targetPitch, in, job.sourcePitch, visible.width(), visible.height());
}

PixelPath FastestPath() {
    static const PixelPath fastest = PixelPathsOfThisMachine().back();
    return fastest;
}

} // namespace

std::vector<PixelPath> PixelPathsOfThisMachine() {
    std::vector<PixelPath> paths{PixelPath::Portable};
#if defined(__SSE2__)
    paths.push_back(PixelPath::Sse2);
#endif
#if defined(STANDIN_PIXELS_WIDE)
    if (__builtin_cpu_supports("avx2"))
        paths.push_back(PixelPath::Avx2);
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
        __builtin_cpu_supports("avx512bw"))
        paths.push_back(PixelPath::Avx512);
#endif
    return paths;
}

const char* PixelPathName(PixelPath path) {
    switch (path) {
    case PixelPath::Portable:
        return "portable";
    case PixelPath::Sse2:
        return "sse2";
    case PixelPath::Avx2:
        return "avx2";
    case PixelPath::Avx512:
        return "avx512";
    }
    return "unknown";
}

void FillPixelsWith(PixelPath path, uint16_t* target, int targetPitch, const PixelRect& area,
                    uint16_t colour) {
    switch (path) {
#if defined(__SSE2__)
    case PixelPath::Sse2:
        return Fill<Sse2Rows>(target, targetPitch, area, colour);
#endif
#if defined(STANDIN_PIXELS_WIDE)
    case PixelPath::Avx2:
        return Fill<Avx2Rows>(target, targetPitch, area, colour);
    case PixelPath::Avx512:
        return Fill<Avx512Rows>(target, targetPitch, area, colour);
#endif
    default:
        return Fill<PortableRows>(target, targetPitch, area, colour);
    }
}

void DrawPixelsWith(PixelPath path, const StretchJob& job) {
    switch (path) {
#if defined(__SSE2__)
    case PixelPath::Sse2:
        return Draw<Sse2Rows>(job);
#endif
#if defined(STANDIN_PIXELS_WIDE)
    case PixelPath::Avx2:
        return Draw<Avx2Rows>(job);
    case PixelPath::Avx512:
        return Draw<Avx512Rows>(job);
#endif
    default:
        return Draw<PortableRows>(job);
    }
}

void FillPixels(uint16_t* target, int targetPitch, const PixelRect& area, uint16_t colour) {
    FillPixelsWith(FastestPath(), target, targetPitch, area, colour);
}

void DrawPixels(const StretchJob& job) {
    DrawPixelsWith(FastestPath(), job);
}

namespace {

// Widens RGB565 pixels to 32 bits with alpha 0xFF, red in bits 16-23 (redHigh)
// or in bits 0-7 (blue there instead).
template <bool redHigh> void Expand(const uint16_t* source, uint32_t* target, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Eight pixels at a time: each channel widened in 16-bit lanes, then
    // green with the low channel and alpha with the high one paired into
    // 32-bit pixels.
    const __m128i low5 = _mm_set1_epi16(0x1F), low6 = _mm_set1_epi16(0x3F);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(0xFF00));
    for (; i + 8 <= count; i += 8) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i r = _mm_srli_epi16(pixels, 11);
        const __m128i g = _mm_and_si128(_mm_srli_epi16(pixels, 5), low6);
        const __m128i b = _mm_and_si128(pixels, low5);
        const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
        const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
        const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
        const __m128i greenLow = _mm_or_si128(_mm_slli_epi16(g8, 8), redHigh ? b8 : r8);
        const __m128i alphaHigh = _mm_or_si128(alpha, redHigh ? r8 : b8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_unpacklo_epi16(greenLow, alphaHigh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 4),
                         _mm_unpackhi_epi16(greenLow, alphaHigh));
    }
#endif
    for (; i < count; i++) {
        const uint32_t pixel = WidenRgb565(source[i]);
        target[i] =
            redHigh ? pixel : (pixel & 0xFF00FF00u) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16;
    }
}

} // namespace

void ExpandToXrgb8888(const uint16_t* source, uint32_t* target, int count) {
    Expand<true>(source, target, count);
}

void ExpandToRgbaBytes(const uint16_t* source, uint32_t* target, int count) {
    Expand<false>(source, target, count);
}

} // namespace standin
