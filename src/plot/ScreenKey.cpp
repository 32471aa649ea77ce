/*
 * Draws a small key box in two passes: the captions are measured first to size the box, then the
 * box is filled and one row is drawn per entry. The two builder functions supply the rows, each
 * holding either a pen or a brush, so the drawing code needs no knowledge of the view it serves.
 */
#include "plot/ScreenKey.h"

#include <algorithm>

#include "plot/IntraDayView.h"
#include "plot/MaxMinMeanView.h"

namespace vanto {

namespace {

constexpr int kPadding = 4;
constexpr int kSampleWidth = 34;  // room for two dashes of the predicted PEF pen

}  // namespace

Rect drawScreenKey(Canvas& canvas, Point topRight, const std::vector<KeyEntry>& entries) {
    canvas.setMapping(Mapping::identity());
    canvas.setFont(Font{"Arial", 12});
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(Colour::black());
    int widest = 0;
    int lineHeight = 0;
    // The font must be selected before this pass, since the extents fix the box size. With no
    // entries the box is still drawn, 46 wide and 8 high.
    for (const KeyEntry& entry : entries) {
        const Size extent = canvas.textExtent(entry.caption);
        widest = std::max(widest, extent.width);
        lineHeight = std::max(lineHeight, extent.height);
    }
    lineHeight += 2;
    // The three paddings go left of the sample, between sample and caption, and right of the
    // caption. With a widest caption of 90 the width is 12 + 34 + 90 = 136.
    const int width = 3 * kPadding + kSampleWidth + widest;
    const Rect box{topRight.x - width, topRight.y, topRight.x,
                   topRight.y + 2 * kPadding + lineHeight * static_cast<int>(entries.size())};
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::solid(Colour::white()));
    canvas.rectangle(box);
    int top = box.top + kPadding;
    const int sampleLeft = box.left + kPadding;
    for (const KeyEntry& entry : entries) {
        const int middle = top + lineHeight / 2;
        // A line wins if an entry has both samples.
        if (entry.line) {
            canvas.setPen(*entry.line);
            canvas.moveTo({sampleLeft, middle});
            canvas.lineTo({sampleLeft + kSampleWidth, middle});
        } else if (entry.swatch) {
            // A line row above may have left its own pen selected, so the frame's black pen is set
            // again.
            canvas.setPen(Pen::solid(Colour::black()));
            canvas.setBrush(*entry.swatch);
            canvas.rectangle({sampleLeft, top + 2, sampleLeft + kSampleWidth, top + lineHeight - 1});
        }
        canvas.text({sampleLeft + kSampleWidth + kPadding, top + 1}, entry.caption);
        top += lineHeight;
    }
    return box;
}

std::vector<KeyEntry> maxMinMeanKeyEntries(const MaxMinMeanStyle& style, bool predictedPef) {
    std::vector<KeyEntry> entries = {
        {"Maximum", style.maximum, std::nullopt},
        {"Mean", style.mean, std::nullopt},
        {"Minimum", style.minimum, std::nullopt},
        {"Day shift", std::nullopt, style.dayShift},
        {"Afternoon shift", std::nullopt, style.afternoonShift},
        {"Night shift", std::nullopt, style.nightShift},
    };
    // Added last, so the other rows keep their places whether or not it is shown.
    if (predictedPef) {
        entries.push_back({"Predicted PEF", Pen{PenStyle::Dash, 1, Colour::black()}, std::nullopt});
    }
    return entries;
}

std::vector<KeyEntry> intraDayKeyEntries() {
    return {
        {"PEF readings", Pen::solid(Colour::black()), std::nullopt},
        {"Day shift", std::nullopt, Brush::hatch(BrushStyle::ForwardDiagonal, kDayShiftHatch)},
        {"Afternoon shift", std::nullopt, Brush::hatch(BrushStyle::BackwardDiagonal, kAfternoonShiftHatch)},
        {"Night shift", std::nullopt, Brush::hatch(BrushStyle::DiagonalCross, kNightShiftHatch)},
        {"Asleep", std::nullopt, Brush::solid(kSleepShade)},
    };
}

}  // namespace vanto
