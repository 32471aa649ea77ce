/*
 * Runs the vanto command line through runVanto and compares the exit status, standard output and
 * error text with what each case expects. Records are read from the fixtures directory, or written
 * into a temporary directory when a case needs a damaged or replaced file beside them. The
 * expected day lines hold day, month, year, index of the first event, index of the last event and
 * day type, and they end in CRLF, while messages on the error stream end in a bare LF. The last
 * test parses the output and checks it against the calendar instead of against fixed text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "../support/RunVanto.h"
#include "../support/TempDirectory.h"
#include "records/EventTime.h"

namespace vanto {
namespace {

using testing::Outcome;
using testing::runVanto;

// The macro is wrapped in std::string so that + joins strings. Messages repeat the path as it was
// passed, so expected texts are built from the same call.
std::string fixture(const std::string& name) {
    return std::string(VANTO_FIXTURES_DIR) + "/interpretation/" + name;
}

// Monday and Tuesday day shifts, Wednesday and Thursday off.
const std::string kWeek = fixture("week.VDF");

TEST(InterpretCommand, PrintsTheDaysAsTheDidFileHoldsThem) {
    Outcome interpreted = runVanto({"interpret", kWeek});
    ASSERT_EQ(interpreted.status, 0) << interpreted.err;
    EXPECT_EQ(interpreted.out,
              " 1  1 2024 1 10 4\r\n 2  1 2024 12 19 4\r\n 3  1 2024 20 25 3\r\n 4  1 2024 26 28 3\r\n");
    EXPECT_EQ(interpreted.err, "");

    // Solar days take in the markers too, so the ranges join without gaps: 0 to 8, 9 to 17, 18 to
    // 23, 24 to 29. The interpreted days above leave out events 0 and 11.
    Outcome solar = runVanto({"interpret", "--solar", kWeek});
    ASSERT_EQ(solar.status, 0) << solar.err;
    EXPECT_EQ(solar.out,
              " 1  1 2024 0 8 4\r\n 2  1 2024 9 17 4\r\n 3  1 2024 18 23 3\r\n 4  1 2024 24 29 3\r\n");

    // The saved interpretation, in which the physician made Tuesday a rest day.
    Outcome saved = runVanto({"interpret", kWeek, "--saved"});
    // The second line differs from the interpreted output in its type alone, 3 instead of 4, so a
    // run that ignored the saved file would fail here.
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out,
              " 1  1 2024 1 10 4\r\n 2  1 2024 12 19 3\r\n 3  1 2024 20 25 3\r\n 4  1 2024 26 28 3\r\n");
}

TEST(InterpretCommand, AnUnreadableSavedInterpretationFallsBackOnInterpreting) {
    testing::TempDirectory dir;
    // The record is copied because the saved interpretation is looked for beside it, and the cases
    // must not touch the fixtures directory.
    testing::writeBytes(dir / "week.VDF", testing::readBytes(kWeek));
    struct Case {
        const char* name;
        // Called inside the loop, not while the table is built, so that each case starts after the
        // previous week.DID has been removed.
        std::function<void()> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"damaged", [&] { testing::writeBytes(dir / "week.DID", " 1  1 2024 1 x 4\r\n"); },
         dir / "week.DID" + ": no day could be read"},
        {"another record's",
         [&] { testing::writeBytes(dir / "week.DID", " 7  3 1994 1 10 4\r\n 8  3 1994 12 19 3\r\n"); },
         dir / "week.DID" + ": its dates are not those of the record's readings (a file of another record?)"},
        {"a directory", [&] { dir.directory("week.DID"); },
         "Unable to open " + dir / "week.DID" + ": Is a directory"},
    };
    for (const Case& c : cases) {
        // remove_all also deletes a directory, which one case creates, and does not fail when
        // nothing is there, as in the first round.
        std::filesystem::remove_all(dir / "week.DID");
        c.make();
        Outcome outcome = runVanto({"interpret", "--saved", dir / "week.VDF"});
        // Falling back is not a failure: the status stays 0, and the notice with its reason goes
        // to the error stream, leaving the day lines undisturbed.
        EXPECT_EQ(outcome.status, 0) << c.name;
        EXPECT_EQ(outcome.err,
                  "Interpretation file corrupted, trying automatic interpretation\n" + c.reason + "\n")
            << c.name;
        EXPECT_EQ(outcome.out, runVanto({"interpret", kWeek}).out) << c.name;
    }
}

// What the help says of blank days: an interpreted one prints 0 0 even when
// its date holds markers; a solar one runs from its first to its last marker.
TEST(InterpretCommand, BlankDaysPrintAsTheHelpSays) {
    testing::TempDirectory dir;
    // Monday a day shift, Tuesday woken and gone to bed without a reading,
    // Wednesday a day shift again.
    const std::string record =
        "01 01 2024 03 01 2024 BLANK     500 1 Test\r\n"
        "01 01 2024 06 30 00 01\r\n01 01 2024 06 40 00 05 450\r\n01 01 2024 08 00 00 00\r\n"
        "01 01 2024 12 00 00 05 440\r\n01 01 2024 16 00 00 03\r\n01 01 2024 18 00 00 05 460\r\n"
        "01 01 2024 22 00 00 05 455\r\n01 01 2024 22 30 00 02\r\n"
        "02 01 2024 06 30 00 01\r\n02 01 2024 22 30 00 02\r\n"
        "03 01 2024 06 30 00 01\r\n03 01 2024 06 40 00 05 450\r\n03 01 2024 08 00 00 00\r\n"
        "03 01 2024 12 00 00 05 440\r\n03 01 2024 16 00 00 03\r\n03 01 2024 18 00 00 05 460\r\n"
        "03 01 2024 22 00 00 05 455\r\n03 01 2024 22 30 00 02\r\n";
    // Counted from zero after the header line, Monday's events are 0 to 7, so Tuesday's two
    // markers are 8 and 9. Those are the numbers in the solar line below; the final 2 is the type
    // of a blank day.
    testing::writeBytes(dir / "blank.VDF", record);
    const struct {
        std::vector<std::string> arguments;
        std::string blankLine;
    } cases[] = {
        {{"interpret", dir / "blank.VDF"}, " 2  1 2024 0 0 2"},
        {{"interpret", "--solar", dir / "blank.VDF"}, " 2  1 2024 8 9 2"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = runVanto(c.arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        // Searching with the line end included makes sure that the type is the last thing on the
        // line. The second argument, a path or --solar, tells the cases apart in a failure
        // message.
        EXPECT_NE(outcome.out.find(c.blankLine + "\r\n"), std::string::npos) << c.arguments[1] << "\n"
                                                                             << outcome.out;
    }
    EXPECT_NE(runVanto({"help", "interpret"}).out.find("an interpreted blank day prints 0 0"),
              std::string::npos);
}

TEST(InterpretCommand, MarkerCheckFailureListsTheFlaggedMarkers) {
    Outcome outcome = runVanto({"interpret", fixture("flagged.VDF")});
    EXPECT_EQ(outcome.status, 1);
    // A record that fails the marker check gives no partial result: standard output stays empty.
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(
        outcome.err,
        "Data does not have the required markers for interpretation. Use the edit option which indicates the "
        "sections of data with the missing marker/s using ?? symbols\n" +
            fixture("flagged.VDF") +
            ": 2 markers out of sequence, the first on 02/01/2024 at 06:30\n"
            "02 01 2024 06 30 00 01\n"
            "02 01 2024 16 00 00 03\n");
    // Solar days need no markers.
    EXPECT_EQ(runVanto({"interpret", "--solar", fixture("flagged.VDF")}).status, 0);
}

TEST(InterpretCommand, CheckMarkersAlone) {
    Outcome good = runVanto({"check", "--markers", kWeek});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.out, kWeek + ": markers suitable for interpretation\n");

    // One status covers both files. The suitable record still gets its line on standard output,
    // and the flagged one turns the status to 1.
    Outcome flagged = runVanto({"check", "--markers", kWeek, fixture("flagged.VDF")});
    EXPECT_EQ(flagged.status, 1);
    EXPECT_EQ(flagged.out, good.out);
    EXPECT_EQ(flagged.err,
              fixture("flagged.VDF") +
                  ": Data does not have the required markers for interpretation. Use the edit option "
                  "which indicates the sections of data with the missing marker/s using ?? symbols\n"
                  "02 01 2024 06 30 00 01\n"
                  "02 01 2024 16 00 00 03\n");
}

TEST(InterpretCommand, DecisionTableOfTheInstallationDirectory) {
    testing::TempDirectory installed;
    // One entry where 125 are needed: the table is indexed by three period kinds of five values
    // each, 5 x 5 x 5.
    testing::writeBytes(installed / "Decision.DTF", "1 1\r\n");
    // A table that is present but incomplete stops the command, unlike a damaged saved
    // interpretation, which is replaced by an automatic one.
    Outcome corrupted = runVanto({"--installed", installed.path(), "interpret", kWeek});
    EXPECT_EQ(corrupted.status, 1);
    EXPECT_EQ(corrupted.err, "Cannot day interpret because file corrupted\n" + installed / "Decision.DTF" +
                                 ": 1 of 125 entries could be read\n");
    EXPECT_EQ(corrupted.out, "");

    // Without one there, the delivered table is used.
    testing::TempDirectory empty;
    EXPECT_EQ(runVanto({"interpret", kWeek, "--installed", empty.path()}).status, 0);
}

TEST(InterpretCommand, UsageAndLoadErrors) {
    EXPECT_EQ(runVanto({"interpret"}).status, 1);
    // Each option is accepted alone; together they are refused.
    EXPECT_EQ(runVanto({"interpret", kWeek, "--solar", "--saved"}).status, 1);
    EXPECT_EQ(runVanto({"interpret", kWeek, "--days"}).err, "vanto interpret: unknown option --days\n");
    Outcome missing = runVanto({"interpret", fixture("missing.VDF")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(" Invalid header"), std::string::npos) << missing.err;
    EXPECT_NE(runVanto({"help", "interpret"}).out.find("usage: vanto interpret FILE"), std::string::npos);
}

TEST(InterpretCommand, ExampleRecord) {
    // Eight weeks of Monday-to-Friday day shifts with weekends off and an
    // Easter holiday of more than a week; the diary ends with the waking
    // reading of a ninth Monday.
    Outcome outcome = runVanto({"interpret", std::string(VANTO_DATA_DIR) + "/1.VDF"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::istringstream lines(outcome.out);
    int day = 0, month = 0, year = 0, start = 0, end = 0, type = 0;
    std::vector<DayNumber> dates;
    std::vector<int> types;
    // Reading stops at the first line that does not give six numbers, so a malformed line shows up
    // as too few dates below.
    while (lines >> day >> month >> year >> start >> end >> type) {
        dates.push_back(*DayNumberOf(day, month, year));
        types.push_back(type);
        EXPECT_LE(start, end);
    }
    // Eight weeks of seven days make 56. The ninth Monday has a single reading and so gets no day
    // of its own.
    ASSERT_EQ(dates.size(), 56u);  // one day per date, none blank
    // Weekends are rest days, and so are the weekdays of one holiday of nine
    // days or more; every other day is a day shift.
    std::size_t longestStart = 0, longest = 0, run = 0;
    // Finds the longest run of rest days, which is taken as the holiday. A run of 9 that reaches
    // index 20 starts at 20 + 1 - 9 = 12. Of two equally long runs the first is kept.
    for (std::size_t i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(dates[i], dates[0] + static_cast<DayNumber>(i));
        EXPECT_TRUE(types[i] == 3 || types[i] == 4) << i;
        run = types[i] == 3 ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            longestStart = i + 1 - run;
        }
    }
    // Five weekdays off with the weekends on both sides make 2 + 5 + 2 = 9 days.
    EXPECT_GE(longest, 9u);
    int workDays = 0;
    // A second pass is needed because the holiday's limits are known only once all the types have
    // been read.
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const int weekday = weekdayOf(dates[i]);
        const bool weekend = weekday == Saturday || weekday == Sunday;
        const bool holiday = i >= longestStart && i < longestStart + longest;
        EXPECT_EQ(types[i], weekend || holiday ? 3 : 4) << i;
        workDays += types[i] == 4;
    }
    // Guards the check above against passing trivially: if all 56 days were rest days, the longest
    // run would cover them all and every type would match. Eight weeks have 40 weekdays, and a
    // nine-day holiday leaves 35.
    EXPECT_GT(workDays, 30);
}

}  // namespace
}  // namespace vanto
