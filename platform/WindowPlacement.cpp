/*
 * Fits rectangles to work areas without touching a window. PlaceOnScreens picks the area with the
 * largest overlap, cuts the size to it, then moves the window only if needed. FitDialogToArea
 * works out a size alone.
 */
#include "platform/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace velto {
namespace {

// A dialog takes at most this share of the work area in each direction, so that the
// window it belongs to and the panels stay in sight around it.
constexpr int kDialogSharePercent = 85;

std::int64_t overlapArea(const ScreenRect& a, const ScreenRect& b) {
    const std::int64_t width = std::int64_t{std::min(a.x + a.width, b.x + b.width)} - std::max(a.x, b.x);
    const std::int64_t height = std::int64_t{std::min(a.y + a.height, b.y + b.height)} - std::max(a.y, b.y);
    // Both sides are tested, since two negative gaps would multiply to a positive area.
    return width > 0 && height > 0 ? width * height : 0;
}

bool reachable(const ScreenRect& window, const ScreenRect& area) {
    const int left = std::max(window.x, area.x);
    const int right = std::min(window.x + window.width, area.x + area.width);
    const int bottom = std::min(window.y + window.height, area.y + area.height);
    const bool topOnScreen = window.y >= area.y && window.y < area.y + area.height;
    return topOnScreen && right - left >= kMinVisibleOnScreen && bottom - window.y >= kMinVisibleOnScreen;
}

// Needs length <= areaLength, as std::clamp requires ordered bounds; the caller therefore cuts the
// size first.
int clampInto(int position, int length, int areaStart, int areaLength) {
    return std::clamp(position, areaStart, areaStart + areaLength - length);
}

} // namespace

ScreenRect PlaceOnScreens(const ScreenRect& window, const std::vector<ScreenRect>& workAreas) {
    if (workAreas.empty())
        return window;
    const ScreenRect* target = &workAreas.front();
    std::int64_t best = 0;
    for (const ScreenRect& area : workAreas) {
        // The strict comparison lets the earlier area win a tie, and the first one stand when
        // nothing overlaps.
        if (const std::int64_t overlap = overlapArea(window, area); overlap > best) {
            best = overlap;
            target = &area;
        }
    }
    ScreenRect placed = window;
    placed.width = std::clamp(window.width, 1, std::max(1, target->width));
    placed.height = std::clamp(window.height, 1, std::max(1, target->height));
    // A window whose size was cut is moved wholly inside even if it was reachable.
    if (placed == window && reachable(window, *target))
        return window;
    placed.x = clampInto(window.x, placed.width, target->x, target->width);
    placed.y = clampInto(window.y, placed.height, target->y, target->height);
    return placed;
}

DialogSize FitDialogToArea(const DialogSize& natural, const DialogSize& minimum, const ScreenRect& workArea,
                           const DialogSize& whole) {
    const auto fit = [](int size, int least, int wholeSize, int area) {
        const int most = static_cast<int>(std::int64_t{area} * kDialogSharePercent / 100);
        // With area 1000, most is 850: size 900 and whole 870 give max(850, 870) = 870. A larger
        // least wins last, even beyond the area.
        return std::max(least, std::max(std::min(size, most), std::min(wholeSize, area)));
    };
    return {fit(natural.width, minimum.width, whole.width, workArea.width),
            fit(natural.height, minimum.height, whole.height, workArea.height)};
}

} // namespace velto
