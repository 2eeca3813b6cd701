// A stored window place and a dialog's size against the screens there are now.
#include <gtest/gtest.h>

#include "platform/WindowPlacement.h"

namespace velto {

void PrintTo(const ScreenRect& r, std::ostream* out) { *out << r.x << "," << r.y << " " << r.width << "x" << r.height; }
void PrintTo(const DialogSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }

namespace {

// A 1366x768 laptop screen with a 32-pixel panel at the top, and a 1920x1080 one to its right.
const std::vector<ScreenRect> kScreens = {{0, 32, 1366, 736}, {1366, 0, 1920, 1080}};

TEST(PlaceOnScreens, KeepsAReachablePlaceAndMovesAnyOtherOntoAScreen) {
    const struct {
        const char* what;
        ScreenRect stored;
        ScreenRect placed;
    } cases[] = {
        {"on the first screen", {100, 80, 800, 600}, {100, 80, 800, 600}},
        {"on the second screen", {2000, 100, 900, 700}, {2000, 100, 900, 700}},
        {"across both screens", {1000, 50, 800, 600}, {1000, 50, 800, 600}},
        {"on a screen that is gone: onto the first", {4000, 1200, 800, 600}, {1366 - 800, 32 + 736 - 600, 800, 600}},
        {"far to the left of every screen", {-3000, 100, 800, 600}, {0, 100, 800, 600}},
        {"its title bar under the panel", {100, 0, 800, 600}, {100, 32, 800, 600}},
        {"only a sliver in sight", {1366 + 1920 - 20, 300, 800, 600}, {1366 + 1920 - 800, 300, 800, 600}},
        {"larger than the screen it is on", {-10, 20, 1500, 900}, {0, 32, 1366, 736}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnScreens(c.stored, kScreens), c.placed) << c.what;
    EXPECT_EQ(PlaceOnScreens({5000, 5000, 10, 10}, {}), (ScreenRect{5000, 5000, 10, 10})) << "no screen known";
}

TEST(FitDialogToArea, CutsANaturalSizeDownToTheScreenButNotBelowTheLeast) {
    const ScreenRect laptop{0, 27, 1366, 741};
    EXPECT_EQ(FitDialogToArea({1096, 739}, {400, 300}, laptop), (DialogSize{1096, 741 * 85 / 100}));
    EXPECT_EQ(FitDialogToArea({600, 400}, {400, 300}, laptop), (DialogSize{600, 400})) << "fits already";
    EXPECT_EQ(FitDialogToArea({1096, 739}, {700, 700}, {0, 0, 640, 480}), (DialogSize{700, 700}))
        << "the least it needs wins on a tiny screen";
    // A row of controls wider than the share keeps its width, as far as the screen has.
    const ScreenRect desktop{0, 0, 1280, 1024};
    EXPECT_EQ(FitDialogToArea({1096, 822}, {486, 427}, desktop, {1147, 427}), (DialogSize{1147, 822}));
    EXPECT_EQ(FitDialogToArea({1096, 822}, {486, 427}, {0, 0, 1024, 768}, {1233, 427}), (DialogSize{1024, 652}));
}

} // namespace
} // namespace velto
