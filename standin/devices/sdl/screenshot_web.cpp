// The page's screenshots (screenshot.h): the browser encodes the picture as
// PNG itself (a canvas's toBlob) and offers it as a download.
#include "screenshot.h"

#include <standin/pixel_convert.h>

#include <emscripten.h>

#include <ctime>

namespace standin {

namespace {

// The arguments are addresses and numbers in the program's memory, so the script copies the pixels
// and reads the name at once. The blob comes in a later callback, when the caller's buffers are
// already gone.
EM_JS(void, kastellon_download_png, (const uint8_t* rgba, int width, int height, const char* name),
      {
          var canvas = document.createElement('canvas');
          canvas.width = width;
          canvas.height = height;
          var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
          canvas.getContext('2d').putImageData(
              new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
          var fileName = UTF8ToString(name);
          canvas.toBlob(
              function(blob) {
                  // The blob is null when the picture could not be encoded; no download is offered
                  // then.
                  if (!blob)
                      return;
                  var link = document.createElement('a');
                  link.href = URL.createObjectURL(blob);
                  link.download = fileName;
                  document.body.appendChild(link);
                  link.click();
                  link.remove();
                  // The URL keeps the blob alive until it is revoked; the ten seconds leave the
                  // browser time to start reading it.
                  setTimeout(
                      function() { URL.revokeObjectURL(link.href); }, 10000);
              },
              'image/png');
      });

} // namespace

bool SaveScreenshot(const uint16_t* pixels, int pitch, int width, int height, std::string* shownAs,
                    std::string*) {
    // Packed without the pitch's padding, because ImageData wants exactly width * height * 4
    // bytes: 3,145,728 for 1024 x 768.
    std::vector<uint32_t> rgba(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        ExpandToRgbaBytes(pixels + size_t(y) * size_t(pitch),
                          rgba.data() + size_t(y) * size_t(width), width);
    char name[48];
    const std::time_t now = std::time(nullptr);
    std::strftime(name, sizeof name, "kastellon-%Y%m%d-%H%M%S.png", std::localtime(&now));
    kastellon_download_png(reinterpret_cast<const uint8_t*>(rgba.data()), width, height, name);
    *shownAs = name;
    // True means the picture was handed to the browser, which is still encoding it.
    return true;
}

} // namespace standin
