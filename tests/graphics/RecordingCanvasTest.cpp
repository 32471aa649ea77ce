/*
 * Runs the sample scene through a RecordingCanvas and checks the resulting display list: order,
 * coordinates, captured state, text lookup and replay. The entry numbers used here follow the
 * order of drawing calls in drawScene, so adding or moving a call there shifts them. A second
 * group of tests needs no scene and checks the font metrics and resolution a canvas reports, from
 * its own fixed model or from a reference canvas.
 */
#include "graphics/RecordingCanvas.h"

#include <gtest/gtest.h>

#include "SampleScene.h"

namespace vanto {
namespace {

class RecordedScene : public testing::Test {
protected:
    void SetUp() override { sample::drawScene(canvas, sample::deviceSize); }
    // Uses at() so that a missing entry throws and fails the test instead of reading past the end.
    const DrawEntry& entry(std::size_t index) const { return canvas.entries().at(index); }

    RecordingCanvas canvas;
};

TEST_F(RecordedScene, KeepsEveryCallInOrderWithItsDevicePlace) {
    struct Expected {
        DrawKind kind;
        Rect device;
    };
    // Shapes with two corners; the other entries are checked below.
    const std::vector<std::pair<std::size_t, Expected>> shapes{
        {0, {DrawKind::Rectangle, sample::redRectangle}},
        {1, {DrawKind::Rectangle, sample::forwardHatch}},
        {2, {DrawKind::Rectangle, sample::backwardHatch}},
        {3, {DrawKind::Rectangle, sample::crossHatch}},
        {4, {DrawKind::Rectangle, sample::opaqueHatch}},
        {8, {DrawKind::Ellipse, {320, 120, 380, 180}}},
        {9, {DrawKind::RoundedRectangle, {20, 185, 120, 225}}},
        {10, {DrawKind::Rectangle, sample::clippedRectangle}},
    };
    // Setters, moveTo, save and restore add no entries; the 16 come from the shape, line and text
    // calls. The count is asserted first because the checks below index into the list.
    ASSERT_EQ(canvas.entries().size(), 16u);
    for (const auto& [index, expected] : shapes) {
        SCOPED_TRACE(index);
        EXPECT_EQ(entry(index).kind, expected.kind);
        // deviceRect applies the entry's mapping and orders the edges: {100, 560, 500, 420}
        // becomes {20, 20, 100, 90} with x / 5 and 300 - y / 2.
        EXPECT_EQ(entry(index).deviceRect(), expected.device);
    }
    // Logical coordinates are kept as given, corners in the caller's order.
    EXPECT_EQ(entry(0).points, (std::vector<Point>{{100, 560}, {500, 420}}));
    // The corner size stays in logical units, like the points.
    EXPECT_EQ(entry(9).corner, (Size{100, 40}));

    EXPECT_EQ(entry(5).kind, DrawKind::Line);
    EXPECT_EQ(entry(5).devicePoints(),
              (std::vector<Point>{{20, sample::dashDotDotRow}, {380, sample::dashDotDotRow}}));
    EXPECT_EQ(entry(6).kind, DrawKind::Polyline);
    EXPECT_EQ(entry(6).devicePoints(), (std::vector<Point>{{20, 150}, {80, 120}, {140, 150}, {200, 120}}));
    EXPECT_EQ(entry(7).kind, DrawKind::Polygon);
    EXPECT_EQ(entry(7).devicePoints(), (std::vector<Point>{{220, 150}, {300, 120}, {260, 180}}));
}

// Entries hold the state as it was when they were drawn, so setters called later in the scene must
// not show up in earlier entries.
TEST_F(RecordedScene, EachEntryCarriesTheStateInForce) {
    for (const DrawEntry& e : canvas.entries()) {
        EXPECT_EQ(e.state.mapping, sample::sceneMapping(sample::deviceSize));
        EXPECT_TRUE(e.state.mapping.yPointsUp());
    }
    EXPECT_EQ(entry(0).state.brush, Brush::solid(sample::red));
    EXPECT_EQ(entry(0).state.pen, Pen::solid(Colour::black()));

    EXPECT_EQ(entry(1).state.brush.style, BrushStyle::ForwardDiagonal);
    EXPECT_EQ(entry(1).state.brush.colour, sample::cyan);
    EXPECT_EQ(entry(2).state.brush.style, BrushStyle::BackwardDiagonal);
    EXPECT_EQ(entry(3).state.brush.style, BrushStyle::DiagonalCross);
    EXPECT_EQ(entry(1).state.pen.style, PenStyle::Null);
    EXPECT_EQ(entry(1).state.backgroundMode, BackgroundMode::Transparent);
    EXPECT_EQ(entry(4).state.backgroundMode, BackgroundMode::Opaque);
    EXPECT_EQ(entry(4).state.backgroundColour, sample::yellow);

    EXPECT_EQ(entry(5).state.pen, (Pen{PenStyle::DashDotDot, 0, sample::red}));
    // The width is recorded as passed to the pen, not scaled to device pixels.
    EXPECT_EQ(entry(6).state.pen.width, 10);
    EXPECT_EQ(entry(7).state.brush.style, BrushStyle::Pattern);
    EXPECT_EQ(entry(7).state.brush.pattern[1], 0x55);

    // Only the entry drawn between save and restore is clipped.
    EXPECT_EQ(entry(10).state.clip, sample::clip);
    for (std::size_t i = 0; i < canvas.entries().size(); ++i) {
        if (i != 10) {
            EXPECT_FALSE(entry(i).state.clip.has_value()) << i;
        }
    }
    EXPECT_EQ(entry(15).state.font, (Font{"Times New Roman", 24, 0, 700, true, true}));
    // The scene switches back to opaque just before this last text; the texts before it are drawn
    // transparent.
    EXPECT_EQ(entry(15).state.backgroundMode, BackgroundMode::Opaque);
}

TEST_F(RecordedScene, TextsAreFoundWithTheirAlignmentAndPlace) {
    EXPECT_EQ(canvas.texts(),
              (std::vector<std::string>{"Left Top", "Centre Baseline", "Right Bottom", "Opaque"}));

    struct Expected {
        const char* text;
        TextAlign align;
        Point device;
    };
    // "Opaque" is left out because it is drawn in another font, and the loop expects Arial.
    for (const Expected& expected :
         {Expected{"Left Top", {}, sample::leftTop},
          Expected{
              "Centre Baseline", {HorizontalAlign::Centre, VerticalAlign::Baseline}, sample::centreBaseline},
          Expected{"Right Bottom", {HorizontalAlign::Right, VerticalAlign::Bottom}, sample::rightBottom}}) {
        SCOPED_TRACE(expected.text);
        const DrawEntry* found = canvas.findText(expected.text);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->align, expected.align);
        // The recorded point is the reference point given by the caller, not moved for alignment:
        // (1000, 64) maps to (200, 268) although the text is centred on it.
        EXPECT_EQ(found->devicePoints(), std::vector<Point>{expected.device});
        EXPECT_EQ(found->state.font.faceName, "Arial");
    }
    // findText compares the whole text, whereas findTextsContaining accepts a part. "t" occurs in
    // three of the four texts, all but "Opaque".
    EXPECT_EQ(canvas.findText("Left"), nullptr);
    EXPECT_EQ(canvas.findTextsContaining("e B").size(), 1u);
    EXPECT_EQ(canvas.findTextsContaining("t").size(), 3u);
}

// Entry 12 is the line drawn from the measured extent of the text. Its y is 110 - 24 = 86, lower
// on the page because y points up.
TEST_F(RecordedScene, LayoutFromFixedMetricsIsPredictable) {
    // "Left Top": 8 characters of half the 24-unit font height each.
    EXPECT_EQ(entry(12).points, (std::vector<Point>{{100, 86}, {196, 86}}));
}

TEST_F(RecordedScene, ReplayReproducesTheDisplayList) {
    // Starts with default state and no entries, so whatever the two lists share must have come
    // through replay.
    RecordingCanvas copy;
    canvas.replay(copy);
    EXPECT_EQ(copy.entries(), canvas.entries());
}

// The model holds line height as a factor of font height, ascent as a share of line height, and
// average width as a factor of font height. The expected values are height, ascent, descent and
// average width.
struct MetricsCase {
    FixedFontMetrics model;
    Font font;
    FontMetrics expected;
};

TEST(RecordingCanvasMetrics, FollowTheFixedModel) {
    const FixedFontMetrics standard;
    const FixedFontMetrics tall{1.2, 0.75, 0.4};
    // For the tall model, 20 * 1.2 = 24 high, 24 * 0.75 = 18 ascent, the remaining 6 descent and
    // 20 * 0.4 = 8 wide. A non-zero font width replaces the computed one. At height 11 the ascent
    // 8.8 rounds to 9 and the descent takes the remaining 2, so both still add up to the height.
    for (const MetricsCase& c : {
             MetricsCase{standard, {"Arial", 20}, {20, 16, 4, 10}},
             MetricsCase{standard, {"Arial", 20, 7}, {20, 16, 4, 7}},
             MetricsCase{tall, {"Arial", 20}, {24, 18, 6, 8}},
             MetricsCase{standard, {"Arial", 11, 6}, {11, 9, 2, 6}},
         }) {
        RecordingCanvas canvas(c.model);
        canvas.setFont(c.font);
        EXPECT_EQ(canvas.fontMetrics(), c.expected) << c.font.height << "/" << c.font.width;
        EXPECT_EQ(canvas.characterHeight(), c.expected.height);
        EXPECT_EQ(canvas.averageCharacterWidth(), c.expected.averageCharacterWidth);
    }
}

TEST(RecordingCanvasMetrics, TextExtentCountsCharactersNotBytes) {
    RecordingCanvas canvas;
    canvas.setFont({"Arial", 20});
    EXPECT_EQ(canvas.textExtent("y8"), (Size{20, 20}));
    // The first character takes two bytes in UTF-8, so counting bytes would give a width of 30.
    EXPECT_EQ(canvas.textExtent("\xC2\xB5m"), (Size{20, 20}));  // "µm"
    // Empty text has no width but still the height of a line.
    EXPECT_EQ(canvas.textExtent(""), (Size{0, 20}));
}

TEST(RecordingCanvasMetrics, ResolutionIsTheOneGiven) {
    EXPECT_EQ(RecordingCanvas().dotsPerInch(), (Resolution{96, 96}));
    EXPECT_EQ(RecordingCanvas({}, {300, 600}).dotsPerInch(), (Resolution{300, 600}));
}

TEST(RecordingCanvasMetrics, AReferenceCanvasMeasuresWithTheRecordersState) {
    // Declared before the recorder, which holds a pointer to it, so that it is destroyed after it.
    RecordingCanvas reference(FixedFontMetrics{2.0, 0.5, 1.0}, {600, 600});
    RecordingCanvas recorder(&reference);
    recorder.setFont({"Arial", 10});
    EXPECT_EQ(recorder.fontMetrics(), (FontMetrics{20, 10, 10, 10}));
    EXPECT_EQ(recorder.textExtent("abc"), (Size{30, 20}));
    EXPECT_EQ(recorder.dotsPerInch(), (Resolution{600, 600}));
    // Measuring hands the recorder's font to the reference canvas, where it stays set afterwards.
    EXPECT_EQ(reference.font().height, 10);
}

}  // namespace
}  // namespace vanto
