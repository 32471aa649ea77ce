// The .SDF / .ADF significance files.

#include <gtest/gtest.h>

#include <fstream>

#include "../support/TempDirectory.h"
#include "AnalysisTestDays.h"
#include "analysis/SignificanceFile.h"
#include "platform/Files.h"

namespace vanto {
namespace {

using testing::TempDirectory;

// Checks the text form of significance elements in both directions, then the files beside a record
// that hold it. Tests build elements with element(), format them or parse literal text, and
// compare the outcome. The last test works on real files in a temporary directory, and its loads
// and saves must run in the order given, since later ones start from what earlier ones left there.
SignificanceElement element(int start, int end, int l1, int l2, int l3, int type, int score) {
    SignificanceElement e;
    e.startDay = static_cast<std::int16_t>(start);
    e.endDay = static_cast<std::int16_t>(end);
    e.length1 = static_cast<std::int16_t>(l1);
    e.length2 = static_cast<std::int16_t>(l2);
    e.length3 = static_cast<std::int16_t>(l3);
    e.elementType = static_cast<std::int16_t>(type);
    e.score = static_cast<std::int16_t>(score);
    return e;
}

// The six leading numbers are right-aligned to three characters with a space between, and the
// score follows unpadded. 1200 needs four characters, so it widens its line rather than being cut.
// The third element has a factor as its type and gives no line: three elements in, two lines out.
TEST(SignificanceFile, WritesThreeCharacterFieldsAndNeverFactors) {
    SignificanceList list{element(0, 12, 5, 2, 5, 0, 4), element(105, 1200, 2, 5, 2, 2, -1),
                          element(3, 4, 0, 0, 0, kRespiratoryTractInfection, 0)};
    EXPECT_EQ(formatSignificanceElements(list),
              "  0  12   5   2   5   0 4\r\n105 1200   2   5   2   2 -1\r\n");
}

TEST(SignificanceFile, ReadsElementsWithTheirDisplayRows) {
    SignificanceList list;
    // Reading is looser than writing: text after the seventh number is ignored, a bare line feed
    // ends a line as well as CR LF does, an empty line is skipped, and numbers need no column
    // alignment.
    ASSERT_EQ(readSignificanceElements("  0  12   5   2   5   0 4 anything after\n"
                                       "  5  14   2   5   2   2 3\r\n"
                                       "\r\n"
                                       " 14 26 5 2 5 0 45\n",
                                       list),
              SignificanceLoad::Loaded);
    ASSERT_EQ(list.size(), 3u);
    auto it = list.begin();
    EXPECT_EQ(*it, element(0, 12, 5, 2, 5, 0, 4));
    // The text has no row field, so rows come from overlap while reading. Days 5-14 overlap 0-12
    // and move to row 1; days 14-26 start after 12 and fit in row 0 again.
    EXPECT_EQ((++it)->displayRow, 1);
    EXPECT_EQ((++it)->score, 45);
    EXPECT_EQ(it->displayRow, 0);
    EXPECT_TRUE(it->shown);
}

TEST(SignificanceFile, KeepsWhatCameBeforeTheDamage) {
    const char* cases[] = {
        "  0  12   5   2   5   0 4\r\n  5  1x   2   5   2   2 3\r\n",  // a letter
        "  0  12   5   2   5   0 4\r\n  5  14   2\r\n",                // the file ends in an element
        "  0  12   5   2   5   0 4\r\n  5  99999 2 5 2 2 3\r\n",       // a number beyond 16 bits
    };
    for (const char* text : cases) {
        SignificanceList list;
        // The good first line stays in the list although the status is Damaged, so a caller has to
        // look at the status and not only at whether elements arrived.
        EXPECT_EQ(readSignificanceElements(text, list), SignificanceLoad::Damaged) << text;
        EXPECT_EQ(list.size(), 1u) << text;
    }
}

TEST(SignificanceFile, NamesLoadsAndSavesBesideTheRecord) {
    TempDirectory directory;
    PefRecord record;
    record.filePath = directory / "12.VDF";
    EXPECT_EQ(significanceFilePath(record, SignificanceFileKind::Significance), directory / "12.SDF");
    EXPECT_EQ(significanceFilePath(record, SignificanceFileKind::Analysis), directory / "12.ADF");
    PefRecord corrected;
    corrected.filePath = directory / "12.VD1";
    // The digit of a .VD1 extension is carried over to the end of .SDF, which keeps the file apart
    // from that of 12.VDF.
    EXPECT_EQ(significanceFilePath(corrected, SignificanceFileKind::Significance), directory / "12.SDF1");

    SignificanceList loaded;
    // Has to come before any file is created: the directory is still empty here, which is what
    // gives Missing.
    EXPECT_EQ(loadSignificanceFile(record, SignificanceFileKind::Significance, loaded),
              SignificanceLoad::Missing);

    // An empty list leaves an existing file untouched; a list rewrites it whole.
    { std::ofstream(directory / "12.sdf", std::ios::binary) << "  1   2   1   0   0   0 50\r\n"; }
    EXPECT_EQ(saveSignificanceFile(record, SignificanceList{}).status, SignificanceSave::NothingToWrite);
    EXPECT_EQ(loadSignificanceFile(record, SignificanceFileKind::Significance, loaded),
              SignificanceLoad::Loaded);
    ASSERT_EQ(loaded.size(), 1u);
    // Score 50 exists only in the file written by hand above, so finding it shows the empty save
    // did not truncate that file.
    EXPECT_EQ(loaded.front().score, 50);

    SignificanceList list{element(0, 12, 5, 2, 5, 0, 4)};
    EXPECT_EQ(saveSignificanceFile(record, list).status, SignificanceSave::Written);
    // The existing file of another letter case was written over, not a second one made.
    EXPECT_EQ(files::readFile(directory / "12.sdf"), "  0  12   5   2   5   0 4\r\n");
    EXPECT_FALSE(files::exists(directory / "12.SDF"));

    { std::ofstream(directory / "12.ADF", std::ios::binary) << "  0   5   2   2   1   0 3\r\n"; }
    SignificanceList analysed;
    // The same record now has both files; the kind alone selects the .ADF one.
    EXPECT_EQ(loadSignificanceFile(record, SignificanceFileKind::Analysis, analysed),
              SignificanceLoad::Loaded);
    EXPECT_EQ(analysed.size(), 1u);
}

}  // namespace
}  // namespace vanto
