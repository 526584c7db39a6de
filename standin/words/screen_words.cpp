/*
 * Builds the sentences and names that tell the player how to control the game, from the kind of
 * input in use and the current bindings. WordsFor fills one map entry for each line of text; the
 * helpers above it turn bindings into words, naming only the first key or button bound to an
 * action. Pairs for panning may carry shorter forms after a '|', from which the painter picks one
 * that fits.
 */
#include "screen_words.h"

#include <dinput.h>

namespace standin {

namespace {

// A mouse button as a word in a sentence ("the right mouse button").
std::string MouseWord(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return "left";
    case MouseButton::Middle:
        return "middle";
    case MouseButton::Right:
        return "right";
    case MouseButton::X1:
        return "first side";
    case MouseButton::X2:
        return "second side";
    }
    // Reached only by a value outside the enumeration.
    return "left";
}

std::string Capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

std::string KeyWord(const std::vector<uint8_t>& keys) {
    if (keys.empty())
        return "No key";
    // A key without a name is shown by its number, so code 30 would read "Key 30".
    const std::string name = KeyName(keys.front());
    return name.empty() ? "Key " + std::to_string(keys.front()) : name;
}

std::string PadWord(const std::vector<PadButton>& buttons) {
    return buttons.empty() ? "No button" : PadButtonName(buttons.front());
}

// A pair of names in its forms from the longest: "Keypad4 and Keypad6",
// "Keypad4/Keypad6", "Keypad4/6".
std::string PairForms(const std::string& left, const std::string& right) {
    std::string forms = left + " and " + right + "|" + left + "/" + right;
    size_t same = 0;
    // Counts the letters both names begin with, so that the last form can leave them out of the
    // second name. "Keypad4" and "Keypad6" share six, which leaves "6" and gives "Keypad4/6".
    while (same < left.size() && same < right.size() && left[same] == right[same])
        same++;
    // Names with no common beginning get no third form, nor does a right name wholly contained in
    // the start of the left one, as "F1" is in "F10": nothing would remain after the slash.
    if (same > 0 && same < right.size())
        forms += "|" + left + "/" + right.substr(same);
    return forms;
}

// The keys that pan, left then right: the arrow keys by that name.
std::string PanKeys(const Bindings& b) {
    if (!b.keyPanLeft.empty() && !b.keyPanRight.empty() && b.keyPanLeft.front() == DIK_LEFT &&
        b.keyPanRight.front() == DIK_RIGHT)
        return "Arrow keys";
    return PairForms(KeyWord(b.keyPanLeft), KeyWord(b.keyPanRight));
}

// The pad's buttons that pan: a pair of shoulders, triggers or the D-pad's
// sides by its name.
std::string PanButtons(const Bindings& b) {
    // Must come before the front() calls below, which need a bound button on both sides; the
    // unbound side reads "No button".
    if (b.padPanLeft.empty() || b.padPanRight.empty())
        return PadWord(b.padPanLeft) + " and " + PadWord(b.padPanRight);
    const PadButton left = b.padPanLeft.front(), right = b.padPanRight.front();
    if (left == PadButton::LeftShoulder && right == PadButton::RightShoulder)
        return "Shoulders";
    if (left == PadButton::DpadLeft && right == PadButton::DpadRight)
        return "D-pad";
    if (left == PadButton::LeftTrigger && right == PadButton::RightTrigger)
        return "Triggers";
    return PairForms(PadButtonName(left), PadButtonName(right));
}

} // namespace

ScreenWords WordsFor(InputKind kind, const Bindings& b) {
    ScreenWords w;
    switch (kind) {
    case InputKind::MouseKeys: {
        const bool anyButton = !b.mouseFire.empty();
        // The "left" for an unbound button never reaches the screen, since each sentence below
        // that uses the word first checks that a button is bound.
        const std::string button = anyButton ? MouseWord(b.mouseFire.front()) : "left";
        w["hint"] = anyButton ? "Point at a button and click the " + button + " mouse button"
                              : "Point at a button with the mouse";
        w["end"] = !anyButton || b.mouseFire.front() == MouseButton::Left
                       ? "Click to end the game."
                       : "Click the " + button + " mouse button to end the game.";
        w["key1"] = PanKeys(b);
        w["key2"] = "Mouse";
        w["key3"] = anyButton ? Capitalised(button) + " button" : "No button";
        w["key4"] = KeyWord(b.keyEscape);
        w["does2"] = "aims the crosshair";
        break;
    }
    case InputKind::Touch:
        w["hint"] = "Tap a button";
        w["end"] = "Tap to end the game.";
        w["key1"] = "Pan buttons";
        w["key2"] = "Finger";
        w["key3"] = "Lifting it";
        w["key4"] = "Menu button";
        w["does2"] = "aims where it touches the picture";
        break;
    case InputKind::Pad:
        w["hint"] = "Point with the left stick and press " + PadWord(b.padFire);
        w["end"] = "Press " + PadWord(b.padFire) + " to end the game.";
        w["key1"] = PanButtons(b);
        w["key2"] = "Left stick";
        w["key3"] = PadWord(b.padFire);
        w["key4"] = PadWord(b.padBack);
        w["does2"] = "aims the crosshair";
        break;
    }
    // These rows read the same for each kind of input; only "does2" depends on how the player
    // aims.
    w["does1"] = "pan the view left and right";
    w["does3"] = "fires a shot";
    w["does4"] = "returns to the menu";
    return w;
}

} // namespace standin
