/*
 * Draws through QtCanvas into a QImage and checks single pixels, runs of pixels or the bounding
 * box of dark pixels. The QtSampleScene tests share one scene, rendered anew for each test; the
 * shape and text tests draw their own small pictures through draw(). Where two roads should give
 * the same picture, such as replay and direct drawing or rectangle and polygon, the whole images
 * are compared. The font tests paint nothing and only ask a canvas for its metrics.
 */
#include "platform/qt/QtCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "../../graphics/SampleScene.h"
#include "ImagePixels.h"
#include "graphics/RecordingCanvas.h"
#include "platform/qt/Render.h"

namespace vanto {
namespace {

using testing::colourAt;

// All three channels must be dark, so black text is found even with softened edges, while red,
// blue or yellow areas do not count.
bool isDark(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.red() < 128 && c.green() < 128 && c.blue() < 128;
}

// Bounding box of the dark pixels in a region, right and bottom included.
struct Box {
    // The start values lie outside any image used here and on the wrong side, so the first dark
    // pixel sets all four edges. With no dark pixel, right stays at -1, which is what empty()
    // tests.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Box darkBox(const QImage& image, const QRect& region) {
    Box box;
    // QRect::right() and bottom() name the last pixel inside, hence <= in both loops.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (isDark(image, x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// Drops the size that renderToImage passes on, since these drawings know their own size. At the
// default of 96 dots per inch a hatch line is one pixel wide.
QImage draw(Size size, const std::function<void(Canvas&)>& drawing, double dotsPerInch = 96) {
    return renderToImage([&](Canvas& canvas, Size) { drawing(canvas); }, {size, dotsPerInch});
}

class QtSampleScene : public ::testing::Test {
protected:
    QImage image = renderToImage(sample::drawScene, {sample::deviceSize, 96});
};

// The outline is black and the inside red. Pixel 99,89 is the last one covered, while column 100
// and row 90 are left alone, so a neighbour that starts there would not overlap.
TEST_F(QtSampleScene, SolidRectangleCoversItsPixelsAndStopsBeforeTheFarCorner) {
    EXPECT_EQ(colourAt(image, 60, 55), sample::red);
    EXPECT_EQ(colourAt(image, 20, 20), Colour::black());
    EXPECT_EQ(colourAt(image, 99, 89), Colour::black());
    EXPECT_EQ(colourAt(image, 100, 55), Colour::white());
    EXPECT_EQ(colourAt(image, 60, 90), Colour::white());
}

TEST_F(QtSampleScene, ClipKeepsTheRectangleInsideAndLeavesTheRestUntouched) {
    EXPECT_EQ(colourAt(image, 170, 205), sample::blue);
    // The left and top edges belong to the clip area.
    EXPECT_EQ(colourAt(image, sample::clip.left, sample::clip.top), sample::blue);
    // One point on each side of the clip: left, right, above and below. White shows that nothing
    // of the rectangle leaked out there.
    for (const QPoint outside : {QPoint(135, 205), QPoint(200, 205), QPoint(170, 182), QPoint(170, 226)}) {
        EXPECT_EQ(colourAt(image, outside.x(), outside.y()), Colour::white())
            << outside.x() << "," << outside.y();
    }
}

TEST_F(QtSampleScene, HatchesRunTheirWayOnATransparentBackground) {
    // `forward` stands for lines that run down to the right, `backward` for lines that run up to
    // the right. The cross has both.
    struct Hatch {
        Rect rect;
        Colour colour;
        bool forward;
        bool backward;
    };
    for (const Hatch& hatch : {Hatch{sample::forwardHatch, sample::cyan, true, false},
                               Hatch{sample::backwardHatch, sample::olive, false, true},
                               Hatch{sample::crossHatch, sample::grey, true, true}}) {
        int lines = 0;
        int blanks = 0;
        // The loops stay one pixel inside the rectangle because each line pixel is compared with
        // its neighbours in the next column, one row up and one row down.
        for (int y = hatch.rect.top + 1; y < hatch.rect.bottom - 1; ++y) {
            for (int x = hatch.rect.left + 1; x < hatch.rect.right - 1; ++x) {
                const Colour c = colourAt(image, x, y);
                // Just two colours may occur. A blended one would mean that the lines were
                // smoothed, and would also upset the counts below.
                ASSERT_TRUE(c == hatch.colour || c == Colour::white()) << x << "," << y;
                if (c == Colour::white()) {
                    ++blanks;
                    continue;
                }
                ++lines;
                const bool downRight = colourAt(image, x + 1, y + 1) == hatch.colour;
                const bool upRight = colourAt(image, x + 1, y - 1) == hatch.colour;
                // A line pixel must continue in at least one of the directions of its hatch. For
                // the single hatches the checks below also rule out the other direction, which
                // catches a mirrored pattern.
                EXPECT_TRUE((hatch.forward && downRight) || (hatch.backward && upRight)) << x << "," << y;
                if (!hatch.forward) {
                    EXPECT_FALSE(downRight);
                }
                if (!hatch.backward) {
                    EXPECT_FALSE(upRight);
                }
            }
        }
        EXPECT_GT(lines, 0);
        // One line pixel in eight leaves seven blanks for each, and the crossed hatch has about
        // three. A ratio above two therefore holds for each kind, but not for lines drawn too
        // thick.
        EXPECT_GT(blanks, 2 * lines);
    }
}

TEST_F(QtSampleScene, OpaqueHatchFillsTheGapsWithTheBackgroundColour) {
    int hatch = 0;
    for (int y = sample::opaqueHatch.top; y < sample::opaqueHatch.bottom; ++y) {
        for (int x = sample::opaqueHatch.left; x < sample::opaqueHatch.right; ++x) {
            const Colour c = colourAt(image, x, y);
            ASSERT_TRUE(c == sample::blue || c == sample::yellow) << x << "," << y;
            // Adds 1 for each blue pixel. The check above would also pass on a plain yellow area,
            // so some hatch must be counted.
            hatch += c == sample::blue;
        }
    }
    EXPECT_GT(hatch, 0);
}

TEST_F(QtSampleScene, DashDotDotPenRepeatsItsPattern) {
    // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off.
    const std::string period = "#########...###...###...";
    std::string row;
    // One period is 9+3+3+3+3+3 = 24 pixels, so three of them cover x from 20 to 91. Reading more
    // than one shows that the pattern repeats without drifting.
    for (int x = 20; x < 20 + 3 * static_cast<int>(period.size()); ++x) {
        row += colourAt(image, x, sample::dashDotDotRow) == sample::red ? '#' : '.';
    }
    EXPECT_EQ(row, period + period + period);
}

TEST_F(QtSampleScene, EllipseAndPatternedPolygonAreFilled) {
    EXPECT_EQ(colourAt(image, 350, 150), sample::green);
    EXPECT_EQ(colourAt(image, 322, 122), Colour::white());
    // Checkerboard aligned to the device origin: grey where x + y is even.
    EXPECT_EQ(colourAt(image, 260, 150), sample::grey);
    // 261 + 150 is odd and gives white; one row further down the sum is 412 and the pixel is grey
    // again.
    EXPECT_EQ(colourAt(image, 261, 150), Colour::white());
    EXPECT_EQ(colourAt(image, 261, 151), sample::grey);
}

TEST_F(QtSampleScene, TextStandsWhereItsAlignmentSays) {
    // Each region holds one text only, so its dark box measures that text and nothing else of the
    // scene.
    const Box leftTop = darkBox(image, QRect(10, 238, 120, 18));
    ASSERT_FALSE(leftTop.empty());
    // Letters do not start exactly at the edge of their cell, hence the tolerance of two pixels.
    EXPECT_NEAR(leftTop.left, sample::leftTop.x, 2);
    EXPECT_GE(leftTop.top, sample::leftTop.y);
    EXPECT_LE(leftTop.top, sample::leftTop.y + 3);

    const Box centre = darkBox(image, QRect(100, 255, 200, 15));
    ASSERT_FALSE(centre.empty());
    EXPECT_NEAR((centre.left + centre.right) / 2.0, sample::centreBaseline.x, 2);
    EXPECT_EQ(centre.bottom, sample::centreBaseline.y - 1);  // no descenders: glyphs sit on the baseline

    const Box rightBottom = darkBox(image, QRect(250, 272, 149, 27));
    ASSERT_FALSE(rightBottom.empty());
    // The text may not pass its reference point, but it may end up to three pixels before it.
    EXPECT_LE(rightBottom.right, sample::rightBottom.x);
    EXPECT_GE(rightBottom.right, sample::rightBottom.x - 3);
    // The descender of "g" reaches down to the bottom of the cell.
    EXPECT_LE(rightBottom.bottom, sample::rightBottom.y - 1);
    EXPECT_GE(rightBottom.bottom, sample::rightBottom.y - 3);
}

TEST_F(QtSampleScene, OpaqueTextHasItsBackgroundBehindIt) {
    // A point beside the glyphs shows the background colour; the second check makes sure that
    // letters were painted on top of it.
    EXPECT_EQ(colourAt(image, 271, 186), sample::yellow);
    EXPECT_FALSE(darkBox(image, QRect(268, 183, 50, 16)).empty());
}

// The display list is the drawing: replaying what was recorded (measured
// like the device) paints the very same pixels as drawing directly.
TEST(QtCanvasReplay, ReplayedDisplayListPaintsTheSamePixelsAsDirectDrawing) {
    const QImage direct = renderToImage(sample::drawScene, {sample::deviceSize, 96});

    QImage scratch(1, 1, QImage::Format_RGB32);
    // The scratch image takes over the resolution of the real one, because a QPainter sizes fonts
    // by it. Text measured at another resolution could be recorded in other places than direct
    // drawing puts it.
    scratch.setDotsPerMeterX(direct.dotsPerMeterX());
    scratch.setDotsPerMeterY(direct.dotsPerMeterY());
    QPainter measuring(&scratch);
    QtCanvas reference(measuring, Resolution{96, 96});
    RecordingCanvas recording(&reference);
    sample::drawScene(recording, sample::deviceSize);
    EXPECT_EQ(recording.entries().size(), 16u);

    const QImage replayed =
        renderToImage([&](Canvas& canvas, Size) { recording.replay(canvas); }, {sample::deviceSize, 96});
    // Compares the pixels of the two images; one that differs is enough to fail.
    EXPECT_TRUE(replayed == direct);
}

TEST(QtCanvasShapes, RectanglesTileWithoutOverlapInEitherYDirection) {
    // Device y is 40 minus logical y here. The rectangle from 30 down to 20 therefore lands on
    // device rows 10 to 20, the same place as in the identity cases.
    const Mapping yUp = Mapping::anisotropic({0, 0}, {1, 1}, {0, 40}, {1, -1});
    struct Case {
        Mapping mapping;
        Rect rect;  // device 10..20 both ways
        Pen pen;
    };
    // The second case gives its corners in reverse order and must still cover the same pixels.
    for (const Case& c :
         {Case{Mapping::identity(), {10, 10, 20, 20}, Pen::solid(sample::blue)},
          Case{Mapping::identity(), {20, 20, 10, 10}, Pen::none()},
          Case{yUp, {10, 30, 20, 20}, Pen::solid(sample::blue)}, Case{yUp, {10, 30, 20, 20}, Pen::none()}}) {
        const QImage image = draw({40, 40}, [&](Canvas& canvas) {
            canvas.setMapping(c.mapping);
            canvas.setPen(c.pen);
            canvas.setBrush(Brush::solid(sample::red));
            canvas.rectangle(c.rect);
        });
        // Without a pen the fill must reach the outermost pixels itself, so that the shape is the
        // same size with and without an outline.
        const Colour edge = c.pen.style == PenStyle::Null ? sample::red : sample::blue;
        EXPECT_EQ(colourAt(image, 10, 10), edge);
        // 19 is the last pixel covered and 20 already belongs to the next tile. Both hold when y
        // is flipped too, where rounding could easily shift the shape by one row.
        EXPECT_EQ(colourAt(image, 19, 19), edge);
        EXPECT_EQ(colourAt(image, 15, 15), sample::red);
        EXPECT_EQ(colourAt(image, 20, 15), Colour::white());
        EXPECT_EQ(colourAt(image, 15, 20), Colour::white());
        EXPECT_EQ(colourAt(image, 9, 15), Colour::white());
    }
}

TEST(QtCanvasShapes, PenWidthFollowsTheXScaleAndZeroIsOnePixel) {
    struct Case {
        int width;
        Size windowExtent;  // viewport extent 10 x 10
        int pixels;
    };
    // The expected thickness is width * 10 / window width, and at least one pixel: 2 * 10 / 2 =
    // 10, while 1 * 10 / 100 = 0.1 becomes 1. The y extents differ on purpose: the {2, 10} case
    // would give 2 pixels by the y scale, and the {10, 1} case 30.
    for (const Case& c : {Case{0, {2, 2}, 1}, Case{0, {100, 100}, 1}, Case{2, {2, 10}, 10},
                          Case{1, {100, 1}, 1}, Case{3, {10, 1}, 3}}) {
        const QImage image = draw({60, 60}, [&](Canvas& canvas) {
            canvas.setMapping(Mapping::anisotropic({0, 0}, c.windowExtent, {0, 30}, {10, 10}));
            canvas.setPen(Pen::solid(Colour::black(), c.width));
            canvas.moveTo({0, 0});
            // The right edge of the image is converted back to logical units, so the line crosses
            // the whole picture whatever the scale, and column 30 always cuts it.
            canvas.lineTo({canvas.deviceToLogical(Point{60, 30}).x, 0});
        });
        int thickness = 0;
        for (int y = 0; y < 60; ++y) {
            // Counts the dark pixels of one column, which is the thickness of a horizontal line.
            thickness += isDark(image, 30, y);
        }
        EXPECT_EQ(thickness, c.pixels) << c.width << " at " << c.windowExtent.width;
    }
}

TEST(QtCanvasShapes, HatchesKeepTheirSizeOnFinerDevicesAndJoinAcrossShapes) {
    for (const double dotsPerInch : {96.0, 192.0, 288.0}) {
        // Gives 1, 2 and 3: the number of device pixels that one hatch pixel takes up at each
        // resolution.
        const int scale = static_cast<int>(dotsPerInch / 96);
        const auto hatched = [&](bool split) {
            return draw(
                {80, 40},
                [&](Canvas& canvas) {
                    canvas.setPen(Pen::none());
                    canvas.setBrush(Brush::hatch(BrushStyle::ForwardDiagonal, Colour::black()));
                    // 37 is no multiple of the eight-pixel period. The two halves match the whole
                    // only if the pattern starts from a fixed point of the device and not from the
                    // corner of each rectangle.
                    if (split) {
                        canvas.rectangle({0, 0, 37, 40});
                        canvas.rectangle({37, 0, 80, 40});
                    } else {
                        canvas.rectangle({0, 0, 80, 40});
                    }
                },
                dotsPerInch);
        };
        const QImage whole = hatched(false);
        EXPECT_TRUE(hatched(true) == whole) << dotsPerInch;
        std::string row;
        for (int x = 0; x < 8 * scale; ++x) {
            row += isDark(whole, x, 0) ? '#' : '.';
        }
        // One dark hatch pixel and seven blank ones, each widened by the scale: at 192 dots per
        // inch that is two dark pixels and fourteen blank ones.
        EXPECT_EQ(row, std::string(static_cast<std::size_t>(scale), '#') +
                           std::string(static_cast<std::size_t>(7 * scale), '.'))
            << dotsPerInch;
    }
}

// Upright rectangles take a faster road to the same pixels as other shapes.
TEST(QtCanvasShapes, HatchedAndPatternedRectanglesMatchTheSameFillOfAPolygon) {
    const BrushPattern bits{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0xF1};
    const std::vector<Brush> brushes{Brush::hatch(BrushStyle::ForwardDiagonal, sample::blue),
                                     Brush::hatch(BrushStyle::BackwardDiagonal, sample::olive),
                                     Brush::hatch(BrushStyle::DiagonalCross, sample::grey),
                                     Brush::patterned(bits, sample::red, sample::yellow)};
    // A tall strip, a single pixel, one that starts outside the image on the left and top, and one
    // that ends just before the far corner. They start at different offsets within the pattern, so
    // a wrong phase shows.
    const std::vector<Rect> rects{{3, 5, 20, 290}, {37, 1, 38, 2}, {-13, -7, 300, 9}, {101, 33, 399, 299}};
    for (const double dotsPerInch : {96.0, 288.0}) {
        for (const Brush& brush : brushes) {
            for (const Rect& r : rects) {
                const auto fillWith = [&](bool asPolygon) {
                    return draw(
                        {400, 300},
                        [&](Canvas& canvas) {
                            canvas.setPen(Pen::none());
                            canvas.setBrush(brush);
                            if (asPolygon) {
                                // The same four corners in drawing order. The pen is off in both
                                // cases, so only the fills are compared.
                                canvas.polygon({{r.left, r.top},
                                                {r.right, r.top},
                                                {r.right, r.bottom},
                                                {r.left, r.bottom}});
                            } else {
                                canvas.rectangle(r);
                            }
                        },
                        dotsPerInch);
                };
                // The finer resolution matters as well, since each pattern pixel then covers
                // several device pixels and a rectangle may begin in the middle of one.
                EXPECT_TRUE(fillWith(false) == fillWith(true))
                    << dotsPerInch << " dpi, brush " << static_cast<int>(brush.style) << ", rect " << r.left
                    << "," << r.top;
            }
        }
    }
}

TEST(QtCanvasShapes, BackgroundModeDecidesWhatShowsBetweenHatchLinesAndDashes) {
    for (const BackgroundMode mode : {BackgroundMode::Transparent, BackgroundMode::Opaque}) {
        const QImage image = draw({40, 40}, [&](Canvas& canvas) {
            canvas.setPen(Pen::none());
            canvas.setBrush(Brush::solid(sample::red));
            // The red ground lets a gap that was left alone be told from one painted yellow.
            canvas.rectangle({0, 0, 40, 40});
            canvas.setBackgroundMode(mode);
            canvas.setBackgroundColour(sample::yellow);
            canvas.setBrush(Brush::hatch(BrushStyle::DiagonalCross, sample::blue));
            canvas.rectangle({0, 0, 40, 20});
            canvas.setPen({PenStyle::Dash, 0, sample::blue});
            canvas.moveTo({0, 30});
            canvas.lineTo({40, 30});
        });
        // The same rule serves hatches and dashed pens: opaque paints the background colour into
        // the gaps, transparent leaves what was there.
        const Colour gaps = mode == BackgroundMode::Opaque ? sample::yellow : sample::red;
        EXPECT_EQ(colourAt(image, 0, 0), sample::blue);
        // Four pixels along the top row lie midway between two hatch lines of the eight-pixel
        // period.
        EXPECT_EQ(colourAt(image, 4, 0), gaps);
        EXPECT_EQ(colourAt(image, 5, 30), sample::blue);
        EXPECT_EQ(colourAt(image, 20, 30), gaps);  // the gap after an 18-pixel dash
    }
}

TEST(QtCanvasText, StaysUprightWhenYPointsUp) {
    // A tall "L": its foot is its widest row. Mirrored text would put it on top.
    const QImage image = draw({100, 100}, [](Canvas& canvas) {
        // Device y is 100 minus logical y, so the text hangs from device row 10 although it is
        // placed at 90.
        canvas.setMapping(Mapping::anisotropic({0, 0}, {1, 1}, {0, 100}, {1, -1}));
        canvas.setFont({"Arial", 60});
        canvas.text({20, 90}, "L");
    });
    const Box box = darkBox(image, QRect(0, 0, 100, 100));
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.top, 10);  // below the reference point: the text hangs from its top
    const auto rowWidth = [&](int y) {
        int width = 0;
        for (int x = 0; x < 100; ++x) {
            width += isDark(image, x, y);
        }
        return width;
    };
    // Compares a row through the foot with one through the stem, each one row in from the end of
    // the letter, where a softened edge could distort the count.
    EXPECT_GT(rowWidth(box.bottom - 1), 2 * rowWidth(box.top + 1));
}

TEST(QtCanvasText, AlignmentPlacesTheCellAroundTheReferencePoint) {
    struct Case {
        TextAlign align;
        // Each case brings its own check because the alignments fix different edges of the box.
        // Capital H has neither a descender nor an overhang, so the box shows the baseline
        // directly.
        std::function<void(const Box&)> check;
    };
    const Point at{100, 50};
    const std::vector<Case> cases{
        {{HorizontalAlign::Left, VerticalAlign::Top},
         [&](const Box& b) {
             EXPECT_NEAR(b.left, at.x, 3);
             EXPECT_GE(b.top, at.y);
         }},
        {{HorizontalAlign::Right, VerticalAlign::Baseline},
         [&](const Box& b) {
             EXPECT_LE(b.right, at.x);
             EXPECT_GE(b.right, at.x - 3);
             // The reference row is the baseline itself, and the letters stand on it: with y = 50
             // their last dark row is 49.
             EXPECT_EQ(b.bottom, at.y - 1);
         }},
        {{HorizontalAlign::Centre, VerticalAlign::Bottom},
         [&](const Box& b) {
             EXPECT_NEAR((b.left + b.right) / 2.0, at.x, 1.5);
             // The bottom of the cell lies below the baseline by the descent, which H leaves
             // empty, so the letters end clearly above the reference point.
             EXPECT_LT(b.bottom, at.y - 2);
         }},
    };
    for (const Case& c : cases) {
        const QImage image = draw({200, 100}, [&](Canvas& canvas) {
            canvas.setFont({"Arial", 30});
            canvas.text(at, "HHH", c.align);
        });
        const Box box = darkBox(image, QRect(0, 0, 200, 100));
        ASSERT_FALSE(box.empty());
        c.check(box);
    }
}

class QtCanvasFonts : public ::testing::Test {
protected:
    // The order of these members matters: the painter needs the image and the canvas needs the
    // painter. They are built in this order and destroyed in reverse, so the painter is finished
    // before its image goes.
    QImage image{1, 1, QImage::Format_RGB32};
    QPainter painter{&image};
    QtCanvas canvas{painter, Resolution{96, 96}};
};

TEST_F(QtCanvasFonts, FaceNamesResolveToMetricCompatibleFaces) {
    // The Liberation families share the character widths of the faces asked for, so layouts keep
    // their measures. The test needs both families to be available to Qt.
    for (const auto& [face, resolved] :
         {std::pair{"Arial", "Liberation Sans"}, std::pair{"Times New Roman", "Liberation Serif"}}) {
        canvas.setFont({face, 12});
        EXPECT_EQ(canvas.resolvedFamily().toStdString(), resolved);
    }
}

TEST_F(QtCanvasFonts, MetricsAreInLogicalUnitsAndHonourTheRequestedSize) {
    canvas.setFont({"Arial", 12});
    EXPECT_EQ(canvas.characterHeight(), 12);
    const FontMetrics natural = canvas.fontMetrics();
    // Height is exactly the sum of its parts, with no pixel lost by rounding each of them
    // separately.
    EXPECT_EQ(natural.ascent + natural.descent, natural.height);
    EXPECT_GT(natural.ascent, natural.descent);

    // The third value asks for an average character width, which stretches or narrows the face
    // without changing its height.
    canvas.setFont({"Arial", 11, 6});
    EXPECT_EQ(canvas.averageCharacterWidth(), 6);
    const int narrow = canvas.textExtent("Readings").width;
    canvas.setFont({"Arial", 11, 12});
    EXPECT_EQ(canvas.averageCharacterWidth(), 12);
    // Doubling the average width must double a whole word too; one unit is allowed for rounding.
    EXPECT_NEAR(canvas.textExtent("Readings").width, 2 * narrow, 1);

    // 0.1 mm on a 254 dpi device is one pixel; 5 logical units per pixel here.
    canvas.setMapping(Mapping::anisotropic({0, 0}, {5, 5}, {0, 0}, {1, -1}));
    canvas.setFont({"Times New Roman", 300, 200});
    // The tolerance of 5 is one device pixel: 300 units are 60 pixels high and 200 units are 40
    // pixels wide, and sizes can only be met to the pixel. The flipped y axis must not turn the
    // height negative.
    EXPECT_NEAR(canvas.characterHeight(), 300, 5);
    EXPECT_NEAR(canvas.averageCharacterWidth(), 200, 5);
    EXPECT_EQ(canvas.textExtent("").width, 0);
    // Wide and narrow letters must differ, so the text is really measured and not just counted at
    // the average width.
    EXPECT_GT(canvas.textExtent("MMMM").width, canvas.textExtent("iiii").width);
}

}  // namespace
}  // namespace vanto
