// The game's twenty sounds, synthesised from oscillators and seeded noise,
// and their WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

using Samples = std::vector<int16_t>;

// Every sound, indexed as the game names them (sound/sound_list.h): hover
// clicks, the background loop, the meerkat's squeak, rifle shots, soldier
// hits, and the crate breaking with a reward chime.
std::vector<Samples> synthesizeSounds();

// RIFF WAVE, 16-bit PCM, mono, with the plain 44-byte header.
bool writeWav(const Samples& samples, int sampleRate, const std::string& path);

} // namespace assetgen
