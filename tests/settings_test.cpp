// The settings file: good lines and every kind of bad line (each one message
// naming the file and the line, that setting at its default), a rewrite that
// changes one value and keeps everything else, the first run's file, and
// files and folders that cannot be read or written.
#include "standin/settings/settings.h"

#include <dinput.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using standin::Bindings;
using standin::MouseButton;
using standin::PadButton;
using standin::Settings;
using standin::SettingsFile;
using standin::SettingsStore;

// Every test goes through this fixed file name, so each expected message starts with "s.ini:" and
// the line number. A test that only cares about the values or the rewritten text passes null for
// problems.
SettingsFile Parse(const std::string& text, std::vector<std::string>* problems) {
    return SettingsFile::Parse("s.ini", text, problems);
}

// Valid UTF-8 without a control character (C0, DEL or C1).
bool PrintableUtf8(const std::string& text) {
    // The step is not in the loop header because it depends on the lead byte: i moves on by a
    // whole sequence and so stands on a lead byte at each turn.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length. Zero marks a byte that cannot start a sequence: 0x80 to
        // 0xbf are continuation bytes, 0xc0 and 0xc1 would only start overlong forms, and 0xf5
        // upwards lies beyond the last code point.
        const size_t length = c < 0x80                ? 1
                              : c >= 0xc2 && c < 0xe0 ? 2
                              : c >= 0xe0 && c < 0xf0 ? 3
                              : c >= 0xf0 && c < 0xf5 ? 4
                                                      : 0;
        // The order of these checks matters. The length is held against the end of the text first,
        // so reading text[i + 1] after a 0xc2 stays inside the string. C1 controls are U+0080 to
        // U+009F, written c2 80 to c2 9f: c2 9b is refused here, while c2 a0 passes.
        if (!length || i + length > text.size() || c < 0x20 || c == 0x7f ||
            (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0))
            return false;
        // Each byte after the lead must have 10 as its top two bits. For e2 82 ac the loop looks
        // at 82 and ac.
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(SettingsFileTest, GoodLinesSetEveryValue) {
    std::vector<std::string> problems;
    // The lines differ on purpose in layout: a comment line, leading spaces, no spaces around the
    // equals sign, a comment after a value, and key names in lower and upper case.
    const SettingsFile file = Parse("# my settings\n"
                                    "display = window\n"
                                    "  loudness=40   # quieter at night\n"
                                    "mouse_speed = 2.5\n"
                                    "stick_speed = 2048\n"
                                    "stick_dead_zone = 0\n"
                                    "key_pan_left = a, left\n"
                                    "key_pan_right = D\n"
                                    "key_escape = Q\n"
                                    "mouse_fire = MouseRight\n"
                                    "pad_fire = RightTrigger\n"
                                    "pad_pan_left = X\n"
                                    "pad_pan_right = Y\n"
                                    "pad_back = Start\n"
                                    "crosshair = high-contrast\n",
                                    &problems);
    // GoogleTest evaluates the streamed part only when the check fails, so problems[0] is not
    // touched while the vector is empty.
    EXPECT_TRUE(problems.empty()) << problems[0];
    const Settings& s = file.settings();
    EXPECT_TRUE(s.windowed);
    EXPECT_EQ(s.loudness, 40);
    EXPECT_EQ(s.mouseSpeed, 2.5);
    EXPECT_EQ(s.stickSpeed, 2048);
    EXPECT_EQ(s.stickDeadZone, 0);
    // The list keeps the order of the names in the file, and "a, left" in lower case reads the
    // same as A and Left.
    EXPECT_EQ(s.bindings.keyPanLeft, (std::vector<uint8_t>{DIK_A, DIK_LEFT}));
    EXPECT_EQ(s.bindings.keyPanRight, (std::vector<uint8_t>{DIK_D}));
    EXPECT_EQ(s.bindings.keyEscape, (std::vector<uint8_t>{DIK_Q}));
    EXPECT_EQ(s.bindings.mouseFire, (std::vector<MouseButton>{MouseButton::Right}));
    EXPECT_EQ(s.bindings.padFire, (std::vector<PadButton>{PadButton::RightTrigger}));
    EXPECT_EQ(s.bindings.padBack, (std::vector<PadButton>{PadButton::Start}));
    EXPECT_TRUE(s.highContrastCrosshair);
    // Lines count from 1 and the comment line counts too: the comment is 1, display 2, loudness 3,
    // and so on to key_pan_left at 7.
    EXPECT_EQ(file.lineOf("loudness"), 3);
    EXPECT_EQ(file.lineOf("key_pan_left"), 7);
}

TEST(SettingsFileTest, EachBadLineIsOneMessageAndKeepsItsDefault) {
    // One row is the bad line alone and the whole message expected for it. The message is compared
    // in full, so any change of wording in the parser has to be made here as well.
    struct Case {
        const char* line;
        const char* message;
    };
    // The rows go through unknown names, a missing equals sign, numbers out of range or of the
    // wrong kind, unknown words, bad lists and clashing bindings. The loudness rows differ in
    // their ending because a good loudness line stands before them.
    const Case cases[] = {
        {"volume = 3", "s.ini:2: unknown setting 'volume'"},
        {"loudness 50", "s.ini:2: expected 'name = value', not 'loudness 50'"},
        {"loudness = 101",
         "s.ini:2: loudness needs a whole number from 0 to 100, not '101'; loudness keeps 70 "
         "from line 1"},
        {"loudness = 5.5",
         "s.ini:2: loudness needs a whole number from 0 to 100, not '5.5'; loudness keeps 70 "
         "from line 1"},
        {"loudness =",
         "s.ini:2: loudness needs a whole number from 0 to 100, not ''; loudness keeps 70 "
         "from line 1"},
        {"mouse_speed = fast",
         "s.ini:2: mouse_speed needs a number from 0.1 to 10, not 'fast'; mouse_speed keeps its "
         "default"},
        {"mouse_speed = 0",
         "s.ini:2: mouse_speed needs a number from 0.1 to 10, not '0'; mouse_speed keeps its "
         "default"},
        {"stick_speed = -5",
         "s.ini:2: stick_speed needs a whole number from 100 to 10000, not '-5'; stick_speed "
         "keeps its default"},
        {"stick_dead_zone = 30000",
         "s.ini:2: stick_dead_zone needs a whole number from 0 to 29000, not '30000'; "
         "stick_dead_zone keeps its default"},
        {"display = big",
         "s.ini:2: display needs fullscreen or window, not 'big'; display keeps its default"},
        {"crosshair = blue",
         "s.ini:2: crosshair needs normal or high-contrast, not 'blue'; crosshair keeps its "
         "default"},
        {"key_pan_left = Left, Foo",
         "s.ini:2: unknown key 'Foo' for key_pan_left; key_pan_left keeps its default"},
        {"key_escape = Escape,",
         "s.ini:2: key_escape needs key names separated by commas, not 'Escape,'; key_escape "
         "keeps its default"},
        {"mouse_fire = Left",
         "s.ini:2: unknown mouse button 'Left' for mouse_fire; mouse_fire keeps its default"},
        {"pad_fire = MouseLeft",
         "s.ini:2: unknown controller button 'MouseLeft' for pad_fire; pad_fire keeps its "
         "default"},
        // Two jobs on one key: the binding given later goes back to its default.
        {"key_pan_left = Escape",
         "s.ini:2: Escape is bound to both key_escape and key_pan_left; key_pan_left keeps its "
         "default"},
        {"pad_back = A",
         "s.ini:2: A is bound to both pad_fire and pad_back; pad_back keeps its default"},
    };
    // A default-constructed Settings is the yardstick, so the checks below follow the defaults
    // when these are changed.
    const Settings defaults;
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const SettingsFile file =
            Parse(std::string("loudness = 70\n") + c.line + "\nmouse_speed = 3\n", &problems);
        // This has to be an ASSERT because problems[0] is read next. It leaves the whole test, so
        // the rows after a failing one are not run.
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_EQ(problems[0], c.message);
        // The rest applies; the bad setting keeps its default (loudness its
        // first line's 70).
        const Settings& s = file.settings();
        EXPECT_EQ(s.loudness, 70) << c.line;
        EXPECT_EQ(s.mouseSpeed, 3) << c.line;
        // These settings are compared for every row, not just for the one that names them, so a
        // bad line that spills over into another setting is noticed too.
        EXPECT_EQ(s.bindings.keyPanLeft, defaults.bindings.keyPanLeft) << c.line;
        EXPECT_EQ(s.bindings.keyEscape, defaults.bindings.keyEscape) << c.line;
        EXPECT_EQ(s.bindings.padBack, defaults.bindings.padBack) << c.line;
        EXPECT_EQ(s.bindings.mouseFire, defaults.bindings.mouseFire) << c.line;
        EXPECT_EQ(s.stickSpeed, defaults.stickSpeed) << c.line;
        EXPECT_EQ(s.windowed, false) << c.line;
    }
}

// A bad line after a good one for the same setting leaves the good one's
// value, and the message says so.
TEST(SettingsFileTest, ABadLineAfterAGoodOneSaysWhatIsKept) {
    // Here a row is a complete file, since the number and position of the earlier good lines are
    // what changes.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"mouse_speed = 2\nmouse_speed = 20\n",
         "s.ini:2: mouse_speed needs a number from 0.1 to 10, not '20'; mouse_speed keeps 2 "
         "from line 1"},
        {"key_pan_left = A, Left\n# mine\nkey_pan_left = Foo\n",
         "s.ini:3: unknown key 'Foo' for key_pan_left; key_pan_left keeps A, Left from line 1"},
        {"crosshair = high-contrast\ncrosshair = normal\ncrosshair = blue\n",
         "s.ini:3: crosshair needs normal or high-contrast, not 'blue'; crosshair keeps normal "
         "from line 2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const SettingsFile file = Parse(c.text, &problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0], c.message);
        // The setting's name is what stands before the first space, so "mouse_speed = 2" gives
        // "mouse_speed". The rows therefore need a space before their first equals sign.
        const std::string name = std::string(c.text).substr(0, std::string(c.text).find(' '));
        // This ties the message to the parsed state: the text between "keeps" and "from" must be
        // the value that values() reports. For key_pan_left that is the whole list "A, Left".
        for (const auto& [setting, value] : file.values()) {
            if (setting == name) {
                EXPECT_NE(std::string(c.message).find(" keeps " + value + " from"),
                          std::string::npos)
                    << "the message names the value that stays: " << value;
            }
        }
    }
}

// Text quoted from the file shows control characters and what is not UTF-8
// escaped, keeps the rest (accents too), and stops after 40 characters.
TEST(SettingsFileTest, QuotedTextIsEscaped) {
    struct Case {
        std::string value, shown;
    };
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // written in one piece, \x9b followed by 1 would be read as \x9b1. In the last row the limit
    // counts characters of the file and not of the output: 30 letters and 10 control characters
    // make 40, though each control character is shown four wide.
    const Case cases[] = {
        {"\x1b[31mred", "\\x1b[31mred"},
        {"a\tb\x7f", "a\\x09b\\x7f"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc0\xaf", "\\xc0\\xaf"},          // an overlong slash
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a surrogate
        {"\xc2\x9b"
         "1m",
         "\\xc2\\x9b"
         "1m"},                       // a C1 control character
        {"x\xe2\x82", "x\\xe2\\x82"}, // cut short
        {"Gr\xc3\xbcn \xe2\x82\xac", "Gr\xc3\xbcn \xe2\x82\xac"},
        {std::string(30, 'a') + std::string(20, '\x01'),
         std::string(30, 'a') + "\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01..."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        // The display setting accepts only two words, so every value of the table is refused and
        // comes back quoted in the message.
        Parse("display = " + c.value + "\n", &problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], "s.ini:1: display needs fullscreen or window, not '" + c.shown +
                                   "'; display keeps its default");
    }
    // Forty characters, not forty bytes.
    std::string accents;
    // Each accented letter takes two bytes, so 45 of them are 90 bytes. The first 40 characters
    // end at byte 80, which is the length compared below.
    for (int i = 0; i < 45; ++i)
        accents += "\xc3\xa9";
    EXPECT_EQ(standin::Shown(accents), accents.substr(0, 80) + "...");
}

// Whatever the file holds, it is read without harm, a message quotes at most
// 40 of its characters with no control character, and a rewrite keeps every
// byte of the other lines.
TEST(SettingsFileTest, OddFilesAreReadSafelyAndKeptByteForByte) {
    // The two rows with NUL bytes pass their length, as a plain literal would end at the first
    // NUL. The first counts 9 bytes up to the equals sign, a carriage return, three NULs and five
    // more, 18 in all. The 15 of the second takes in the literal's own closing NUL after the
    // newline.
    const std::string odd[] = {
        "",
        "\n\n",
        "loudness = 50\r\ndisplay = window\r\n",
        "=\n = \n==\n",
        std::string("display =\r\0\0\0 Wid/", 18),
        std::string("loud\0ness = 5\n", 15),
        "key_pan_left = \x1b[31mred\n",
        "mouse_speed = " + std::string(5000, '9') + "\n",
        "display = fullscreen",
        "\xef\xbb\xbf# a byte order mark\ncrosshair = high-contrast\n",
        "key_escape = \xff\xc0\xaf, \xc2\x9b"
        "1m\n",
        "unknown\xe2\x82 = 1\n",
    };
    for (const std::string& text : odd) {
        std::vector<std::string> problems;
        SettingsFile file = Parse(text, &problems);
        // Before any change the text must come back exactly as given, with its NULs, its carriage
        // returns and a missing last newline.
        EXPECT_EQ(file.text(), text);
        for (const std::string& problem : problems) {
            // The row with 5000 nines is the one that would break this bound if the quoted value
            // were not cut.
            EXPECT_LT(problem.size(), 200u) << problem;
            EXPECT_TRUE(PrintableUtf8(problem)) << problem;
        }
        // The change is checked twice, in the settings held in memory and by parsing the new text.
        // The second shows that the value also reached the file's text, and in a form that reads
        // back, even amid broken lines.
        file.set("display", "window");
        EXPECT_TRUE(file.settings().windowed);
        EXPECT_EQ(Parse(file.text(), nullptr).settings().windowed, true) << file.text();
    }
    // A byte order mark before the first line is no fault.
    std::vector<std::string> problems;
    // If the mark were taken as part of the name, this line would be reported as an unknown
    // setting and loudness would not become 5.
    EXPECT_TRUE(Parse("\xef\xbb\xbf"
                      "loudness = 5\n",
                      &problems)
                    .settings()
                    .loudness == 5);
    EXPECT_TRUE(problems.empty());
    // Windows line ends stay where they were.
    SettingsFile crlf = Parse("loudness = 50\r\ndisplay = fullscreen\r\n", nullptr);
    // The carriage return belongs to the line end and not to the value: only "fullscreen" is
    // replaced, and \r\n still follows "window".
    crlf.set("display", "window");
    EXPECT_EQ(crlf.text(), "loudness = 50\r\ndisplay = window\r\n");
}

TEST(SettingsFileTest, SwappedBindingsAreNoConflict) {
    std::vector<std::string> problems;
    const SettingsFile file = Parse("key_pan_left = Right\nkey_pan_right = Left\n"
                                    "pad_fire = B\npad_back = A\n",
                                    &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(file.settings().bindings.keyPanLeft, (std::vector<uint8_t>{DIK_RIGHT}));
    EXPECT_EQ(file.settings().bindings.keyPanRight, (std::vector<uint8_t>{DIK_LEFT}));
    EXPECT_EQ(file.settings().bindings.padFire, (std::vector<PadButton>{PadButton::B}));
}

TEST(SettingsFileTest, ARewriteChangesOnlyTheValueOfItsLine) {
    // The text holds what a rewrite could easily lose: a setting the program does not know, an
    // empty line, uneven spaces, a comment after the value, and a last line without a newline.
    const std::string text = "# mine\n"
                             "loudness = 30\n"
                             "favourite_colour = green\n"
                             "\n"
                             "display   =  fullscreen   # Alt+Enter changes this\n"
                             "mouse_speed = 2";
    SettingsFile file = Parse(text, nullptr);
    file.set("display", "window");
    EXPECT_EQ(file.text(), "# mine\n"
                           "loudness = 30\n"
                           "favourite_colour = green\n"
                           "\n"
                           "display   =  window   # Alt+Enter changes this\n"
                           "mouse_speed = 2");
    EXPECT_TRUE(file.settings().windowed);
    // A setting without a line gets one at the end.
    SettingsFile other = Parse("loudness = 30", nullptr);
    // The only line has no newline, so one must be added before the new setting. Without it the
    // text would run together as "loudness = 30display = window".
    other.set("display", "window");
    EXPECT_EQ(other.text(), "loudness = 30\ndisplay = window\n");
}

TEST(SettingsFileTest, TheDefaultTextReadsAsTheDefaults) {
    std::vector<std::string> problems;
    const std::string text = SettingsFile::DefaultText();
    const SettingsFile file = Parse(text, &problems);
    EXPECT_TRUE(problems.empty());
    const Settings defaults;
    // This holds the default text and the parser's list of settings together. A setting that
    // values() reports but that has no line in the default text gives lineOf zero and fails here,
    // and so does a line whose written value differs from the parsed one.
    for (const auto& [name, value] : file.values()) {
        EXPECT_NE(file.lineOf(name), 0) << name << " has a line of its own";
        EXPECT_NE(text.find(name + " = " + value + "\n"), std::string::npos) << name;
    }
    EXPECT_EQ(file.settings().bindings.padFire, defaults.bindings.padFire);
    // A fixed number, unlike the comparison above it, so changing this default makes the test
    // fail.
    EXPECT_EQ(file.settings().loudness, 100);
}

TEST(SettingsPathTest, FollowsXdg) {
    // The arguments are the configuration folder and the home folder. An absolute first one wins;
    // otherwise .config under the home folder is used.
    EXPECT_EQ(standin::DefaultSettingsPath("/x/cfg", "/home/p"), "/x/cfg/kastellon/settings.ini");
    EXPECT_EQ(standin::DefaultSettingsPath(nullptr, "/home/p"),
              "/home/p/.config/kastellon/settings.ini");
    // A relative XDG_CONFIG_HOME is not a configuration folder.
    EXPECT_EQ(standin::DefaultSettingsPath("cfg", "/home/p"),
              "/home/p/.config/kastellon/settings.ini");
    // With neither folder known there is no place for the file, and the result is an empty path
    // and not a relative one.
    EXPECT_EQ(standin::DefaultSettingsPath(nullptr, nullptr), "");
}

// Gives each test a new empty folder of its own, so the tests can create, link and list files
// without meeting one another's.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal. The folder's name is copied only after the call
        // has succeeded.
        char pattern[] = "/tmp/kastellon-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    // Runs after a failed test as well. The owner's rights are restored first, since entries
    // cannot be removed from a folder without write permission. The overloads with an error code
    // keep a failed clean-up from throwing.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison and not as an error of its own.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary stream is flushed and closed at the end of the statement, so the whole text is
    // on disk before a store opens it. It replaces earlier contents and creates no folders.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    }
    // Lists folders as well as files, relative to the test's folder. Directory iteration has no
    // fixed order, so the names are sorted to make them comparable with a literal list.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
            names.push_back(entry.path().lexically_relative(folder_).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string folder_;
};

TEST_F(SettingsStoreTest, TheFirstRunWritesTheDefaultsIntoNewFolders) {
    // Neither "a" nor "kastellon" exists yet, so the constructor has to make two levels of folders
    // before it can write the file.
    const std::string path = folder_ + "/a/kastellon/settings.ini";
    std::vector<std::string> problems;
    SettingsStore store(path, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(Read(path), SettingsFile::DefaultText());
    // The exact list also shows that no temporary file stays behind after the first write.
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"a", "a/kastellon", "a/kastellon/settings.ini"}));
}

TEST_F(SettingsStoreTest, AChangeKeepsWhatThePlayerWroteMeanwhile) {
    const std::string path = folder_ + "/settings.ini";
    Write(path, "# mine\ndisplay = fullscreen\n");
    std::vector<std::string> problems;
    SettingsStore store(path, &problems);
    // The file changes after the store has read it. The change below must therefore start from the
    // text now on disk: writing out the copy read at construction would drop the loudness line.
    Write(path, "# mine\ndisplay = fullscreen\nloudness = 20 # edited while playing\n");
    std::string problem;
    ASSERT_TRUE(store.change("display", "window", &problem)) << problem;
    EXPECT_EQ(Read(path), "# mine\ndisplay = window\nloudness = 20 # edited while playing\n");
    // No temporary file is left beside it.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"settings.ini"}));
}

// A change is written into a new file that is renamed over the old one: a
// second name of the old file (a hard link, as a backup tool may keep)
// still holds the old text, whole, and the name holds a new file.
TEST_F(SettingsStoreTest, AChangeIsANewFileRenamedOverTheOld) {
    const std::string path = folder_ + "/settings.ini", second = folder_ + "/backup.ini";
    const std::string old = "# mine\ndisplay = fullscreen\nloudness = 20\n";
    Write(path, old);
    // From here both names lead to the same inode. Writing in place would show through both, while
    // a rename parts them.
    std::filesystem::create_hard_link(path, second);
    // Returns the file's identity, not its contents. The braces zero the structure, so a failed
    // stat gives 0 and not a random number.
    const auto inode = [](const std::string& file) {
        struct stat info {};
        EXPECT_EQ(stat(file.c_str(), &info), 0) << file;
        return info.st_ino;
    };
    // Must be taken before the change, as afterwards the path leads to another file.
    const auto before = inode(path);
    std::vector<std::string> problems;
    SettingsStore store(path, &problems);
    std::string problem;
    ASSERT_TRUE(store.change("display", "window", &problem)) << problem;
    EXPECT_EQ(Read(path), "# mine\ndisplay = window\nloudness = 20\n");
    EXPECT_EQ(Read(second), old) << "the old file was written in place";
    // The old inode is still held by the second name, so its number cannot have been given to the
    // new file. That makes the comparison reliable.
    EXPECT_NE(inode(path), before);
    // The old file had two names. The new one has just this one, so nothing else shares its
    // contents.
    EXPECT_EQ(std::filesystem::hard_link_count(path), 1u);
    // Written straight through the helper, the same holds.
    ASSERT_TRUE(standin::WriteFileAtomically(second, "other\n", &problem)) << problem;
    EXPECT_EQ(Read(path), "# mine\ndisplay = window\nloudness = 20\n");
}

TEST_F(SettingsStoreTest, ALinkedFileIsRewrittenWhereItIsAndTheLinkStays) {
    const std::string real = folder_ + "/dotfiles.ini", path = folder_ + "/settings.ini";
    Write(real, "display = fullscreen\n");
    // Renaming a new file over the path itself would replace the link with a plain file, so the
    // write has to go to the link's target.
    std::filesystem::create_symlink(real, path);
    std::vector<std::string> problems;
    SettingsStore store(path, &problems);
    std::string problem;
    ASSERT_TRUE(store.change("display", "window", &problem)) << problem;
    // is_symlink looks at the path itself without following it, so this fails if the link was
    // replaced, even when the text reads correctly.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Read(real), "display = window\n");
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeIsOneLine) {
    // A file where the folder should be: no permission can make that work.
    Write(folder_ + "/kastellon", "not a folder");
    const std::string path = folder_ + "/kastellon/settings.ini";
    std::vector<std::string> problems;
    SettingsStore store(path, &problems);
    ASSERT_EQ(problems.size(), 1u);
    // A path that leads through a plain file fails with "Not a directory", which is different from
    // a missing file. It is therefore reported as a failed read, and no first-run file is
    // attempted.
    EXPECT_EQ(problems[0], "cannot read " + path +
                               " (Not a directory); playing with the "
                               "default settings");
    std::string problem;
    // The refused change must leave the file that stands in the way as it was, and the store goes
    // on with its defaults.
    EXPECT_FALSE(store.change("display", "window", &problem));
    EXPECT_EQ(Read(folder_ + "/kastellon"), "not a folder");
    EXPECT_EQ(store.settings().loudness, 100);
}

// Needs no temporary folder and so uses plain TEST. The suite has a name of its own because
// GoogleTest does not allow TEST and TEST_F in one suite.
TEST(SettingsStoreFolderTest, AFolderThatCannotBeWrittenIsOneLineAndNothingMoreIsTried) {
    // No folder can be made in /proc, whoever runs the test.
    const std::string path = "/proc/kastellon-test/settings.ini";
    std::vector<std::string> problems;
    SettingsStore store(path, &problems);
    ASSERT_EQ(problems.size(), 1u);
    // rfind with position 0 can only match at the start, which makes it a test for a prefix. The
    // system's reason in the middle may vary, so only the two ends of the message are compared.
    EXPECT_EQ(problems[0].rfind("cannot create /proc/kastellon-test: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find("; the settings will not be kept"), std::string::npos);
    std::string problem;
    EXPECT_FALSE(store.change("display", "window", &problem));
    // The constructor has already reported the folder, so the change fails without a second
    // message. A caller can thus get false with an empty text.
    EXPECT_EQ(problem, "");
    EXPECT_EQ(store.settings().loudness, 100);
}

TEST_F(SettingsStoreTest, AFileThatIsAFolderCannotBeRead) {
    const std::string path = folder_ + "/settings.ini";
    // The path exists, so this is not a first run, and the folder must be neither overwritten nor
    // read as an empty file.
    std::filesystem::create_directory(path);
    std::vector<std::string> problems;
    SettingsStore store(path, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "cannot read " + path +
                               " (not a file); playing with the default "
                               "settings");
}

} // namespace
