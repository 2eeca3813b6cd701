#pragma once
// The font numbers that the toolkit can draw and the program can compute with. A
// number from the settings or a dialog outside them is read as the nearest inside.
#include <algorithm>
#include <cstdint>

namespace velto {

// Pixels either way: a negative height is the characters', a positive the cell's.
inline constexpr int kMaxFontHeight = 500;
inline constexpr int kMaxFontWeight = 1000;

// 0 stays 0: it stands for the default height.
constexpr int BoundFontHeight(std::int64_t height) {
    return static_cast<int>(std::clamp<std::int64_t>(height, -kMaxFontHeight, kMaxFontHeight));
}

// 0 is the default weight; below it there is none.
constexpr int BoundFontWeight(std::int64_t weight) {
    return static_cast<int>(std::clamp<std::int64_t>(weight, 0, kMaxFontWeight));
}

} // namespace velto
