// The screens' words for the player in front of the game: the text for each
// kind of input and for rebound controls, the lines drawn with the
// generator's glyph sheets matching the generator's own lettering, the
// pictures left exactly as their files while the words are the pictures'
// own, and damaged word files refused with one line.
#include "screen_support.h"
#include "support.h"

#include "standin/devices/sdl/shown_words.h"
#include "standin/input/bindings.h"
#include "standin/settings/choices.h"
#include "standin/words/screen_words.h"
#include "standin/words/word_painter.h"

#include <bitmap_util.h>
#include <ddraw.h>
#include <dinput.h>
#include <standin/surface_access.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using standin::Bindings;
using standin::InputKind;
using standin::MouseButton;
using standin::PadButton;
using standin::ScreenWords;

// Starts from the default bindings and replaces eight of them, so a binding not named here keeps
// its default. Mouse, key and pad bindings are changed together, which lets one set serve the
// tests of each kind of input.
Bindings Rebound() {
    Bindings b = standin::Settings().bindings;
    b.mouseFire = {MouseButton::Right};
    b.keyPanLeft = {DIK_A};
    b.keyPanRight = {DIK_D};
    b.keyEscape = {DIK_Q};
    b.padFire = {PadButton::X};
    b.padPanLeft = {PadButton::DpadLeft};
    b.padPanRight = {PadButton::DpadRight};
    b.padBack = {PadButton::Y};
    return b;
}

TEST(ScreenWords, NameWhatThePlayerUsesWithTheirBindings) {
    // One row holds an input kind with its bindings and the exact words due for them. The fields
    // pan, fire and back are compared with the entries key1, key3 and key4.
    struct Case {
        const char* name;
        InputKind kind;
        Bindings bindings;
        // An expected text may hold several forms parted by '|', the longest first, as in "A and
        // D|A/D". The choice between them is made later, when the width of the line is known.
        const char *hint, *end, *pan, *fire, *back;
    };
    // The default mouse row ends with plain "Click to end the game.", while the rebound one has to
    // name the right button. The touch row gets the rebound set on purpose: its words name no key
    // or button, so the bindings must not show in them.
    const Case cases[] = {
        {"mouse and keys", InputKind::MouseKeys, standin::Settings().bindings,
         "Point at a button and click the left mouse button", "Click to end the game.",
         "Arrow keys", "Left button", "Escape"},
        {"rebound mouse and keys", InputKind::MouseKeys, Rebound(),
         "Point at a button and click the right mouse button",
         "Click the right mouse button to end the game.", "A and D|A/D", "Right button", "Q"},
        {"touch", InputKind::Touch, Rebound(), "Tap a button", "Tap to end the game.",
         "Pan buttons", "Lifting it", "Menu button"},
        {"controller", InputKind::Pad, standin::Settings().bindings,
         "Point with the left stick and press A", "Press A to end the game.", "Shoulders", "A",
         "B"},
        {"rebound controller", InputKind::Pad, Rebound(), "Point with the left stick and press X",
         "Press X to end the game.", "D-pad", "X", "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenWords words = standin::WordsFor(c.kind, c.bindings);
        EXPECT_EQ(words.at("hint"), c.hint);
        EXPECT_EQ(words.at("end"), c.end);
        EXPECT_EQ(words.at("key1"), c.pan);
        EXPECT_EQ(words.at("key3"), c.fire);
        EXPECT_EQ(words.at("key4"), c.back);
        // This text says what the control does, not which control it is, so it is the same for
        // every row.
        EXPECT_EQ(words.at("does3"), "fires a shot");
    }
}

TEST(ScreenWords, EventsTellTheKindOfInput) {
    // The empty braces zero each event, so a field not set below reads as 0. The plain mouse event
    // therefore has device id 0, which differs from SDL_TOUCH_MOUSEID.
    SDL_Event key{}, touchMouse{}, mouse{}, finger{}, nudge{}, stick{}, button{};
    key.type = SDL_KEYDOWN;
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    // SDL gives this id to mouse events it makes out of touches. They must yield no kind at all,
    // or a tap would count as mouse use as well as touch.
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.type = SDL_MOUSEBUTTONDOWN;
    finger.type = SDL_FINGERDOWN;
    nudge.type = stick.type = SDL_CONTROLLERAXISMOTION;
    // Axis values run from -32768 to 32767, so 3000 is about 9 percent of the way and must not
    // count as using the pad. The stick below is at about 92 percent, and its negative sign shows
    // that the distance counts, not the direction.
    nudge.caxis.value = 3000;
    stick.caxis.value = -30000;
    button.type = SDL_CONTROLLERBUTTONDOWN;
    EXPECT_EQ(standin::InputKindOf(key), InputKind::MouseKeys);
    EXPECT_EQ(standin::InputKindOf(touchMouse), std::nullopt);
    EXPECT_EQ(standin::InputKindOf(mouse), InputKind::MouseKeys);
    EXPECT_EQ(standin::InputKindOf(finger), InputKind::Touch);
    EXPECT_EQ(standin::InputKindOf(nudge), std::nullopt);
    EXPECT_EQ(standin::InputKindOf(stick), InputKind::Pad);
    EXPECT_EQ(standin::InputKindOf(button), InputKind::Pad);
}

// The generated screens, loaded as the game loads them.
class ScreenWordsDrawn : public GameTest {
  protected:
    // The file names in these tests are relative, so the working directory must be the run
    // directory before anything is loaded. Without the generated words the test is skipped, not
    // failed; directDraw then stays null.
    void SetUp() override {
        GameTest::SetUp();
        if (chdir(KASTELLON_RUN_DIR) != 0 || access("Bilder/Worte", F_OK) != 0)
            GTEST_SKIP() << "no generated data in " << KASTELLON_RUN_DIR;
        ASSERT_EQ(DirectDrawCreate(NULL, &directDraw, NULL), DD_OK);
    }
    // GoogleTest runs this after a skipped or failed SetUp too, hence the null check on
    // directDraw. The surfaces are released before the object that created them.
    void TearDown() override {
        for (LPDIRECTDRAWSURFACE s : loaded)
            s->Release();
        if (directDraw)
            directDraw->Release();
        GameTest::TearDown();
    }
    // The fixture keeps the surface and releases it in TearDown, so a test must not release it
    // itself. A failed load is recorded and null returned, because a fatal assertion cannot be
    // used in a function that returns a value; callers check for null before going on.
    LPDIRECTDRAWSURFACE Load(const std::string& name) {
        LPDIRECTDRAWSURFACE s = LoadBitmapSurface(directDraw, name.c_str(), 0, 0);
        EXPECT_NE(s, nullptr) << name;
        if (s)
            loaded.push_back(s);
        return s;
    }
    // Copies the picture row by row without the padding between rows, so pixel (x, y) is at y *
    // width + x whatever the pitch. The result is a snapshot that later painting on the surface
    // does not change.
    static std::vector<uint16_t> Pixels(LPDIRECTDRAWSURFACE s) {
        const standin::SurfacePixels p = standin::PixelsOf(s);
        std::vector<uint16_t> out;
        for (int y = 0; y < p.height; y++)
            out.insert(out.end(), p.pixels + static_cast<size_t>(y) * p.pitch,
                       p.pixels + static_cast<size_t>(y) * p.pitch + p.width);
        return out;
    }
    LPDIRECTDRAW directDraw = nullptr;
    std::vector<LPDIRECTDRAWSURFACE> loaded;
};

// Set with the glyph sheets, the default words come out as the generator
// lettered them: the same ink in the same places, in the same colours.
TEST_F(ScreenWordsDrawn, GlyphSheetsSetTheLinesAsTheGeneratorDrewThem) {
    for (const char* screen : {"Hauptbild", "Anleitung", "Credits"}) {
        SCOPED_TRACE(screen);
        const std::string file = std::string("Bilder/Haupt/") + screen + ".bmp";
        LPDIRECTDRAWSURFACE picture = Load(file);
        ASSERT_NE(picture, nullptr);
        // Taken before any painting, this is the generator's own lettering, against which the
        // painted words are measured.
        const std::vector<uint16_t> own = Pixels(picture);
        standin::WordPainter painter;
        const standin::SurfacePixels p = standin::PixelsOf(picture);
        // Without words first: the band must change where the words are.
        std::string error;
        // An empty set of words paints the band alone. Comparing the result with the file's pixels
        // shows which pixels the lettering covers.
        ASSERT_TRUE(painter.paint(screen, {}, {p.pixels, p.pitch, p.width, p.height}, &error))
            << error;
        const std::vector<uint16_t> bare = Pixels(picture);
        ASSERT_TRUE(painter.paint(
            screen, standin::WordsFor(InputKind::MouseKeys, standin::Settings().bindings),
            {p.pixels, p.pitch, p.width, p.height}, &error))
            << error;
        const std::vector<uint16_t> set = Pixels(picture);
        long ink = 0, inkTotal = 0, farOff = 0;
        for (size_t i = 0; i < own.size(); i++) {
            // The 565 pixels are widened to 8 bits a channel so that red, green and blue
            // differences are on one scale. The largest of the three counts as the pixel's
            // difference.
            const uint32_t a = standin::WidenRgb565(own[i]), b = standin::WidenRgb565(set[i]);
            int worst = 0;
            for (int shift : {0, 8, 16})
                worst =
                    std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            // Only pixels where the file differs from the bare band count as ink and enter the
            // mean. The test for far-off pixels below covers the whole picture, so ink set in a
            // wrong place is caught as well.
            if (own[i] != bare[i]) {
                ink++;
                inkTotal += worst;
            }
            if (worst > 48)
                farOff++;
        }
        // Must be fatal: it also keeps ink from being zero in the division that follows.
        ASSERT_GT(ink, 300) << "the words are in the band";
        EXPECT_LT(inkTotal / ink, 10) << "mean difference over the words' pixels";
        // With 1000 pixels of ink at most 9 may be far off, since the comparison is strict.
        EXPECT_LT(farOff, ink / 100) << "pixels far from the generator's";
    }
}

TEST_F(ScreenWordsDrawn, TheWordsFollowTheInputAndThePictureIsItsOwnForTheDefaults) {
    LPDIRECTDRAWSURFACE title = Load("Bilder/Haupt/Hauptbild.bmp");
    LPDIRECTDRAWSURFACE credits = Load("Bilder/Haupt/Credits.bmp");
    ASSERT_TRUE(title && credits);
    const std::vector<uint16_t> ownTitle = Pixels(title), ownCredits = Pixels(credits);
    standin::ShownWords words("test", InputKind::MouseKeys);
    // Hands over the surface under its file name; the later calls to inputUsed and setBindings
    // repaint it without being given it again.
    words.pictureLoaded("Bilder/Haupt/Hauptbild.bmp", title);
    words.pictureLoaded("Bilder/Haupt/Credits.bmp", credits);
    EXPECT_EQ(Pixels(title), ownTitle) << "the defaults leave the file's pixels";
    EXPECT_EQ(Pixels(credits), ownCredits);

    int bandX, bandY, bandW, bandH;
    std::string error;
    standin::WordPainter painter;
    ASSERT_TRUE(painter.band("Hauptbild", &bandX, &bandY, &bandW, &bandH, &error)) << error;
    // The pixels are read straight after this call, with no frame in between, so the repainting
    // has to be finished when it returns.
    words.inputUsed(InputKind::Pad);
    const std::vector<uint16_t> pad = Pixels(title);
    long changed = 0;
    for (int y = 0; y < 768; y++)
        for (int x = 0; x < 1024; x++) {
            const size_t i = static_cast<size_t>(y) * 1024 + x;
            // The band's right and bottom edges are exclusive.
            const bool inBand = x >= bandX && x < bandX + bandW && y >= bandY && y < bandY + bandH;
            if (pad[i] != ownTitle[i]) {
                // Fatal, so that the first stray pixel ends the test instead of thousands being
                // reported.
                ASSERT_TRUE(inBand) << "changed outside the band at " << x << "," << y;
                changed++;
            }
        }
    EXPECT_GT(changed, 200) << "the pad's words are drawn at once";
    EXPECT_NE(Pixels(credits), ownCredits);

    // The pad is still the input in use, so the change that shows is fire moving from A to X.
    words.setBindings(Rebound());
    EXPECT_NE(Pixels(title), pad) << "the rebound fire button is named";
    // Both calls are needed to get back: with the default bindings alone the pad's words would
    // still be due.
    words.setBindings(standin::Settings().bindings);
    words.inputUsed(InputKind::MouseKeys);
    EXPECT_EQ(Pixels(title), ownTitle) << "back to the picture's own words";
    EXPECT_EQ(Pixels(credits), ownCredits);
}

TEST_F(ScreenWordsDrawn, ALineTooLongForItsPlaceIsCut) {
    standin::WordPainter painter;
    std::string shown, error;
    ASSERT_TRUE(painter.fitted("Anleitung", "key1", "A and D", &shown, &error)) << error;
    EXPECT_EQ(shown, "A and D");
    // The shorter form when the first is too wide; cut short when none fits.
    Bindings keypad = standin::Settings().bindings;
    // Two keypad keys give three forms: both names in full, both with a slash, and one where the
    // shared "Keypad" is written once. Only the last fits the place.
    keypad.keyPanLeft = {DIK_NUMPAD4};
    keypad.keyPanRight = {DIK_NUMPAD6};
    const std::string pan = standin::WordsFor(InputKind::MouseKeys, keypad).at("key1");
    EXPECT_EQ(pan, "Keypad4 and Keypad6|Keypad4/Keypad6|Keypad4/6");
    ASSERT_TRUE(painter.fitted("Anleitung", "key1", pan, &shown, &error)) << error;
    EXPECT_EQ(shown, "Keypad4/6");
    ASSERT_TRUE(
        painter.fitted("Anleitung", "key1", "KeypadMultiply and KeypadMultiply", &shown, &error))
        << error;
    // The text has 33 characters and no '|', so there is no shorter form to fall back on. It must
    // lose at least four characters, end in a full stop and still begin with the whole first key
    // name.
    EXPECT_LT(shown.size(), 30u);
    EXPECT_EQ(shown.back(), '.');
    EXPECT_EQ(shown.rfind("KeypadMultiply", 0), 0u);
}

// Each damaged copy of the files: the painter refuses with one line naming
// the file, and the picture keeps its pixels.
TEST_F(ScreenWordsDrawn, DamagedWordFilesAreRefusedWithOneLine) {
    struct Damage {
        const char* name;
        const char* file;    // below the copied folder
        const char* content; // null: removed
        const char* named;   // in the error
    };
    // Each row replaces or removes one file and leaves the others whole. The band row puts the
    // band at 4000 in a picture 768 rows high, and its error need only contain the picture's name,
    // without an extension.
    const Damage damages[] = {
        {"layout missing", "Hauptbild.txt", nullptr, "Hauptbild.txt"},
        {"layout of another kind", "Hauptbild.txt", "kastellon-glyphs 1\n", "Hauptbild.txt"},
        {"band past the picture", "Hauptbild.txt",
         "kastellon-words 1\nband 0 4000 1024 36\nline hint Sans17 centre 512 742 1000 1 2 3 2\n",
         "Hauptbild"},
        {"font outside the folder", "Hauptbild.txt",
         "kastellon-words 1\nband 0 720 1024 36\nline hint ../x centre 512 742 1000 1 2 3 2\n",
         "Hauptbild.txt"},
        {"band picture cut short", "Hauptbild.bmp", "BM", "Hauptbild.bmp"},
        {"metrics short of advances", "Sans17.txt",
         "kastellon-glyphs 1\ncell 20 22\nbaseline 15\norigins 1\nadvances 1\n", "Sans17.txt"},
        {"sheet missing", "Sans17.bmp", nullptr, "Sans17.bmp"},
    };
    LPDIRECTDRAWSURFACE title = Load("Bilder/Haupt/Hauptbild.bmp");
    ASSERT_NE(title, nullptr);
    const std::vector<uint16_t> own = Pixels(title);
    const standin::SurfacePixels p = standin::PixelsOf(title);
    // Touch words differ from the picture's own, so a paint that went ahead in spite of the damage
    // would show in the pixels.
    const standin::ScreenWords touch =
        standin::WordsFor(InputKind::Touch, standin::Settings().bindings);
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        screens::TempDir dir;
        const fs::path folder = dir.path() / "Worte";
        // A fresh copy for every row, so that damage does not add up from one to the next.
        fs::copy("Bilder/Worte", folder);
        if (d.content) {
            // Opening the stream empties the file, so the content replaces it entirely. The
            // unnamed stream is closed at the end of the statement, before the painter reads the
            // file.
            std::ofstream(folder / d.file, std::ios::binary) << d.content;
        } else {
            fs::remove(folder / d.file);
        }
        // Built anew for each row, so nothing read from an earlier folder is carried over.
        standin::WordPainter painter(folder.string());
        std::string error;
        EXPECT_FALSE(
            painter.paint("Hauptbild", touch, {p.pixels, p.pitch, p.width, p.height}, &error));
        EXPECT_NE(error.find(d.named), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(Pixels(title), own);
    }
}

// Without the words' files the pictures keep their own words, and the
// player hears of it once, when other words would have been due.
TEST_F(ScreenWordsDrawn, MissingWordFilesAreOneLineWhenOtherWordsAreDue) {
    // Loaded before the directory changes, because the relative name leads nowhere from the empty
    // one.
    LPDIRECTDRAWSURFACE title = Load("Bilder/Haupt/Hauptbild.bmp");
    ASSERT_NE(title, nullptr);
    const std::vector<uint16_t> own = Pixels(title);
    screens::TempDir dir;
    dir.enter();
    standin::ShownWords words("Kastellon", InputKind::MouseKeys);
    testing::internal::CaptureStderr();
    words.pictureLoaded("Bilder/Haupt/Hauptbild.bmp", title);
    // Nothing may be said yet: the default words are the picture's own, so the missing files do
    // not matter. Reading the captured text also ends the capture, hence the second one below.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    words.inputUsed(InputKind::Pad);
    // A second change of input that needs the same missing files; the count of one line break
    // below shows that it adds no further message.
    words.inputUsed(InputKind::Touch);
    const std::string said = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 matches only at the start, so the line must open with
    // the name given to the constructor and then the missing file.
    EXPECT_EQ(said.rfind("Kastellon: Bilder/Worte/Hauptbild.txt", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(Pixels(title), own);
}

} // namespace
