// The words of the screens on the SDL device: the title's hint, the
// instructions' controls and the credits' last line name what the player
// uses (the last kind of input used) with the player's bindings. When a
// picture holding such words is loaded they are drawn into it unless they
// are the picture's own; a change of input kind or of the bindings redraws
// them in place at once, and going back to the picture's own words puts
// its own pixels back.
//
// The surfaces are held by a reference of their own, so none can be freed
// under the words; one that only the words still hold is let go at the
// next present, and every one when the display closes.
#pragma once

#include "standin/input/bindings.h"
#include "standin/settings/choices.h"
#include "standin/words/word_painter.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct IDirectDrawSurface;

namespace standin {

// The kind of input an event of SDL's shows the player using, if any: keys,
// the mouse's buttons and motion (not the touches SDL repeats as a mouse's),
// a finger, a controller's buttons and sticks pushed well away from the middle.
std::optional<InputKind> InputKindOf(const SDL_Event& event);

class ShownWords {
  public:
    ShownWords(std::string programName, InputKind startKind);
    ~ShownWords();
    ShownWords(const ShownWords&) = delete;
    ShownWords& operator=(const ShownWords&) = delete;

    void pictureLoaded(const std::string& name, IDirectDrawSurface* surface);
    void setBindings(const Bindings& bindings);
    void inputUsed(InputKind kind);
    // Lets go of the surfaces that nobody else holds any more.
    void dropUnused();
    void releaseAll();

  private:
    struct Watched {
        IDirectDrawSurface* surface;
        std::string screen;
        std::vector<uint16_t> ownBand; // the picture's own pixels in the band
        int x, y, width, height;
    };
    void draw(Watched& picture);
    void drawAll();
    void report(const std::string& error);

    std::string programName_;
    InputKind kind_;
    Bindings bindings_ = Settings().bindings;
    // The words the pictures carry as they are drawn: mouse and keys with
    // the default bindings.
    const ScreenWords pictureWords_ = WordsFor(InputKind::MouseKeys, bindings_);
    ScreenWords words_;
    WordPainter painter_;
    std::vector<Watched> watched_;
    bool failed_ = false;    // a file was missing or damaged: the pictures keep their words
    std::string unreported_; // that fault, until other words than the pictures' own are due
};

} // namespace standin
