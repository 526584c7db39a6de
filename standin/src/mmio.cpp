// Placeholder until the multimedia file functions are built.
#include <mmsystem.h>
HMMIO mmioOpenA(LPSTR, LPMMIOINFO, DWORD) { return nullptr; }
LONG mmioSeek(HMMIO, LONG, int) { return -1; }
FOURCC mmioStringToFOURCCA(LPCSTR, UINT) { return 0; }
MMRESULT mmioDescend(HMMIO, LPMMCKINFO, const MMCKINFO*, UINT) { return MMIOERR_CHUNKNOTFOUND; }
LONG mmioRead(HMMIO, HPSTR, LONG) { return -1; }
MMRESULT mmioClose(HMMIO, UINT) { return 0; }
