// Demo files: a recorded game as text, one record per line, so that a demo
// can be read, compared and written by hand in a test.
//
//   KASTELLON DEMO            the magic line
//   format 1                  the version of this format
//   game 0.1                  the version of the game that recorded it
//   seed 1766000000           what the calendar clock gave the game
//   options window            how the display started: window or fullscreen
//   c0 f1 l0 t12,1x29 k203 m3,-2,1
//   ...                       one line for each record (input_record.h)
//
// A record's fields, separated by one space, each a letter and its reads:
//   c f l d  close requests, focus, focus losses, display losses: runs
//   t        the clock's steps: runs
//   k        one keyboard read: the key codes down, comma separated (none: k)
//   m        one mouse read: dx,dy,button (button 0 or 1)
// A run is a value, or a value, x and how many reads in a row gave it
// (1x29); runs are separated by commas. A record with no reads is "-".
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

constexpr int kDemoFormat = 1;

struct DemoHeader {
    std::string gameVersion;
    int64_t seed = 0;
    bool windowed = false;
};

struct Demo {
    DemoHeader header;
    std::vector<InputRecord> records;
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
    // Appends one record, written through at once.
    bool add(const InputRecord& record);
    // Closes the file and gives it its name.
    bool finish(std::string* error);
    bool isOpen() const { return file_ != nullptr; }

  private:
    std::FILE* file_ = nullptr;
    std::string path_, absolutePath_;
    bool failed_ = false;
};

} // namespace standin
