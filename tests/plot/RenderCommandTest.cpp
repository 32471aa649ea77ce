// vanto render: the three views of the example record to PNG, SVG and PDF,
// the options, and the errors.

#include <gtest/gtest.h>

#include "../support/RunVanto.h"
#include "../support/TempDirectory.h"

using namespace vanto;

namespace {

using vanto::testing::Outcome;

// Puts the subcommand word in front, so the tables below list only what follows it. The vector is
// taken by value, so the insertion leaves the caller's list as it was.
Outcome render(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "render");
    return vanto::testing::runVanto(arguments);
}

const std::string kExample = std::string(VANTO_DATA_DIR) + "/1.VDF";

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    // Reads four bytes, highest first: 00 00 05 00 gives 5 << 8 = 1280. The casts to unsigned char
    // keep bytes above 127 from turning negative where char is signed.
    auto word = [&bytes](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    // The length test must come first: 24 bytes are just enough for the last read, at 20 to 23. A
    // file that fails gives 0 by 0, which equals no expected size.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    // A PNG has an 8-byte signature, then the length and type of the header chunk, 4 bytes each,
    // so the width starts at 16 and the height at 20.
    return {word(16), word(20)};
}

}  // namespace

TEST(RenderCommandTest, DrawsEachViewAtTheClientSize) {
    vanto::testing::TempDirectory directory;
    const struct {
        const char* view;
        std::vector<std::string> options;
        // Without --size among the options, 1280 by 800 is expected.
        std::pair<int, int> size;
    } cases[] = {
        {"intraday", {}, {1280, 800}},
        {"intraday", {"--first-day", "50", "--size", "640x480"}, {640, 480}},
        {"solar", {"--toggle", "317=off", "--toggle", "302=off"}, {1280, 800}},
        {"interpreted", {"--size", "1024x768", "--first-day", "3"}, {1024, 768}},
    };
    for (const auto& c : cases) {
        // Both intraday cases write the same path. Their sizes differ, so a picture left by the
        // first run would fail the second.
        const std::string output = directory / (std::string(c.view) + ".png");
        std::vector<std::string> arguments{kExample, "--view", c.view, "-o", output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome run = render(arguments);
        ASSERT_EQ(run.status, 0) << c.view << ": " << run.err;
        EXPECT_EQ(pngSize(vanto::testing::readBytes(output)), c.size) << c.view;
    }
    // No option names the format; only the extension of the output path differs between these runs
    // and the PNG ones.
    ASSERT_EQ(render({kExample, "--view", "solar", "-o", directory / "solar.svg"}).status, 0);
    EXPECT_NE(vanto::testing::readBytes(directory / "solar.svg").find("<svg"), std::string::npos);
    ASSERT_EQ(render({kExample, "--view", "intraday", "-o", directory / "day.pdf"}).status, 0);
    // Searching backwards from position 0 can match only there, so the file has to begin with the
    // mark, not merely contain it.
    EXPECT_EQ(vanto::testing::readBytes(directory / "day.pdf").rfind("%PDF", 0), 0u);
}

TEST(RenderCommandTest, DrawsTheRegionsOfASignificanceFile) {
    vanto::testing::TempDirectory directory;
    const std::string regions = directory / "regions.SDF";
    // The last figure of each row, 77 and 93, is the text looked for in the drawing.
    vanto::testing::writeBytes(regions, "  2   5   1   2   1   0 77\r\n 10  20   5   5   2   2 93\r\n");
    const std::string output = directory / "solar.svg";
    const Outcome run = render({kExample, "--view", "solar", "--sdf", regions, "-o", output});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = vanto::testing::readBytes(output);
    // The angle brackets require the number to be the whole text of an SVG element; a 77 within a
    // coordinate does not count.
    EXPECT_NE(svg.find(">77<"), std::string::npos);
    EXPECT_NE(svg.find(">93<"), std::string::npos);
    // The same regions file was accepted for the solar view just before, so the refusal here comes
    // from the view.
    EXPECT_EQ(render({kExample, "--view", "intraday", "--sdf", regions, "-o", output}).status, 1);
    EXPECT_EQ(render({kExample, "--view", "solar", "--sdf", directory / "none.SDF", "-o", output}).status, 1);
}

TEST(RenderCommandTest, RefusesWhatItCannotDraw) {
    vanto::testing::TempDirectory directory;
    const std::string output = directory / "x.png";
    const struct {
        std::vector<std::string> arguments;
        // A fragment of the expected error output, matched anywhere in it, so the rest of the
        // wording may change freely.
        const char* error;
    } cases[] = {
        {{kExample, "--view", "weekly", "-o", output}, "unknown view weekly"},
        {{kExample, "--view", "solar"}, "usage: vanto render"},
        {{kExample, "--view", "solar", "-o", output, "--size", "12x5000"}, "--size takes"},
        {{kExample, "--view", "solar", "-o", output, "--toggle", "306=on"}, "toggle 306 does not apply"},
        {{kExample, "--view", "intraday", "-o", output, "--toggle", "304=off"}, "toggle 304 does not apply"},
        {{kExample, "--view", "solar", "-o", output, "--toggle", "304"}, "--toggle takes"},
        {{kExample, "--view", "solar", "-o", output, "--first-day", "-2"}, "--first-day takes"},
        {{kExample, "--view", "solar", "-o", directory / "x.gif"}, "unknown picture format"},
        {{std::string(VANTO_FIXTURES_DIR) + "/summaries/bad_markers.vdf", "--view", "interpreted", "-o",
          output},
         "Data does not have the required markers"},
    };
    for (const auto& c : cases) {
        const Outcome run = render(c.arguments);
        EXPECT_EQ(run.status, 1) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}
