// Confounding factors: exclusions, their elements, the dialog's logic and
// the factor file.

#include <gtest/gtest.h>

#include <fstream>

#include "../support/TempDirectory.h"
#include "AnalysisTestDays.h"
#include "analysis/ConfoundingFactor.h"
#include "analysis/FactorFile.h"
#include "platform/Files.h"

namespace vanto {
namespace {

using test::daysOf;
using testing::TempDirectory;

// One character per day, in day order, so a single string comparison covers the whole list and a
// failure shows which index differs.
std::string includedMarks(const DaySummaryList& days) {
    std::string marks;
    for (const DaySummary& day : days) {
        marks += day.included ? '1' : '0';
    }
    return marks;
}

// Element types 3 and 5 are known names; 0 and 6 lie outside the factor range and must give a text
// rather than fail.
TEST(ConfoundingFactors, KindTable) {
    EXPECT_EQ(confoundingKindText(ConfoundingKind::RespiratoryTractInfection).plotMark, "R.T.I.");
    EXPECT_EQ(confoundingKindText(ConfoundingKind::LazeEffect).pageMark, "Z");
    EXPECT_EQ(confoundingKindText(ConfoundingKind::LearningEffect).reportHeading,
              "B. Learning effects. (LE)");
    EXPECT_EQ(elementTypeText(3), "Respiratory tract infection");
    EXPECT_EQ(elementTypeText(5), "Learning effect");
    EXPECT_EQ(elementTypeText(0), "Unknown");
    EXPECT_EQ(elementTypeText(6), "Unknown");
}

// The last day of a factor is not part of it, except that equal first and last days mean that one
// day. So 1 to 1 takes out day 1, and 3 to 5 takes out days 3 and 4 but leaves day 5 in.
TEST(ConfoundingFactors, ExcludeTheirDays) {
    DaySummaryList days = daysOf("WWWWWWWW");
    SignificanceList list;
    ConfoundingFactors factors;
    addConfoundingFactor(factors, list, ConfoundingKind::RespiratoryTractInfection, 1, 1, true);  // one day
    addConfoundingFactor(factors, list, ConfoundingKind::LazeEffect, 3, 5, false);
    addConfoundingFactor(factors, list, ConfoundingKind::LearningEffect, 6, 20, true);  // runs off the end
    // Adding a factor also adds its element to the list, and the exclusions need both: the element
    // and the factor behind it.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front().elementType, kRespiratoryTractInfection);

    days[4].included = false;  // re-included: it lies under a factor element
    applyFactorExclusions(days, list, factors, false);
    // Days 1, 6 and 7 are out; the range 6 to 20 is cut at the end of the eight days. Day 4 is
    // back in because its factor is not excluded, so a repeated run does not keep old exclusions.
    EXPECT_EQ(includedMarks(days), "10111100");
    EXPECT_FALSE(factors[1].excludeInAnalysis);

    // Option 412: every factor element's days, and its factor's box is set.
    applyFactorExclusions(days, list, factors, true);
    EXPECT_EQ(includedMarks(days), "10100100");
    EXPECT_TRUE(factors[1].excludeInAnalysis);
}

// An element carries its factor's id in its score field, and editing finds the factor through that
// id, not through its position in the list.
TEST(ConfoundingFactors, ElementsNameTheirFactorById) {
    SignificanceList list;
    ConfoundingFactors factors;
    addConfoundingFactor(factors, list, ConfoundingKind::LazeEffect, 0, 2, false);
    addConfoundingFactor(factors, list, ConfoundingKind::LearningEffect, 4, 6, true);
    // After an analysis only the excluded factor is shown, and its element
    // opens that factor, not the first of the collection.
    list.clear();
    // Only factors marked for exclusion get an element, so factor 1 stands at position 0 of the
    // list while it is still at index 1 of the collection.
    appendFactorElements(factors, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().elementType, kLearningEffect);
    EXPECT_EQ(list.front().score, factors[1].factorId);
    FactorDialogContent shown;
    // Takes the place of the dialog: it keeps what would be shown and answers with both choices
    // off, that is, accepted with the box cleared.
    const auto keep = [&shown](const FactorDialogContent& content) {
        shown = content;
        return std::optional<FactorDialogAnswer>(FactorDialogAnswer{false, false});
    };
    // The result tells whether the factor was discarded: it is false for an accepted, a cancelled
    // and an unmatched edit, and true only for the discard below.
    EXPECT_FALSE(editFactor(factors, list, list.begin(), keep));
    EXPECT_EQ(shown.typeText, "Learning effect");
    EXPECT_EQ(shown.candidature, "Uncalculated");
    EXPECT_EQ(shown.featureChecks, "None calculated");
    // The content is filled before the answer is applied, so the copy still has the box set
    // although the factor is changed afterwards.
    EXPECT_TRUE(shown.excludeInAnalysis);
    EXPECT_FALSE(factors[1].excludeInAnalysis);  // the box was cleared on "Ok"

    // An empty answer means cancel. The box is set again first, since the previous edit cleared it
    // and an unchanged false would prove nothing.
    const auto cancel = [](const FactorDialogContent&) { return std::optional<FactorDialogAnswer>(); };
    factors[1].excludeInAnalysis = true;
    EXPECT_FALSE(editFactor(factors, list, list.begin(), cancel));
    EXPECT_TRUE(factors[1].excludeInAnalysis);

    const auto discard = [](const FactorDialogContent&) {
        return std::optional<FactorDialogAnswer>(FactorDialogAnswer{true, true});
    };
    // Discarding removes the element and its factor together; the other factor stays, though it
    // has no element in the list.
    EXPECT_TRUE(editFactor(factors, list, list.begin(), discard));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_EQ(factors[0].factorKind, ConfoundingKind::LazeEffect);

    // An element whose factor is gone opens nothing.
    SignificanceList orphan{factorElement(ConfoundingFactor{9, ConfoundingKind::LazeEffect, 0, 1, false})};
    // The remaining factor is of the same kind but has id 0, not 9, so there is no match and the
    // discarding answer removes nothing.
    EXPECT_FALSE(editFactor(factors, orphan, orphan.begin(), discard));
    EXPECT_EQ(orphan.size(), 1u);
}

// A new factor gets the lowest id not in use: with 0 and 1 taken and 0 then erased, the next one
// is 0 again. A range that ends before it starts, or starts before day 0, is refused with a null
// result.
TEST(ConfoundingFactors, RemovedBeforeSavingAndIdsReused) {
    SignificanceList list{SignificanceElement{}};
    ConfoundingFactors factors;
    EXPECT_EQ(addConfoundingFactor(factors, list, ConfoundingKind::LazeEffect, 0, 1, false)->factorId, 0);
    EXPECT_EQ(addConfoundingFactor(factors, list, ConfoundingKind::LazeEffect, 2, 3, false)->factorId, 1);
    EXPECT_EQ(addConfoundingFactor(factors, list, ConfoundingKind::LazeEffect, 5, 4, false), nullptr);
    EXPECT_EQ(addConfoundingFactor(factors, list, ConfoundingKind::LazeEffect, -1, 4, false), nullptr);
    factors.erase(factors.begin());
    EXPECT_EQ(addConfoundingFactor(factors, list, ConfoundingKind::LazeEffect, 0, 0, false)->factorId, 0);
    // Empties the collection and takes the factor elements out of the list; the ordinary element
    // put in at the start must survive.
    removeFactorElements(list, factors);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(factors.empty());
}

TEST(FactorFile, ReadsWritesAndRefusesDamage) {
    // The fields are id, kind, first day, last day and exclusion flag. Blank lines and a bare LF
    // are accepted, and ids may have gaps; writing gives CR LF throughout and no blank line.
    const FactorFileRead read = readFactors("0 0 12 15 1\r\n\r\n3 2 4 4 0\n");
    ASSERT_EQ(read.status, FactorLoad::Loaded);
    ASSERT_EQ(read.factors.size(), 2u);
    EXPECT_EQ(read.factors[0],
              (ConfoundingFactor{0, ConfoundingKind::RespiratoryTractInfection, 12, 15, true}));
    EXPECT_EQ(read.factors[1], (ConfoundingFactor{3, ConfoundingKind::LearningEffect, 4, 4, false}));
    EXPECT_EQ(formatFactors(read.factors), "0 0 12 15 1\r\n3 2 4 4 0\r\n");

    // One breach per entry: a missing field, an unknown kind, reversed days, a negative day, a
    // flag other than 0 or 1, an id too large, a repeated id, an extra field, trailing text in a
    // number, a day too large.
    const char* damaged[] = {"0 0 12 15\r\n",
                             "0 3 1 2 0\r\n",
                             "0 0 5 4 0\r\n",
                             "0 0 -1 4 0\r\n",
                             "0 0 1 4 2\r\n",
                             "256 0 1 4 0\r\n",
                             "1 0 1 4 0\r\n1 1 1 4 0\r\n",
                             "0 0 1 4 0 7\r\n",
                             "0 0 1x 4 0\r\n",
                             "0 0 1 99999 0\r\n"};
    for (const char* text : damaged) {
        const FactorFileRead bad = readFactors(text);
        EXPECT_EQ(bad.status, FactorLoad::Corrupted) << text;
        // Nothing is kept from a damaged file, even when its first line is good, as in the
        // repeated id case.
        EXPECT_TRUE(bad.factors.empty()) << text;
    }
    EXPECT_EQ(std::string(kFactorFileCorruptedMessage), "Comments file corrupted");
}

TEST(FactorFile, BesideTheRecord) {
    TempDirectory directory;
    PefRecord record;
    record.filePath = directory / "7.VDF";
    EXPECT_EQ(loadFactorFile(record).status, FactorLoad::Missing);
    // No factors and no file: nothing is created.
    ASSERT_TRUE(saveFactorFile(record, {}).ok);
    EXPECT_FALSE(files::exists(factorFilePath(record)));

    // Id 2 is not what a first factor would be given, so finding it again after loading and
    // attaching shows that ids are kept, not renumbered.
    ConfoundingFactors factors{{2, ConfoundingKind::LazeEffect, 1, 3, true}};
    ASSERT_TRUE(saveFactorFile(record, factors).ok);
    FactorFileRead read = loadFactorFile(record);
    ASSERT_EQ(read.status, FactorLoad::Loaded);
    EXPECT_EQ(read.factors, factors);

    ConfoundingFactors collection;
    SignificanceList list;
    attachFactors(read.factors, collection, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().elementType, kLazeEffect);
    EXPECT_EQ(list.front().score, 2);

    // Discarding every factor empties the file so they do not come back.
    ASSERT_TRUE(saveFactorFile(record, {}).ok);
    // An existing file is emptied, not deleted: a missing file would give no value here instead of
    // an empty string.
    EXPECT_EQ(files::readFile(factorFilePath(record)), "");

    { std::ofstream(factorFilePath(record), std::ios::binary) << "garbage\r\n"; }
    // The braces above close the stream, so the bytes are in the file before it is loaded.
    EXPECT_EQ(loadFactorFile(record).status, FactorLoad::Corrupted);
}

}  // namespace
}  // namespace vanto
