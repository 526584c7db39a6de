// The game's twenty sounds, synthesised from oscillators and seeded noise,
// and their WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

using Samples = std::vector<int16_t>;

// Sounds 0 to 19, by index: 0 and 17-19 hover clicks, 1 the background loop,
// 2 the meerkat's squeak, 3-10 rifle shots, 11-15 soldier hits, 16 the crate
// breaking with a reward chime.
std::vector<Samples> synthesizeSounds();

// RIFF WAVE, 16-bit PCM, mono, with the plain 44-byte header.
bool writeWav(const Samples& samples, int sampleRate, const std::string& path);

} // namespace assetgen
