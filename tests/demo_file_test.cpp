// The demo reader's bounds, field by field; a demo cut inside its last line;
// the writer keeping to what the reader takes and ending with the game
// state's check; and the player telling whether a demo ended as recorded.
#include "standin/demo/demo_reads.h"
#include "standin/demo/demo_file.h"

#include <standin/headless_device.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using standin::Demo;
using standin::InputRecord;

const std::string kHeader = "KASTELLON DEMO\nformat 2\ngame 0.1\nseed 1766000000\noptions window\n";

// Each case is one record line, with fields made of a letter and its values. Where a value is
// followed by x and a number, that number says how often it was read in a row.
TEST(DemoReader, TakesEveryFieldUpToItsBoundsAndNoFurther) {
    struct Case {
        std::string record;
        bool taken;
    };
    // The pairs sit on either side of a bound: 4294967295 is the largest 32-bit value and one more
    // is refused. The limit on repeats holds for the sum of a field's runs, so 500000 + 500000
    // passes and 500000 + 500001 does not.
    const std::vector<Case> cases = {
        {"c0 f1", true},
        {"c1 f0", true},
        {"c2", false}, // 0 or 1: a digit above the bound is refused too
        {"c9", false},
        {"f2", false},
        {"f1x3,0", true},
        {"c10", false},
        {"l4294967295 d4294967295 t4294967295", true},
        {"l4294967296", false},
        {"d4294967296", false},
        {"t4294967296", false},
        {"t01", false}, // no leading zeros
        {"t1x1000000", true},
        {"t1x1000001", false},
        {"t1x0", false},
        {"t1x500000,2x500000", true},
        {"t1x500000,2x500001", false}, // more than a million reads of one kind
        {"k0,255", true},
        {"k256", false},
        {"k5,5", false},
        {"m1000000,-1000000,1", true},
        {"m1000001,0,0", false},
        {"m0,-1000001,0", false},
        {"m0,0,2", false},
        {"m0,0,9", false},
        {"m0,0", false},
        {"-", true},
    };
    for (const Case& c : cases) {
        InputRecord record;
        std::string error;
        EXPECT_EQ(standin::ParseRecord(c.record, &record, &error), c.taken)
            << "\"" << c.record << "\": " << error;
    }
}

TEST(DemoReader, ChecksTheHeaderAndTheEndLine) {
    struct Case {
        std::string text;
        std::string error; // "" when taken
    };
    const std::string records = "c0 f1\n-\n";
    // Both format 1 and format 2 are taken, and so is a header without records. The check after
    // "end" must be exactly 16 digits in lower case, and must be the last line.
    const std::vector<Case> cases = {
        {kHeader + records, ""},
        {"KASTELLON DEMO\nformat 1\ngame 0.1\nseed 1\noptions window\n" + records, ""},
        {"KASTELLON DEMO\nformat 3\ngame 0.1\nseed 1\noptions window\n" + records,
         "the demo is in format version 3; this program reads versions 1 to 2"},
        {"KASTELLON DEMO\nformat 2\ngame 0.1 built by hand\nseed 1\noptions window\n" + records,
         ""},
        {"KASTELLON DEMO\nformat 2\ngame " + std::string(64, 'v') + "\nseed 1\noptions window\n",
         ""},
        {"KASTELLON DEMO\nformat 2\ngame " + std::string(65, 'v') + "\nseed 1\noptions window\n",
         "line 3: the game version is not up to 64 printable characters"},
        {"KASTELLON DEMO\nformat 2\ngame 0.1\tx\nseed 1\noptions window\n",
         "line 3: the game version is not up to 64 printable characters"},
        {kHeader + records + "end 96f04f81ff7c9ec6\n", ""},
        {kHeader + records + "end 96F04F81FF7C9EC6\n",
         "line 8: the \"end\" line does not hold 16 hexadecimal digits"},
        {kHeader + records + "end 96f0\n",
         "line 8: the \"end\" line does not hold 16 hexadecimal digits"},
        {kHeader + records + "end\n",
         "line 8: the \"end\" line does not hold 16 hexadecimal digits"},
        {kHeader + records + "end 96f04f81ff7c9ec6\nc0\n", "line 9: a line after the \"end\" line"},
        // Cut inside the last record's line: refused, not played short of it.
        {kHeader + "c0 f1\nc0 f", "line 7: the last record is cut short (no end of line)"},
    };
    for (const Case& c : cases) {
        Demo demo;
        std::string error;
        const bool taken = standin::ParseDemo(c.text, &demo, &error);
        EXPECT_EQ(taken, c.error.empty()) << c.text << "\nsaid: " << error;
        // The message is compared for refused texts only, and in full, since it tells the user
        // which line is wrong.
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error) << c.text;
        }
    }
    Demo demo;
    std::string error;
    // Parsed again to look at the contents: the "end" line fills endState and does not count as a
    // third record.
    ASSERT_TRUE(standin::ParseDemo(kHeader + records + "end 96f04f81ff7c9ec6\n", &demo, &error));
    EXPECT_EQ(demo.records.size(), 2u);
    EXPECT_EQ(demo.endState, "96f04f81ff7c9ec6");
}

TEST(DemoWriter, EndsWithTheStateAndReadsBack) {
    const std::string path = testing::TempDir() + "demo_writer_end.kdemo";
    // Removes what an earlier run may have left, so the file read below is the one written here.
    std::remove(path.c_str());
    standin::DemoWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(path, {"0.1 by hand", 7, false}, &error)) << error;
    InputRecord record;
    // Each pair is a value and how often it was read in a row, here 1 read three times.
    record.focus = {{1, 3}};
    record.mice = {standin::MouseRead{4, -5, true}};
    ASSERT_TRUE(writer.add(record));
    ASSERT_TRUE(writer.finish("0123456789abcdef", &error)) << error;

    Demo demo;
    // The file is read under its final name only after finish has succeeded.
    ASSERT_TRUE(standin::ReadDemoFile(path, &demo, &error)) << error;
    EXPECT_EQ(demo.header.gameVersion, "0.1 by hand");
    ASSERT_EQ(demo.records.size(), 1u);
    // The whole record is compared, so a field lost or changed on the way to the file and back
    // would show.
    EXPECT_TRUE(demo.records[0] == record);
    EXPECT_EQ(demo.endState, "0123456789abcdef");
    std::remove(path.c_str());
}

// The writer shares the reader's limits. A refused record ends the recording, but what came before
// it stays playable in the file with .part added to its name.
TEST(DemoWriter, RefusesARecordItsReaderWouldRefuse) {
    struct Case {
        std::string name;
        InputRecord record;
        std::string fault;
    };
    InputRecord manyClockReads;
    // 600000 + 400001 is 1000001 reads, one above the limit, although neither run alone exceeds
    // it.
    manyClockReads.tickSteps = {{1, 600000}, {2, 400001}};
    InputRecord longLine;
    // Each read needs at least 19 characters, "-1000000,-1000000,1", so 7000 of them take 133000,
    // well over 65536. The number of reads is far below a million, so only the line length can be
    // at fault.
    for (int i = 0; i < 7000; ++i)
        longLine.mice.push_back(standin::MouseRead{-1000000, -1000000, true});
    InputRecord manyKeyboards;
    manyKeyboards.keyboards.resize(1000001);
    const std::vector<Case> cases = {
        {"a million and one clock reads", manyClockReads,
         "a pass read the same thing more than 1000000 times"},
        {"a line over 64 KiB", longLine, "a pass read more than a line of 65536 bytes holds"},
        {"a million and one keyboard reads", manyKeyboards,
         "a pass read the same thing more than 1000000 times"},
    };
    for (const Case& c : cases) {
        const std::string path = testing::TempDir() + "demo_writer_limit.kdemo";
        std::remove(path.c_str());
        std::remove((path + ".part").c_str());
        standin::DemoWriter writer;
        std::string error;
        ASSERT_TRUE(writer.open(path, {"0.1", 7, true}, &error)) << error;
        // An empty record is valid, and it gives the kept file something to hold when the next one
        // is refused.
        ASSERT_TRUE(writer.add(InputRecord()));
        EXPECT_FALSE(writer.add(c.record)) << c.name;
        EXPECT_FALSE(writer.add(InputRecord())) << c.name << ": nothing is written after it";
        // finish must fail too, and it is what hands over the reason: the message names the .part
        // file and the first fault.
        EXPECT_FALSE(writer.finish("0123456789abcdef", &error)) << c.name;
        EXPECT_EQ(error, path + ".part: " + c.fault + "; the recording so far is kept there");
        // What was kept plays: the records before the refused one, no end.
        Demo demo;
        ASSERT_TRUE(standin::ReadDemoFile(path + ".part", &demo, &error)) << c.name << error;
        EXPECT_EQ(demo.records.size(), 1u) << c.name;
        // No end state may be written, because the recording did not reach the end of its game.
        EXPECT_EQ(demo.endState, "") << c.name;
        std::remove((path + ".part").c_str());
    }
}

// The recorded and the present end state are compared only when the demo was played to its last
// pass and has a recorded state. In the other cases the summary gives the final state without a
// verdict.
TEST(DemoPlayer, SaysWhetherTheGameEndedAsRecorded) {
    struct Case {
        std::string recordedEnd;
        int played; // passes played before the summary
        bool stopped;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"0123456789abcdef", 2, false,
         "playback: 2 of 2 passes played; final state 0123456789abcdef, ended as recorded"},
        {"fedcba9876543210", 2, false,
         "playback: 2 of 2 passes played; final state 0123456789abcdef, ended elsewhere: "
         "recorded fedcba9876543210, now 0123456789abcdef"},
        {"", 2, false, "playback: 2 of 2 passes played; final state 0123456789abcdef"},
        {"fedcba9876543210", 1, true,
         "playback: stopped after 1 of 2 passes; final state 0123456789abcdef"},
        // The game never ran (no display): nothing is claimed of its end.
        {"fedcba9876543210", 0, false,
         "playback: 0 of 2 passes played; final state 0123456789abcdef"},
    };
    for (const Case& c : cases) {
        Demo demo;
        // Three records make two passes in the summary, which is why playing two counts as
        // complete.
        demo.records.resize(3);
        demo.endState = c.recordedEnd;
        standin::HeadlessDevice headless;
        standin::DemoPlayer player(headless, demo, standin::Pace::Unpaced);
        // One call to pumpEvents plays one pass; with played at 0 the summary is asked for before
        // the demo has begun.
        for (int pass = 0; pass < c.played; ++pass)
            player.pumpEvents();
        if (c.stopped)
            player.stop();
        EXPECT_EQ(player.summary(false, "0123456789abcdef"), c.line);
    }
}

} // namespace
