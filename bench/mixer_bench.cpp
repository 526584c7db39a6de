// The mixer's cost: one second of 44.1 kHz stereo output with twelve voices
// playing at different volumes, rendered in 1024-frame pieces.
#include <standin/mixer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 44100;

// Half a second of a tone, different for every voice.
std::vector<int16_t> Tone(int voice) {
    std::vector<int16_t> samples(static_cast<size_t>(kRate), 0);
    for (size_t frame = 0; frame < samples.size() / 2; ++frame) {
        double value = 20000.0 * std::sin(frame * (0.01 + 0.003 * voice));
        samples[2 * frame] = samples[2 * frame + 1] = static_cast<int16_t>(value);
    }
    return samples;
}

void BM_MixOneSecond(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    standin::Mixer mixer(kRate);
    for (int i = 0; i < voices; ++i) {
        standin::Mixer::Voice* voice = mixer.addVoice();
        mixer.setSamples(voice, standin::SampleBlock(Tone(i)));
        mixer.setGain(voice, standin::GainOf(-250 * i, 0));
        mixer.play(voice, true);
    }
    std::vector<int16_t> out(2 * 1024);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += 1024) {
            mixer.render(out.data(), static_cast<size_t>(std::min(1024, kRate - done)));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(12)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
