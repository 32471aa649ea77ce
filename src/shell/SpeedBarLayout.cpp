/*
 * Computes speed-bar and frame geometry as plain numbers, without touching a window. The height
 * from planSpeedBar() is of the kind layoutFrame() takes for its speed bar, with 0 meaning no
 * strip.
 */
#include "shell/SpeedBarLayout.h"

#include "frame/Commands.h"

namespace vanto::shell {

const std::vector<SpeedBarSlot>& frameSpeedBarSlots() {
    using namespace frame::command;
    static const std::vector<SpeedBarSlot> slots{
        {NewRecord},   {0},           {Open}, {Save},           {0},
        {ConvertFrom}, {AdjustedPef}, {0},    {AnalysisReport}, {PrintPreview},
        {CopyPlot},    {Print},       {0},    {QuickFileFind}};
    return slots;
}

const std::vector<int>& initiallyGreyedSpeedButtons() {
    using namespace frame::command;
    static const std::vector<int> greyed{AdjustedPef, AnalysisReport, PrintPreview, Print, CopyPlot};
    return greyed;
}

SpeedBarPlan planSpeedBar(const std::vector<SpeedBarSlot>& slots,
                          const std::function<std::optional<Size>(int command)>& bitmapSize) {
    SpeedBarPlan plan;
    // nextX is the left edge of the next button. With bitmaps 20 wide, the first button stands at
    // 8, the next at 30, and after a separator at 38 instead.
    int nextX = 8;
    for (const SpeedBarSlot& slot : slots) {
        if (slot.command == 0) {
            nextX += 8;
            continue;
        }
        std::optional<Size> size = bitmapSize(slot.command);
        if (!size) {
            continue;
        }
        plan.buttons.push_back({slot.command, Rect{nextX, 4, size->width, size->height}});
        nextX += size->width + 2;
        // The 6 is the 4 pixels above a button plus 2 below it.
        if (size->height + 6 > plan.height) {
            plan.height = size->height + 6;
        }
    }
    return plan;
}

FrameLayout layoutFrame(int width, int height, int statusLineHeight, int speedBarHeight) {
    FrameLayout layout;
    int remaining = height;
    if (statusLineHeight > 0) {
        layout.statusLine = Rect{-1, height - statusLineHeight, width + 2, statusLineHeight + 1};
        remaining -= statusLineHeight;
    }
    int clientTop = 0;
    if (speedBarHeight > 0) {
        layout.speedBar = Rect{0, -1, width + 1, speedBarHeight};
        clientTop = speedBarHeight - 1;
        remaining -= speedBarHeight - 1;
    }
    layout.clientArea = Rect{0, clientTop, width, remaining < 0 ? 0 : remaining};
    return layout;
}

}  // namespace vanto::shell
