// Demo files: a recorded game as text, one record per line, so that a demo
// can be read, compared and written by hand in a test.
//
//   KASTELLON DEMO            the magic line
//   format 2                  the version of this format
//   game 0.1                  the version of the game that recorded it
//   seed 1766000000           what the calendar clock gave the game
//   options window            how the display started: window or fullscreen
//   c0 f1 l0 t12,1x29 k203 m3,-2,1
//   ...                       one line for each record (input_record.h)
//   end 96f04f81ff7c9ec6      the game state's check when the recording ended
//
// A record's fields, separated by one space, each a letter and its reads:
//   c f l d  close requests, focus, focus losses, display losses: runs
//   t        the clock's steps: runs
//   k        one keyboard read: the key codes down, comma separated (none: k)
//   m        one mouse read: dx,dy,button (button 0 or 1)
// A run is a value, or a value, x and how many reads in a row gave it
// (1x29); runs are separated by commas. A record with no reads is "-".
// The `end` line is optional (a hand-written demo, or one of format 1, has
// none); nothing follows it.
//
// Demo files are outside input: the reader checks everything and reports
// the first fault as one line naming the file. A recording is written to
// FILE.part and renamed to FILE when it ends, so a recording cut short
// never replaces an older demo and still plays back up to where it stopped.
#pragma once

#include "input_record.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace standin {

// The format written; the reader takes this one and the one before (which
// had no `end` line).
constexpr int kDemoFormat = 2;
constexpr int kOldestDemoFormat = 1;
// What the reader takes and so what the writer keeps to.
constexpr size_t kMaxDemoLineBytes = 64u << 10;
constexpr uint32_t kMaxDemoReadsPerRecord = 1000000;

struct DemoHeader {
    std::string gameVersion;
    int64_t seed = 0;
    bool windowed = false;
};

struct Demo {
    DemoHeader header;
    std::vector<InputRecord> records;
    // The game state's check when the recording ended (16 hexadecimal
    // digits), or "" when the demo does not say.
    std::string endState;
};

// One line of a record, without its newline.
std::string FormatRecord(const InputRecord& record);
// Reads one record line; on a fault fills `error` with what is wrong.
bool ParseRecord(const std::string& line, InputRecord* record, std::string* error);

// Reads a whole demo from memory; `error` gets "line N: fault" (or the fault
// when it concerns the whole file).
bool ParseDemo(const std::string& text, Demo* demo, std::string* error);
// Reads a demo file; `error` gets "PATH: fault".
bool ReadDemoFile(const std::string& path, Demo* demo, std::string* error);

class DemoWriter {
  public:
    DemoWriter() = default;
    DemoWriter(const DemoWriter&) = delete;
    DemoWriter& operator=(const DemoWriter&) = delete;
    ~DemoWriter();

    // Creates PATH.part and writes the header; `error` gets "PATH.part: why".
    bool open(const std::string& path, const DemoHeader& header, std::string* error);
    // Appends one record, written through at once. False, and nothing
    // written from then on, when the record is beyond what the reader takes
    // or the write failed; finish() then says why.
    bool add(const InputRecord& record);
    // Writes the `end` line with `endState` (none when ""), closes the file
    // and gives it its name.
    bool finish(const std::string& endState, std::string* error);

  private:
    bool write(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_, absolutePath_;
    std::string fault_; // why the recording stopped; "" while it goes on
};

} // namespace standin
