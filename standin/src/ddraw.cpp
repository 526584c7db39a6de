// Software DirectDraw: RGB565 surfaces in memory, a primary surface with one
// back buffer that Flip exchanges, a clipper with one clip rectangle, and the
// three forms of Blt the game uses. When the device's display loses its
// memory, every surface is lost as an exclusive full-screen program's
// surfaces are: blits and flips fail with DDERR_SURFACELOST until the
// surface is restored, and a restored surface holds no picture.
#include <ddraw.h>

#include <standin/services.h>
#include <standin/fail.h>
#include <standin/surface_access.h>

#include "pixels.h"
#include "ref_counted.h"
#include "surface_memory.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace standin {
namespace {

std::vector<BlitRecord>* blitTrace = nullptr;
int liveSurfaces = 0;

// The display's memory: every loss the reads report begins a new epoch,
// and a surface whose memory is from an older epoch is lost.
struct DisplayMemory {
    ReadsAndClock* reads = nullptr;
    uint32_t seenLosses = 0;
    uint32_t epoch = 0;
};
DisplayMemory displayMemory;

// The loss counts are only tested for inequality, so a jump from 2 to 5 between two calls advances
// the epoch by one. Another reads object has a count of its own: its present value becomes the
// baseline and the epoch stays, or changing the object could make every surface look lost.
uint32_t DisplayEpoch() {
    ReadsAndClock* reads = &CurrentReads();
    uint32_t losses = reads->displayLosses();
    if (reads != displayMemory.reads) {
        displayMemory.reads = reads;
        displayMemory.seenLosses = losses;
    } else if (losses != displayMemory.seenLosses) {
        displayMemory.seenLosses = losses;
        ++displayMemory.epoch;
    }
    return displayMemory.epoch;
}

// Until SetClipList has succeeded hasList() is false, and visiblePart treats the surface as if no
// clipper were attached.
class Clipper : public RefCounted<IDirectDrawClipper> {
  public:
    HRESULT SetClipList(LPRGNDATA clipList, DWORD flags) override {
        if (flags != 0 || !clipList)
            Unsupported("IDirectDrawClipper::SetClipList", "only a clip list with flags 0");
        const RGNDATAHEADER& header = clipList->rdh;
        if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES)
            return DDERR_INVALIDPARAMS;
        if (header.nCount != 1)
            Unsupported("IDirectDrawClipper::SetClipList", "only one clip rectangle");
        // The rectangle is copied out of the raw byte buffer, so the clipper does not depend on
        // the caller's list afterwards.
        RECT rect;
        std::memcpy(&rect, clipList->Buffer, sizeof(rect));
        clip_ = {rect.left, rect.top, rect.right, rect.bottom};
        hasList_ = true;
        return DD_OK;
    }
    bool hasList() const { return hasList_; }
    const PixelRect& clip() const { return clip_; }

  private:
    PixelRect clip_{0, 0, 0, 0};
    bool hasList_ = false;
};

// Pixels lie row after row without padding, so the pitch equals width_. The primary holds a
// reference to its back buffer in attached_, which stays null for the other kinds; clipper_ holds
// a reference too, and the destructor gives both back.
class Surface : public RefCounted<IDirectDrawSurface> {
  public:
    enum class Kind { Primary, BackBuffer, Offscreen };

    // The share is counted in bytes, and only for offscreen surfaces: 640 x 480 takes 614400, the
    // display's own surfaces 0. Widening before the multiplication keeps large sizes from
    // overflowing int.
    Surface(Kind kind, int width, int height)
        : kind_(kind), width_(width), height_(height),
          memory_(kind == Kind::Offscreen ? static_cast<uint64_t>(width) * height * sizeof(uint16_t)
                                          : 0),
          pixels_(static_cast<size_t>(width) * height, 0), epoch_(DisplayEpoch()) {
        ++liveSurfaces;
    }
    ~Surface() override {
        --liveSurfaces;
        if (clipper_)
            clipper_->Release();
        if (attached_)
            attached_->Release();
    }

    HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX fx) override;
    HRESULT Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) override;
    HRESULT GetPixelFormat(LPDDPIXELFORMAT pixelFormat) override;
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY colorKey) override;
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT IsLost() override { return lost() ? DDERR_SURFACELOST : DD_OK; }
    HRESULT Restore() override;

    // Takes over the creator's reference without AddRef, so the caller must not release backBuffer
    // itself.
    void attach(Surface* backBuffer) { attached_ = backBuffer; }
    // The view points into pixels_ and owns nothing. Flip swaps the two vectors, so a view of the
    // back buffer taken before a flip refers to the front buffer's memory after it.
    SurfacePixels pixels() { return {pixels_.data(), width_, width_, height_}; }
    std::string name;

  private:
    // The part of `place` that this blit may write: inside the clip list when
    // a clipper is attached; without one the whole rectangle must fit.
    bool visiblePart(const PixelRect& place, PixelRect* visible) const;
    bool lost() { return epoch_ != DisplayEpoch(); }
    // Drawing on the display's own surfaces is skipped while nothing of the
    // picture can be seen: only the display reads those pixels, and every
    // frame is drawn whole again.
    bool drawsUnseen() const {
        return kind_ != Kind::Offscreen && !CurrentDisplay().pictureShown();
    }

    Kind kind_;
    int width_;
    int height_;
    OffscreenMemoryShare memory_; // taken before the pixels: a surface beyond it is never made
    std::vector<uint16_t> pixels_;
    Clipper* clipper_ = nullptr;
    Surface* attached_ = nullptr;
    bool hasKey_ = false;
    DDCOLORKEY key_{};
    uint32_t epoch_; // the display memory's epoch the pixels belong to
};

// The calls build on each other: SetCooperativeLevel with the full-screen flags permits
// SetDisplayMode, which opens the display and records the size CreateSurface gives the primary and
// its back buffer. Offscreen surfaces need neither step.
class DirectDraw : public RefCounted<IDirectDraw> {
  public:
    ~DirectDraw() override {
        // Releasing DirectDraw hands the display back.
        if (displayOpen_)
            CurrentDisplay().closeDisplay();
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        const DWORD fullscreen =
            DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
        if (flags != fullscreen && flags != DDSCL_NORMAL)
            Unsupported("IDirectDraw::SetCooperativeLevel", "unknown cooperative level");
        if (!window)
            return DDERR_INVALIDPARAMS;
        exclusive_ = flags == fullscreen;
        return DD_OK;
    }
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
        if (!exclusive_)
            return DDERR_NOEXCLUSIVEMODE;
        if (bitsPerPixel != 16 || width == 0 || height == 0 || width > 8192 || height > 8192)
            return DDERR_INVALIDMODE;
        // The members change only once the display has opened, so a refused mode leaves the
        // earlier size in force for the next primary.
        if (!CurrentDisplay().openDisplay(static_cast<int>(width), static_cast<int>(height)))
            return DDERR_INVALIDMODE;
        displayOpen_ = true;
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);
        return DD_OK;
    }
    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                          IUnknown* outer) override {
        if (!desc || !surface || outer)
            return DDERR_INVALIDPARAMS;
        *surface = nullptr;
        if (desc->dwSize != sizeof(DDSURFACEDESC))
            return DDERR_INVALIDPARAMS;
        const DWORD caps = desc->ddsCaps.dwCaps;
        if (caps & DDSCAPS_PRIMARYSURFACE) {
            const DWORD chain = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
            if (caps != chain || desc->dwFlags != (DDSD_CAPS | DDSD_BACKBUFFERCOUNT) ||
                desc->dwBackBufferCount != 1)
                Unsupported("IDirectDraw::CreateSurface",
                            "only a flipping primary surface with one back buffer");
            if (!displayOpen_)
                return DDERR_NOEXCLUSIVEMODE;
            auto* primary = new (std::nothrow) Surface(Surface::Kind::Primary, width_, height_);
            auto* back = new (std::nothrow) Surface(Surface::Kind::BackBuffer, width_, height_);
            if (!primary || !back) {
                delete primary;
                delete back;
                return DDERR_OUTOFMEMORY;
            }
            primary->attach(back);
            *surface = primary;
            return DD_OK;
        }
        // Further description flags are ignored. A width of 0xFFFFFFFF becomes -1 in the cast and
        // is turned down by the range check in CreateOffscreenSurface, which the caller sees as
        // DDERR_OUTOFMEMORY.
        if (caps == DDSCAPS_OFFSCREENPLAIN &&
            (desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) == (DDSD_WIDTH | DDSD_HEIGHT)) {
            *surface = CreateOffscreenSurface(this, static_cast<int>(desc->dwWidth),
                                              static_cast<int>(desc->dwHeight));
            return *surface ? DD_OK : DDERR_OUTOFMEMORY;
        }
        Unsupported("IDirectDraw::CreateSurface", "unknown surface description");
    }
    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override {
        if (flags != 0 || outer || !clipper)
            Unsupported("IDirectDraw::CreateClipper", "only flags 0 and no outer object");
        *clipper = new Clipper();
        return DD_OK;
    }

  private:
    bool exclusive_ = false;
    bool displayOpen_ = false;
    int width_ = 0;
    int height_ = 0;
};

PixelRect ToPixelRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// With a clip list, a place from -10 to 50 on a clip starting at 0 is cut to 0 to 50. The result
// is true even when nothing remains, so a blit wholly outside the clip is no error. Right and
// bottom are exclusive: without a list, a rectangle ending exactly at width_ still fits.
bool Surface::visiblePart(const PixelRect& place, PixelRect* visible) const {
    PixelRect bounds{0, 0, width_, height_};
    if (clipper_ && clipper_->hasList()) {
        *visible = Intersect(Intersect(place, clipper_->clip()), bounds);
        return true;
    }
    // Without a clipper DirectDraw refuses a rectangle that leaves the surface.
    if (place.left < 0 || place.top < 0 || place.right > width_ || place.bottom > height_)
        return false;
    *visible = place;
    return true;
}

HRESULT Surface::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                     LPDDBLTFX fx) {
    if (sourceRect)
        Unsupported("IDirectDrawSurface::Blt", "source rectangles are not supported");
    if (flags & ~(DDBLT_WAIT | DDBLT_KEYSRC | DDBLT_COLORFILL))
        Unsupported("IDirectDrawSurface::Blt", "unknown blit flags");
    auto* from = static_cast<Surface*>(source);
    // Recorded ahead of the tests below, so the trace also holds blits that then fail or are
    // skipped as unseen.
    if (blitTrace) {
        BlitRecord record{this,
                          source,
                          from ? from->name : std::string(),
                          destRect != nullptr,
                          destRect ? *destRect : RECT{},
                          flags};
        blitTrace->push_back(record);
    }

    // Tested before the rectangle, so a lost surface answers DDERR_SURFACELOST even when destRect
    // is empty, and the caller knows to restore it.
    if (lost() || (from && from->lost()))
        return DDERR_SURFACELOST;

    PixelRect place = destRect ? ToPixelRect(*destRect) : PixelRect{0, 0, width_, height_};
    if (place.empty())
        return DDERR_INVALIDPARAMS;
    PixelRect visible;
    if (!visiblePart(place, &visible))
        return DDERR_INVALIDPARAMS;

    // A fill takes its colour from fx and accepts neither a source nor a key. Only the low 16 bits
    // count: 0x1234F800 fills with 0xF800, full red in RGB565.
    if (flags & DDBLT_COLORFILL) {
        if (!fx || fx->dwSize != sizeof(DDBLTFX) || source || (flags & DDBLT_KEYSRC))
            return DDERR_INVALIDPARAMS;
        // Skipped only after the arguments have been checked, so a wrong call gets the same error
        // whether or not the picture is shown.
        if (drawsUnseen())
            return DD_OK;
        FillPixels(pixels_.data(), width_, visible, static_cast<uint16_t>(fx->dwFillColor));
        return DD_OK;
    }
    if (fx)
        Unsupported("IDirectDrawSurface::Blt", "effects are only supported with a colour fill");
    // A picture that failed to load is null: it draws nothing.
    if (!from)
        return DDERR_INVALIDPARAMS;
    // The key belongs to the source: SetColorKey must have been called on that surface, not on the
    // target.
    const bool keyed = (flags & DDBLT_KEYSRC) != 0;
    if (keyed && !from->hasKey_)
        return DDERR_NOCOLORKEY;

    // The job carries the uncut place beside the visible part because the scale depends on the
    // whole: a source 100 wide on a place 200 wide is doubled even when only 50 columns are
    // visible.
    StretchJob job;
    job.target = pixels_.data();
    job.targetPitch = width_;
    job.place = place;
    job.visible = visible;
    job.source = from->pixels_.data();
    job.sourcePitch = from->width_;
    job.sourceWidth = from->width_;
    job.sourceHeight = from->height_;
    job.keyed = keyed;
    job.keyLow = static_cast<uint16_t>(from->key_.dwColorSpaceLowValue);
    job.keyHigh = static_cast<uint16_t>(from->key_.dwColorSpaceHighValue);
    if (from == this)
        Unsupported("IDirectDrawSurface::Blt", "a surface onto itself");
    if (drawsUnseen())
        return DD_OK;
    DrawPixels(job);
    return DD_OK;
}

// Only the primary can flip, and both buffers must have their memory. The wait comes before the
// exchange, so with DDFLIP_WAIT the new picture is presented after the blank. Surface pointers
// held by the caller keep their roles, as only the pixel storage changes hands.
HRESULT Surface::Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) {
    if (targetOverride || (flags & ~DDFLIP_WAIT))
        Unsupported("IDirectDrawSurface::Flip", "only Flip(NULL, 0 or DDFLIP_WAIT)");
    if (kind_ != Kind::Primary || !attached_)
        return DDERR_INVALIDPARAMS;
    if (lost() || attached_->lost())
        return DDERR_SURFACELOST;
    if (flags & DDFLIP_WAIT)
        CurrentReads().waitVerticalBlank();
    // The buffers exchange their memory: the back buffer stays the drawing
    // target and the front shows what was drawn.
    pixels_.swap(attached_->pixels_);
    CurrentDisplay().present(pixels_.data(), width_, width_, height_);
    return DD_OK;
}

// Gives a lost surface its memory back, once the display is back (the
// primary surface brings its back buffer along). The memory holds whatever
// was left in it: a pattern here, so that a picture drawn from a surface
// that was restored without being loaded again shows.
HRESULT Surface::Restore() {
    // A surface that still has its memory keeps its picture, so calling this needlessly does no
    // harm.
    if (!lost())
        return DD_OK;
    // Without the focus nothing changes: the surface stays lost and the call can be repeated
    // later.
    if (!CurrentReads().hasFocus())
        return DDERR_WRONGMODE;
    // Restoring the back buffer alone leaves the primary lost, since only the primary has an
    // attached surface.
    for (Surface* surface : {this, attached_}) {
        if (!surface)
            continue;
        // Blocks of 4 x 4 pixels alternate: at (5, 2) the sum 1 + 0 is odd and gives magenta, at
        // (5, 6) 1 + 1 is even and gives yellow.
        for (int y = 0; y < surface->height_; ++y)
            for (int x = 0; x < surface->width_; ++x)
                surface->pixels_[static_cast<size_t>(y) * surface->width_ + x] =
                    ((x / 4 + y / 4) & 1) ? 0xF81F : 0xFFE0;
        surface->epoch_ = DisplayEpoch();
    }
    return DD_OK;
}

// The caller receives a reference of its own and must release it. DDSCAPS_VIDEOMEMORY may
// accompany the request but has no effect. A surface with nothing attached answers
// DDERR_INVALIDPARAMS and leaves null in *attached.
HRESULT Surface::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) {
    if (!caps || !attached)
        return DDERR_INVALIDPARAMS;
    if (!(caps->dwCaps & DDSCAPS_BACKBUFFER) ||
        (caps->dwCaps & ~(DDSCAPS_BACKBUFFER | DDSCAPS_VIDEOMEMORY)))
        Unsupported("IDirectDrawSurface::GetAttachedSurface", "only the back buffer");
    *attached = nullptr;
    if (!attached_)
        return DDERR_INVALIDPARAMS;
    attached_->AddRef();
    *attached = attached_;
    return DD_OK;
}

// The caller fills in dwSize first. The masks describe 5 bits of red, 6 of green and 5 of blue,
// the layout in which fill colours and colour keys are given too.
HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT pixelFormat) {
    if (!pixelFormat || pixelFormat->dwSize != sizeof(DDPIXELFORMAT))
        return DDERR_INVALIDPARAMS;
    pixelFormat->dwFlags = DDPF_RGB;
    pixelFormat->dwFourCC = 0;
    pixelFormat->dwRGBBitCount = 16;
    pixelFormat->dwRBitMask = 0xF800;
    pixelFormat->dwGBitMask = 0x07E0;
    pixelFormat->dwBBitMask = 0x001F;
    pixelFormat->dwRGBAlphaBitMask = 0;
    return DD_OK;
}

// Null removes the key. The old value stays in key_, so hasKey_ must be asked before key_ is used.
HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY colorKey) {
    if (flags != DDCKEY_SRCBLT)
        Unsupported("IDirectDrawSurface::SetColorKey", "only DDCKEY_SRCBLT");
    if (!colorKey) {
        hasKey_ = false;
        return DD_OK;
    }
    key_ = *colorKey;
    hasKey_ = true;
    return DD_OK;
}

// AddRef comes before Release so that setting the same clipper again cannot drop its last
// reference in between. Null detaches the clipper.
HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER clipper) {
    if (clipper)
        clipper->AddRef();
    if (clipper_)
        clipper_->Release();
    clipper_ = static_cast<Clipper*>(clipper);
    return DD_OK;
}

} // namespace

// Within these limits the pixel count is at most 268435456, which fits an int. A failed allocation
// in the constructor arrives as bad_alloc and becomes null, so callers test the pointer instead of
// catching.
LPDIRECTDRAWSURFACE CreateOffscreenSurface(LPDIRECTDRAW, int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    try {
        return new Surface(Surface::Kind::Offscreen, width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The cast relies on the surface being one of the Surface objects made here; null gives a default
// view.
SurfacePixels PixelsOf(LPDIRECTDRAWSURFACE surface) {
    return surface ? static_cast<Surface*>(surface)->pixels() : SurfacePixels{};
}

void SetSurfaceName(LPDIRECTDRAWSURFACE surface, const std::string& name) {
    static_cast<Surface*>(surface)->name = name;
}

// The reference points into the surface, so copy the name if it must outlast it. The static empty
// string gives the null case something lasting to refer to.
const std::string& SurfaceName(LPDIRECTDRAWSURFACE surface) {
    static const std::string none;
    return surface ? static_cast<Surface*>(surface)->name : none;
}

// Blt appends to the caller's vector until this is called again, with null to stop; the vector
// must live that long.
void TraceBlits(std::vector<BlitRecord>* trace) {
    blitTrace = trace;
}

// A primary and its back buffer count as two.
int LiveSurfaceCount() {
    return liveSurfaces;
}

} // namespace standin

// Opens the video side only; the display itself waits for SetDisplayMode. The result pointer is
// cleared before the later steps, so it is null when opening fails.
HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer) {
    if (!directDraw)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    if (driver || outer)
        standin::Unsupported("DirectDrawCreate", "only the default driver, no outer object");
    std::string error;
    if (!standin::CurrentDisplay().openVideo(&error))
        return DDERR_NODIRECTDRAWHW;
    *directDraw = new standin::DirectDraw();
    return DD_OK;
}
