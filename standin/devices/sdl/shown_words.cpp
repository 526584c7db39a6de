/*
 * Keeps the words painted on watched screen pictures matched to the kind of input the player uses
 * and to the key bindings. InputKindOf turns an SDL event into a kind, and inputUsed and
 * setBindings both end in drawAll, which repaints when the resulting words differ. pictureLoaded
 * saves the picture's own band of pixels before painting over it, so those pixels can be put back
 * later. Each watched surface is held by one reference until dropUnused or releaseAll gives it up.
 * An error ends the painting for good through failed_.
 */
#include "shown_words.h"

#include <standin/surface_access.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace standin {

namespace {

// How far a stick must be pushed, or the mouse moved in one event, to count
// as the player taking it up (not a stick resting off centre or a nudge).
constexpr int kStickPushed = 16000;
constexpr int kMouseMoved = 4;

// Puts the picture's own pixels back into its band.
void RestoreOwn(IDirectDrawSurface* surface, const std::vector<uint16_t>& own, int x, int y,
                int width, int height) {
    const SurfacePixels pixels = PixelsOf(surface);
    // The saved band is packed row after row with no gaps, so its rows are width apart, while the
    // surface's rows are pitch apart.
    for (int row = 0; row < height; row++)
        std::copy_n(&own[static_cast<size_t>(row) * width], width,
                    &pixels.pixels[static_cast<size_t>(y + row) * pixels.pitch + x]);
}

} // namespace

// Returns nothing for events that say nothing about the player's choice, so the caller can keep
// the current kind.
std::optional<InputKind> InputKindOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        return InputKind::MouseKeys;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a finger as a mouse with this id; without the test a touch would
        // count as the mouse too.
        if (event.button.which != SDL_TOUCH_MOUSEID)
            return InputKind::MouseKeys;
        break;
    case SDL_MOUSEMOTION:
        // The two axes are added without their signs: a motion of 2 and -2 makes 4 and counts, one
        // of 3 and 0 does not.
        if (event.motion.which != SDL_TOUCH_MOUSEID &&
            std::abs(event.motion.xrel) + std::abs(event.motion.yrel) >= kMouseMoved)
            return InputKind::MouseKeys;
        break;
    case SDL_FINGERDOWN:
        return InputKind::Touch;
    case SDL_CONTROLLERBUTTONDOWN:
        return InputKind::Pad;
    case SDL_CONTROLLERAXISMOTION:
        if (std::abs(event.caxis.value) >= kStickPushed)
            return InputKind::Pad;
        break;
    default:
        break;
    }
    return std::nullopt;
}

ShownWords::ShownWords(std::string programName, InputKind startKind)
    : programName_(std::move(programName)), kind_(startKind),
      words_(WordsFor(startKind, bindings_)) {}

ShownWords::~ShownWords() {
    releaseAll();
}

void ShownWords::pictureLoaded(const std::string& name, IDirectDrawSurface* surface) {
    const std::string screen = WordPainter::ScreenOf(name);
    if (screen.empty() || failed_)
        return;
    Watched picture{surface, screen, {}, 0, 0, 0, 0};
    std::string error;
    if (!painter_.band(screen, &picture.x, &picture.y, &picture.width, &picture.height, &error)) {
        // Nothing to say while the pictures' own words are the right ones.
        if (words_ != pictureWords_)
            return report(error);
        // The failure is kept quiet but remembered; drawAll reports it once other words are
        // needed.
        failed_ = true;
        unreported_ = error;
        return;
    }
    const SurfacePixels pixels = PixelsOf(surface);
    // A band at x 100 that is 60 wide needs a surface at least 160 wide; a smaller one would be
    // read and written outside its pixels.
    if (picture.x + picture.width > pixels.width || picture.y + picture.height > pixels.height)
        return report(name + " is smaller than the words' band for it");
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
            picture.ownBand.push_back(pixels.at(picture.x + x, picture.y + y));
    surface->AddRef();
    watched_.push_back(std::move(picture));
    draw(watched_.back());
}

void ShownWords::setBindings(const Bindings& bindings) {
    bindings_ = bindings;
    drawAll();
}

void ShownWords::inputUsed(InputKind kind) {
    if (kind == kind_)
        return;
    kind_ = kind;
    drawAll();
}

void ShownWords::drawAll() {
    const ScreenWords words = WordsFor(kind_, bindings_);
    // A change that leaves the words alike costs no repainting.
    if (words == words_)
        return;
    words_ = words;
    if (!unreported_.empty() && words_ != pictureWords_) {
        report(unreported_);
        unreported_.clear();
    }
    for (Watched& picture : watched_)
        draw(picture);
}

void ShownWords::draw(Watched& picture) {
    if (failed_)
        return;
    const SurfacePixels pixels = PixelsOf(picture.surface);
    std::string error;
    const bool own = painter_.sameWords(picture.screen, words_, pictureWords_, &error);
    // The error is looked at before the answer, which is not used when the comparison failed.
    if (!error.empty())
        return report(error);
    if (own)
        return RestoreOwn(picture.surface, picture.ownBand, picture.x, picture.y, picture.width,
                          picture.height);
    if (!painter_.paint(picture.screen, words_,
                        {pixels.pixels, pixels.pitch, pixels.width, pixels.height}, &error))
        report(error);
}

void ShownWords::dropUnused() {
    for (size_t i = 0; i < watched_.size();) {
        IDirectDrawSurface* surface = watched_[i].surface;
        surface->AddRef();
        // Release returns the references left, so after the extra AddRef a count of 1 means ours
        // is the last one. The index stays put after an erase, since the next picture moves into
        // its place.
        if (surface->Release() == 1) {
            surface->Release();
            watched_.erase(watched_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            i++;
        }
    }
}

void ShownWords::releaseAll() {
    for (Watched& picture : watched_)
        picture.surface->Release();
    watched_.clear();
}

// A file of the words is missing or damaged: the pictures keep their own
// words from now on, and the player hears of it once.
void ShownWords::report(const std::string& error) {
    failed_ = true;
    std::fprintf(stderr, "%s: %s; the screens keep their own words\n", programName_.c_str(),
                 error.c_str());
    for (Watched& picture : watched_)
        RestoreOwn(picture.surface, picture.ownBand, picture.x, picture.y, picture.width,
                   picture.height);
    // The references go last, as restoring needs both the surfaces and their saved bands.
    releaseAll();
}

} // namespace standin
