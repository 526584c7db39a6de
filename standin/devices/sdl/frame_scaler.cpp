#include "frame_scaler.h"

#include <standin/pixel_convert.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) &&                             \
    (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define STANDIN_SCALER_AVX2 1
#define STANDIN_AVX2 __attribute__((target("avx2")))
#define STANDIN_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))
#endif

namespace standin {

namespace {

// Both channels of a pixel pair blended: ((128 - w) * a + w * b + 64) >> 7
// each, two channels to a 32-bit word with room to spare between them.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb =
        (((a & 0xFF00FF) * (128 - w) + (b & 0xFF00FF) * w + 0x400040) >> 7) & 0xFF00FF;
    const uint32_t ag =
        ((((a >> 8) & 0xFF00FF) * (128 - w) + ((b >> 8) & 0xFF00FF) * w + 0x400040) >> 7) &
        0xFF00FF;
    return rb | ag << 8;
}

// For each target position, the source position it lies on or after and
// its distance past it in 128ths. Pixel centres are matched: target pixel t
// samples source position (t + 0.5) * source / target - 0.5, clamped to the
// picture.
void Taps(int source, int target, std::vector<int>* first, std::vector<uint8_t>* weight) {
    first->resize(size_t(target));
    weight->resize(size_t(target));
    for (int t = 0; t < target; ++t) {
        int64_t position = (int64_t(2 * t + 1) * source * 65536) / (2 * int64_t(target)) - 32768;
        position = std::max<int64_t>(position, 0);
        int at = int(position >> 16);
        int w = int((position >> 9) & 0x7F);
        if (at >= source - 1)
            at = source - 1, w = 0;
        (*first)[size_t(t)] = at;
        (*weight)[size_t(t)] = uint8_t(w);
    }
}

// Taps for sharp pixels: Taps over the source enlarged by nearest
// neighbour to the next whole multiple of its size (`times`), each tap of
// that read back to the source pixel it came from. Two taps in one block
// are one source pixel, and take no weight.
void SharpTaps(int source, int target, std::vector<int>* first, std::vector<uint8_t>* weight) {
    const int times = (target + source - 1) / source;
    if (times <= 1) {
        Taps(source, target, first, weight);
        return;
    }
    Taps(source * times, target, first, weight);
    for (size_t t = 0; t < first->size(); ++t) {
        const int tap = (*first)[t];
        const int at = std::min(tap / times, source - 1);
        const int next = std::min((tap + 1) / times, source - 1);
        (*first)[t] = at;
        if (next == at)
            (*weight)[t] = 0;
    }
}

// ---- One pixel at a time ----

void AcrossPortable(const uint32_t* wide, const int* x0, const uint8_t* w, uint32_t* out,
                    int count) {
    for (int x = 0; x < count; ++x)
        out[x] = Blend(wide[x0[x]], wide[x0[x] + 1], w[x]);
}

void DownPortable(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int count) {
    for (int x = 0; x < count; ++x)
        out[x] = Blend(a[x], b[x], w);
}

// ---- SSE2, which every x86-64 processor has ----

#if defined(__SSE2__)
// Two target pixels at a time: each one's pair of neighbours is read as
// eight bytes, the pairs' channels interleaved, and multiplied by
// (128 - w, w) and added in one step.
void AcrossSse2(const uint32_t* wide, const int* x0, const uint8_t* w, uint32_t* out, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(64);
    int x = 0;
    for (; x + 2 <= count; x += 2) {
        __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wide + x0[x]));
        __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(wide + x0[x + 1]));
        __m128i pairs = _mm_shuffle_epi32(_mm_unpacklo_epi64(p0, p1), _MM_SHUFFLE(3, 1, 2, 0));
        __m128i mixed = _mm_unpacklo_epi8(pairs, _mm_srli_si128(pairs, 8));
        __m128i w0 = _mm_set1_epi32(int((uint32_t(w[x]) << 16) | (128u - w[x])));
        __m128i w1 = _mm_set1_epi32(int((uint32_t(w[x + 1]) << 16) | (128u - w[x + 1])));
        __m128i c0 = _mm_madd_epi16(_mm_unpacklo_epi8(mixed, zero), w0);
        __m128i c1 = _mm_madd_epi16(_mm_unpackhi_epi8(mixed, zero), w1);
        c0 = _mm_srli_epi32(_mm_add_epi32(c0, half), 7);
        c1 = _mm_srli_epi32(_mm_add_epi32(c1, half), 7);
        __m128i packed = _mm_packs_epi32(c0, c1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(packed, packed));
    }
    AcrossPortable(wide, x0 + x, w + x, out + x, count - x);
}

void DownSse2(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int count) {
    const __m128i second = _mm_set1_epi16(short(w));
    const __m128i first = _mm_set1_epi16(short(128 - w));
    const __m128i half = _mm_set1_epi16(64);
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), first),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), second));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), first),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), second));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 7);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
    DownPortable(a + x, b + x, w, out + x, count - x);
}
#endif

// ---- AVX2, where the processor has it ----

#if defined(STANDIN_SCALER_AVX2)
// Sixteen RGB565 pixels widened as ExpandToXrgb8888 does, each byte then
// less 128 (the top bit flipped), as the blend across wants them. With
// `kept` (on a 32-byte boundary), the source pixels are also copied there,
// past the cache: they are next read a frame later.
STANDIN_AVX2 void ExpandOffsetAvx2(const uint16_t* source, uint32_t* target, int count,
                                   uint16_t* kept) {
    const __m256i low5 = _mm256_set1_epi16(0x1F), low6 = _mm256_set1_epi16(0x3F);
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        if (kept)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(kept + i), pixels);
        const __m256i r = _mm256_srli_epi16(pixels, 11);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi16(pixels, 5), low6);
        const __m256i b = _mm256_and_si256(pixels, low5);
        const __m256i r8 = _mm256_or_si256(_mm256_slli_epi16(r, 3), _mm256_srli_epi16(r, 2));
        const __m256i g8 = _mm256_or_si256(_mm256_slli_epi16(g, 2), _mm256_srli_epi16(g, 4));
        const __m256i b8 = _mm256_or_si256(_mm256_slli_epi16(b, 3), _mm256_srli_epi16(b, 2));
        const __m256i greenBlue =
            _mm256_xor_si256(_mm256_or_si256(_mm256_slli_epi16(g8, 8), b8), flip);
        const __m256i alphaRed = _mm256_xor_si256(_mm256_or_si256(alpha, r8), flip);
        // Unpacking works within each half: pixels 0-3 and 8-11, then 4-7 and 12-15.
        const __m256i lo = _mm256_unpacklo_epi16(greenBlue, alphaRed);
        const __m256i hi = _mm256_unpackhi_epi16(greenBlue, alphaRed);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                            _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i + 8),
                            _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    ExpandToXrgb8888(source + i, target + i, count - i);
    for (; i < count; ++i) {
        target[i] ^= 0x80808080u;
        if (kept)
            kept[i] = source[i];
    }
}

// Eight target pixels a step: their left neighbours gathered from a window
// of eight source pixels, their right ones from the window one further, the
// channels of each pair interleaved and multiplied by (128 - w, w) and added
// in one step. The source bytes are offset by -128 so that they can be the
// signed operand; 128 * 128 puts the offset back.
STANDIN_AVX2 void AcrossAvx2(const uint32_t* wideOffset, const FrameScaler::Group* groups,
                             int groupCount, uint32_t* out) {
    const __m256i back = _mm256_set1_epi16(128 * 128 + 64);
    for (int g = 0; g < groupCount; ++g) {
        const FrameScaler::Group& group = groups[g];
        const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.index));
        const uint32_t* window = wideOffset + group.base;
        const __m256i left = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window)), index);
        const __m256i right = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 1)), index);
        const __m256i weightsLo =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.weights));
        const __m256i weightsHi =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.weights + 32));
        __m256i lo = _mm256_maddubs_epi16(weightsLo, _mm256_unpacklo_epi8(left, right));
        __m256i hi = _mm256_maddubs_epi16(weightsHi, _mm256_unpackhi_epi8(left, right));
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, back), 7);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, back), 7);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + group.start),
                            _mm256_packus_epi16(lo, hi));
    }
}

// Eight target pixels a step, the two rows' channels interleaved and
// multiplied by (128 - w, w) and added in one step. The target is the
// display's memory, read by the display and not by us: it is written past
// the cache, from the first pixel on a 32-byte boundary.
STANDIN_AVX2 void DownAvx2(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out,
                           int count) {
    int x = 0;
    for (; x < count && (reinterpret_cast<uintptr_t>(out + x) & 31) != 0; ++x)
        out[x] = w == 0 ? a[x] : Blend(a[x], b[x], w);
    if (w == 0) {
        for (; x + 8 <= count; x += 8)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x)));
        for (; x < count; ++x)
            out[x] = a[x];
        return;
    }
    const __m256i weights = _mm256_set1_epi16(short((w << 8) | (128 - w)));
    const __m256i half = _mm256_set1_epi16(64);
    for (; x + 8 <= count; x += 8) {
        const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
        const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
        __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(pa, pb), weights);
        __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(pa, pb), weights);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), 7);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), 7);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(lo, hi));
    }
    DownPortable(a + x, b + x, w, out + x, count - x);
}

// ---- AVX-512, where the processor has it: sixteen pixels a step ----

STANDIN_AVX512 void AcrossAvx512(const uint32_t* wideOffset, const FrameScaler::Group* groups,
                                 int groupCount, uint32_t* out) {
    const __m512i back = _mm512_set1_epi16(128 * 128 + 64);
    for (int g = 0; g < groupCount; ++g) {
        const FrameScaler::Group& group = groups[g];
        const __m512i index = _mm512_loadu_si512(group.index);
        const uint32_t* window = wideOffset + group.base;
        const __m512i left =
            _mm512_maskz_permutexvar_epi32(0xFFFF, index, _mm512_loadu_si512(window));
        const __m512i right =
            _mm512_maskz_permutexvar_epi32(0xFFFF, index, _mm512_loadu_si512(window + 1));
        __m512i lo = _mm512_maddubs_epi16(_mm512_loadu_si512(group.weights),
                                          _mm512_unpacklo_epi8(left, right));
        __m512i hi = _mm512_maddubs_epi16(_mm512_loadu_si512(group.weights + 64),
                                          _mm512_unpackhi_epi8(left, right));
        lo = _mm512_srli_epi16(_mm512_add_epi16(lo, back), 7);
        hi = _mm512_srli_epi16(_mm512_add_epi16(hi, back), 7);
        _mm512_storeu_si512(out + group.start, _mm512_packus_epi16(lo, hi));
    }
}

STANDIN_AVX512 void DownAvx512(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out,
                               int count) {
    int x = 0;
    for (; x < count && (reinterpret_cast<uintptr_t>(out + x) & 63) != 0; ++x)
        out[x] = w == 0 ? a[x] : Blend(a[x], b[x], w);
    if (w == 0) {
        for (; x + 16 <= count; x += 16)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(out + x), _mm512_loadu_si512(a + x));
        for (; x < count; ++x)
            out[x] = a[x];
        return;
    }
    const __m512i weights = _mm512_set1_epi16(short((w << 8) | (128 - w)));
    const __m512i half = _mm512_set1_epi16(64);
    for (; x + 16 <= count; x += 16) {
        const __m512i pa = _mm512_loadu_si512(a + x);
        const __m512i pb = _mm512_loadu_si512(b + x);
        __m512i lo = _mm512_maddubs_epi16(_mm512_unpacklo_epi8(pa, pb), weights);
        __m512i hi = _mm512_maddubs_epi16(_mm512_unpackhi_epi8(pa, pb), weights);
        lo = _mm512_srli_epi16(_mm512_add_epi16(lo, half), 7);
        hi = _mm512_srli_epi16(_mm512_add_epi16(hi, half), 7);
        _mm512_stream_si512(reinterpret_cast<__m512i*>(out + x), _mm512_packus_epi16(lo, hi));
    }
    DownPortable(a + x, b + x, w, out + x, count - x);
}
#endif

bool Avx2Available() {
#if defined(STANDIN_SCALER_AVX2)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool Avx512Available() {
#if defined(STANDIN_SCALER_AVX2)
    return Avx2Available() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw");
#else
    return false;
#endif
}

} // namespace

std::vector<FrameScaler::Path> FrameScaler::Paths() {
    std::vector<Path> paths{Path::Portable};
#if defined(__SSE2__)
    paths.push_back(Path::Sse2);
#endif
    if (Avx2Available())
        paths.push_back(Path::Avx2);
    if (Avx512Available())
        paths.push_back(Path::Avx512);
    return paths;
}

const char* FrameScaler::PathName(Path path) {
    switch (path) {
    case Path::Portable:
        return "portable";
    case Path::Sse2:
        return "sse2";
    case Path::Avx2:
        return "avx2";
    case Path::Avx512:
        return "avx512";
    }
    return "unknown";
}

FrameScaler::FrameScaler() : path_(Paths().back()) {}

FrameScaler::FrameScaler(Path path) : path_(path) {}

void FrameScaler::resize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                         bool sharp) {
    sw_ = sourceWidth, sh_ = sourceHeight, tw_ = targetWidth, th_ = targetHeight;
    sharp_ = sharp;
    const auto taps = sharp ? SharpTaps : Taps;
    taps(sw_, tw_, &x0_, &wx_);
    taps(sh_, th_, &y0_, &wy_);
    y1_.resize(size_t(th_));
    for (int y = 0; y < th_; ++y)
        y1_[size_t(y)] = std::min(y0_[size_t(y)] + 1, sh_ - 1);
    rows_.resize(sw_, sh_);
    // Past the row: the last pixel's right neighbour (itself), and room for
    // a window of sixteen read one further.
    wide_.assign(size_t(sw_) + 32, 0);
    for (Slot& slot : slots_) {
        slot.row = -1;
        slot.pixels.assign(size_t(tw_), 0);
    }

    // The vector plan across: groups of eight (AVX2) or sixteen (AVX-512)
    // target pixels, the last one overlapping the one before, each needing
    // a window of as many source pixels, which holds wherever the picture
    // is enlarged.
    groups_.clear();
    const int size = path_ == Path::Avx512 ? 16 : path_ == Path::Avx2 ? 8 : 0;
    if (size == 0 || tw_ < size || sw_ == tw_)
        return;
    for (int start = 0; start < tw_; start += size) {
        Group group;
        group.start = std::min(start, tw_ - size);
        group.base = x0_[size_t(group.start)];
        for (int i = 0; i < size; ++i) {
            const int x = group.start + i;
            group.index[i] = x0_[size_t(x)] - group.base;
            if (group.index[i] >= size) {
                groups_.clear();
                return;
            }
            // Unpacking interleaves pixels 0, 1 | 4, 5 | 8, 9 | 12, 13 into
            // the first vector and 2, 3 | 6, 7 | ... into the second, in
            // lanes of 16 bytes, four channels each.
            const int vector = (i / 2) % 2, lane = i / 4, place = i % 2;
            uint8_t* at = group.weights + vector * size * 4 + lane * 16 + place * 8;
            for (int channel = 0; channel < 4; ++channel) {
                at[2 * channel] = uint8_t(128 - wx_[size_t(x)]);
                at[2 * channel + 1] = wx_[size_t(x)];
            }
        }
        groups_.push_back(group);
    }
}

// A changed row of the frame is kept for the next frame's comparison when
// it is first used (then it is in the cache).
const uint32_t* FrameScaler::acrossRow(int row, int other) {
    for (Slot& slot : slots_)
        if (slot.row == row)
            return slot.pixels.data();
    Slot& slot = slots_[0].row == other ? slots_[1] : slots_[0];
    slot.row = row;
    const uint16_t* source = frame_ + size_t(row) * framePitch_;
    uint32_t* out = slot.pixels.data();
    if (sw_ == tw_) {
        ExpandToXrgb8888(source, out, sw_);
        rows_.keep(row);
        return out;
    }
#if defined(STANDIN_SCALER_AVX2)
    if (!groups_.empty()) {
        uint16_t* kept = rows_.keepInto(row);
        ExpandOffsetAvx2(source, wide_.data(), sw_, kept);
        wide_[size_t(sw_)] = wide_[size_t(sw_) - 1];
        if (path_ == Path::Avx512)
            AcrossAvx512(wide_.data(), groups_.data(), int(groups_.size()), out);
        else
            AcrossAvx2(wide_.data(), groups_.data(), int(groups_.size()), out);
        return out;
    }
#endif
    ExpandToXrgb8888(source, wide_.data(), sw_);
    rows_.keep(row);
    wide_[size_t(sw_)] = wide_[size_t(sw_) - 1];
#if defined(__SSE2__)
    if (path_ != Path::Portable)
        return AcrossSse2(wide_.data(), x0_.data(), wx_.data(), out, tw_), out;
#endif
    AcrossPortable(wide_.data(), x0_.data(), wx_.data(), out, tw_);
    return out;
}

void FrameScaler::down(int y, uint32_t* out) {
    const int first = y0_[size_t(y)], second = y1_[size_t(y)];
    const uint32_t w = wy_[size_t(y)];
    if (sw_ == tw_ && sh_ == th_) { // pixel for pixel
        ExpandToXrgb8888(frame_ + size_t(y) * framePitch_, out, sw_);
        rows_.keep(y);
        return;
    }
    const uint32_t* a = acrossRow(first, second);
    const uint32_t* b = w == 0 ? a : acrossRow(second, first);
    switch (path_) {
#if defined(STANDIN_SCALER_AVX2)
    case Path::Avx2:
        return DownAvx2(a, b, w, out, tw_);
    case Path::Avx512:
        return DownAvx512(a, b, w, out, tw_);
#endif
#if defined(__SSE2__)
    case Path::Sse2:
        if (w == 0)
            return void(std::memcpy(out, a, size_t(tw_) * 4));
        return DownSse2(a, b, w, out, tw_);
#endif
    default:
        return DownPortable(a, b, w, out, tw_);
    }
}

FrameScaler::Band FrameScaler::scale(const uint16_t* pixels, int pitch, uint32_t* target,
                                     int targetPitchBytes) {
    Band band;
    if (sw_ <= 0 || sh_ <= 0 || tw_ <= 0 || th_ <= 0)
        return band;
    if (!rows_.compare(pixels, pitch))
        return band;
    frame_ = pixels;
    framePitch_ = pitch;
    // Target rows in order: each source row is scaled across once, into
    // one of two slots, while the rows drawn from it are blended.
    slots_[0].row = slots_[1].row = -1;
    for (int y = 0; y < th_; ++y) {
        if (!rows_.changed(y0_[size_t(y)]) && !rows_.changed(y1_[size_t(y)]))
            continue;
        down(y, reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) +
                                            size_t(y) * size_t(targetPitchBytes)));
        band.add(y);
    }
    rows_.keepAll(); // rows no target row is drawn from (when shrinking)
#if defined(__SSE2__)
    _mm_sfence(); // the stores past the cache are done before the display is told
#endif
    frame_ = nullptr;
    return band;
}

} // namespace standin
