// State handling shared by every canvas, seen through the recording canvas.

#include <gtest/gtest.h>

#include "graphics/RecordingCanvas.h"

namespace vanto {
namespace {

// A canvas without a clip holds an empty optional, not an empty rectangle, so "unclipped" and
// "clipped to nothing" stay distinct. The default pen has width 0.
TEST(CanvasState, DefaultsAreThoseDrawingCodeAssumes) {
    RecordingCanvas canvas;
    const CanvasState& state = canvas.state();
    EXPECT_EQ(state.pen, (Pen{PenStyle::Solid, 0, Colour::black()}));
    EXPECT_EQ(state.brush, Brush::solid(Colour::white()));
    EXPECT_EQ(state.textColour, Colour::black());
    EXPECT_EQ(state.backgroundMode, BackgroundMode::Opaque);
    EXPECT_EQ(state.backgroundColour, Colour::white());
    EXPECT_EQ(state.mapping, Mapping::identity());
    EXPECT_FALSE(state.clip.has_value());
}

TEST(CanvasState, SaveAndRestoreNestAndAnUnmatchedRestoreChangesNothing) {
    RecordingCanvas canvas;
    canvas.setPen(Pen::solid(Colour::rgb(1, 2, 3), 4));
    canvas.save();
    canvas.setBrush(Brush::hatch(BrushStyle::DiagonalCross, Colour::black()));
    canvas.setClipRect({0, 0, 10, 10});
    canvas.moveTo({5, 5});
    canvas.save();
    canvas.setMapping(Mapping::tenthsOfMillimetre(96, 96));
    canvas.setFont({"Times New Roman", 40, 0, 700, true, false});
    // Taken by value so that it keeps the state as it is here while clearClip and restore change
    // the canvas.
    const CanvasState inner = canvas.state();
    canvas.save();
    canvas.clearClip();
    EXPECT_TRUE(canvas.restore());
    EXPECT_EQ(canvas.state(), inner);
    EXPECT_TRUE(canvas.restore());
    // The second restore drops the mapping and font set after the second save. The position stays
    // at (5, 5) because moveTo came before that save.
    EXPECT_EQ(canvas.mapping(), Mapping::identity());
    EXPECT_EQ(canvas.currentPosition(), (Point{5, 5}));
    EXPECT_TRUE(canvas.restore());
    EXPECT_EQ(canvas.brush(), Brush::solid(Colour::white()));
    EXPECT_FALSE(canvas.state().clip.has_value());
    const CanvasState outer = canvas.state();
    // Three saves have met three restores, so nothing is left to go back to: the call reports
    // false and the state stays as it was.
    EXPECT_FALSE(canvas.restore());
    EXPECT_EQ(canvas.state(), outer);
}

// Here x maps to x / 10 and y to 100 - y / 10. Logical y 200 and 900 thus become 80 and 10, and
// the clip is stored in ascending order as {10, 10, 30, 80}. Later mappings do not reinterpret it.
TEST(CanvasState, ClipIsKeptInDevicePixelsWhenTheMappingChanges) {
    RecordingCanvas canvas;
    canvas.setMapping(Mapping::anisotropic({0, 0}, {10, 10}, {0, 100}, {1, -1}));
    canvas.setClipRect({100, 200, 300, 900});
    const Rect device{10, 10, 30, 80};
    EXPECT_EQ(canvas.state().clip, device);
    canvas.setMapping(Mapping::identity());
    EXPECT_EQ(canvas.state().clip, device);
    // Swapped corners are put in order, and the new clip replaces the old one: an intersection
    // with {10, 10, 30, 80} would be empty.
    canvas.setDeviceClipRect({5, 9, 1, 2});
    EXPECT_EQ(canvas.state().clip, (Rect{1, 2, 5, 9}));
}

TEST(CanvasState, AMappingWithAZeroExtentIsRefused) {
    RecordingCanvas canvas;
    // Differs from the default identity, so the last check can tell a mapping that was kept from
    // one that was reset.
    const Mapping yUp = Mapping::anisotropic({0, 0}, {1, 1}, {0, 100}, {1, -1});
    ASSERT_TRUE(canvas.setMapping(yUp));
    EXPECT_FALSE(canvas.setMapping(Mapping::anisotropic({0, 0}, {0, 1}, {0, 0}, {1, 1})));
    EXPECT_EQ(canvas.mapping(), yUp);
}

TEST(CanvasState, LineToDrawsFromTheCurrentPositionWhilePolylinesLeaveIt) {
    RecordingCanvas canvas;
    canvas.moveTo({1, 2});
    canvas.lineTo({3, 4});
    canvas.lineTo({5, 6});
    canvas.polyline({{100, 100}, {200, 200}});
    // The polyline ends at (200, 200), yet the next lineTo still starts from (5, 6).
    EXPECT_EQ(canvas.currentPosition(), (Point{5, 6}));
    canvas.lineTo({7, 8});

    const auto lines = canvas.entriesOfKind(DrawKind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->points, (std::vector<Point>{{1, 2}, {3, 4}}));
    EXPECT_EQ(lines[1]->points, (std::vector<Point>{{3, 4}, {5, 6}}));
    EXPECT_EQ(lines[2]->points, (std::vector<Point>{{5, 6}, {7, 8}}));
}

TEST(CanvasState, PolylinesAndPolygonsOfFewerThanTwoPointsDrawNothing) {
    RecordingCanvas canvas;
    canvas.polyline({});
    canvas.polyline({{1, 1}});
    canvas.polygon({{1, 1}});
    EXPECT_TRUE(canvas.entries().empty());
    // Two points are enough even for a polygon, so this call adds the single entry.
    canvas.polygon({{1, 1}, {2, 2}});
    EXPECT_EQ(canvas.entries().size(), 1u);
}

}  // namespace
}  // namespace vanto
