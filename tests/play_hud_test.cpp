// The head-up display: the ammunition and score counters, and the bullet
// holes that move with the ground.
#include "play_support.h"

#include <set>
#include <string>

using PlayHudTest = PlayTest;

namespace {

// The counter places drawn in a frame, as "left:picture" in drawing order.
std::string CounterPlaces(const std::vector<standin::BlitRecord>& trace, int top) {
    std::set<std::string> digits;
    for (const PlayPicture& picture : PlayPictures()) {
        if ((picture.slot >= imgZahlen && picture.slot < imgZahlen + 10) ||
            (picture.slot >= imgSchusszahlen && picture.slot < imgSchusszahlen + 10))
            digits.insert(picture.name);
    }
    std::string places;
    for (const standin::BlitRecord& blit : trace) {
        if (blit.rect.top == top && digits.count(blit.sourceName)) {
            places += places.empty() ? "" : " ";
            places += std::to_string(blit.rect.left) + ":" + blit.sourceName;
        }
    }
    return places;
}

} // namespace

TEST_F(PlayHudTest, CountersShowEveryPlaceAndNothingOutsideTheDigits) {
    InstallTestPictures();
    struct Case {
        int ammo;
        int score;
        int storedAmmo;
        const char* ammoPlaces;
        const char* scorePlaces;
    };
    const Case cases[] = {
        {105, 0, 99, "20:NeunS 70:NeunS", "754:Null 814:Null 874:Null 934:Null"},
        {0, 45, 0, "20:NullS 70:NullS", "754:Null 814:Null 874:Vier 934:Fuenf"},
        {7, 9999, 7, "20:NullS 70:SiebenS", "754:Neun 814:Neun 874:Neun 934:Neun"},
        // From 10000 points the thousands place has no picture to show.
        {35, 10000, 35, "20:DreiS 70:FuenfS", "814:Null 874:Null 934:Null"},
        {99, 12345, 99, "20:NeunS 70:NeunS", "814:Drei 874:Vier 934:Fuenf"},
    };
    for (const Case& c : cases) {
        ammo = c.ammo;
        score = c.score;
        std::vector<standin::BlitRecord> trace = TracedDrawFrame();
        EXPECT_EQ(ammo, c.storedAmmo);
        EXPECT_EQ(CounterPlaces(trace, 690), c.ammoPlaces) << "ammo " << c.ammo;
        EXPECT_EQ(CounterPlaces(trace, 20), c.scorePlaces) << "score " << c.score;
    }
    EXPECT_EQ(scoreThousandsDigit, 12);
}

TEST_F(PlayHudTest, HolesMoveWithTheGround) {
    InstallTestPictures();
    holeX[3] = 500, holeY[3] = 400;
    holeY[5] = 300; // a free slot, whatever its y says
    for (float scroll : {0.0f, -10.0f}) {
        scrollX = scroll;
        std::vector<RECT> holes = BlitsOf(TracedDrawFrame(), "Schussloch");
        int left = scroll == 0 ? 500 : 485;
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_EQ(holes[0], (RECT{left, 400, left + 7, 407}));
    }
}
