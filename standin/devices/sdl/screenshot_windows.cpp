// Windows' screenshots (screenshot.h): a PNG file, encoded by the system's
// GDI+, under a new name in the user's Pictures folder, in Kastellon\.
// Compiled against the real Windows headers.
#include "screenshot.h"

#include "../../include/standin/pixel_convert.h"

#include <windows.h>

#include <gdiplus.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <ctime>

namespace standin {

namespace {

// UTF-8 text from a wide string. The length -1 makes the size count the closing zero, which the
// last resize drops: four letters with one umlaut give size 6 and a text of 5 bytes. A failed
// conversion gives size 0 and so an empty text.
std::string Narrow(const std::wstring& wide) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(size_t(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), size, nullptr, nullptr);
    text.resize(text.size() - 1);
    return text;
}

// The class id of GDI+'s PNG encoder.
bool PngEncoder(CLSID* clsid) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    // GDI+ puts the strings its entries point to behind the array in the same block, so the buffer
    // is sized by bytes, not by count. The class id is copied out before the buffer goes.
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (lstrcmpiW(encoders[i].MimeType, L"image/png") == 0) {
            *clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

} // namespace

// The system knows the folder, so the arguments go unused; "" when it names none. The folder is
// only named here, not created.
std::string ScreenshotFolder(const char*, const std::string&, const char*) {
    PWSTR pictures = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &pictures) != S_OK) {
        CoTaskMemFree(pictures);
        return "";
    }
    const std::string folder = Narrow(pictures) + "\\Kastellon";
    CoTaskMemFree(pictures);
    return folder;
}

bool EncodePng(const uint16_t*, int, int, int, std::vector<uint8_t>*, std::string* error) {
    *error = "PNG bytes are written by GDI+ straight into the file here";
    return false;
}

bool SaveScreenshot(const uint16_t* pixels, int pitch, int width, int height, std::string* shownAs,
                    std::string* error) {
    PWSTR pictures = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &pictures) != S_OK) {
        CoTaskMemFree(pictures);
        *error = "no Pictures folder";
        return false;
    }
    const std::wstring folder = std::wstring(pictures) + L"\\Kastellon";
    CoTaskMemFree(pictures);
    // A folder left by an earlier screenshot counts as success. Only the last level is made here;
    // KF_FLAG_CREATE has seen to its parent.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        *error = "cannot create " + Narrow(folder);
        return false;
    }

    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput startup;
    if (Gdiplus::GdiplusStartup(&token, &startup, nullptr) != Gdiplus::Ok) {
        *error = "GDI+ could not be started";
        return false;
    }
    // The block below ends the bitmap's life before GdiplusShutdown, which GDI+ requires of its
    // objects.
    bool saved = false;
    {
        // 32-bit pixels, each widened as the display widens it.
        std::vector<uint32_t> wide(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                wide[size_t(y) * width + x] = WidenRgb565(pixels[size_t(y) * pitch + x]);
        // The bitmap does not copy the pixels but reads them from `wide`, which must therefore be
        // declared first and outlive it. The stride is in bytes: 4096 for a width of 1024.
        Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppRGB,
                               reinterpret_cast<BYTE*>(wide.data()));
        CLSID png;
        if (!PngEncoder(&png)) {
            *error = "GDI+ has no PNG encoder";
        } else {
            char stamp[32];
            const std::time_t now = std::time(nullptr);
            std::strftime(stamp, sizeof stamp, "kastellon-%Y%m%d-%H%M%S", std::localtime(&now));
            // A new name, with a number added while one is taken: nothing is
            // overwritten.
            for (int n = 1; n < 1000 && !saved; ++n) {
                const std::string name =
                    stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
                // Widening char by char is enough, since the name holds only ASCII letters,
                // digits, hyphens and a dot.
                const std::wstring path = folder + L"\\" + std::wstring(name.begin(), name.end());
                if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
                    continue;
                // A failed write ends the search, as another number would not help.
                if (bitmap.Save(path.c_str(), &png, nullptr) != Gdiplus::Ok) {
                    *error = "cannot write " + Narrow(path);
                    break;
                }
                *shownAs = Narrow(path);
                saved = true;
            }
            // A failed write has already set its message; an empty one means all 999 names were
            // taken. This relies on the caller passing `error` in empty.
            if (!saved && error->empty())
                *error = "too many screenshots named " + std::string(stamp);
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return saved;
}

} // namespace standin
