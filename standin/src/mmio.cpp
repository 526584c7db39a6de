// The multimedia file functions over ordinary files: opening for reading,
// seeking, reading, and finding chunks of the RIFF structure (a four-byte
// identifier, a little-endian 32-bit size, the contents, and a pad byte
// after contents of odd length; RIFF and LIST chunks begin their contents
// with a four-byte form type).
#include <mmsystem.h>

#include <standin/services.h>
#include <standin/fail.h>
#include <standin/host_system.h>

#include <cstdint>
#include <cstdio>

struct StandinMmioFile {
    FILE* file = nullptr;
};

namespace {

const FOURCC kRiff = mmioFOURCC('R', 'I', 'F', 'F');
const FOURCC kList = mmioFOURCC('L', 'I', 'S', 'T');

// Offsets are kept in 64 bits, so that sizes near 4 GB cannot wrap around.
bool SeekTo(FILE* file, uint64_t offset) {
    if (offset > static_cast<uint64_t>(INT64_MAX))
        return false;
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool ReadDword(FILE* file, DWORD* value) {
    unsigned char bytes[4];
    if (fread(bytes, 1, 4, file) != 4)
        return false;
    *value = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
             static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24;
    return true;
}

} // namespace

HMMIO mmioOpenA(LPSTR fileName, LPMMIOINFO info, DWORD flags) {
    if (info)
        standin::Unsupported("mmioOpenA", "an MMIOINFO record is not supported");
    if (flags != MMIO_READ)
        standin::Unsupported("mmioOpenA", "only MMIO_READ (0) is supported");
    if (!fileName)
        return nullptr;
    standin::LoadingFile();
    // Only regular files: a directory cannot be opened as a file, and a named
    // pipe or a device could block the game or never end.
    FILE* file = standin::host::OpenRegularFile(fileName);
    if (!file)
        return nullptr;
    HMMIO handle = new StandinMmioFile;
    handle->file = file;
    return handle;
}

LONG mmioSeek(HMMIO handle, LONG offset, int origin) {
    if (!handle)
        return -1;
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)
        return -1;
    if (fseeko(handle->file, offset, origin) != 0)
        return -1;
    off_t position = ftello(handle->file);
    if (position < 0 || position > INT32_MAX)
        return -1;
    return static_cast<LONG>(position);
}

FOURCC mmioStringToFOURCCA(LPCSTR text, UINT flags) {
    if (flags != 0)
        standin::Unsupported("mmioStringToFOURCCA", "only flags 0 are supported");
    if (!text)
        standin::Unsupported("mmioStringToFOURCCA", "a null string is not supported");
    // Up to four characters, padded with blanks.
    char code[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && text[i] != '\0'; ++i)
        code[i] = text[i];
    return mmioFOURCC(code[0], code[1], code[2], code[3]);
}

MMRESULT mmioDescend(HMMIO handle, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags) {
    if (flags != MMIO_FINDCHUNK && flags != MMIO_FINDRIFF)
        standin::Unsupported("mmioDescend", "only MMIO_FINDCHUNK and MMIO_FINDRIFF are supported");
    if (!handle || !chunk)
        return MMSYSERR_INVALHANDLE;
    FILE* file = handle->file;
    off_t start = ftello(file);
    if (start < 0)
        return MMIOERR_CANNOTSEEK;

    // With a parent the search stays within the parent's contents.
    const uint64_t end =
        parent ? static_cast<uint64_t>(parent->dwDataOffset) + parent->cksize : UINT64_MAX;
    uint64_t position = static_cast<uint64_t>(start);
    while (position + 8 <= end) {
        if (!SeekTo(file, position))
            return MMIOERR_CHUNKNOTFOUND;
        DWORD id, size;
        if (!ReadDword(file, &id) || !ReadDword(file, &size))
            return MMIOERR_CHUNKNOTFOUND;
        DWORD formType = 0;
        bool hasFormType = id == kRiff || id == kList;
        if (hasFormType && !ReadDword(file, &formType))
            return MMIOERR_CHUNKNOTFOUND;

        bool found =
            flags == MMIO_FINDRIFF ? id == kRiff && formType == chunk->fccType : id == chunk->ckid;
        if (found) {
            chunk->ckid = id;
            chunk->cksize = size;
            chunk->fccType = formType;
            // Offsets are 32-bit in the record, as in any RIFF file.
            chunk->dwDataOffset = static_cast<DWORD>(position + 8);
            chunk->dwFlags = 0;
            // The file stands at the contents, past the form type if any.
            return MMSYSERR_NOERROR;
        }
        position += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return MMIOERR_CHUNKNOTFOUND;
}

LONG mmioRead(HMMIO handle, HPSTR buffer, LONG count) {
    if (!handle || count < 0 || (!buffer && count > 0))
        return -1;
    size_t read = fread(buffer, 1, static_cast<size_t>(count), handle->file);
    if (ferror(handle->file)) {
        clearerr(handle->file);
        return -1;
    }
    return static_cast<LONG>(read);
}

MMRESULT mmioClose(HMMIO handle, UINT flags) {
    if (flags != 0)
        standin::Unsupported("mmioClose", "only flags 0 are supported");
    if (!handle)
        return MMSYSERR_INVALHANDLE;
    fclose(handle->file);
    delete handle;
    return MMSYSERR_NOERROR;
}
