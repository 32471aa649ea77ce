/*
 * Covers the comment file kept beside a record: parsing its lines into a list, and writing the
 * list back. A line is a day index, one blank and the text. The round trip goes through a
 * directory named after the process id, so parallel runs do not collide.
 */
#include "records/DayCommentFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Files.h"

namespace vanto {
namespace {

namespace fs = std::filesystem;

TEST(DayCommentFileTest, ReadsIndexBlankAndText) {
    std::list<DayComment> comments;
    auto contents = files::readFile(std::string(VANTO_FIXTURES_DIR) + "/records/comments.vcf");
    ASSERT_TRUE(contents);
    ASSERT_TRUE(parseDayComments(*contents, comments));
    ASSERT_EQ(comments.size(), 4u);
    auto it = comments.begin();
    EXPECT_EQ(it->dayIndex, 0);
    EXPECT_EQ(it->text, "First day at the new plant");
    ++it;
    EXPECT_EQ(it->dayIndex, 3);
    EXPECT_EQ(it->text, "Chest infection, antibiotics");
    ++it;
    // Only the first blank separates number and text; a second one belongs to the comment.
    EXPECT_EQ(it->text, " leading blank kept");
    ++it;
    EXPECT_EQ(it->dayIndex, 12);
    EXPECT_EQ(it->text, "");
}

TEST(DayCommentFileTest, OddContents) {
    std::list<DayComment> comments;
    EXPECT_TRUE(parseDayComments("", comments));
    EXPECT_TRUE(comments.empty());
    // Bare line feeds end lines too, empty lines are skipped, and the 300-character text is cut to
    // 255.
    EXPECT_TRUE(parseDayComments("\n\n5 lf only\n" + std::string("7 ") + std::string(300, 'c'), comments));
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments.back().text.size(), 255u);
    comments.clear();
    // Reading stops at a line without a number; what came before is kept.
    EXPECT_FALSE(parseDayComments("1 one\r\nnot a comment\r\n2 two\r\n", comments));
    ASSERT_EQ(comments.size(), 1u);
    comments.clear();
    // A number too large for the index drops just that line and reading goes on, unlike a line
    // with no number.
    EXPECT_TRUE(parseDayComments("99999999999 too big\r\n4 fine\r\n", comments));
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.front().dayIndex, 4);
}

TEST(DayCommentFileTest, SaveAndLoadRoundTrip) {
    fs::path dir = fs::path(testing::TempDir()) / ("vcf_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    PefRecord record;
    record.filePath = (dir / "9.VDF").string();
    EXPECT_TRUE(LoadDayComments(record));  // no file: no comments, no error
    EXPECT_TRUE(record.dayComments.empty());

    AddDayComment(record, 2, "Holiday starts");
    AddDayComment(record, 2, "second on the same day");
    // CR and LF each become a blank on saving, since a break inside the text would split the
    // comment into two lines.
    AddDayComment(record, 15, "line\r\nbreak");
    ASSERT_TRUE(SaveDayComments(record));
    EXPECT_EQ(files::readFile((dir / "9.VCF").string()),
              "2 Holiday starts\r\n2 second on the same day\r\n15 line  break\r\n");

    PefRecord loaded;
    loaded.filePath = record.filePath;
    ASSERT_TRUE(LoadDayComments(loaded));
    ASSERT_EQ(loaded.dayComments.size(), 3u);
    // With two comments on day 2, the lookup returns the first in list order.
    EXPECT_EQ(FindDayComment(loaded, 2)->text, "Holiday starts");
    EXPECT_EQ(FindDayComment(loaded, 15)->text, "line  break");

    FreeDayComments(loaded);
    // Saving an empty list truncates the file, so old comments do not reappear on the next load.
    ASSERT_TRUE(SaveDayComments(loaded));
    EXPECT_EQ(files::readFile((dir / "9.VCF").string()), "");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vanto
