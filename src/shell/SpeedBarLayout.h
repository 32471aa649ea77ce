#pragma once
// Where the speed-bar buttons stand, and how the frame divides its client
// area between the speed bar, the window area and the status line.

#include <functional>
#include <optional>
#include <vector>

namespace vanto::shell {

struct Size {
    int width = 0;
    int height = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// One slot of the speed bar: a command button, or a separator (command 0).
struct SpeedBarSlot {
    int command = 0;
};

// The frame's speed bar: 99 | 102 103 | 702 504 | 402 107 150 105 | 109.
const std::vector<SpeedBarSlot>& frameSpeedBarSlots();
// Buttons greyed when the speed bar is built: a plot window enables them.
const std::vector<int>& initiallyGreyedSpeedButtons();

struct SpeedButtonPlace {
    int command = 0;
    Rect rect;
};

struct SpeedBarPlan {
    std::vector<SpeedButtonPlace> buttons;
    int height = 0;  // tallest bitmap + 6; 0 without buttons
};

// Lays the buttons out from x = 8, y = 4, 2 pixels apart, separators adding
// 8; a command without a bitmap (bitmapSize gives none) is left out and the
// rest move left.
SpeedBarPlan planSpeedBar(const std::vector<SpeedBarSlot>& slots,
                          const std::function<std::optional<Size>(int command)>& bitmapSize);

struct FrameLayout {
    std::optional<Rect> statusLine;
    std::optional<Rect> speedBar;
    Rect clientArea;
};

// The placement for a frame client of width x height; a height of 0 means
// that strip is absent.
FrameLayout layoutFrame(int width, int height, int statusLineHeight, int speedBarHeight);

}  // namespace vanto::shell
