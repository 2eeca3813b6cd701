#pragma once
// Where a window goes on the screens there are now: a stored place from an earlier
// run, or the natural size of a dialog, fitted to the work areas (the screens less
// their panels). Plain arithmetic over rectangles, so it is tested without a display.
#include <vector>

namespace velto {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// How much of a window must lie on one screen, its top edge included, for it to
// stay where it was: enough to take it by its title bar.
inline constexpr int kMinVisibleOnScreen = 64;

// The stored place, kept when it can be reached on one of the work areas (the
// first is the primary screen); otherwise moved wholly onto the one it overlaps
// most, or onto the first. It is never larger than the work area it ends on.
ScreenRect PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& workAreas);

// A dialog's natural size, cut down to a share of the work area, but wide and tall
// enough to show every control whole (`whole`) as far as the work area allows, and
// never below the smallest size it asks for.
struct DialogSize {
    int width = 0, height = 0;
    bool operator==(const DialogSize&) const = default;
};
DialogSize FitDialogToArea(const DialogSize& natural, const DialogSize& minimum, const ScreenRect& workArea,
                           const DialogSize& whole = {});

} // namespace velto
