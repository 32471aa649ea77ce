// The Conversions menu's commands over their core: Convert From with the
// dialogs scripted, and the record window's conversions (incremental hours,
// the max/min/mean exports, the spreadsheet export, the Mini-Wright correction).
#include <gtest/gtest.h>

#include <string>

#include "conversions/ConvertFromCommand.h"
#include "conversions/MeterFormats.h"
#include "conversions/WindowConversions.h"
#include "frame/Commands.h"
#include "platform/Files.h"
#include "records/RecordFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDirectory.h"
#include "support/TestEvents.h"

namespace vanto {
namespace {

using namespace vanto::test;
namespace command = frame::command;

// 10 January 2027, day first. It lies just after a new year so that the suggested year has to
// differ from the current one.
const CalendarDate kToday{10, 1, 2027};

std::string fixture(const std::string& name) {
    return std::string(VANTO_FIXTURES_DIR) + "/conversions/" + name;
}

// Builds the scripted answers for Convert From. An empty format or start date stands for a
// cancelled dialog, but an empty year accepts the suggestion, so these steps cannot script a
// cancelled year. The suggested year is stored through the pointer when the question is asked, so
// the variable must outlive the returned steps.
ConvertFromSteps steps(std::optional<ImportFormat> format, std::optional<CalendarDate> start = std::nullopt,
                       std::optional<int> year = std::nullopt, int* suggestedYear = nullptr) {
    ConvertFromSteps result;
    result.chooseFormat = [format] { return format; };
    result.askStartDate = [start] { return start; };
    result.askYear = [year, suggestedYear](int suggested) {
        if (suggestedYear) {
            *suggestedYear = suggested;
        }
        return year ? year : std::optional<int>(suggested);
    };
    return result;
}

// Follows one import from file dialog to filled record. The last directory goes both ways: it
// opens the dialog and is then replaced by the chosen file's directory.
TEST(ConvertFromCommandTest, ImportsTheChosenFileIntoTheRecord) {
    ScriptedPrompter prompter;
    prompter.expectOpenFile(fixture("dss.dat"));
    PefRecord record;
    std::string lastDirectory = "/somewhere";
    int suggested = 0;
    ASSERT_TRUE(convertFromCommand(record, prompter, lastDirectory,
                                   steps(ImportFormat::DssPef, std::nullopt, std::nullopt, &suggested),
                                   kToday));
    EXPECT_EQ(suggested, 2026);  // 30 December has not come yet on 10 January 2027
    EXPECT_EQ(lastDirectory, files::directoryOf(fixture("dss.dat")));
    EXPECT_EQ(record.events.size(), 4u);
    EXPECT_EQ(record.source, kSourceDssPef);
    // The record is named after the meter file with a VDF extension, so a later save goes beside
    // the source and does not overwrite it.
    EXPECT_EQ(record.filePath, files::replaceExtension(fixture("dss.dat"), "VDF"));
    ASSERT_EQ(prompter.calls.size(), 1u);
    const FileDialogRequest& request = prompter.calls[0].request;
    EXPECT_EQ(request.title, "File Open");
    EXPECT_EQ(request.initialName, "*.dat");
    EXPECT_EQ(request.initialDirectory, "/somewhere");
    ASSERT_EQ(request.filters.size(), 5u);
    // The chosen format's filter comes first and the catch-all last.
    EXPECT_EQ(request.filters[0].description, "DSS PEF (*.DAT)");
    EXPECT_EQ(request.filters[4].description, "Any (*.*)");
}

// Each block has a fresh prompter and record, so the call counts start from zero. The number of
// calls matters as much as the texts: it shows that nothing further was asked once the command
// gave up.
TEST(ConvertFromCommandTest, CancelsAndFailures) {
    {
        ScriptedPrompter prompter;  // the format list cancelled: nothing else is asked
        PefRecord record;
        std::string directory;
        EXPECT_FALSE(convertFromCommand(record, prompter, directory, steps(std::nullopt), kToday));
        EXPECT_TRUE(prompter.calls.empty());
    }
    {
        ScriptedPrompter prompter;  // the start date cancelled: the report without faults
        prompter.expectOpenFile(fixture("hours.ih"));
        prompter.expectMessage(Answer::Ok);
        PefRecord record;
        std::string directory;
        EXPECT_FALSE(convertFromCommand(record, prompter, directory, steps(ImportFormat::DssPef), kToday));
        ASSERT_EQ(prompter.calls.size(), 2u);
        // Zero flags give the load error message without any fault listed, since cancelling the
        // date is not a fault in the file.
        EXPECT_EQ(prompter.calls[1].text, loadErrorMessage(fixture("hours.ih"), 0));
        EXPECT_EQ(prompter.calls[1].caption, "Opening data file");
    }
    {
        ScriptedPrompter prompter;  // a bad header: beep and the report
        prompter.expectOpenFile(fixture("vm2_missing_line.dat"));
        prompter.expectMessage(Answer::Ok);
        PefRecord record;
        std::string directory;
        EXPECT_FALSE(convertFromCommand(record, prompter, directory, steps(ImportFormat::SuMergVm2), kToday));
        // Three calls are the file dialog, the beep and the report. The beep is recorded but needs
        // no scripted answer.
        ASSERT_EQ(prompter.calls.size(), 3u);
        EXPECT_EQ(prompter.calls[1].kind, ScriptedPrompter::CallKind::Beep);
        EXPECT_NE(prompter.calls[2].text.find("\r\r Invalid header"), std::string::npos);
        // A rejected file must not leave some of its events in the record.
        EXPECT_TRUE(record.events.empty());
    }
    {
        ScriptedPrompter prompter;  // a spreadsheet's notes are shown after the import
        prompter.expectOpenFile(fixture("diary_phone.csv"));
        prompter.expectMessage(Answer::Ok);
        PefRecord record;
        std::string directory;
        // Notes do not make the import fail: it returns true, and the message has its own caption
        // rather than that of the load error.
        EXPECT_TRUE(
            convertFromCommand(record, prompter, directory, steps(ImportFormat::Spreadsheet), kToday));
        ASSERT_EQ(prompter.calls.size(), 2u);
        EXPECT_EQ(prompter.calls[1].caption, "Convert From Meter Data Format");
        EXPECT_NE(prompter.calls[1].text.find("1 duplicate entry dropped"), std::string::npos);
    }
}

TEST(ConvertFromCommandTest, OpeningAnIncrementalHourFileAsARecordAsksItsStartDate) {
    // Makes the meter formats known to the general record loader before it is used; the Convert
    // From tests above go without this step.
    registerConversionFormats();
    ScriptedPrompter prompter;
    prompter.expectOpenFile(fixture("hours.ih"));
    std::string directory;
    // The file holds hour counts without dates, so the context carries a callback that supplies
    // the first day.
    LoadContext context{prompter, &directory, [] {
                            return std::optional<CalendarDate>(CalendarDate{10, 3, 2026});
                        }};
    PefRecord record;
    ASSERT_TRUE(LoadRecordFile(record, true, context));
    EXPECT_EQ(record.events.size(), 3u);
    EXPECT_EQ(record.source, kSourceIncrementalHour);
    EXPECT_EQ(record.filePath, files::replaceExtension(fixture("hours.ih"), "VDF"));
    // With 10 March as the first day, a last reading on the 13th means an hour count from 72 to
    // 95.
    EXPECT_EQ(std::prev(record.events.end())->time.day, 13);
}

struct Window {
    testing::TempDirectory directory;
    PefRecord record;
    DaySummaryList summaries;

    Window() {
        appendEvents(record, {{1, 7, 0, Wake}, {1, 7, 10, R, 500}, {1, 19, 0, R, 200}, {2, 8, 0, R, 700}},
                     [](int day, int hour, int minute) { return eventTime(2026, 3, day, hour, minute); });
        record.filePath = directory / "12.VDF";
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(SaveRecordFile(record, SaveMode::RecordPath));
        DaySummary rest;
        rest.dayType = DayType::Off;
        rest.max = 500;
        rest.min = 200;
        rest.mean = 350;
        summaries = {rest};
    }
    // The same record and summaries can be shown as solar or interpreted days; no region is marked
    // for splicing at first.
    ConversionWindow view(WindowDays days) { return ConversionWindow{record, summaries, days, {}}; }
};

TEST(WindowConversionsTest, ExportsWriteBesideTheRecordInTheirViewsOnly) {
    Window window;
    ConversionWrite hours = runIncrementalHourCommand(window.view(WindowDays::Solar));
    ASSERT_TRUE(hours);
    // The last reading is at 08:00 on the second day, so 24+8=32. The waking marker at 07:00 is
    // not written.
    EXPECT_EQ(testing::readBytes(window.directory / "12.IH"),
              "      7 500\r\n     19 200\r\n     32 700\r\n");

    // Each command belongs to one view. Sent to the other, it writes nothing and gives back no
    // paths, rather than exporting days of the wrong kind.
    EXPECT_TRUE(
        runMaxMinMeanCommand(command::InterpretedMmmExport, window.view(WindowDays::Solar)).paths.empty());
    EXPECT_TRUE(
        runMaxMinMeanCommand(command::SolarMmmExport, window.view(WindowDays::Interpreted)).paths.empty());
    ASSERT_TRUE(runMaxMinMeanCommand(command::SolarMmmExport, window.view(WindowDays::Solar)));
    // The final 0 marks a rest day; the other three figures come straight from the handmade
    // summary.
    EXPECT_EQ(testing::readBytes(window.directory / "12.MS"), "  500   200   350     0\r\n");
    ASSERT_TRUE(runMaxMinMeanCommand(command::InterpretedMmmExport, window.view(WindowDays::Interpreted)));
    EXPECT_TRUE(files::exists(window.directory / "12.MI"));

    ConversionWrite csv = runCsvExportCommand(window.view(WindowDays::Solar));
    ASSERT_TRUE(csv);
    // One command writes two files, the events first and the days second.
    EXPECT_EQ(csv.paths,
              (std::vector<std::string>{window.directory / "12.CSV", window.directory / "12-days.CSV"}));
    // The plain and the corrected record differ only in extension, so the corrected one gets a
    // suffix to keep its spreadsheet from replacing the other.
    EXPECT_EQ(csvExportPathsOf("/d/12.VD1").events, "/d/12-corrected.CSV");

    // A file that cannot be written is said, not passed over.
    window.record.filePath = window.directory / "missing/12.VDF";
    // The record path now points into a directory that does not exist, so the write fails. The
    // message names the file that was to be written, not the record.
    ScriptedPrompter prompter;
    prompter.expectMessage(Answer::Ok);
    reportConversionWrite(runIncrementalHourCommand(window.view(WindowDays::Solar)), prompter);
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].text, "Unable to save " + window.directory / "missing/12.IH");
}

// Goes through splicing from the opening question to the written files, with a refusal at both
// questions on the way. The refusals come first and must leave the view usable for the run that
// succeeds.
TEST(WindowConversionsTest, SplicingAsksAndWritesFromTheChosenPath) {
    Window window;
    // The second summary starts as a copy, so each is given its own time: 1 March at 07:00 and 2
    // March at 08:00.
    window.summaries.push_back(window.summaries.front());
    window.summaries[0].span = eventTime(2026, 3, 1, 7, 0);
    window.summaries[1].span = eventTime(2026, 3, 2, 8, 0);
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(Answer::No);
        EXPECT_FALSE(askStartSplicing(prompter));
        EXPECT_EQ(prompter.calls[0].text, "Switching to splicing mode, Ok to proceed ?");
        EXPECT_EQ(prompter.calls[0].caption, "Splice");
    }
    ConversionWindow view = window.view(WindowDays::Solar);
    {
        ScriptedPrompter prompter;  // nothing marked: nothing asked
        EXPECT_TRUE(finishSplicing(view, prompter).paths.empty());
        EXPECT_TRUE(prompter.calls.empty());
    }
    // Regions count days from 0 and leave out their end. The second day is marked first, and that
    // order is kept.
    view.spliceRegions = {{1, 2}, {0, 1}};
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(Answer::No);
        EXPECT_TRUE(finishSplicing(view, prompter).paths.empty());
        EXPECT_EQ(prompter.calls[0].caption, "Finish splicing");
    }
    ScriptedPrompter prompter;
    prompter.expectMessage(Answer::Yes);
    // Answers are used in the order they were queued: first the question, then the save dialog.
    prompter.expectSaveFile(window.directory / "joined.IH");
    ConversionWrite written = finishSplicing(view, prompter);
    ASSERT_TRUE(written);
    EXPECT_EQ(prompter.calls[1].request.title, "File Save As");
    EXPECT_EQ(prompter.calls[1].request.initialName, "12.IH");
    // The path chosen in the dialog names both files; the second only changes IH to IA.
    EXPECT_EQ(written.paths,
              (std::vector<std::string>{window.directory / "joined.IH", window.directory / "joined.IA"}));
    // 2 March is now the first day, with its reading at hour 8. 1 March follows, giving 24+7=31
    // and 24+19=43.
    EXPECT_EQ(testing::readBytes(window.directory / "joined.IH"),
              "      8 700\r\n     31 500\r\n     43 200\r\n");
    // Saving the splice elsewhere must not rename the open record.
    EXPECT_EQ(window.record.filePath, window.directory / "12.VDF");
}

// The three blocks share one window, so their order matters. Cancel and No leave the record in
// memory uncorrected; Yes changes it for good, and a block placed after it would only be told that
// the correction is already done.
TEST(WindowConversionsTest, AdjustedPefAsksWhereTheCorrectionGoes) {
    Window window;
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(Answer::Cancel);
        EXPECT_EQ(runAdjustedPefCommand(window.record, prompter), AdjustedPefOutcome::Cancelled);
        EXPECT_EQ(prompter.calls[0].text,
                  "Do you wish to correct PEF record in memory - Yes ? Otherwise into a seperate file - No");
        EXPECT_EQ(prompter.calls[0].caption, "PEF Correction - Mini-Wright Data");
        EXPECT_EQ(prompter.calls[0].buttons, MessageButtons::YesNoCancel);
    }
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(Answer::No);
        EXPECT_EQ(runAdjustedPefCommand(window.record, prompter), AdjustedPefOutcome::WrittenToFile);
        EXPECT_TRUE(files::exists(window.directory / "12.VD1"));
        // The correction went to 12.VD1 only, so the source in memory is still unspecified.
        EXPECT_EQ(window.record.source, kSourceUnspecified);
    }
    {
        ScriptedPrompter prompter;
        // Yes answers the question of the first run and Ok closes the notice of the second.
        prompter.expectMessages({Answer::Yes, Answer::Ok});
        EXPECT_EQ(runAdjustedPefCommand(window.record, prompter), AdjustedPefOutcome::CorrectedInMemory);
        // The highest reading put in was 700; after the correction the record's maximum is 733.
        EXPECT_EQ(window.record.pefMaximum, 733);
        EXPECT_EQ(runAdjustedPefCommand(window.record, prompter), AdjustedPefOutcome::AlreadyCorrected);
        // This is the second message overall, so the repeated run shows the notice at once without
        // asking the question again.
        EXPECT_EQ(prompter.calls[1].text, "This record has already been corrected");
        EXPECT_EQ(prompter.calls[1].icon, MessageIcon::None);
    }
}

}  // namespace
}  // namespace vanto
