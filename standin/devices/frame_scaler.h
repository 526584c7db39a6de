// Scales RGB565 frames to 32-bit 0xFFRRGGBB pixels of another size with
// bilinear filtering, redoing only what changed since the frame before: only
// the target rows drawn from source rows that differ are scaled again. A
// frame equal to the last one costs a comparison and writes nothing.
#pragma once

#include <standin/pixel_convert.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace standin {

class FrameScaler {
  public:
    // The rows of the target written by one frame: [top, bottom).
    struct Band {
        int top = 0, bottom = 0;
        bool empty() const { return bottom <= top; }
    };

    // Sets the sizes; the next frame is scaled whole.
    void resize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
        sw_ = sourceWidth, sh_ = sourceHeight, tw_ = targetWidth, th_ = targetHeight;
        Taps(sw_, tw_, &x0_, &x1_, &wx_);
        Taps(sh_, th_, &y0_, &y1_, &wy_);
        previous_.assign(size_t(sw_) * sh_, 0);
        wide_.assign(size_t(sw_) + 1, 0); // one more: the last pixel's right neighbour
        for (Slot& slot : slots_) {
            slot.row = -1;
            slot.pixels.assign(size_t(tw_), 0);
        }
        changed_.assign(size_t(sh_), 1);
        valid_ = false;
    }

    // The target lost what was drawn (a new window surface, an expose): the
    // next frame is scaled whole.
    void invalidate() { valid_ = false; }

    int targetWidth() const { return tw_; }
    int targetHeight() const { return th_; }

    // Scales a frame of the source size (pitch in pixels) into the target
    // (the target size, pitch in bytes), which must still hold the last
    // frame's result unless invalidate() was called.
    Band scale(const uint16_t* pixels, int pitch, uint32_t* target, int targetPitchBytes) {
        Band band;
        if (sw_ <= 0 || sh_ <= 0 || tw_ <= 0 || th_ <= 0)
            return band;
        bool any = false;
        for (int y = 0; y < sh_; ++y) {
            const uint16_t* row = pixels + size_t(y) * pitch;
            uint16_t* kept = &previous_[size_t(y) * sw_];
            bool differs = !valid_ || std::memcmp(row, kept, size_t(sw_) * 2) != 0;
            changed_[size_t(y)] = differs;
            if (differs) {
                std::memcpy(kept, row, size_t(sw_) * 2);
                any = true;
            }
        }
        valid_ = true;
        if (!any)
            return band;
        // Target rows in order: each source row is scaled across once, into
        // one of two slots, while the rows drawn from it are blended.
        slots_[0].row = slots_[1].row = -1;
        band.top = th_;
        for (int y = 0; y < th_; ++y) {
            const int first = y0_[size_t(y)], second = y1_[size_t(y)];
            if (!changed_[size_t(first)] && !changed_[size_t(second)])
                continue;
            const uint32_t* a = acrossRow(first, second);
            const uint32_t* b = acrossRow(second, first);
            uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) +
                                                        size_t(y) * size_t(targetPitchBytes));
            Down(a, b, wy_[size_t(y)], out, tw_);
            band.top = std::min(band.top, y);
            band.bottom = y + 1;
        }
        return band;
    }

  private:
    // For each target position, the two source positions it lies between
    // and the weight of the second (0 to 255). Pixel centres are matched:
    // target pixel t samples source position (t + 0.5) * source / target - 0.5.
    static void Taps(int source, int target, std::vector<int>* first, std::vector<int>* second,
                     std::vector<uint16_t>* weight) {
        first->resize(size_t(target));
        second->resize(size_t(target));
        weight->resize(size_t(target));
        for (int t = 0; t < target; ++t) {
            int64_t position =
                (int64_t(2 * t + 1) * source * 65536) / (2 * int64_t(target)) - 32768;
            position = std::max<int64_t>(position, 0);
            int at = int(position >> 16);
            int w = int((position >> 8) & 0xFF);
            if (at >= source - 1)
                at = source - 1, w = 0;
            (*first)[size_t(t)] = at;
            (*second)[size_t(t)] = std::min(at + 1, source - 1);
            (*weight)[size_t(t)] = uint16_t(w);
        }
    }

    static uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
        uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
        uint32_t g = (((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
        return 0xFF000000u | rb | g;
    }

    struct Slot {
        int row = -1;
        std::vector<uint32_t> pixels;
    };

    // Source row `row` scaled across, from a slot; `keep` is the row whose
    // slot must not be taken.
    const uint32_t* acrossRow(int row, int keep) {
        for (Slot& slot : slots_)
            if (slot.row == row)
                return slot.pixels.data();
        Slot& slot = slots_[0].row == keep ? slots_[1] : slots_[0];
        slot.row = row;
        const uint16_t* source = &previous_[size_t(row) * sw_];
        if (sw_ == tw_) {
            ExpandToXrgb8888(source, slot.pixels.data(), sw_);
        } else {
            ExpandToXrgb8888(source, wide_.data(), sw_);
            wide_[size_t(sw_)] = wide_[size_t(sw_) - 1];
            Across(wide_.data(), slot.pixels.data());
        }
        return slot.pixels.data();
    }

    // One widened source row (with its extra last pixel) scaled across to
    // the target width.
    void Across(const uint32_t* source, uint32_t* out) const {
        const int* x0 = x0_.data();
        const uint16_t* w = wx_.data();
        int x = 0;
#if defined(__SSE2__)
        // Two target pixels at a time: each one's pair of neighbours is read
        // as eight bytes, the pairs' channels interleaved, and multiplied by
        // (256 - w, w) and added in one step.
        const __m128i zero = _mm_setzero_si128();
        for (; x + 2 <= tw_; x += 2) {
            __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + x0[x]));
            __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + x0[x + 1]));
            __m128i pairs = _mm_shuffle_epi32(_mm_unpacklo_epi64(p0, p1), _MM_SHUFFLE(3, 1, 2, 0));
            __m128i mixed = _mm_unpacklo_epi8(pairs, _mm_srli_si128(pairs, 8));
            __m128i w0 = _mm_set1_epi32(int((uint32_t(w[x]) << 16) | (256u - w[x])));
            __m128i w1 = _mm_set1_epi32(int((uint32_t(w[x + 1]) << 16) | (256u - w[x + 1])));
            __m128i c0 = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(mixed, zero), w0), 8);
            __m128i c1 = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(mixed, zero), w1), 8);
            __m128i packed = _mm_packs_epi32(c0, c1);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(packed, packed));
        }
#endif
        for (; x < tw_; ++x)
            out[x] = Mix(source[x0[x]], source[x0[x] + 1], w[x]);
    }

    // Two rows blended into one target row; weight w of the second.
    static void Down(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int count) {
        if (w == 0 || a == b) {
            std::memcpy(out, a, size_t(count) * 4);
            return;
        }
        int x = 0;
#if defined(__SSE2__)
        const __m128i second = _mm_set1_epi16(short(w));
        const __m128i first = _mm_set1_epi16(short(256 - w));
        const __m128i zero = _mm_setzero_si128();
        for (; x + 4 <= count; x += 4) {
            __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
            __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), first),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), second));
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), first),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), second));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
        }
#endif
        for (; x < count; ++x)
            out[x] = Mix(a[x], b[x], w);
    }

    int sw_ = 0, sh_ = 0, tw_ = 0, th_ = 0;
    std::vector<int> x0_, x1_, y0_, y1_;
    std::vector<uint16_t> wx_, wy_;
    std::vector<uint16_t> previous_; // the last frame, to find the rows that changed
    std::vector<uint32_t> wide_;     // one source row widened to 32 bits
    Slot slots_[2];                  // source rows scaled across
    std::vector<uint8_t> changed_;   // per source row, in the frame being scaled
    bool valid_ = false;
};

} // namespace standin
