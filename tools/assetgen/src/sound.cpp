/*
 * Builds the game's sounds from sine waves and seeded noise. Each sound layers filtered noise and
 * tones in a Signal of doubles; finish then centres, fades and scales it to 16-bit samples, except
 * for the background loop, which scales itself because fades would break its seam.
 * synthesizeSounds puts the results in a vector indexed by the sound identifiers, and writeWav
 * stores one of them as a mono file. Random values come from fixed seeds, so changing the number
 * or order of draws changes the sound.
 */
#include "sound.hpp"

#include "noise.hpp"
#include "sound/sound_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A double, so that i / kRate gives fractional seconds rather than a whole-number division.
constexpr double kRate = kSampleRate;

using Signal = std::vector<double>;

size_t samplesFor(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

Signal whiteNoise(size_t n, uint64_t seed) {
    Rng rng(seed);
    Signal s(n);
    for (double& v : s) {
        v = rng.signedUnit();
    }
    return s;
}

// One-pole low-pass filter; with `circular` the filter runs over the signal
// twice and keeps the second pass, so a looping signal stays continuous where
// its end meets its start.
Signal lowPass(const Signal& in, double cutoff, bool circular = false) {
    // The share of the distance to the input covered per sample. A cutoff at a tenth of the sample
    // rate gives 1 - exp(-0.628), about 0.47; lower cutoffs give smaller steps and a duller sound.
    const double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
    Signal out(in.size());
    double y = 0;
    // A plain run starts at pass 1 and goes through once. A circular run starts at 0, and y isn't
    // reset between the passes, so the second begins with the state left by the signal's end.
    for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < in.size(); ++i) {
            y += a * (in[i] - y);
            out[i] = y;
        }
    }
    return out;
}

// Subtracts the low-passed copy from the input, so both parts add up to the original. The circular
// flag is passed on because a seam in the low part would show up here as well.
Signal highPass(const Signal& in, double cutoff, bool circular = false) {
    const Signal low = lowPass(in, cutoff, circular);
    Signal out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        out[i] = in[i] - low[i];
    }
    return out;
}

// Resonant band-pass (constant peak gain), a two-pole biquad.
class BandPass {
  public:
    BandPass(double centre, double q) { set(centre, q); }
    // Changes the coefficients only; the stored past samples stay. The centre has to lie between 0
    // and half the sample rate, and q must be above 0.
    void set(double centre, double q) {
        const double w = 2 * kPi * centre / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        // The coefficient for the previous input is zero in this filter, which is why there is no
        // b1_ and step has no x1_ term.
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double step(double x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older value must be moved before the newer one is overwritten, or both would hold
        // the same sample.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Whatever would run past the end of dst is dropped; dst never grows.
void addInto(Signal& dst, const Signal& src, size_t offset, double gain) {
    for (size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) {
        dst[offset + i] += gain * src[i];
    }
}

// Falls from 1 at t = 0 to about 0.37 after tau and 0.05 after three times tau. Negative times
// give silence.
double decay(double t, double tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}

// Removes the mean, fades in and out with raised-cosine ramps and scales the
// peak to `peak` of full scale.
Samples finish(Signal s, double peak, double fadeIn, double fadeOut) {
    // The signal must not be empty, since the mean divides by its size. The mean goes first:
    // subtracting it after the fades would lift the ends off zero again and cause a click.
    double mean = 0;
    for (double v : s) {
        mean += v;
    }
    mean /= static_cast<double>(s.size());
    for (double& v : s) {
        v -= mean;
    }
    const size_t in = samplesFor(fadeIn), out = samplesFor(fadeOut);
    // The factor is 0 at the first sample and 0.5 halfway through the ramp. The second condition
    // covers signals shorter than the fade.
    for (size_t i = 0; i < in && i < s.size(); ++i) {
        s[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    }
    for (size_t i = 0; i < out && i < s.size(); ++i) {
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
    }
    // The tiny start value prevents a division by zero when the signal is silent.
    double max = 1e-9;
    for (double v : s) {
        max = std::max(max, std::fabs(v));
    }
    Samples result(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // With a peak of 0.8 the loudest sample becomes 26214. A peak above 1 would not fit into
        // 16 bits.
        result[i] = static_cast<int16_t>(std::lround(s[i] / max * peak * 32767.0));
    }
    return result;
}

// ---------------------------------------------------------------- sounds

// A soft, short tick for pointing at a button.
Samples hoverClick(double pitch, uint64_t seed) {
    const size_t n = samplesFor(0.09);
    Signal s(n);
    const Signal noise = lowPass(whiteNoise(n, seed), 3000);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kRate;
        // The partial at 2.71 times the pitch isn't a whole multiple, which makes the tone sound
        // struck rather than sung. The noise dies away within a few milliseconds and only sharpens
        // the start.
        s[i] = decay(t, 0.012) *
                   (std::sin(2 * kPi * pitch * t) + 0.25 * std::sin(2 * kPi * pitch * 2.71 * t)) +
               1.5 * decay(t, 0.002) * noise[i];
    }
    return finish(s, 0.42, 0.0015, 0.02);
}

// A calm outdoor loop: wind in the grass, a quiet open chord and a few birds.
// Every component repeats exactly over the loop's length.
Samples backgroundLoop() {
    // The chord frequencies are tuned to this length: 164.8125 Hz makes exactly 2637 cycles in 16
    // seconds. Another length needs other frequencies, or the loop will click at its seam.
    const double seconds = 16.0;
    const size_t n = samplesFor(seconds);
    Signal s(n, 0.0);
    // Wind: filtered noise swelling with slow gusts (whole cycles per loop).
    const Signal wind = lowPass(lowPass(whiteNoise(n, 101), 700, true), 500, true);
    const Signal hiss = highPass(lowPass(whiteNoise(n, 102), 4000, true), 1500, true);
    for (size_t i = 0; i < n; ++i) {
        // Runs from 0 to just below 1 over the loop, so a sine with a whole multiple of it ends
        // where it began.
        const double ph = static_cast<double>(i) / n;
        // Stays between 0.15 and 0.95, so the wind never stops and never turns negative.
        const double gust = 0.55 + 0.25 * std::sin(2 * kPi * 2 * ph + 0.7) +
                            0.15 * std::sin(2 * kPi * 5 * ph + 2.1);
        s[i] += 2.2 * gust * wind[i] + 0.05 * gust * gust * hiss[i];
    }
    // A soft chord; each frequency is a whole number of cycles per loop.
    const double chord[] = {110.0, 164.8125, 220.0, 277.1875, 329.625};
    const double level[] = {0.05, 0.035, 0.03, 0.022, 0.018};
    for (int k = 0; k < 5; ++k) {
        for (size_t i = 0; i < n; ++i) {
            const double ph = static_cast<double>(i) / n;
            const double t = i / kRate;
            // Each note swells a whole number of times per loop, from one for the first to five
            // for the last, and between 0.2 and 1. The different rates keep the notes from pulsing
            // together.
            const double breathe = 0.6 + 0.4 * std::sin(2 * kPi * (k + 1) * ph + k);
            s[i] += level[k] * breathe * std::sin(2 * kPi * chord[k] * t);
        }
    }
    // Birds: short rising and falling chirps in little phrases.
    Rng rng(103);
    const double phrases[] = {1.3, 5.6, 9.2, 13.4};
    for (double start : phrases) {
        const int chirps = 2 + rng.below(3);
        double t0 = start;
        const double base = rng.range(2600, 3600);
        for (int c = 0; c < chirps; ++c) {
            const double len = rng.range(0.06, 0.11);
            const double up = rng.range(500, 1200);
            const size_t at = samplesFor(t0), m = samplesFor(len);
            double phase = 0;
            for (size_t i = 0; i < m; ++i) {
                const double u = static_cast<double>(i) / m;
                // Even chirps rise and odd ones dip less deeply: with base 3000 and up 1000, the
                // first peaks at 4000 and the second drops to 2400.
                const double f = base + up * std::sin(kPi * u) * (c % 2 ? -0.6 : 1.0);
                // The phase is summed step by step because f keeps changing; computing it from the
                // time alone would distort the glide.
                phase += 2 * kPi * f / kRate;
                const double env = std::sin(kPi * u);
                // The index wraps, so a chirp running past the end continues at the loop's start.
                // The squared envelope is zero at the start and close to it at the end, which
                // avoids clicks.
                s[(at + i) % n] += 0.05 * env * env * std::sin(phase);
            }
            t0 += len + rng.range(0.04, 0.12);
        }
    }
    // Remove the mean and scale; no fades: the loop joins itself.
    double mean = 0, max = 1e-9;
    for (double v : s) {
        mean += v;
    }
    mean /= static_cast<double>(n);
    for (double& v : s) {
        v -= mean;
        max = std::max(max, std::fabs(v));
    }
    // Start the loop where the signal crosses zero, so the first play starts
    // without a click; turning a periodic signal keeps it periodic.
    size_t start = 0;
    double best = 1e9;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (s[i] <= 0 && s[i + 1] > 0) {
            // Prefers a crossing that is both close to zero and shallow. If no rising crossing is
            // found, start stays 0 and the rotation changes nothing.
            const double score = std::fabs(s[i]) + std::fabs(s[i + 1] - s[i]);
            if (score < best) {
                best = score;
                start = i;
            }
        }
    }
    std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(start), s.end());
    Samples out(n);
    for (size_t i = 0; i < n; ++i) {
        out[i] = static_cast<int16_t>(std::lround(s[i] / max * 0.8 * 32767.0));
    }
    return out;
}

// Two quick, bright squeaks.
Samples meerkatSqueak() {
    const size_t n = samplesFor(0.34);
    Signal s(n, 0.0);
    const Signal breath = whiteNoise(n, 201);
    struct Chirp {
        // Start and length in seconds, then the pitch in Hz at the beginning, at 35 percent of the
        // chirp and at its end.
        double start, len, f0, f1, f2;
    };
    const Chirp chirps[] = {{0.0, 0.13, 1700, 2900, 2200}, {0.17, 0.15, 1900, 3100, 1600}};
    for (const Chirp& c : chirps) {
        const size_t at = samplesFor(c.start), m = samplesFor(c.len);
        double phase = 0;
        BandPass air(2800, 2);
        for (size_t i = 0; i < m && at + i < n; ++i) {
            const double u = static_cast<double>(i) / m;
            // Two straight glides that meet at 35 percent. The first squeak climbs from 1700 to
            // 2900, passing 2300 halfway up, then falls to 2200.
            const double f = u < 0.35 ? c.f0 + (c.f1 - c.f0) * (u / 0.35)
                                      : c.f1 + (c.f2 - c.f1) * ((u - 0.35) / 0.65);
            const double vib = 70 * std::sin(2 * kPi * 32 * u * c.len);
            phase += 2 * kPi * (f + vib) / kRate;
            // The min holds the sine's argument at pi from about 87 percent of the chirp on,
            // leaving practically silence. Without it the sine would turn negative, and pow with
            // the exponent 0.6 would return NaN.
            const double env =
                std::pow(std::sin(kPi * std::min(1.0, u * 1.15)), 0.6) * (1.0 - 0.4 * u);
            s[at + i] += env * (std::sin(phase) + 0.3 * std::sin(2 * phase) +
                                0.1 * air.step(breath[at + i]));
        }
    }
    return finish(s, 0.8, 0.004, 0.02);
}

// A rifle shot: a sharp crack, the body of the blast, a low thump and the
// echo off the castle walls. `variant` changes the tone slightly.
Samples rifleShot(int variant) {
    Rng rng(300 + variant);
    const double len = 0.85;
    const size_t n = samplesFor(len);
    const double tone = rng.range(0.85, 1.15);
    const double thumpF = rng.range(55, 80);
    const double echoDelay = rng.range(0.16, 0.26);
    const Signal noise = whiteNoise(n, 310 + variant);
    // Crack and body are filtered from the same noise, so they belong to one blast; the tail has
    // noise of its own.
    const Signal crack = highPass(noise, 1200 * tone);
    const Signal body = lowPass(lowPass(noise, 1400 * tone), 2200 * tone);
    const Signal tail = lowPass(lowPass(whiteNoise(n, 320 + variant), 600 * tone), 500);
    Signal s(n, 0.0);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kRate;
        // The thump drops quickly from thumpF to 70 percent of it, for example from 60 Hz to 42.
        const double f = thumpF * (0.7 + 0.3 * decay(t, 0.03));
        phase += 2 * kPi * f / kRate;
        // The decay times set the order in which the layers fade: the crack within a few
        // hundredths of a second, then thump and body, while the tail lingers.
        s[i] = 0.9 * decay(t, 0.018) * crack[i] + 2.2 * decay(t, 0.07) * body[i] +
               0.9 * decay(t, 0.06) * std::sin(phase) + 1.3 * decay(t, 0.22) * tail[i];
    }
    // The echo: the blast again, softer and duller.
    const Signal echo = lowPass(s, 900);
    // The echo is a separate copy made before the mixing, so it contains no echo of itself. Its
    // part beyond the signal's end is cut off.
    addInto(s, echo, samplesFor(echoDelay), 0.35);
    return finish(s, 0.9, 0.001, 0.12);
}

// A soldier hit: a thud and a short grunt through vowel formants.
Samples soldierHit(int variant) {
    Rng rng(400 + variant);
    const double len = 0.5;
    const size_t n = samplesFor(len);
    Signal s(n, 0.0);
    // Thud.
    const Signal click = lowPass(whiteNoise(n, 410 + variant), 900);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / kRate;
        // The thud falls from 130 Hz towards 60.
        phase += 2 * kPi * (60 + 70 * decay(t, 0.03)) / kRate;
        s[i] += decay(t, 0.06) * std::sin(phase) + 2.0 * decay(t, 0.015) * click[i];
    }
    // Grunt: a buzzing voice falling in pitch, shaped by two formants.
    const double f1s[] = {620, 520, 740, 580, 680};
    const double f2s[] = {1150, 920, 1220, 1050, 1300};
    const double pitch = rng.range(100, 150);
    // The variant picks one of five formant pairs, which changes the vowel; a variant of 5 would
    // wrap back to the first.
    BandPass formant1(f1s[variant % 5], 5), formant2(f2s[variant % 5], 7);
    BandPass formant3(2500, 6);
    const Signal breath = whiteNoise(n, 420 + variant);
    const size_t start = samplesFor(0.03), gruntLen = samplesFor(rng.range(0.22, 0.3));
    double vphase = 0;
    for (size_t i = 0; i < gruntLen && start + i < n; ++i) {
        const double u = static_cast<double>(i) / gruntLen;
        const double f0 = pitch * (1.08 - 0.3 * u);
        // Counts cycles, not radians as phase does above, because the sawtooth needs the fraction
        // of a cycle.
        vphase += f0 / kRate;
        // Maps the fraction to the range from -1 to 1: 2.25 cycles give 0.25 and so -0.5.
        const double saw = 2 * (vphase - std::floor(vphase)) - 1;
        const double src = saw + 0.25 * breath[start + i];
        // Full volume after a twelfth of the grunt, then a fall to nearly nothing at its end.
        const double env = std::min(1.0, u * 12) * std::pow(1 - u, 1.5);
        const double v = formant1.step(src) + 0.6 * formant2.step(src) + 0.25 * formant3.step(src);
        s[start + i] += 2.6 * env * v;
    }
    return finish(lowPass(s, 4000), 0.85, 0.002, 0.06);
}

// The crate splintering, then a bright rising chime for the extra shots.
Samples crateBreak() {
    const double len = 1.4;
    const size_t n = samplesFor(len);
    Signal s(n, 0.0);
    Rng rng(501);
    const double cracks[] = {0.0, 0.028, 0.061, 0.094, 0.137};
    for (size_t k = 0; k < 5; ++k) {
        const Signal noise = whiteNoise(samplesFor(0.12), 510 + k);
        // A new filter for each crack starts with empty history, so no ringing carries over from
        // the one before.
        BandPass wood(rng.range(700, 2400), 2.5);
        const size_t at = samplesFor(cracks[k]);
        // The first crack is the loudest and takes no random draw; the others do, so this choice
        // affects the tone of later cracks too.
        const double gain = k == 0 ? 1.6 : rng.range(0.6, 1.1);
        for (size_t i = 0; i < noise.size() && at + i < n; ++i) {
            const double t = i / kRate;
            s[at + i] += gain * decay(t, 0.02) * (wood.step(noise[i]) * 3 + 0.3 * noise[i]);
        }
    }
    double phase = 0;
    for (size_t i = 0; i < samplesFor(0.2); ++i) {
        const double t = i / kRate;
        phase += 2 * kPi * (130 + 60 * decay(t, 0.02)) / kRate;
        s[i] += 0.8 * decay(t, 0.05) * std::sin(phase);
    }
    // The chime: C, E, G and the high C, as small bells.
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int k = 0; k < 4; ++k) {
        // Notes enter at 0.2, 0.29, 0.38 and 0.47 seconds and overlap, since each rings on to the
        // end of the signal.
        const size_t at = samplesFor(0.2 + 0.09 * k);
        for (size_t i = 0; at + i < n; ++i) {
            const double t = i / kRate;
            const double f = notes[k];
            const double bell = std::sin(2 * kPi * f * t) + 0.3 * std::sin(2 * kPi * 2 * f * t) +
                                0.12 * std::sin(2 * kPi * 2.76 * f * t) * decay(t, 0.08);
            // Here t counts from the note's own start. The ramp over the first two milliseconds
            // softens the attack, and the last note rings longer than the others.
            s[at + i] += 0.45 * decay(t, k == 3 ? 0.4 : 0.28) * std::min(1.0, t / 0.002) * bell;
        }
    }
    return finish(s, 0.85, 0.001, 0.15);
}

// Low byte first, as WAV needs, whatever the byte order of the machine: 0x1234 is stored as 34 12.
void put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
// Copies exactly four characters without the terminating zero, so the tag must have at least four;
// "fmt " needs its trailing space.
void putTag(std::vector<uint8_t>& v, const char* tag) {
    v.insert(v.end(), tag, tag + 4);
}

} // namespace

std::vector<Samples> synthesizeSounds() {
    std::vector<Samples> sounds(soundCount);
    sounds[soundHover] = hoverClick(1400, 1);
    sounds[soundHover2] = hoverClick(1330, 17);
    sounds[soundHover3] = hoverClick(1480, 18);
    sounds[soundHover4] = hoverClick(1560, 19);
    sounds[soundBackground] = backgroundLoop();
    sounds[soundMeerkatHit] = meerkatSqueak();
    // This loop and the next rely on consecutive identifiers in the sound list. The offset from
    // the first one becomes the variant, and with it the seed.
    for (int i = soundShot1; i <= soundShot8; ++i) {
        sounds[i] = rifleShot(i - soundShot1);
    }
    for (int i = soundSoldierHit1; i <= soundSoldierHit5; ++i) {
        sounds[i] = soldierHit(i - soundSoldierHit1);
    }
    sounds[soundCrateHit] = crateBreak();
    return sounds;
}

bool writeWav(const Samples& samples, int sampleRate, const std::string& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    // For 1000 samples that is 2036 in a file of 2044 bytes.
    put32(bytes, 36 + dataBytes);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, 1); // mono
    put32(bytes, static_cast<uint32_t>(sampleRate));
    // Bytes per second; the two values after it are the bytes per sample and the bits per sample.
    // A stereo or wider format would have to change them together.
    put32(bytes, static_cast<uint32_t>(sampleRate) * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    putTag(bytes, "data");
    put32(bytes, dataBytes);
    for (int16_t v : samples) {
        put16(bytes, static_cast<uint16_t>(v));
    }
    // Binary mode, since text mode on Windows would insert a byte before each 0x0A.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, because buffered data may only fail to reach the disk at this point.
    return std::fclose(f) == 0 && ok;
}

} // namespace assetgen
