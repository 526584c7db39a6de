// The sound bank: the DirectSound object and the twenty sound buffers, each
// loaded at start-up from its WAV file and kept in memory until the end.
// Every failure is reported in a message box; each level that the failure
// passes through adds its own box.
#include "sound/sound.h"

#include "state/game_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

LPDIRECTSOUND directSound = NULL;
LPDIRECTSOUNDBUFFER soundBuffers[soundCount];

static void SoundError(HWND owner, const char* text) {
    MessageBoxA(owner, text, "XXX", MB_OK);
}

int xxxDSound_Init(HWND window) {
    if (FAILED(DirectSoundCreate(NULL, &directSound, NULL))) {
        SoundError(window, "DSound Fehler: DirectSoundCreate()");
        xxxDSound_Release();
        return 0;
    }
    if (FAILED(directSound->SetCooperativeLevel(window, DSSCL_NORMAL))) {
        SoundError(window, "DSound Fehler: SetCooperativeLevel()");
        xxxDSound_Release();
        return 0;
    }

    char fileName[32];
    for (int i = 0; i < soundCount; i++) {
        sprintf(fileName, "sound%d.wav", i);
        xxxDSound_Wave_laden(fileName, &soundBuffers[i]);
        // A file that failed before its buffer was made ends the loading;
        // one that failed later (Lock, Unlock) keeps its buffer.
        if (soundBuffers[i] == NULL)
            return 0;
    }
    return 1;
}

void xxxDSound_Release() {
    for (int i = 0; i < soundCount; i++) {
        if (soundBuffers[i] != NULL) {
            soundBuffers[i]->Release();
            soundBuffers[i] = NULL;
        }
    }
    if (directSound != NULL) {
        directSound->Release();
        directSound = NULL;
    }
}

int xxxDSound_Wave_laden(char* fileName, LPDIRECTSOUNDBUFFER* buffer) {
    WAVEFORMATEX format;
    DWORD size = 0;
    BYTE* data = NULL;
    DSBUFFERDESC bufferDesc;
    LPVOID region = NULL;
    DWORD regionBytes = 0;

    // Cleared, so that a short format chunk leaves zeros behind, not garbage.
    memset(&format, 0, sizeof(format));
    if (!xxxDSound_Wave_Open(fileName, &format, &size, &data)) {
        SoundError(hwnd, "DSound Fehler: xxxDSound_Wave_laden()");
        return 0;
    }

    memset(&bufferDesc, 0, sizeof(bufferDesc));
    bufferDesc.dwSize = sizeof(DSBUFFERDESC);
    bufferDesc.dwFlags =
        DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    bufferDesc.dwBufferBytes = size;
    bufferDesc.dwReserved = 0;
    bufferDesc.lpwfxFormat = &format;
    if (FAILED(directSound->CreateSoundBuffer(&bufferDesc, buffer, NULL))) {
        SoundError(hwnd, "DSound Fehler: CreateSoundBuffer()");
        free(data);
        return 0;
    }

    if (FAILED((*buffer)->Lock(0, size, &region, &regionBytes, NULL, NULL, 0))) {
        SoundError(hwnd, "DSound Fehler: Lock()");
        free(data);
        return 0;
    }
    memcpy(region, data, regionBytes);
    free(data);

    if (FAILED((*buffer)->Unlock(region, regionBytes, NULL, 0))) {
        SoundError(hwnd, "DSound Fehler: Unlock()");
        return 0;
    }
    return 1;
}

int xxxDSound_Wave_Open(char* fileName, WAVEFORMATEX* format, DWORD* size, BYTE** data) {
    HMMIO file = mmioOpenA(fileName, NULL, MMIO_READ);
    if (file == NULL) {
        SoundError(hwnd, "DSound Fehler: mmioOpen()");
        return 0;
    }
    if (!xxxDSound_Wave_Format(file, format)) {
        SoundError(hwnd, "DSound Fehler: xxxDSound_Wave_Format()");
        mmioClose(file, 0);
        return 0;
    }
    if (!xxxDSound_Wave_Daten(file, size, data)) {
        SoundError(hwnd, "DSound Fehler: xxxDSound_Wave_Daten()");
        mmioClose(file, 0);
        return 0;
    }
    mmioClose(file, 0);
    return 1;
}

// Finds a chunk of the file's WAVE form from the start of the file and leaves
// the file at the chunk's data: 1 on success; 0 after a box saying which
// level was not found.
static int FindWaveChunk(HMMIO file, const char* chunkId, MMCKINFO* chunk) {
    MMCKINFO riffChunk;

    memset(&riffChunk, 0, sizeof(riffChunk));
    memset(chunk, 0, sizeof(*chunk));
    mmioSeek(file, 0, SEEK_SET);
    riffChunk.fccType = mmioStringToFOURCCA("WAVE", 0);
    chunk->ckid = mmioStringToFOURCCA(chunkId, 0);

    if (mmioDescend(file, &riffChunk, NULL, MMIO_FINDRIFF) != 0) {
        SoundError(hwnd, "DSound Fehler: mmioDescend() RIFF");
        return 0;
    }
    if (mmioDescend(file, chunk, &riffChunk, MMIO_FINDCHUNK) != 0) {
        SoundError(hwnd, "DSound Fehler: mmioDescend() CHUNK");
        return 0;
    }
    return 1;
}

int xxxDSound_Wave_Format(HMMIO file, WAVEFORMATEX* format) {
    MMCKINFO formatChunk;

    if (!FindWaveChunk(file, "fmt", &formatChunk))
        return 0;
    // 18 bytes: a plain PCM format chunk holds 16, and the two after it
    // land in cbSize, which PCM ignores. A short read is no error.
    if (mmioRead(file, (HPSTR)format, 18) < 0) {
        SoundError(hwnd, "DSound Fehler: mmioRead() WAVEFORMATEX");
        return 0;
    }
    return 1;
}

int xxxDSound_Wave_Daten(HMMIO file, DWORD* size, BYTE** data) {
    MMCKINFO dataChunk;

    if (!FindWaveChunk(file, "data", &dataChunk))
        return 0;
    *size = dataChunk.cksize;

    // No sound buffer holds more than DSBSIZE_MAX bytes, so a larger size
    // field is refused like a failed allocation, before any memory is
    // taken. The block comes zero-filled from calloc, which takes fresh
    // zero pages for a large block instead of writing them: a size field
    // that promises far more than the file holds costs no more memory than
    // the bytes actually read, until the sound buffer is made.
    *data = NULL;
    if (*size <= DSBSIZE_MAX)
        *data = (BYTE*)calloc(*size, 1);
    if (*data == NULL) {
        SoundError(hwnd, "DSound Fehler: malloc()");
        return 0;
    }

    // A file that ends early leaves the rest of the block zero.
    if (mmioRead(file, (HPSTR)*data, (LONG)*size) < 0) {
        SoundError(hwnd, "DSound Fehler: mmioRead() DATA");
        free(*data);
        *data = NULL;
        return 0;
    }
    return 1;
}
