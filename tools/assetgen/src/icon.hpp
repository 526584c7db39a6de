// The game's icon, drawn with Cairo at any size: a castle wall under a blue
// sky with a red crosshair over its gate (the same design as
// data/kastellon.svg).
#pragma once

#include <string>

namespace assetgen {

// Writes into OUTDIR: kastellon.ico (16, 32, 48 and 256 pixels, PNG entries)
// for the Windows executable and its installer, kastellon.png (256 pixels),
// icon-192.png and icon-512.png for the browser page's web app manifest,
// and kastellon_icon.h, a C++ header with the 64-pixel icon as straight
// (not premultiplied) 0xAARRGGBB pixels for the window of the Linux build.
bool writeIcons(const std::string& outDir);

} // namespace assetgen
