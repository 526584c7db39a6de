// The table of player choices: a new Settings holds every row's default,
// every row reads back what it writes, the README shows the table as it is, and
// the device's own keys are read from it.
#include "standin/settings/settings.h"

#include <dinput.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using standin::Choice;
using standin::ChoiceKind;
using standin::Choices;
using standin::Settings;

// Walks the table twice over for each row: its default must match a fresh Settings, and reading
// that default as text must bring changed settings back to it.
TEST(ChoicesTest, EveryRowIsNamedOnceAndANewSettingsHoldsItsDefault) {
    const Settings defaults;
    std::set<std::string> names;
    for (const Choice& choice : Choices()) {
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(choice.name).second) << choice.name << " twice";
        EXPECT_STRNE(choice.help, "") << choice.name;
        // Rows that are not in the settings file are fixed key chords. They have no value to read
        // back, so the check is that their text gives at least one chord.
        if (!standin::InFile(choice)) {
            EXPECT_FALSE(standin::ChordsOf(choice).empty()) << choice.name << ": no key chord";
            continue;
        }
        EXPECT_EQ(standin::ChoiceValue(choice, defaults), choice.defaultValue) << choice.name;
        // Read into changed settings, the default comes back.
        Settings changed;
        // These fields are moved off their defaults first, so that for their rows a read that did
        // nothing would be noticed.
        changed.loudness = 3;
        changed.windowed = true;
        changed.bindings.keyPanLeft.clear();
        changed.bindings.padFire.clear();
        // ReadChoice returns an empty string on success and a message otherwise; the tests rely on
        // this throughout.
        EXPECT_EQ(standin::ReadChoice(choice, choice.defaultValue, changed), "") << choice.name;
        EXPECT_EQ(standin::ChoiceValue(choice, changed), choice.defaultValue) << choice.name;
    }
}

// A number's range is what the file takes: its ends are read, one step
// beyond them is refused.
TEST(ChoicesTest, NumbersTakeTheirRangeAndNothingBeyond) {
    for (const Choice& choice : Choices()) {
        if (choice.kind != ChoiceKind::WholeNumber && choice.kind != ChoiceKind::Number)
            continue;
        Settings settings;
        // Prints a number as a stream does by default, so a whole 5 is "5" and not "5.0".
        // ChoiceValue has to produce the same form.
        auto text = [](double value) {
            std::ostringstream out;
            out << value;
            return out.str();
        };
        EXPECT_EQ(standin::ReadChoice(choice, text(choice.low), settings), "") << choice.name;
        EXPECT_EQ(standin::ChoiceValue(choice, settings), text(choice.low)) << choice.name;
        EXPECT_EQ(standin::ReadChoice(choice, text(choice.high), settings), "") << choice.name;
        // If high were 100 and step 5, then 100 would be taken and 105 refused with a message.
        EXPECT_NE(standin::ReadChoice(choice, text(choice.high + choice.step), settings), "")
            << choice.name;
        // Still the upper end: the refused value must not have changed the setting.
        EXPECT_EQ(standin::ChoiceValue(choice, settings), text(choice.high)) << choice.name;
        EXPECT_GT(choice.step, 0) << choice.name;
    }
}

TEST(ChoicesTest, TheReadmeShowsTheTableAsItIs) {
    std::ifstream in(KASTELLON_SOURCE_DIR "/README.md");
    std::stringstream text;
    // If the file cannot be opened the text stays empty, and the search for the table heading
    // below fails with its message.
    text << in.rdbuf();
    const std::string readme = text.str(), table = standin::ChoicesReadmeTable();
    const size_t at = readme.find("| Setting | Default |");
    ASSERT_NE(at, std::string::npos) << "the README has no settings table";
    // The table ends at the first blank line. Adding 1 to the length keeps the newline that closes
    // the last row, which the generated table has as well.
    const size_t end = readme.find("\n\n", at);
    EXPECT_EQ(readme.substr(at, end - at + 1), table)
        << "print the table with kastellon-choices --readme";
}

TEST(ChoicesTest, ThePageAndTheHelpNameEveryRow) {
    const std::string page = standin::ChoicesPageScript();
    const std::string help = standin::ChoicesControlsHelp(standin::Settings());
    for (const Choice& choice : Choices()) {
        // Looks for the opening of the row's object in the page's text, so the name must be its
        // first member and the spacing must match exactly.
        EXPECT_NE(page.find("{\"name\": \"" + std::string(choice.name) + "\""), std::string::npos)
            << choice.name;
        // Words and numbers are left out; the other kinds are bound to keys or buttons, and the
        // help must show their default followed by a space.
        if (choice.kind != ChoiceKind::Words && choice.kind != ChoiceKind::WholeNumber &&
            choice.kind != ChoiceKind::Number) {
            EXPECT_NE(help.find(std::string(choice.defaultValue) + " "), std::string::npos)
                << choice.name;
        }
    }
    // --help names the player's own bindings.
    standin::Settings rebound;
    // Rebinding must replace the old button in the help, so the new name has to appear and the
    // former one must be gone.
    ASSERT_EQ(standin::ReadChoice(*standin::FindChoice("mouse_fire"), "MouseRight", rebound), "");
    const std::string reboundHelp = standin::ChoicesControlsHelp(rebound);
    EXPECT_NE(reboundHelp.find("  MouseRight "), std::string::npos) << reboundHelp;
    EXPECT_EQ(reboundHelp.find("  MouseLeft "), std::string::npos) << reboundHelp;
    EXPECT_EQ(page.front(), '[');
    EXPECT_EQ(page.back(), ']');
}

// The notes the file and the page show under the mouse's and the
// controller's headings name every button a row takes, and the page gets
// the list itself for its choices.
TEST(ChoicesTest, TheButtonNotesAndListsNameEveryButton) {
    const std::string page = standin::ChoicesPageScript();
    const struct {
        const char* group;
        const char* row;
        std::vector<std::string> names;
    } cases[] = {
        {"Mouse", "mouse_fire", standin::MouseButtonNames()},
        {"Game controller", "pad_fire", standin::PadButtonNames()},
    };
    for (const auto& c : cases) {
        std::string note;
        // The note stays empty if no group has this name, and then the first button looked for
        // already fails.
        for (const standin::ChoiceGroupRow& group : standin::ChoiceGroups())
            if (std::string(group.name) == c.group)
                note = group.note;
        std::string list;
        for (const std::string& name : c.names) {
            // The loop variable is a reference, so comparing addresses finds the last name. For
            // buttons A and B the note must contain " A," and " B.", which also fixes that B
            // closes the list.
            EXPECT_NE(note.find(" " + name + (&name == &c.names.back() ? "." : ",")),
                      std::string::npos)
                << c.group << "'s note leaves out " << name << ": " << note;
            // Builds the same list as the page writes it: A and B become "A", "B" with the quotes
            // included.
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
        }
        const size_t row = page.find("{\"name\": \"" + std::string(c.row) + "\"");
        ASSERT_NE(row, std::string::npos) << c.row;
        // Both searches start at the row. Comparing their positions keeps a matching list that
        // belongs to a later row from counting for this one.
        EXPECT_EQ(page.find("\"inputs\": [" + list + "]", row), page.find("\"inputs\"", row))
            << c.row << " does not list every button for the page";
    }
}

TEST(ChoicesTest, KeyChordsAreReadFromTheirNames) {
    // A copy of the row, so the texts tried below do not alter the table itself.
    Choice chord = *standin::FindChoice("switch_display");
    const std::vector<standin::KeyChord> display = standin::ChordsOf(chord);
    ASSERT_EQ(display.size(), 1u);
    EXPECT_EQ(display[0].key, DIK_RETURN);
    EXPECT_TRUE(display[0].alt);
    EXPECT_FALSE(display[0].ctrl || display[0].shift);
    // A comma separates chords and a plus joins modifiers to their key. The chords come back in
    // written order, and F11 stands without modifiers.
    chord.defaultValue = "Ctrl+Shift+F, F11";
    const std::vector<standin::KeyChord> two = standin::ChordsOf(chord);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two[0].ctrl && two[0].shift && !two[0].alt);
    EXPECT_EQ(two[0].key, DIK_F);
    EXPECT_EQ(two[1].key, DIK_F11);
    // An unknown modifier, an unknown key, a missing key and an empty text each give no chord at
    // all, not a partly filled one.
    for (const char* bad : {"Hyper+Return", "Alt+Nothing", "Alt+", ""}) {
        chord.defaultValue = bad;
        EXPECT_TRUE(standin::ChordsOf(chord).empty()) << bad;
    }
}

} // namespace
