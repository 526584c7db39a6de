// One whole play frame (DrawFrame with all its blits) at three pans, side by
// side with the same blits through SDL2's software blitter and with the
// memory floor: a memcpy of the same bytes in the same row slices.
//
//   BM_PlayFrame/PAN          the game's DrawFrame through the stand-in
//   BM_PlayFrameSdl/PAN       the traced blits through SDL_BlitSurface / SDL_BlitScaled
//   BM_PlayFrameSdlRle/PAN    the same with SDL's run-length encoded colour keys
//   BM_PlayFrameFloor/PAN     memcpy of every visible row of every blit
//
// All four write into the back buffer's memory and read the loaded pictures'
// memory, so they touch the same bytes. The SDL replay is checked to give the
// frame DrawFrame gives (counter pixels_differing).
#include "bench_support.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// One row of one blit, as the floor copies it.
struct Slice {
    uint16_t* out;
    const uint16_t* in;
    size_t bytes;
};

// A blit as SDL performs it.
struct SdlBlit {
    SDL_Surface* source;
    SDL_Rect place;
    bool scaled;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL surface over a stand-in surface's own pixels (no copy).
SDL_Surface* WrapPixels(const standin::SurfacePixels& pixels) {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels, pixels.width, pixels.height, 16,
                                              pixels.pitch * 2, SDL_PIXELFORMAT_RGB565);
}

// Everything one pan needs: the traced blits and their three replays.
struct Frame {
    float pan = 0;
    size_t blits = 0;
    size_t visibleBlits = 0;
    size_t bytes = 0;      // bytes written by the visible parts of all blits
    size_t keyedBytes = 0; // the part of them drawn colour-keyed
    std::vector<Slice> slices;
    std::vector<SdlBlit> sdl;
    std::vector<SdlBlit> sdlRle;
    std::vector<uint16_t> drawn; // the frame DrawFrame gives
    std::vector<SurfacePtr> owned;
    SurfacePtr target;
    std::string error;
};

// The SDL surfaces for one picture: plain, keyed, and keyed with RLE.
struct SdlPicture {
    SDL_Surface* plain = nullptr;
    SDL_Surface* keyed = nullptr;
    SDL_Surface* keyedRle = nullptr;
};

std::unique_ptr<Frame> MakeFrame(float pan) {
    auto frame = std::make_unique<Frame>();
    frame->pan = pan;
    bench::Game& game = bench::Game::Get();
    game.stage(pan);
    std::vector<standin::BlitRecord> trace;
    standin::TraceBlits(&trace);
    DrawFrame();
    standin::TraceBlits(nullptr);

    standin::SurfacePixels screen = standin::PixelsOf(backBuffer);
    frame->drawn.assign(screen.pixels, screen.pixels + size_t(screen.pitch) * screen.height);
    frame->target.reset(WrapPixels(screen));
    SDL_Rect clip{0, 0, kScreenWidth, kScreenHeight};
    SDL_SetClipRect(frame->target.get(), &clip);
    const Uint32 key = colorKey.dwColorSpaceLowValue;
    if (colorKey.dwColorSpaceHighValue != key) {
        frame->error = "SDL takes one key colour; the game's key is a range";
        return frame;
    }

    std::map<LPDIRECTDRAWSURFACE, SdlPicture> pictures;
    static std::vector<uint16_t> spareRow(4096);
    frame->blits = trace.size();
    for (const standin::BlitRecord& blit : trace) {
        if (blit.target != backBuffer || !blit.hasRect || (blit.flags & DDBLT_COLORFILL) ||
            blit.source == nullptr) {
            frame->error = "a blit of a kind the replay does not know: " + blit.sourceName;
            return frame;
        }
        const bool keyed = (blit.flags & DDBLT_KEYSRC) != 0;
        standin::SurfacePixels source = standin::PixelsOf(blit.source);
        SdlPicture& picture = pictures[blit.source];
        if (!picture.plain) {
            SDL_Surface* made[3] = {WrapPixels(source), WrapPixels(source), WrapPixels(source)};
            for (SDL_Surface* surface : made)
                frame->owned.emplace_back(surface);
            picture.plain = made[0];
            picture.keyed = made[1];
            picture.keyedRle = made[2];
            SDL_SetColorKey(picture.keyed, SDL_TRUE, key);
            SDL_SetColorKey(picture.keyedRle, SDL_TRUE, key);
            SDL_SetSurfaceRLE(picture.keyedRle, 1);
        }

        const RECT& r = blit.rect;
        SDL_Rect place{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
        bool scaled = place.w != source.width || place.h != source.height;
        frame->sdl.push_back({keyed ? picture.keyed : picture.plain, place, scaled});
        frame->sdlRle.push_back({keyed ? picture.keyedRle : picture.plain, place, scaled});

        // The rows the floor copies: the visible part of the blit, each row
        // from the source row the blit reads (stretched rows from a spare row).
        int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, kScreenWidth);
        int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, kScreenHeight);
        if (left >= right || top >= bottom)
            continue;
        ++frame->visibleBlits;
        for (int y = top; y < bottom; ++y) {
            int sourceRow = int(int64_t(y - r.top) * source.height / place.h);
            const uint16_t* in =
                place.w == source.width
                    ? source.pixels + size_t(sourceRow) * source.pitch + (left - r.left)
                    : spareRow.data();
            uint16_t* out = screen.pixels + size_t(y) * screen.pitch + left;
            frame->slices.push_back({out, in, size_t(right - left) * 2});
            frame->bytes += size_t(right - left) * 2;
            if (keyed)
                frame->keyedBytes += size_t(right - left) * 2;
        }
    }
    return frame;
}

// One frame per pan, made on first use.
Frame& FrameAt(float pan) {
    static std::map<float, std::unique_ptr<Frame>> frames;
    std::unique_ptr<Frame>& frame = frames[pan];
    if (!frame)
        frame = MakeFrame(pan);
    return *frame;
}

void ReplaySdl(const Frame& frame, const std::vector<SdlBlit>& blits) {
    SDL_Surface* target = frame.target.get();
    for (const SdlBlit& blit : blits) {
        SDL_Rect place = blit.place; // SDL writes the clipped rectangle back
        if (blit.scaled)
            SDL_BlitScaled(blit.source, nullptr, target, &place);
        else
            SDL_BlitSurface(blit.source, nullptr, target, &place);
    }
}

void ReplayFloor(const Frame& frame) {
    for (const Slice& slice : frame.slices)
        std::memcpy(slice.out, slice.in, slice.bytes);
}

// Common set-up and counters of the four frame benchmarks.
Frame* Prepare(benchmark::State& state) {
    if (!bench::Ready(state))
        return nullptr;
    Frame& frame = FrameAt(static_cast<float>(state.range(0)));
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return nullptr;
    }
    return &frame;
}

void Count(benchmark::State& state, const Frame& frame) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.bytes));
    state.counters["blits"] = double(frame.blits);
    state.counters["visible_blits"] = double(frame.visibleBlits);
    state.counters["frame_bytes"] = double(frame.bytes);
    state.counters["keyed_bytes"] = double(frame.keyedBytes);
}

void BM_PlayFrame(benchmark::State& state) {
    Frame* frame = Prepare(state);
    if (!frame)
        return;
    bench::Game& game = bench::Game::Get();
    for (auto _ : state) {
        game.stage(frame->pan);
        DrawFrame();
        benchmark::ClobberMemory();
    }
    Count(state, *frame);
}

// SDL's blitter on the same blits; counts the pixels where its frame differs
// from the one DrawFrame drew.
void RunSdl(benchmark::State& state, bool rle) {
    Frame* frame = Prepare(state);
    if (!frame)
        return;
    const std::vector<SdlBlit>& blits = rle ? frame->sdlRle : frame->sdl;
    for (auto _ : state) {
        ReplaySdl(*frame, blits);
        benchmark::ClobberMemory();
    }
    Count(state, *frame);
    standin::SurfacePixels screen = standin::PixelsOf(backBuffer);
    std::fill(screen.pixels, screen.pixels + frame->drawn.size(), 0xF81F);
    ReplaySdl(*frame, blits);
    size_t differing = 0;
    for (size_t i = 0; i < frame->drawn.size(); ++i)
        differing += screen.pixels[i] != frame->drawn[i];
    state.counters["pixels_differing"] = double(differing);
}

void BM_PlayFrameSdl(benchmark::State& state) {
    RunSdl(state, false);
}

void BM_PlayFrameSdlRle(benchmark::State& state) {
    RunSdl(state, true);
}

void BM_PlayFrameFloor(benchmark::State& state) {
    Frame* frame = Prepare(state);
    if (!frame)
        return;
    for (auto _ : state) {
        ReplayFloor(*frame);
        benchmark::ClobberMemory();
    }
    Count(state, *frame);
}

#define PANS Arg(0)->Arg(-1000)->Arg(-1970)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_PlayFrame)->PANS;
BENCHMARK(BM_PlayFrameSdl)->PANS;
BENCHMARK(BM_PlayFrameSdlRle)->PANS;
BENCHMARK(BM_PlayFrameFloor)->PANS;
#undef PANS

} // namespace
