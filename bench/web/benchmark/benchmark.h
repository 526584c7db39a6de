// The little of Google Benchmark that bench/bench_support.h names, so that
// the browser's frame benchmark stages the game with the desktop benchmark's
// own code. (Google Benchmark itself is not built for the browser.)
#pragma once

namespace benchmark {

class State {
  public:
    void SkipWithError(const char*) {}
};

} // namespace benchmark
