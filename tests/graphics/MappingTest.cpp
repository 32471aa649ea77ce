/*
 * Checks how a Mapping converts points and rectangles between logical and device coordinates. The
 * four arguments of anisotropic are logical origin, logical extent, device origin and device
 * extent, giving device = device origin + (logical - logical origin) * device extent / logical
 * extent. A negative extent reverses an axis. The parameterized cases cover exact conversions in
 * both directions; the separate tests cover rounding, the factories that derive extents, validity
 * and rectangles.
 */
#include "graphics/Mapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vanto {
namespace {

// The two points must correspond exactly, since the test converts both ways; a pair that needed
// rounding might not come back. The name becomes part of the test name, so it has to be unique and
// without spaces.
struct MappingCase {
    const char* name;
    Mapping mapping;
    Point logical;
    Point device;
};

class MappingCases : public testing::TestWithParam<MappingCase> {};

TEST_P(MappingCases, MapsBothWaysToTheNearestUnit) {
    const MappingCase& c = GetParam();
    EXPECT_EQ(c.mapping.toDevice(c.logical), c.device);
    EXPECT_EQ(c.mapping.toLogical(c.device), c.logical);
}

// In IndependentScales, x is 2520 * 800 / 10080 = 200 and y is 400 - 100 * 400 / 500 = 320. At 254
// dpi a tenth of a millimetre is exactly one pixel, so that case just flips y.
INSTANTIATE_TEST_SUITE_P(
    Mappings, MappingCases,
    testing::Values(
        MappingCase{"Identity", Mapping::identity(), {17, -3}, {17, -3}},
        // A week of minutes across 800 pixels, 500 units up a 400-pixel-high client.
        MappingCase{"IndependentScales",
                    Mapping::anisotropic({0, 0}, {10080, 500}, {0, 400}, {800, -400}),
                    {2520, 100},
                    {200, 320}},
        MappingCase{"YUpBottomLeftOrigin",
                    Mapping::anisotropic({0, 0}, {2000, 600}, {0, 300}, {400, -300}),
                    {100, 560},
                    {20, 20}},
        MappingCase{"BothOriginsMoved",
                    Mapping::anisotropic({-50, 0}, {10, 10}, {40, 0}, {20, 30}),
                    {0, -50},
                    {140, -150}},
        // Mirrored x as well, for completeness of either direction.
        MappingCase{"XRunsLeft", Mapping::anisotropic({0, 0}, {1, 1}, {100, 0}, {-2, 2}), {10, 10}, {80, 20}},
        MappingCase{
            "TenthsOfMillimetreAt254Dpi", Mapping::tenthsOfMillimetre(254, 254), {300, -200}, {300, 200}}),
    [](const auto& info) { return info.param.name; });

TEST(Mapping, RoundsHalvesAwayFromZero) {
    const Mapping half = Mapping::anisotropic({0, 0}, {2, 2}, {0, 0}, {1, 1});
    // 0.5 becomes 1 and -0.5 becomes -1; rounding to even would give 0 for both.
    EXPECT_EQ(half.toDevice(Point{1, -1}), (Point{1, -1}));
    EXPECT_EQ(half.toDevice(Point{3, 2}), (Point{2, 1}));
}

TEST(Mapping, TenthsOfMillimetreGivesTheDeviceResolutionAndPointsUp) {
    const Mapping mapping = Mapping::tenthsOfMillimetre(300, 600);
    EXPECT_TRUE(mapping.yPointsUp());
    // 297 mm of A4 at 600 dpi: 7015.7 pixels.
    EXPECT_EQ(mapping.toDevice(Point{2100, -2970}), (Point{2480, 7016}));
}

TEST(Mapping, IsotropicShrinksTheAxisThatWouldBeScaledMoreAndKeepsDirections) {
    // A 2100 x 2970 page on a 1000 x 700 client, y up: the height decides.
    const Mapping page = Mapping::isotropic({0, 0}, {2100, 2970}, {40, 700}, {1000, -700});
    // The extent is rounded to whole pixels, so the scales differ slightly: 495 / 2100 against 700
    // / 2970.
    EXPECT_NEAR(std::abs(page.xScale()), std::abs(page.yScale()), 1e-4);
    EXPECT_EQ(page.viewportExtent, (Size{495, -700}));
    EXPECT_EQ(page.toDevice(Point{2100, 2970}), (Point{535, 0}));

    // The x axis allows a scale of 3 and y one of 6, so y is cut to 300 while x keeps its minus
    // sign.
    const Mapping wide = Mapping::isotropic({0, 0}, {100, 100}, {0, 0}, {-300, 600});
    EXPECT_EQ(wide.viewportExtent, (Size{-300, 300}));
}

TEST(Mapping, ZeroExtentsAreInvalid) {
    EXPECT_TRUE(Mapping::identity().isValid());
    EXPECT_FALSE(Mapping::anisotropic({0, 0}, {0, 1}, {0, 0}, {1, 1}).isValid());
    EXPECT_FALSE(Mapping::anisotropic({0, 0}, {1, 1}, {0, 0}, {1, 0}).isValid());
}

TEST(Mapping, RectanglesComeOutNormalized) {
    const Mapping yUp = Mapping::anisotropic({0, 0}, {1, 1}, {0, 100}, {1, -1});
    // Device y is 100 - y, which turns 90 and 20 into 10 and 80. Converting back gives ordered
    // edges too, not the caller's original 90 before 20.
    EXPECT_EQ(yUp.toDevice(Rect{10, 90, 30, 20}), (Rect{10, 10, 30, 80}));
    EXPECT_EQ(yUp.toLogical(Rect{10, 10, 30, 80}), (Rect{10, 20, 30, 90}));
}

}  // namespace
}  // namespace vanto
