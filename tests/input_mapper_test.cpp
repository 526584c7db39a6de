// The input mapper fed tables of events with their times, as SDL would
// deliver them, and checked against what the game's reads return: the mouse
// and keyboard as always, game controllers (the stick's speed, firing
// through the press latch, panning, Escape, unplugging, the focus), and
// fingers on the picture aiming directly.
#include "standin/input/input_mapper.h"
#include "standin/settings/choices.h"
#include "state/game_state.h"

#include <dinput.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using standin::CrosshairAt;
using standin::InputEvent;
using standin::InputMapper;
using standin::PadAxis;
using standin::PadButton;
using standin::PicturePlace;
using Kind = InputEvent::Kind;

// What one read returns; keys as letters: L and R the arrows, E Escape.
struct Seen {
    // The defaults let a case write {} for a read that returns nothing, and {2, 6} for motion
    // alone.
    Seen(int32_t dx = 0, int32_t dy = 0, bool left = false, const char* keys = "")
        : dx(dx), dy(dy), left(left), keys(keys) {}
    int32_t dx, dy;
    bool left;
    // In ascending order of key code, as KeysDown scans them, so Escape comes before the arrows
    // and left before right: "ER", never "RE".
    std::string keys;
};

// A step of a case: an event, or both reads (mouse, then keyboard) at a time.
struct Step {
    // Chooses which of the other members count. A read takes only the time from event and compares
    // with expect; an event step leaves expect unused.
    bool read = false;
    InputEvent event;
    Seen expect;
};

// The base of the other builders. What it doesn't set keeps InputEvent's defaults, and a focus
// change needs no more than this, so the cases call it directly for those.
Step At(uint32_t time, Kind kind) {
    Step step;
    step.event.kind = kind;
    step.event.time = time;
    return step;
}
// The code is a DirectInput key code; 0 stands for a key that has none.
Step Key(uint32_t time, uint8_t code, bool down) {
    Step step = At(time, Kind::Key);
    step.event.code = code;
    step.event.down = down;
    return step;
}
// For the mouse, x and y carry the movement since the last event, not a position.
Step Motion(uint32_t time, int32_t dx, int32_t dy) {
    Step step = At(time, Kind::MouseMotion);
    step.event.x = dx;
    step.event.y = dy;
    return step;
}
// Leaves the button code at its default. The cases expect that default to fire under the default
// bindings, so they rely on it meaning the left button; Button names one explicitly.
Step Mouse(uint32_t time, bool down) {
    Step step = At(time, Kind::MouseButton);
    step.event.down = down;
    return step;
}
Step Button(uint32_t time, standin::MouseButton button, bool down) {
    Step step = Mouse(time, down);
    step.event.code = uint8_t(button);
    return step;
}
// Has to come before a controller's buttons and axes: the mapper is expected to ignore events from
// a pad it was never told about.
Step Plug(uint32_t time, int32_t pad) {
    Step step = At(time, Kind::PadAdded);
    step.event.pad = pad;
    return step;
}
Step Unplug(uint32_t time, int32_t pad) {
    Step step = At(time, Kind::PadRemoved);
    step.event.pad = pad;
    return step;
}
// The default pad is 1, the number the cases give to Plug, so only the case with two controllers
// has to name it.
Step Pad(uint32_t time, PadButton button, bool down, int32_t pad = 1) {
    Step step = At(time, Kind::PadButton);
    step.event.pad = pad;
    step.event.button = button;
    step.event.down = down;
    return step;
}
// The position travels in event.x, the member that holds movement for the mouse. Sticks run from
// -32768 to 32767, triggers from 0 to 32767.
Step Axis(uint32_t time, PadAxis axis, int32_t value, int32_t pad = 1) {
    Step step = At(time, Kind::PadAxis);
    step.event.pad = pad;
    step.event.axis = axis;
    step.event.x = value;
    return step;
}
// The kind is only a filler: Run never hands a read step to handle(), and uses nothing but its
// time.
Step Read(uint32_t time, Seen expect) {
    Step step = At(time, Kind::Key);
    step.read = true;
    step.expect = expect;
    return step;
}

// Turns the 256 key states into a short text that a failed comparison can print. A key without a
// letter shows as its number, such as "[57]" for the space bar, so a key that is down unexpectedly
// can't go unnoticed.
std::string KeysDown(const uint8_t keys[256]) {
    std::string down;
    for (int code = 0; code < 256; ++code) {
        // DirectInput marks a key as down with the high bit of its byte; the other bits are not
        // looked at.
        if (!(keys[code] & 0x80))
            continue;
        if (code == DIK_LEFT)
            down += 'L';
        else if (code == DIK_RIGHT)
            down += 'R';
        else if (code == DIK_ESCAPE)
            down += 'E';
        else
            down += "[" + std::to_string(code) + "]";
    }
    return down;
}

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// The player's choices applied to the mapper before a case runs.
using Choices = void (*)(InputMapper& mapper);

// Plays one case through a mapper of its own: events go in through handle(), and at each read step
// both results are compared with the expected ones. EXPECT is used throughout, so one wrong read
// doesn't hide those after it.
void Run(const Case& c, Choices setup = nullptr) {
    InputMapper mapper;
    mapper.setBindings(standin::Settings().bindings);
    // After the default bindings, so that a setup which sets its own replaces them.
    if (setup)
        setup(mapper);
    int reads = 0;
    for (const Step& step : c.steps) {
        if (!step.read) {
            mapper.handle(step.event);
            continue;
        }
        ++reads;
        const standin::MouseRead mouse = mapper.readMouse(step.event.time);
        // Not cleared here, so readKeys has to write all 256 bytes; KeysDown looks at each of
        // them.
        uint8_t keys[256];
        mapper.readKeys(keys);
        const std::string where = std::string(c.name) + ", read " + std::to_string(reads);
        EXPECT_EQ(mouse.dx, step.expect.dx) << where;
        EXPECT_EQ(mouse.dy, step.expect.dy) << where;
        EXPECT_EQ(mouse.leftDown, step.expect.left) << where;
        EXPECT_EQ(KeysDown(keys), step.expect.keys) << where;
    }
}

void RunAll(const std::vector<Case>& cases, Choices setup = nullptr) {
    for (const Case& c : cases)
        Run(c, setup);
}

// The last two cases differ in when the button goes down. Pressed before the focus is lost, it is
// forgotten and stays up after the focus returns. Pressed while the focus is away, it is hidden
// from the read at 30 but reads down at 60, once the focus is back, whereas the motion made
// meanwhile is gone for good.
TEST(InputMapperTest, MouseAndKeyboard) {
    RunAll({
        {"motion adds up and is taken once",
         {Motion(10, 3, 4), Motion(20, -1, 2), Read(30, {2, 6}), Read(60, {})}},
        {"a click between two reads reads once",
         {Mouse(10, true), Mouse(20, false), Read(30, {0, 0, true}), Read(60, {})}},
        {"a held button reads down until released",
         {Mouse(10, true), Read(30, {0, 0, true}), Read(60, {0, 0, true}), Mouse(70, false),
          Read(90, {})}},
        {"a held arrow reads held; a tapped key once",
         {Key(10, DIK_RIGHT, true), Key(12, DIK_ESCAPE, true), Key(14, DIK_ESCAPE, false),
          Read(30, {0, 0, false, "ER"}), Read(60, {0, 0, false, "R"}), Key(70, DIK_RIGHT, false),
          Read(90, {})}},
        {"a key without a DirectInput code is ignored", {Key(10, 0, true), Read(30, {})}},
        {"focus loss drops holds, taps and motion",
         {Key(10, DIK_LEFT, true), Mouse(11, true), Motion(12, 5, 5), Key(13, DIK_ESCAPE, true),
          At(20, Kind::FocusLost), Read(30, {}), At(40, Kind::FocusGained), Read(60, {}),
          Key(70, DIK_LEFT, false), Mouse(71, false), Read(90, {})}},
        {"nothing reads while the focus is away",
         {At(5, Kind::FocusLost), Motion(10, 5, 5), Mouse(11, true), Read(30, {}),
          At(40, Kind::FocusGained), Read(60, {0, 0, true})}},
    });
}

// At 1024 pixels a second, 100 ms are worth 102.4: the reads give 102, 102 and then 103, as the
// carried 0.4 has grown to 1.2. A diagonal push is held to the same overall speed, so each axis
// gets 102.4 / 1.414, about 72. A push halfway beyond the dead zone gives a quarter of the speed,
// 25.6: first 25, then 26. Time is counted from the stick's own events, so letting go at 50 ms
// leaves 51.
TEST(InputMapperTest, TheStickAimsFasterTheFurtherItIsPushed) {
    // Reads 100 ms apart; 1024 pixels a second pushed all the way, growing
    // with the square of the push beyond the dead zone. Motion short of a
    // pixel is carried to the next read.
    RunAll({
        {"inside the dead zone",
         {Plug(0, 1), Axis(0, PadAxis::LeftX, 5000), Axis(0, PadAxis::LeftY, -5000), Read(100, {}),
          Read(200, {})}},
        {"all the way right",
         {Plug(0, 1), Axis(0, PadAxis::LeftX, 32767), Read(100, {102, 0}), Read(200, {102, 0}),
          Read(300, {103, 0})}},
        {"all the way up and left",
         {Plug(0, 1), Axis(0, PadAxis::LeftX, -32768), Axis(0, PadAxis::LeftY, -32768),
          Read(100, {-72, -72})}},
        {"halfway between the dead zone and full",
         {Plug(0, 1), Axis(0, PadAxis::LeftY, 19000), Read(100, {0, 25}), Read(200, {0, 26})}},
        {"let go halfway through",
         {Plug(0, 1), Axis(0, PadAxis::LeftX, 32767), Axis(50, PadAxis::LeftX, 0),
          Read(100, {51, 0}), Read(200, {})}},
        {"pushed after the last read",
         {Plug(0, 1), Read(100, {}), Axis(150, PadAxis::LeftX, 32767), Read(200, {51, 0})}},
        {"a long stall counts 200 ms at most",
         {Plug(0, 1), Axis(0, PadAxis::LeftX, 32767), Read(5000, {204, 0})}},
        {"the stick never fires",
         {Plug(0, 1), Axis(0, PadAxis::LeftY, 32767), Read(100, {0, 102})}},
    });
}

TEST(InputMapperTest, TheStickSpeedDoesNotDependOnTheFrameRate) {
    // One millisecond is the hard case: a read is then worth 1.024 pixels, and dropping the
    // fraction each time would give 1000 after a second instead of 1024.
    for (uint32_t interval : {1u, 7u, 16u, 30u, 33u, 100u}) {
        InputMapper mapper;
        mapper.setBindings(standin::Settings().bindings);
        mapper.handle(Plug(0, 1).event);
        mapper.handle(Axis(0, PadAxis::LeftX, 32767).event);
        int32_t moved = 0;
        uint32_t time = 0;
        // Stops at the last whole interval, so time may end short of 1000: at 994 for 7 ms, at 990
        // for 30. The expected distance is therefore worked out from time, and the tolerance of
        // one pixel leaves room for the fraction still being carried.
        while (time + interval <= 1000)
            moved += mapper.readMouse(time += interval).dx;
        // About a second across the 1024-pixel screen, whatever the rate.
        EXPECT_NEAR(moved, 1024.0 * time / 1000, 1.0) << interval << " ms a read";
    }
}

// The trigger has two thresholds so that it can't flutter around one: 12000 is too little to fire,
// 20000 fires, 10000 on the way back still holds, and 5000 lets go. Escape differs from firing and
// panning in that holding its button gives a single tap, while a held shoulder goes on reading as
// a held arrow.
TEST(InputMapperTest, ControllerButtons) {
    RunAll({
        {"A held across reads: one click",
         {Plug(0, 1), Pad(10, PadButton::A, true), Read(30, {0, 0, true}), Read(60, {0, 0, true}),
          Pad(70, PadButton::A, false), Read(90, {})}},
        {"A pressed and released between two reads: still one click",
         {Plug(0, 1), Read(30, {}), Pad(40, PadButton::A, true), Pad(45, PadButton::A, false),
          Read(60, {0, 0, true}), Read(90, {})}},
        {"the right trigger fires past half, lets go below a quarter",
         {Plug(0, 1), Axis(10, PadAxis::RightTrigger, 12000), Read(30, {}),
          Axis(40, PadAxis::RightTrigger, 20000), Read(60, {0, 0, true}),
          Axis(70, PadAxis::RightTrigger, 10000), Read(90, {0, 0, true}),
          Axis(100, PadAxis::RightTrigger, 5000), Read(120, {})}},
        {"A and the mouse button: down while either holds",
         {Plug(0, 1), Pad(10, PadButton::A, true), Mouse(11, true), Pad(12, PadButton::A, false),
          Read(30, {0, 0, true}), Read(60, {0, 0, true}), Mouse(70, false), Read(90, {})}},
        {"shoulders held pan, released stop",
         {Plug(0, 1), Pad(10, PadButton::LeftShoulder, true), Read(30, {0, 0, false, "L"}),
          Read(60, {0, 0, false, "L"}), Pad(70, PadButton::LeftShoulder, false),
          Pad(71, PadButton::RightShoulder, true), Read(90, {0, 0, false, "R"}),
          Read(120, {0, 0, false, "R"}), Pad(130, PadButton::RightShoulder, false), Read(150, {})}},
        {"the D-pad pans too",
         {Plug(0, 1), Pad(10, PadButton::DpadRight, true), Read(30, {0, 0, false, "R"}),
          Pad(40, PadButton::DpadRight, false), Pad(41, PadButton::DpadLeft, true),
          Read(60, {0, 0, false, "L"}), Read(90, {0, 0, false, "L"})}},
        {"a shoulder let go while the arrow key is held",
         {Plug(0, 1), Key(10, DIK_RIGHT, true), Pad(11, PadButton::RightShoulder, true),
          Pad(12, PadButton::RightShoulder, false), Read(30, {0, 0, false, "R"}),
          Key(40, DIK_RIGHT, false), Read(60, {})}},
        {"B held is one Escape tap",
         {Plug(0, 1), Pad(10, PadButton::B, true), Read(30, {0, 0, false, "E"}), Read(60, {}),
          Pad(70, PadButton::B, false), Read(90, {})}},
        {"Back is one Escape tap",
         {Plug(0, 1), Pad(10, PadButton::Back, true), Pad(11, PadButton::Back, false),
          Read(30, {0, 0, false, "E"}), Read(60, {})}},
        {"Start is one Escape tap",
         {Plug(0, 1), Pad(10, PadButton::Start, true), Read(30, {0, 0, false, "E"}), Read(60, {})}},
        {"buttons without a job do nothing",
         {Plug(0, 1), Pad(10, PadButton::X, true), Pad(11, PadButton::Y, true),
          Pad(12, PadButton::DpadUp, true), Read(30, {})}},
        {"a controller never announced is ignored",
         {Pad(10, PadButton::A, true), Axis(10, PadAxis::LeftX, 32767), Read(100, {})}},
    });
}

TEST(InputMapperTest, UnpluggingAndTheFocus) {
    RunAll({
        {"unplugged while A and a shoulder are held: released",
         {Plug(0, 1), Pad(10, PadButton::A, true), Pad(11, PadButton::LeftShoulder, true),
          Read(30, {0, 0, true, "L"}), Unplug(40, 1), Read(60, {}), Read(90, {})}},
        {"a press just before unplugging is still read once",
         {Plug(0, 1), Read(30, {}), Pad(40, PadButton::A, true), Unplug(45, 1),
          Read(60, {0, 0, true}), Read(90, {})}},
        {"unplugged with the stick pushed: it stops there",
         {Plug(0, 1), Axis(0, PadAxis::LeftX, 32767), Unplug(50, 1), Read(100, {51, 0}),
          Read(200, {})}},
        {"plugged in again: it works at once",
         {Plug(0, 1), Unplug(10, 1), Plug(20, 1), Pad(30, PadButton::A, true),
          Read(40, {0, 0, true})}},
        {"focus loss clears buttons, the trigger, shoulders and the stick",
         {Plug(0, 1), Pad(10, PadButton::A, true), Axis(10, PadAxis::RightTrigger, 32767),
          Pad(10, PadButton::RightShoulder, true), Axis(10, PadAxis::LeftX, 32767),
          Read(100, {92, 0, true, "R"}), At(150, Kind::FocusLost), Read(200, {}),
          At(210, Kind::FocusGained), Read(300, {}),
          // Let go and pressed again after the focus came back: works as ever.
          Pad(310, PadButton::A, false), Pad(311, PadButton::A, true), Read(330, {0, 0, true})}},
        {"two controllers both work",
         {Plug(0, 1), Plug(0, 2), Axis(0, PadAxis::LeftX, 32767, 2), Pad(10, PadButton::A, true, 1),
          Pad(11, PadButton::A, true, 2), Pad(12, PadButton::A, false, 1),
          Pad(13, PadButton::DpadLeft, true, 1), Read(100, {102, 0, true, "L"}), Unplug(110, 2),
          Read(200, {10, 0, false, "L"})}},
    });
}

// A key or the button held by two sources: the game sees it go down when the
// first takes it and up when the last lets go, never a press in between.
TEST(InputMapperTest, TwoHoldersOfOneKeyOrTheButton) {
    // In the first case, if the shoulder's hold were taken for a new press when the arrow key lets
    // go at 40, the read at 60 would still show R although both are up by then. In the third, A
    // and the trigger are two holders on one pad, and unplugging must take away both.
    RunAll({
        {"two holders letting go together between two reads",
         {Plug(0, 1), Key(10, DIK_RIGHT, true), Pad(11, PadButton::RightShoulder, true),
          Read(30, {0, 0, false, "R"}), Key(40, DIK_RIGHT, false),
          Pad(41, PadButton::RightShoulder, false), Read(60, {}), Read(90, {})}},
        {"one of two letting go: still held, then up with the last",
         {Plug(0, 1), Key(10, DIK_RIGHT, true), Pad(11, PadButton::RightShoulder, true),
          Read(30, {0, 0, false, "R"}), Key(40, DIK_RIGHT, false), Read(60, {0, 0, false, "R"}),
          Pad(70, PadButton::RightShoulder, false), Read(90, {})}},
        {"unplugged with A and the trigger held",
         {Plug(0, 1), Pad(10, PadButton::A, true), Axis(11, PadAxis::RightTrigger, 32767),
          Read(30, {0, 0, true}), Unplug(40, 1), Read(60, {}), Read(90, {})}},
        {"the mouse button and A let go together",
         {Plug(0, 1), Mouse(10, true), Pad(11, PadButton::A, true), Read(30, {0, 0, true}),
          Mouse(40, false), Pad(41, PadButton::A, false), Read(60, {})}},
    });
}

// ---- Touch ----
// The game's side of a read, as it moves its crosshair: the motion per axis,
// only when the crosshair stays within its limits.
void MoveLikeTheGame(CrosshairAt* at, const standin::MouseRead& read) {
    // A motion that would cross a limit is dropped whole, not shortened. From x 500 with the right
    // limit at 1000, a motion of 524 leaves the crosshair at 500, while 500 takes it to the edge.
    // The mapper therefore has to clamp a finger's place before it works out the motion.
    if (at->x + read.dx >= at->left && at->x + read.dx <= at->right)
        at->x += read.dx;
    // Judged apart from x, so a motion refused on one axis still counts on the other.
    if (at->y + read.dy >= at->top && at->y + read.dy <= at->bottom)
        at->y += read.dy;
}

// The counterpart of Step for fingers. It expects the place where the crosshair ends up rather
// than the motion, because a finger names a place and the motion depends on where the crosshair
// was.
struct TouchStep {
    bool read = false;
    InputEvent event;
    // Only x and y are compared; the limits in it are left unset.
    CrosshairAt expect; // where the crosshair is after the read
    bool left = false;
    // False leaves the crosshair where it was, as when the game makes a read but doesn't use its
    // motion.
    bool applied = true; // the game moved its crosshair by this read
};

// The position is a fraction of the window, not of the picture: 0 to 1 from left to right and top
// to bottom, and beyond that for a finger that has slid outside. The finger's number tells touches
// that overlap in time apart.
TouchStep Finger(Kind kind, int64_t finger, float x, float y) {
    TouchStep step;
    step.event.kind = kind;
    step.event.finger = finger;
    step.event.atX = x;
    step.event.atY = y;
    return step;
}
TouchStep Down(float x, float y, int64_t finger = 1) {
    return Finger(Kind::FingerDown, finger, x, y);
}
TouchStep Slide(float x, float y, int64_t finger = 1) {
    return Finger(Kind::FingerMotion, finger, x, y);
}
// SDL reports a touch cancelled by the system as the finger lifted.
TouchStep Up(float x, float y, int64_t finger = 1) {
    return Finger(Kind::FingerUp, finger, x, y);
}
// Lets a touch case use the mouse and focus builders. Their time doesn't matter, as RunTouch sets
// its own, hence the zeros the cases pass.
TouchStep Other(Step step) {
    TouchStep touch;
    touch.event = step.event;
    return touch;
}
// The place is in the game's own 1024 x 768 pixels, whatever the size of the window.
TouchStep ReadAt(int x, int y, bool left, bool applied = true) {
    TouchStep step;
    step.read = true;
    step.expect = {x, y};
    step.left = left;
    step.applied = applied;
    return step;
}

// Where the picture lies within the window, both in the same unit. Bars are what is left over:
// 1440 of 1920 across leaves 240 on each side.
PicturePlace Place(int windowWidth, int windowHeight, int left, int top, int width, int height) {
    PicturePlace place;
    place.windowWidth = windowWidth;
    place.windowHeight = windowHeight;
    place.left = left;
    place.top = top;
    place.width = width;
    place.height = height;
    return place;
}

struct TouchCase {
    const char* name;
    std::vector<TouchStep> steps;
    // Left at its default, the picture is expected to fill the window, so 0.1 across is pixel 102
    // of 1024.
    PicturePlace place = PicturePlace();
};

// The crosshair starts where a new game puts it, within the game's limits.
void RunTouch(const TouchCase& c) {
    InputMapper mapper;
    mapper.setBindings(standin::Settings().bindings);
    mapper.setPicturePlace(c.place);
    // The limits are the game's own variables, so the clamping is tested against the same values
    // that MoveLikeTheGame checks.
    CrosshairAt crosshair{500, 340, crosshairLeft, crosshairTop, crosshairRight, crosshairBottom};
    int reads = 0;
    uint32_t now = 0;
    for (const TouchStep& step : c.steps) {
        // Steps follow one another 5 ms apart, which spares the touch cases from giving times.
        now += 5;
        if (!step.read) {
            // A copy, because the steps are const and the time has to be filled in.
            InputEvent event = step.event;
            event.time = now;
            mapper.handle(event);
            continue;
        }
        ++reads;
        // The mapper needs to know where the crosshair is now, as it can only answer with a
        // motion. For a finger in the middle, at (512, 384), and the crosshair at (500, 340), that
        // is (12, 44).
        const standin::MouseRead read = mapper.readMouse(now, crosshair);
        // When this is skipped, the next read passes the same crosshair again, and the mapper has
        // to ask for the full motion once more.
        if (step.applied)
            MoveLikeTheGame(&crosshair, read);
        const std::string where = std::string(c.name) + ", read " + std::to_string(reads);
        EXPECT_EQ(crosshair.x, step.expect.x) << where;
        EXPECT_EQ(crosshair.y, step.expect.y) << where;
        EXPECT_EQ(read.leftDown, step.left) << where;
    }
}

TEST(InputMapperTest, AFingerPutsTheCrosshairUnderItAtAnyPictureSize) {
    // A tap: the crosshair is under the finger with the button down, and the
    // next read completes the click there.
    const auto tap = [](float x, float y, int px, int py) {
        // Down and up both arrive before the first read, which must still report the button down,
        // with the crosshair already moved. The second read lets go at the same place, and the
        // third shows that nothing moves or fires afterwards.
        return std::vector<TouchStep>{Down(x, y), Up(x, y), ReadAt(px, py, true),
                                      ReadAt(px, py, false), ReadAt(px, py, false)};
    };
    // The bars have to be taken off before scaling. In the wide window 0.3125 of 1920 is 600, less
    // the bar of 240 is 360, a quarter of 1440, hence 256 of 1024. In the tall one 0.5 of 1024 is
    // 512, less 32 is 480, half of 960, hence 384 of 768. The finger on a bar lies at 96, left of
    // the picture, and so neither aims nor fires.
    for (const TouchCase& c : std::vector<TouchCase>{
             {"the picture fills the window", tap(0.1f, 0.25f, 102, 192)},
             {"the picture's top left corner", tap(0, 0, 0, 0)},
             // The game keeps the crosshair's centre within its limits
             // (-24..1000, -24..744): past them the finger's place is
             // clamped, never sent as a motion the game would drop.
             {"the bottom right corner: at the crosshair's limits", tap(1, 1, 1000, 744)},
             {"a wide window, bars left and right", tap(0.3125f, 0.25f, 256, 192),
              Place(1920, 1080, 240, 0, 1440, 1080)},
             {"a tall window, bars above and below", tap(0.25f, 0.5f, 256, 384),
              Place(1280, 1024, 0, 32, 1280, 960)},
             {"a small canvas in a page", tap(0.25f, 0.75f, 256, 576),
              Place(520, 390, 0, 0, 520, 390)},
             {"a finger on a bar does nothing",
              {Down(0.05f, 0.5f), Up(0.05f, 0.5f), ReadAt(500, 340, false)},
              Place(1920, 1080, 240, 0, 1440, 1080)},
         })
        RunTouch(c);
}

TEST(InputMapperTest, FingersAimSlideAndRelease) {
    // Lifting carries a position of its own: the first case slides to 0.25 but ends at 128, where
    // the finger came up. A finger off the picture is first held to the picture's edge, which is
    // why y is 0 and not the limit of -24; x 1024 is then cut to 1000. A finger put down while
    // another aims stays without effect even after the first is lifted, and one that was down when
    // the focus went has to be put down anew.
    for (const TouchCase& c : std::vector<TouchCase>{
             {"a slide adjusts the aim; the click completes where the finger is lifted",
              {Down(0.5f, 0.5f), ReadAt(512, 384, true), Slide(0.25f, 0.5f), ReadAt(256, 384, true),
               Slide(0.25f, 0.75f), Up(0.125f, 0.75f), ReadAt(128, 576, false),
               ReadAt(128, 576, false)}},
             {"a finger slid off the picture aims at its edge",
              {Down(0.5f, 0.5f), Slide(1.5f, -0.5f), ReadAt(1000, 0, true), Up(1.5f, -0.5f),
               ReadAt(1000, 0, false)}},
             {"a tap whose motion the game did not take still clicks where it touched",
              {Down(0.5f, 0.25f), Up(0.5f, 0.25f), ReadAt(500, 340, true, false),
               ReadAt(512, 192, false), ReadAt(512, 192, false)}},
             {"the mouse's motion is dropped while a finger aims",
              {Down(0.5f, 0.5f), Other(Motion(0, 40, 40)), ReadAt(512, 384, true), Up(0.5f, 0.5f),
               ReadAt(512, 384, false), Other(Motion(0, 3, 4)), ReadAt(515, 388, false)}},
             {"two fingers: the first aims, the second does nothing, also once the first is up",
              {Down(0.5f, 0.5f, 1), Down(0.25f, 0.25f, 2), ReadAt(512, 384, true),
               Slide(0.125f, 0.125f, 2), Up(0.125f, 0.125f, 2), ReadAt(512, 384, true),
               Slide(0.75f, 0.5f, 1), ReadAt(768, 384, true), Down(0.25f, 0.25f, 3),
               Up(0.75f, 0.5f, 1), ReadAt(768, 384, false), Slide(0.125f, 0.125f, 3),
               Up(0.125f, 0.125f, 3), ReadAt(768, 384, false)}},
             {"the next finger put down aims anew",
              {Down(0.5f, 0.5f, 1), Up(0.5f, 0.5f, 1), ReadAt(512, 384, true),
               ReadAt(512, 384, false), Down(0.25f, 0.25f, 2), ReadAt(256, 192, true),
               Up(0.25f, 0.25f, 2), ReadAt(256, 192, false)}},
             {"the focus lost with a finger down: released, and it aims no more",
              {Down(0.5f, 0.5f), ReadAt(512, 384, true), Other(At(0, Kind::FocusLost)),
               ReadAt(512, 384, false), Other(At(0, Kind::FocusGained)), Slide(0.25f, 0.25f),
               Up(0.25f, 0.25f), ReadAt(512, 384, false)}},
         })
        RunTouch(c);
}

} // namespace

namespace {

using standin::MouseButton;

TEST(InputMapperTest, ReboundInputsReachTheGameAndUnboundDefaultsDoNot) {
    // Starts from the defaults and replaces some lists, so jobs not named here keep their inputs.
    // It captures nothing, which is what allows it to be passed as a plain function pointer.
    const Choices rebound = [](InputMapper& mapper) {
        standin::Bindings b = standin::Settings().bindings;
        b.keyPanLeft = {DIK_A};
        // The arrow key stays in the list beside D; had it been left out, it would stop panning as
        // the left arrow does above.
        b.keyPanRight = {DIK_D, DIK_RIGHT};
        b.keyEscape = {DIK_Q};
        b.mouseFire = {MouseButton::Right};
        b.padFire = {PadButton::X};
        // A trigger is bound as a button although it reports as an axis, so the case below drives
        // it with positions: 20000 presses it and 0 releases it.
        b.padPanLeft = {PadButton::LeftTrigger};
        b.padBack = {PadButton::Y};
        mapper.setBindings(b);
    };
    // The expected letters are what the game sees, not what was pressed: A reads as the left arrow
    // and Q as Escape. The left arrow and Escape keys, having lost their jobs, must not reach the
    // game even as themselves, unlike a key such as the space bar, which passes through unchanged.
    RunAll(
        {
            {"a rebound key pans", {Key(10, DIK_A, true), Read(30, {0, 0, false, "L"})}},
            {"two keys for one job",
             {Key(10, DIK_D, true), Key(11, DIK_RIGHT, true), Key(20, DIK_D, false),
              Read(30, {0, 0, false, "R"}), Key(40, DIK_RIGHT, false), Read(60, {})}},
            {"a rebound Escape taps",
             {Key(10, DIK_Q, true), Key(20, DIK_Q, false), Read(30, {0, 0, false, "E"}),
              Read(60, {})}},
            {"the unbound arrow and Escape do nothing",
             {Key(10, DIK_LEFT, true), Key(11, DIK_ESCAPE, true), Read(30, {})}},
            {"other keys read as themselves",
             {Key(10, DIK_SPACE, true), Read(30, {0, 0, false, "[57]"})}},
            {"the rebound mouse button fires",
             {Button(10, MouseButton::Right, true), Button(20, MouseButton::Right, false),
              Read(30, {0, 0, true}), Read(60, {})}},
            {"the left button no longer fires",
             {Button(10, MouseButton::Left, true), Read(30, {})}},
            {"a rebound pad button fires",
             {Plug(0, 1), Pad(10, PadButton::X, true), Read(30, {0, 0, true})}},
            {"the pad's A and right trigger no longer fire",
             {Plug(0, 1), Pad(10, PadButton::A, true), Axis(11, PadAxis::RightTrigger, 32767),
              Read(30, {})}},
            {"the left trigger pans left",
             {Plug(0, 1), Axis(10, PadAxis::LeftTrigger, 20000), Read(30, {0, 0, false, "L"}),
              Axis(40, PadAxis::LeftTrigger, 0), Read(60, {})}},
            {"a rebound back button taps Escape",
             {Plug(0, 1), Pad(10, PadButton::Y, true), Read(30, {0, 0, false, "E"}), Read(60, {})}},
            {"the pad's B no longer goes back",
             {Plug(0, 1), Pad(10, PadButton::B, true), Read(30, {})}},
        },
        rebound);
    // The defaults: only the left button fires.
    RunAll(
        {{"the middle button does nothing", {Button(10, MouseButton::Middle, true), Read(30, {})}},
         {"the left trigger does nothing",
          {Plug(0, 1), Axis(10, PadAxis::LeftTrigger, 32767), Read(30, {})}}});
}

// The release comes when the key no longer has the job it was pressed for. If the mapper only
// looked up the release in the new bindings, the pan would stay held with nothing left to end it.
TEST(InputMapperTest, BindingsChangedWhileHeldLeaveNothingStuck) {
    InputMapper mapper;
    mapper.setBindings(standin::Settings().bindings);
    mapper.handle(Key(10, DIK_LEFT, true).event);
    standin::Bindings b = standin::Settings().bindings;
    b.keyPanLeft = {DIK_A};
    // No read has happened since the press, so this must drop the press waiting to be read as well
    // as the hold; otherwise the game would get one last tap to the left.
    mapper.setBindings(b);
    mapper.handle(Key(20, DIK_LEFT, false).event);
    uint8_t keys[256];
    mapper.readKeys(keys);
    EXPECT_EQ(KeysDown(keys), "");
    // Changing the bindings clears what is held, as losing the focus does, but must not be counted
    // as a loss of focus.
    EXPECT_EQ(mapper.focusLosses(), 0u);
}

TEST(InputMapperTest, TheMouseAndStickSpeedsScaleTheMotion) {
    // 3 times 1.5 is 4.5: the first read gives 4 and keeps 0.5, the second gives 5. The negative
    // axis mirrors this with -4 and -5, so the fraction is cut towards zero; rounding down would
    // start with -5.
    RunAll({{"one and a half times, the fraction kept",
             {Motion(10, 3, -3), Read(30, {4, -4}), Motion(40, 3, -3), Read(60, {5, -5})}}},
           [](InputMapper& mapper) { mapper.setMouseSpeed(1.5); });
    // At 2048 pixels a second, 100 ms give 204.8, read as 204. The wider dead zone of 16000
    // swallows a push of 15000 but doesn't slow a full one.
    RunAll(
        {{"twice as fast all the way right",
          {Plug(0, 1), Axis(0, PadAxis::LeftX, 32767), Read(100, {204, 0})}},
         {"inside a wider dead zone", {Plug(0, 1), Axis(0, PadAxis::LeftX, 15000), Read(100, {})}}},
        [](InputMapper& mapper) { mapper.setStick(2048, 16000); });
}

} // namespace
