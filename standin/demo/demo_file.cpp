/*
 * Turns recorded input into lines of text and back. For reading, ReadDemoFile loads the file under
 * a size limit, ParseDemo checks the header and cuts the rest into lines, and ParseRecord splits
 * each record line into fields that a Cursor walks through. For writing, a DemoWriter is opened,
 * given one record at a time and finished; it works in a ".part" file that gets its final name
 * only at the end. Both directions share the limits below, so a change to the format or to a limit
 * has to keep writer and reader in step.
 */
#include "demo_file.h"

#include <standin/host_system.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace standin {

namespace {

// The first line must equal this exactly. Lines are split at the newline alone, so a file
// converted to CR LF line ends is refused here.
const char kMagic[] = "KASTELLON DEMO";
// Bounds no real recording comes near; past them a file is taken as damaged
// rather than read into memory or played for hours.
constexpr uint64_t kMaxFileBytes = 256u << 20;
// Counted without the newline on both sides: BeyondReader measures a line before the newline is
// added, ParseDemo after it is taken off.
constexpr size_t kMaxLineBytes = kMaxDemoLineBytes;
// Applies to one kind of read within one record: the sum of the counts for runs, the number of
// fields for keyboards and mice.
constexpr uint32_t kMaxReadsPerRecord = kMaxDemoReadsPerRecord;
// The largest motion in either direction; it fits int32_t, so the casts in ParseMouse lose
// nothing.
constexpr int32_t kMaxMotion = 1000000;
constexpr size_t kMaxVersionBytes = 64;

// Reads the numbers and punctuation of one field, left to right.
class Cursor {
  public:
    // The field is the half-open range from begin to end. The text is held by reference and must
    // outlive the cursor.
    Cursor(const std::string& text, size_t begin, size_t end)
        : text_(text), at_(begin), end_(end) {}

    bool done() const { return at_ == end_; }
    bool take(char c) {
        if (at_ < end_ && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // A decimal number from 0 to `max`, without sign or leading zeros.
    bool number(uint64_t max, uint64_t* value) {
        size_t start = at_;
        uint64_t v = 0;
        while (at_ < end_ && text_[at_] >= '0' && text_[at_] <= '9') {
            uint64_t digit = uint64_t(text_[at_] - '0');
            // Tests v * 10 + digit against max before computing it, so nothing can overflow. With
            // max 255 and "25" read, a 5 passes because (255 - 5) / 10 is 25, while a 6 fails
            // because (255 - 6) / 10 is 24. The first test keeps max - digit from wrapping below
            // zero when max is a single digit.
            if (digit > max || v > (max - digit) / 10)
                return false;
            v = v * 10 + digit;
            ++at_;
        }
        // Refuses a field without digits and a padded number: "0" passes, "07" does not.
        if (at_ == start || (text_[start] == '0' && at_ - start > 1))
            return false;
        *value = v;
        return true;
    }
    // The limit bounds the magnitude and must not be negative, since it is cast to unsigned. "-0"
    // is taken as 0; a minus sign without digits fails in number().
    bool signedNumber(int64_t limit, int64_t* value) {
        bool negative = take('-');
        uint64_t magnitude;
        if (!number(uint64_t(limit), &magnitude))
            return false;
        *value = negative ? -int64_t(magnitude) : int64_t(magnitude);
        return true;
    }

  private:
    const std::string& text_;
    size_t at_;
    size_t end_;
};

// Reads a list such as "16x3,17": the value 16 three times, then 17 once, four reads in all. The x
// is a repeat sign, so "0x3" means three reads of 0 and not a hexadecimal number. An empty list or
// a trailing comma fails, because each pass of the loop needs a number.
bool ParseRuns(Cursor& in, uint32_t maxValue, Runs* runs, std::string* error) {
    uint64_t reads = 0;
    do {
        uint64_t value, count = 1;
        if (!in.number(maxValue, &value)) {
            *error = "a value is not a number from 0 to " + std::to_string(maxValue);
            return false;
        }
        if (in.take('x') && (!in.number(kMaxReadsPerRecord, &count) || count == 0)) {
            *error = "a run's count is not from 1 to " + std::to_string(kMaxReadsPerRecord);
            return false;
        }
        // The sum is checked after each run and one count is itself bounded, so it cannot overflow
        // however many runs follow.
        reads += count;
        if (reads > kMaxReadsPerRecord) {
            *error = "more than " + std::to_string(kMaxReadsPerRecord) + " reads of one kind";
            return false;
        }
        runs->push_back(Run{uint32_t(value), uint32_t(count)});
    } while (in.take(','));
    if (!in.done()) {
        *error = "a list of runs has stray characters";
        return false;
    }
    return true;
}

bool ParseKeyboard(Cursor& in, std::vector<uint8_t>* down, std::string* error) {
    // A bare "k" is a keyboard read with no key down, which differs from no read at all.
    if (in.done())
        return true;
    do {
        uint64_t code;
        if (!in.number(255, &code)) {
            *error = "a key code is not a number from 0 to 255";
            return false;
        }
        // Strictly increasing, so a repeated code is refused too. KeysDown lists codes in this
        // order, which gives each set of keys a single spelling.
        if (!down->empty() && code <= down->back()) {
            *error = "key codes are not in increasing order";
            return false;
        }
        down->push_back(uint8_t(code));
    } while (in.take(','));
    if (!in.done()) {
        *error = "a keyboard read has stray characters";
        return false;
    }
    return true;
}

bool ParseMouse(Cursor& in, MouseRead* read, std::string* error) {
    int64_t dx, dy;
    uint64_t button;
    // The tests run left to right and stop at the first failure, each moving the cursor on:
    // "-3,12,1" gives dx -3, dy 12 and the button down. The three values are used only after all
    // of them were read.
    if (!in.signedNumber(kMaxMotion, &dx) || !in.take(',') || !in.signedNumber(kMaxMotion, &dy) ||
        !in.take(',') || !in.number(1, &button) || !in.done()) {
        *error = "a mouse read is not dx,dy,button with motions up to " +
                 std::to_string(kMaxMotion) + " and the button 0 or 1";
        return false;
    }
    read->dx = int32_t(dx);
    read->dy = int32_t(dy);
    read->leftDown = button == 1;
    return true;
}

// Writes what ParseRuns reads back: the runs {16, 3} and {17, 1} under the letter t become
// "t16x3,17". No runs means no field, since the reader refuses an empty list.
void FormatRuns(std::string& out, char letter, const Runs& runs) {
    if (runs.empty())
        return;
    if (!out.empty())
        out += ' ';
    out += letter;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i > 0)
            out += ',';
        out += std::to_string(runs[i].value);
        if (runs[i].count != 1)
            out += 'x' + std::to_string(runs[i].count);
    }
}

// The next line of `text` from `*at`: false at the end. `cut` tells that the
// file ended without the line's newline.
bool NextLine(const std::string& text, size_t* at, std::string* line, bool* cut) {
    // A text that ends in a newline yields no extra empty line. After a cut line the position is
    // one past the size, hence the comparison with >=.
    if (*at >= text.size())
        return false;
    size_t end = text.find('\n', *at);
    *cut = end == std::string::npos;
    if (*cut)
        end = text.size();
    line->assign(text, *at, end - *at);
    *at = end + 1;
    return true;
}

bool HeaderValue(const std::string& line, const char* name, std::string* value) {
    size_t length = std::strlen(name);
    // Wants the name, one space and at least one more character: "seed 42" gives "42", while "seed
    // " alone is refused. The size is tested before line[length] is looked at.
    if (line.compare(0, length, name) != 0 || line.size() <= length + 1 || line[length] != ' ')
        return false;
    *value = line.substr(length + 1);
    return true;
}

// Printable ASCII; spaces only where `spaces`.
bool Printable(const std::string& text, bool spaces = false) {
    // Bytes from 0x80 up are refused whether char is signed or not: they are either negative,
    // below the lower bound, or above 0x7e.
    for (char c : text)
        if (c < (spaces ? 0x20 : 0x21) || c > 0x7e)
            return false;
    return true;
}

bool HexState(const std::string& text) {
    if (text.size() != 16)
        return false;
    // Lower case only; "A" to "F" are refused.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Why a record cannot be written as a line the reader takes, or "".
std::string BeyondReader(const InputRecord& record, const std::string& line) {
    const std::string most = std::to_string(kMaxReadsPerRecord);
    // Adds up the repeat counts, as ParseRuns does, and not the number of runs: a single long run
    // can pass the limit.
    for (const Runs* runs : {&record.closeRequests, &record.focus, &record.focusLosses,
                             &record.displayLosses, &record.tickSteps})
        if (ReadCount(*runs) > kMaxReadsPerRecord)
            return "a pass read the same thing more than " + most + " times";
    if (record.keyboards.size() > kMaxReadsPerRecord || record.mice.size() > kMaxReadsPerRecord)
        return "a pass read the same thing more than " + most + " times";
    if (line.size() > kMaxLineBytes)
        return "a pass read more than a line of " + std::to_string(kMaxLineBytes) + " bytes holds";
    return "";
}

} // namespace

// Bit 0x80 marks a key as down, as in a DirectInput keyboard state. The codes come out in rising
// order, which ParseKeyboard insists on.
std::vector<uint8_t> KeysDown(const uint8_t keys[256]) {
    std::vector<uint8_t> down;
    for (int code = 0; code < 256; ++code)
        if (keys[code] & 0x80)
            down.push_back(uint8_t(code));
    return down;
}

// The reverse of KeysDown, except that the low bits are not kept: a key that held 0x81 comes back
// as 0x80.
void FillKeys(const std::vector<uint8_t>& down, uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    for (uint8_t code : down)
        keys[code] = 0x80;
}

// Gives the line without its newline, for example "f1x2 t16 k30,57 m-3,12,1". The order of reads
// within one kind is kept, but not how reads of different kinds were interleaved.
std::string FormatRecord(const InputRecord& record) {
    std::string out;
    FormatRuns(out, 'c', record.closeRequests);
    FormatRuns(out, 'f', record.focus);
    FormatRuns(out, 'l', record.focusLosses);
    FormatRuns(out, 'd', record.displayLosses);
    FormatRuns(out, 't', record.tickSteps);
    for (const std::vector<uint8_t>& keys : record.keyboards) {
        out += out.empty() ? "k" : " k";
        for (size_t i = 0; i < keys.size(); ++i)
            out += (i ? "," : "") + std::to_string(keys[i]);
    }
    for (const MouseRead& read : record.mice) {
        out += out.empty() ? "m" : " m";
        out += std::to_string(read.dx) + ',' + std::to_string(read.dy) + ',' +
               (read.leftDown ? '1' : '0');
    }
    // A pass that read nothing still needs its line, and the reader refuses an empty one.
    return out.empty() ? "-" : out;
}

// Takes the fields in any order. The k and m fields may repeat, one for each read; the run fields
// may appear once each.
bool ParseRecord(const std::string& line, InputRecord* record, std::string* error) {
    *record = InputRecord();
    if (line == "-")
        return true;
    if (line.empty()) {
        *error = "an empty line where a record belongs";
        return false;
    }
    size_t at = 0;
    // The bound includes line.size() so that a trailing space is caught: it leaves an empty field
    // at the very end. After a proper last field the position is size + 1 and the loop ends.
    while (at <= line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos)
            end = line.size();
        if (end == at) {
            *error = "a record has an empty field";
            return false;
        }
        char letter = line[at];
        Cursor in(line, at + 1, end);
        Runs* runs = nullptr;
        // The limit for l, d and t; the c and f fields narrow it to 0 or 1.
        uint32_t maxValue = UINT32_MAX;
        switch (letter) {
        case 'c':
            runs = &record->closeRequests, maxValue = 1;
            break;
        case 'f':
            runs = &record->focus, maxValue = 1;
            break;
        case 'l':
            runs = &record->focusLosses;
            break;
        case 'd':
            runs = &record->displayLosses;
            break;
        case 't':
            runs = &record->tickSteps;
            break;
        case 'k':
            if (record->keyboards.size() >= kMaxReadsPerRecord) {
                *error = "more than " + std::to_string(kMaxReadsPerRecord) + " reads of one kind";
                return false;
            }
            record->keyboards.emplace_back();
            if (!ParseKeyboard(in, &record->keyboards.back(), error))
                return false;
            break;
        case 'm':
            if (record->mice.size() >= kMaxReadsPerRecord) {
                *error = "more than " + std::to_string(kMaxReadsPerRecord) + " reads of one kind";
                return false;
            }
            record->mice.emplace_back();
            if (!ParseMouse(in, &record->mice.back(), error))
                return false;
            break;
        default:
            *error = std::string("a record has a field of unknown kind '") +
                     (Printable(std::string(1, letter)) ? std::string(1, letter) : "?") + "'";
            return false;
        }
        if (runs) {
            // A list that is not empty means the letter came before, because ParseRuns never
            // succeeds without adding a run.
            if (!runs->empty()) {
                *error = std::string("a record has two '") + letter + "' fields";
                return false;
            }
            if (!ParseRuns(in, maxValue, runs, error))
                return false;
        }
        at = end + 1;
    }
    return true;
}

bool ParseDemo(const std::string& text, Demo* demo, std::string* error) {
    *demo = Demo();
    if (text.empty()) {
        *error = "the file is empty, not a demo";
        return false;
    }
    size_t at = 0;
    std::string line;
    bool cut = false;
    // A first line without its newline is not reported here: nothing follows it, so the header
    // loop finds the file cut short.
    if (!NextLine(text, &at, &line, &cut) || line != kMagic) {
        *error = std::string("not a demo file (the first line is not \"") + kMagic + "\")";
        return false;
    }
    // The header: four lines in their order.
    std::string value;
    const char* names[] = {"format", "game", "seed", "options"};
    for (int i = 0; i < 4; ++i) {
        int lineNumber = i + 2;
        // A cut header line is refused even if it looks whole, since "seed 42" might be the start
        // of "seed 4217".
        if (!NextLine(text, &at, &line, &cut) || cut) {
            *error = "the header is cut short (the file ends before its \"" +
                     std::string(names[i]) + "\" line)";
            return false;
        }
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (!HeaderValue(line, names[i], &value)) {
            *error = where + "the header's \"" + names[i] + "\" line is missing";
            return false;
        }
        if (i == 0) {
            uint64_t format;
            Cursor in(value, 0, value.size());
            // The bound is only for parsing; the range check below then names the version it
            // found.
            if (!in.number(1000000, &format) || !in.done()) {
                *error = where + "the format version is not a number";
                return false;
            }
            if (format < uint64_t(kOldestDemoFormat) || format > uint64_t(kDemoFormat)) {
                *error = "the demo is in format version " + std::to_string(format) +
                         "; this program reads versions " + std::to_string(kOldestDemoFormat) +
                         " to " + std::to_string(kDemoFormat);
                return false;
            }
        } else if (i == 1) {
            if (value.size() > kMaxVersionBytes || !Printable(value, true)) {
                *error = where + "the game version is not up to " +
                         std::to_string(kMaxVersionBytes) + " printable characters";
                return false;
            }
            demo->header.gameVersion = value;
        } else if (i == 2) {
            uint64_t seed;
            Cursor in(value, 0, value.size());
            // Bounded by INT64_MAX so that the cast to int64_t cannot turn negative.
            if (!in.number(uint64_t(INT64_MAX), &seed) || !in.done()) {
                *error = where + "the seed is not a number";
                return false;
            }
            demo->header.seed = int64_t(seed);
        } else {
            if (value != "window" && value != "fullscreen") {
                *error = where + "the options are neither \"window\" nor \"fullscreen\"";
                return false;
            }
            demo->header.windowed = value == "window";
        }
    }
    int lineNumber = 5;
    while (NextLine(text, &at, &line, &cut)) {
        ++lineNumber;
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        // Without its newline a record may have lost its tail and still parse: "t16" could be what
        // is left of "t16x3".
        if (cut) {
            *error = where + "the last record is cut short (no end of line)";
            return false;
        }
        if (line.size() > kMaxLineBytes) {
            *error = where + "a record longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return false;
        }
        // A filled endState doubles as the mark that the end line was seen. The end line is
        // optional: without it the demo is accepted and endState stays empty.
        if (!demo->endState.empty()) {
            *error = where + "a line after the \"end\" line";
            return false;
        }
        if (line.compare(0, 4, "end ") == 0 || line == "end") {
            // For a bare "end" this takes the empty rest, which HexState refuses; substr(4) on
            // three characters would throw.
            if (!HexState(line.substr(line.size() > 4 ? 4 : line.size()))) {
                *error = where + "the \"end\" line does not hold 16 hexadecimal digits";
                return false;
            }
            demo->endState = line.substr(4);
            continue;
        }
        demo->records.emplace_back();
        if (!ParseRecord(line, &demo->records.back(), error)) {
            *error = where + *error;
            return false;
        }
    }
    return true;
}

bool ReadDemoFile(const std::string& path, Demo* demo, std::string* error) {
    std::FILE* file = host::OpenFile(path, "rb");
    if (!file) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    // A file that says at once it is too large is not read at all.
    std::error_code failed;
    uintmax_t size = std::filesystem::file_size(path, failed);
    // A failed size query is no error, as the loop below counts the bytes itself.
    bool tooBig = !failed && size > kMaxFileBytes;
    std::string text;
    char buffer[65536];
    size_t got;
    while (!tooBig && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Checked before appending, so the text never grows past the limit, even if the size was
        // unknown or the file grew meanwhile.
        if (text.size() + got > kMaxFileBytes) {
            tooBig = true;
            break;
        }
        text.append(buffer, got);
    }
    bool readError = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    int readErrno = errno;
    std::fclose(file);
    if (readError && !tooBig) {
        *error = path + ": cannot read: " + std::strerror(readErrno);
        return false;
    }
    if (tooBig) {
        *error = path + ": larger than " + std::to_string(kMaxFileBytes >> 20) +
                 " MiB, more than any demo holds";
        return false;
    }
    if (!ParseDemo(text, demo, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

DemoWriter::~DemoWriter() {
    // A recording not finished stays as PATH.part.
    if (file_)
        std::fclose(file_);
}

bool DemoWriter::open(const std::string& path, const DemoHeader& header, std::string* error) {
    // Named as given in what is reported; renamed by its absolute path, as
    // the game changes into its data directory meanwhile.
    path_ = path;
    std::error_code failed;
    absolutePath_ = std::filesystem::absolute(std::filesystem::u8path(path), failed).u8string();
    if (failed)
        absolutePath_ = path;
    std::string part = path + ".part";
    // Opened by the path as given, while the current directory is still the one it refers to. A
    // file already at the final path is not touched here.
    file_ = host::OpenFile(part, "wb");
    if (!file_) {
        *error = part + ": cannot write: " + std::strerror(errno);
        return false;
    }
    std::string head = std::string(kMagic) + "\nformat " + std::to_string(kDemoFormat) + "\ngame " +
                       header.gameVersion + "\nseed " + std::to_string(header.seed) + "\noptions " +
                       (header.windowed ? "window" : "fullscreen") + "\n";
    // The flush pushes the header out of the stream's buffer, so a full disk shows up now and not
    // after play has begun.
    if (std::fwrite(head.data(), 1, head.size(), file_) != head.size() || std::fflush(file_) != 0) {
        *error = part + ": cannot write: " + std::strerror(errno);
        std::fclose(file_);
        // Cleared so that the destructor does not close the file again and add and finish see that
        // nothing is open.
        file_ = nullptr;
        std::remove(part.c_str());
        return false;
    }
    return true;
}

bool DemoWriter::write(const std::string& text) {
    // One write for each whole line, so that a recording killed between two
    // records leaves only whole records behind.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        fault_ = std::string("cannot write: ") + std::strerror(errno);
    return fault_.empty();
}

bool DemoWriter::add(const InputRecord& record) {
    // The first fault stops the recording for good: later records are dropped, so the file never
    // has a gap in the middle.
    if (!file_ || !fault_.empty())
        return false;
    std::string line = FormatRecord(record);
    // Checked before writing, so a record the reader would refuse does not reach the file. The
    // caller gets only false here; the reason waits in fault_ until finish reports it.
    fault_ = BeyondReader(record, line);
    return fault_.empty() && write(line + '\n');
}

// The steps depend on their order: the end line, the close, and the rename only if no fault came
// up. The final name thus never goes to a recording known to be incomplete.
bool DemoWriter::finish(const std::string& endState, std::string* error) {
    if (!file_) {
        *error = path_ + ".part: the recording was not open";
        return false;
    }
    std::string part = path_ + ".part";
    std::string absolutePart = absolutePath_ + ".part";
    if (fault_.empty() && !endState.empty())
        write("end " + endState + '\n');
    // Closing can fail too, as it writes out what is still buffered. The stream is gone either
    // way, so file_ is cleared before the result is looked at.
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (fault_.empty() && !closed)
        fault_ = std::string("cannot write: ") + std::strerror(errno);
    if (!fault_.empty()) {
        *error = part + ": " + fault_ + "; the recording so far is kept there";
        return false;
    }
    if (!host::RenameOver(absolutePart, absolutePath_)) {
        *error = path_ + ": cannot be given its name: " + std::strerror(errno) +
                 "; the recording is kept as " + part;
        return false;
    }
    return true;
}

} // namespace standin
