// Stand-in for the subset of DirectDraw (the first IDirectDraw interface) that
// Kastellon uses: a software implementation on RGB565 surfaces.
#pragma once

#include <windows.h>

#define DD_OK S_OK
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_UNSUPPORTED E_NOTIMPL
// The set top bit marks a failure and the low 16 bits hold DirectDraw's own number: 0x887601C2
// below is number 450 (0x1C2).
#define DDERR_NODIRECTDRAWHW ((HRESULT)0x887600FF)
#define DDERR_NOEXCLUSIVEMODE ((HRESULT)0x887602E1)
#define DDERR_INVALIDMODE ((HRESULT)0x887600B4)
#define DDERR_NOCLIPLIST ((HRESULT)0x887600CD)
#define DDERR_NOCOLORKEY ((HRESULT)0x887600D7)
#define DDERR_SURFACELOST ((HRESULT)0x887601C2)
#define DDERR_WRONGMODE ((HRESULT)0x88760245)

// Cooperative levels.
#define DDSCL_FULLSCREEN 0x00000001u
#define DDSCL_ALLOWREBOOT 0x00000002u
#define DDSCL_NOWINDOWCHANGES 0x00000004u
#define DDSCL_NORMAL 0x00000008u
#define DDSCL_EXCLUSIVE 0x00000010u
#define DDSCL_ALLOWMODEX 0x00000040u

// Surface description flags.
#define DDSD_CAPS 0x00000001u
#define DDSD_HEIGHT 0x00000002u
#define DDSD_WIDTH 0x00000004u
#define DDSD_PITCH 0x00000008u
#define DDSD_BACKBUFFERCOUNT 0x00000020u
#define DDSD_PIXELFORMAT 0x00001000u

// Surface capabilities.
#define DDSCAPS_BACKBUFFER 0x00000004u
// A primary surface that can flip combines bits: primary, complex and flip give 0x200 + 0x8 + 0x10
// = 0x218.
#define DDSCAPS_COMPLEX 0x00000008u
#define DDSCAPS_FLIP 0x00000010u
#define DDSCAPS_FRONTBUFFER 0x00000020u
#define DDSCAPS_OFFSCREENPLAIN 0x00000040u
#define DDSCAPS_PRIMARYSURFACE 0x00000200u
#define DDSCAPS_SYSTEMMEMORY 0x00000800u
#define DDSCAPS_VIDEOMEMORY 0x00004000u

// Blit and flip flags.
#define DDBLT_COLORFILL 0x00000400u
#define DDBLT_KEYSRC 0x00008000u
#define DDBLT_WAIT 0x01000000u
#define DDFLIP_WAIT 0x00000001u

// Colour keys and pixel formats.
#define DDCKEY_SRCBLT 0x00000008u
#define DDPF_RGB 0x00000040u

// Region data.
#define RDH_RECTANGLES 1

// An inclusive range of raw pixel values, not of RGB triples; a single transparent colour has the
// same value in both fields.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};
typedef DDCOLORKEY* LPDDCOLORKEY;

// The masks tell where each channel sits in a pixel. For RGB565 they are 0xF800, 0x07E0 and
// 0x001F, so full red with full blue is 0xF81F.
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};
typedef DDPIXELFORMAT* LPDDPIXELFORMAT;

struct DDSCAPS {
    DWORD dwCaps;
};
typedef DDSCAPS* LPDDSCAPS;

struct DDSURFACEDESC {
    DWORD dwSize;
    // The DDSD_ bits name the fields that hold a value; a field without its bit is not to be
    // relied on. Caps with a back buffer count, for example, is 0x1 + 0x20 = 0x21.
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate;
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};
typedef DDSURFACEDESC* LPDDSURFACEDESC;

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst;
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    // The colour for DDBLT_COLORFILL, already packed in the target's pixel format: white on an
    // RGB565 surface is 0xFFFF, not 0xFFFFFF.
    DWORD dwFillColor;
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};
typedef DDBLTFX* LPDDBLTFX;

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};

struct RGNDATA {
    RGNDATAHEADER rdh;
    // Only the start of the data: nCount RECTs follow the header, so the block must be allocated
    // larger than this struct. With 16-byte RECTs, two rectangles need sizeof(RGNDATAHEADER) + 32
    // bytes.
    char Buffer[1];
};
typedef RGNDATA* LPRGNDATA;

struct IDirectDrawClipper;
typedef IDirectDrawClipper* LPDIRECTDRAWCLIPPER;
struct IDirectDrawSurface;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;

// These interfaces hold just a part of the system's methods, so their virtual tables are laid out
// differently. Callers and implementation must both be compiled against this header; an object
// from the system's DirectDraw cannot be used through it.
struct IDirectDrawClipper : IUnknown {
    virtual HRESULT SetClipList(LPRGNDATA clipList, DWORD flags) = 0;
};

struct IDirectDrawSurface : IUnknown {
    // By DirectDraw's convention a null rectangle means the whole surface, and a colour fill takes
    // its colour from fx and needs no source.
    virtual HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect,
                        DWORD flags, LPDDBLTFX fx) = 0;
    virtual HRESULT Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) = 0;
    // The surface handed out carries a reference of its own under COM's rules, which the caller
    // releases.
    virtual HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) = 0;
    virtual HRESULT GetPixelFormat(LPDDPIXELFORMAT pixelFormat) = 0;
    virtual HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY colorKey) = 0;
    virtual HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) = 0;
    virtual HRESULT IsLost() = 0;
    // In DirectDraw this brings back a lost surface's memory but not its picture, so the caller
    // has to draw the contents again.
    virtual HRESULT Restore() = 0;
};

struct IDirectDraw : IUnknown {
    // DirectDraw expects this call before a display mode is set or a surface created.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    virtual HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                  IUnknown* outer) = 0;
    virtual HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) = 0;
};
typedef IDirectDraw* LPDIRECTDRAW;

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer);
