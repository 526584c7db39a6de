// Stand-in for the multimedia file functions that read RIFF files
// (mmioOpenA and kin), over ordinary files.
#pragma once

#include <windows.h>

typedef DWORD FOURCC;
// Left incomplete here, so callers can only pass the handle on.
struct StandinMmioFile;
typedef StandinMmioFile* HMMIO;
typedef UINT MMRESULT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_INVALHANDLE 5
#define MMIOERR_CANNOTREAD 261
#define MMIOERR_CANNOTSEEK 263
#define MMIOERR_CHUNKNOTFOUND 265

#define MMIO_READ 0x00000000u
#define MMIO_FINDCHUNK 0x0010u
#define MMIO_FINDRIFF 0x0020u

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// The first character lands in the lowest byte, as it stands in the file on a little-endian
// machine: "RIFF" becomes 0x46464952. The BYTE casts keep a negative char from setting the higher
// bytes.
#define mmioFOURCC(a, b, c, d)                                                                     \
    ((FOURCC)(BYTE)(a) | ((FOURCC)(BYTE)(b) << 8) | ((FOURCC)(BYTE)(c) << 16) |                    \
     ((FOURCC)(BYTE)(d) << 24))

struct MMCKINFO {
    FOURCC ckid;
    // Counts the chunk's data without its 8-byte header of id and size.
    DWORD cksize;
    FOURCC fccType;
    DWORD dwDataOffset;
    DWORD dwFlags;
};
typedef MMCKINFO* LPMMCKINFO;

struct MMIOINFO;
typedef MMIOINFO* LPMMIOINFO;

#define WAVE_FORMAT_PCM 1

// Packed as in the RIFF file: 18 bytes.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    // For PCM this is nSamplesPerSec * nBlockAlign: 16-bit stereo has 4-byte blocks, so 44100 Hz
    // gives 176400.
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
typedef WAVEFORMATEX* LPWAVEFORMATEX;

HMMIO mmioOpenA(LPSTR fileName, LPMMIOINFO info, DWORD flags);
LONG mmioSeek(HMMIO file, LONG offset, int origin);
FOURCC mmioStringToFOURCCA(LPCSTR text, UINT flags);
MMRESULT mmioDescend(HMMIO file, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags);
LONG mmioRead(HMMIO file, HPSTR buffer, LONG count);
MMRESULT mmioClose(HMMIO file, UINT flags);
