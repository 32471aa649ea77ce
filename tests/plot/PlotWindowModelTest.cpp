// The record plot window's state apart from Qt: the tables of each mode,
// the opening (interpretation source, solar days, the closing message), the
// toggles, the zoom into the Intra-Day view and back, and the menus and
// speed-bar buttons it sets on activation.

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/TempDirectory.h"
#include "PlotTestRecord.h"
#include "frame/Commands.h"
#include "graphics/RecordingCanvas.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretedDayStore.h"
#include "plot/PlotWindowModel.h"
#include "records/RecordFile.h"
#include "support/ScriptedPrompter.h"

using namespace vanto;
using namespace vanto::test;

namespace {

// Loaded on the first call and then shared by every test that asks for it, so the file is read
// once per run. The const reference keeps one test from changing the table under another; a test
// that needs an unloaded table builds its own DecisionTable().
const DecisionTable& decisionTable() {
    static const DecisionTable table = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    return table;
}

// Stands in for the callback that open takes as its third argument and drops whatever text it is
// given. The tests check messages through the prompter instead.
void silent(const std::string&) {}

// Reads the record anew for each instance, so a test may change its copy without affecting others.
// The check is EXPECT_TRUE because the ASSERT macros return from the function they stand in, which
// a constructor does not allow.
struct ExampleRecord {
    PefRecord record;
    ExampleRecord() { EXPECT_TRUE(loadRecordFromPath(record, std::string(VANTO_DATA_DIR) + "/1.VDF").ok); }
};

// Searches the whole list instead of stopping at the first match: when a command occurs more than
// once, the later state is the one left standing once the items are applied in order. The result
// is empty when the command is absent, so a caller that uses -> relies on the command being
// listed.
std::optional<MenuItemState> itemFor(const std::vector<MenuItemState>& items, int command) {
    std::optional<MenuItemState> last;
    for (const MenuItemState& item : items) {
        if (item.command == command) {
            last = item;
        }
    }
    return last;
}

namespace command = frame::command;

}  // namespace

TEST(PlotTablesTest, DefaultsOfEachMode) {
    const DisplayToggleTable interpreted = defaultDisplayToggles(ViewMode::Interpreted);
    const DisplayToggleTable solar = defaultDisplayToggles(ViewMode::Solar);
    const DisplayToggleTable intraDay = defaultDisplayToggles(ViewMode::IntraDay);
    // command, then (applicable, on) in modes 0, 2 and 4.
    const struct {
        int command;
        // Indexed in the order of the three tables above: interpreted, solar, Intra-Day. A {} in
        // the rows stands for a default TableEntry.
        TableEntry modes[3];
    } rows[] = {
        {command::FirstDisplayToggle, {{true, true}, {true, true}, {true, true}}},
        {command::Key, {{true, false}, {true, false}, {true, false}}},  // Intra-Day draws its key on screen
        {command::Comments, {{true, true}, {}, {}}},
        {command::PrintFullColour, {{true, false}, {true, true}, {}}},
        {command::Splicing, {{}, {true, false}, {true, true}}},
        {command::WorkMarkers, {{}, {}, {true, true}}},
        {command::InterpretedDayMarkers, {{}, {}, {}}},
        {command::DvOfRecordMean, {{true, false}, {true, true}, {}}},
        {command::DvOfPredictedPef, {{true, false}, {true, true}, {}}},
        {command::SpareToggle, {{true, true}, {true, true}, {}}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(interpreted.entry(row.command), row.modes[0]) << row.command;
        EXPECT_EQ(solar.entry(row.command), row.modes[1]) << row.command;
        EXPECT_EQ(intraDay.entry(row.command), row.modes[2]) << row.command;
    }
    EXPECT_TRUE(defaultConversions(ViewMode::Interpreted).isApplicable(command::PrologExport));
    EXPECT_FALSE(defaultConversions(ViewMode::Solar).isApplicable(command::InterpretedMmmExport));
    EXPECT_TRUE(defaultConversions(ViewMode::Solar).isApplicable(command::SolarMmmExport));
    // Covers the whole range of ids, both ends included, so it depends on the conversion commands
    // staying contiguous. The loop variable hides the namespace alias of the same name, yet
    // command:: still resolves, because a name before :: is looked up among namespaces and types
    // only.
    for (int command = command::IncrementalHour; command <= command::ShortReportViaBroadcast; ++command) {
        EXPECT_FALSE(defaultConversions(ViewMode::IntraDay).isApplicable(command));
        // Applicable and on are separate: the interpreted view offers PrologExport, as checked
        // above, but starts with no conversion switched on.
        EXPECT_FALSE(defaultConversions(ViewMode::Interpreted).isOn(command));
    }
    const FileCommandTable solarFiles = defaultFileCommands(ViewMode::Solar);
    EXPECT_FALSE(isFileCommandEnabled(solarFiles, command::Save));
    EXPECT_TRUE(isFileCommandEnabled(solarFiles, command::ShortReport));
    const FileCommandTable dayFiles = defaultFileCommands(ViewMode::IntraDay);
    EXPECT_TRUE(isFileCommandEnabled(dayFiles, command::Print));
    EXPECT_FALSE(isFileCommandEnabled(dayFiles, command::AnalysisReport));
}

TEST(PlotWindowModelTest, OpensEachModeOfTheExampleRecord) {
    ExampleRecord example;
    PefRecord& record = example.record;
    // One prompter without scripted answers serves all three openings, so the check on its calls
    // at the end covers the Intra-Day and solar windows as well.
    ScriptedPrompter prompter;
    PlotWindowModel day(record, ViewMode::IntraDay);
    EXPECT_EQ(day.title(), "Intra-Day[" + recordCaption(record) + "]");
    ASSERT_TRUE(day.open(prompter, decisionTable(), silent));
    EXPECT_TRUE(day.summaries().empty());
    // The span is the last date minus the first, so the furthest position leaves five dates in
    // view: 20 dates have a span of 19 and a maximum of 15, which shows days 15 to 19.
    EXPECT_EQ(day.intraDayScrollMaximum(), recordDateSpan(record) - 4);
    // Every view takes in the predicted PEF (520 here, below the highest).
    EXPECT_EQ(day.statistics().highest, std::max<int>(record.pefMaximum, 520));

    PlotWindowModel solar(record, ViewMode::Solar);
    ASSERT_TRUE(solar.open(prompter, decisionTable(), silent));
    EXPECT_EQ(solar.title().rfind("Solar days[", 0), 0u);
    // Solar days give one summary per calendar date with both ends counted, hence span + 1. The
    // interpreted view below has no such fixed count and is only required to have some days.
    EXPECT_EQ(solar.summaries().size(), static_cast<std::size_t>(recordDateSpan(record) + 1));
    EXPECT_EQ(solar.statistics().highest, std::max<int>(record.pefMaximum, 520));

    PlotWindowModel interpreted(record, ViewMode::Interpreted);
    ASSERT_TRUE(interpreted.open(prompter, decisionTable(), silent));
    EXPECT_FALSE(interpreted.summaries().empty());
    EXPECT_TRUE(prompter.calls.empty());  // no saved interpretation beside data/1.VDF

    // Every view draws something on a client of the default size.
    for (PlotWindowModel* window : {&day, &solar, &interpreted}) {
        // A new canvas for each window keeps the entries apart, so the first entry is that
        // window's own background fill. The limit of 50 only shows that much more than the
        // background was drawn.
        RecordingCanvas canvas;
        window->paint(canvas, {1280, 800});
        EXPECT_GT(canvas.entries().size(), 50u);
        EXPECT_EQ(canvas.entries().front().state.brush.colour,
                  window == &day ? kIntraDayBackground : Colour::white());
    }
}

// Opens the same record three times while the file beside it changes: readable, unreadable, then a
// directory. The record has to be loaded from the temporary directory, since the interpretation is
// looked for next to it. Each opening gets its own prompter, so its calls start from none.
TEST(PlotWindowModelTest, SavedInterpretationIsOfferedAndAFaultyOneFallsBack) {
    vanto::testing::TempDirectory directory;
    std::filesystem::copy_file(std::string(VANTO_FIXTURES_DIR) + "/interpretation/week.VDF",
                               directory / "week.VDF");
    std::filesystem::copy_file(std::string(VANTO_FIXTURES_DIR) + "/interpretation/week.DID",
                               directory / "week.did");
    PefRecord record;
    ASSERT_TRUE(loadRecordFromPath(record, directory / "week.VDF").ok);

    ScriptedPrompter yes;
    yes.expectMessage(Answer::Yes);
    PlotWindowModel saved(record, ViewMode::Interpreted);
    ASSERT_TRUE(saved.open(yes, decisionTable(), silent));
    ASSERT_EQ(yes.calls.size(), 1u);
    EXPECT_EQ(yes.calls[0].text, kSavedInterpretationQuestion);
    EXPECT_EQ(yes.calls[0].caption, kInterpretationSourceCaption);
    EXPECT_EQ(yes.calls[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(yes.calls[0].icon, MessageIcon::None);
    EXPECT_EQ(saved.days().size(), 4u);  // the four lines of the file

    // The file still exists, so the question comes first and the fault shows only after Yes. The
    // second message reports it, and open then interprets the record itself and succeeds, which is
    // why two answers are scripted.
    vanto::testing::writeBytes(directory / "week.did", " 1  1 2024 1 x 4\r\n");
    ScriptedPrompter fallBack;
    fallBack.expectMessages({Answer::Yes, Answer::Ok});
    PlotWindowModel automatic(record, ViewMode::Interpreted);
    ASSERT_TRUE(automatic.open(fallBack, decisionTable(), silent));
    EXPECT_EQ(fallBack.messageTexts(),
              (std::vector<std::string>{kSavedInterpretationQuestion, kInterpretationFileCorruptedMessage +
                                                                          ("\r" + directory / "week.did") +
                                                                          ": no day could be read"}));
    EXPECT_FALSE(automatic.days().empty());

    // A directory in place of the file is said, not passed over.
    std::filesystem::remove(directory / "week.did");
    // The file has to be removed first, because create_directory fails where a file of that name
    // exists. With a directory in its place the question is not asked: the single Ok answers the
    // error message, and the days are interpreted afresh.
    std::filesystem::create_directory(directory / "week.did");
    ScriptedPrompter folder;
    folder.expectMessage(Answer::Ok);
    PlotWindowModel interpretedAfresh(record, ViewMode::Interpreted);
    ASSERT_TRUE(interpretedAfresh.open(folder, decisionTable(), silent));
    EXPECT_EQ(
        folder.messageTexts(),
        (std::vector<std::string>{kInterpretationFileCorruptedMessage +
                                  ("\rUnable to open " + directory / "week.did") + ": Is a directory"}));
    EXPECT_FALSE(interpretedAfresh.days().empty());
}

TEST(PlotWindowModelTest, InterpretedWindowReadsTheRecordsFactorFile) {
    vanto::testing::TempDirectory directory;
    std::filesystem::copy_file(std::string(VANTO_FIXTURES_DIR) + "/interpretation/week.VDF",
                               directory / "week.VDF");
    PefRecord record;
    ASSERT_TRUE(loadRecordFromPath(record, directory / "week.VDF").ok);

    // Found whatever the letter case of its extension.
    vanto::testing::writeBytes(directory / "week.cff", "0 0 1 3 1\r\n");
    // No answer is scripted: a readable factor file is taken in without any message.
    ScriptedPrompter none;
    PlotWindowModel withFactors(record, ViewMode::Interpreted);
    ASSERT_TRUE(withFactors.open(none, decisionTable(), silent));
    ASSERT_EQ(withFactors.factors().size(), 1u);
    EXPECT_EQ(withFactors.factors()[0].firstDay, 1);
    EXPECT_EQ(withFactors.significance().size(), 1u);

    // The first line is the valid one from above, yet no factor is kept: one bad line rejects the
    // whole file. The message counts lines from 1. The window still opens, only without factors
    // and significance.
    vanto::testing::writeBytes(directory / "week.cff", "0 0 1 3 1\r\nnot a factor\r\n");
    ScriptedPrompter corrupted;
    corrupted.expectMessage(Answer::Ok);
    PlotWindowModel withoutFactors(record, ViewMode::Interpreted);
    ASSERT_TRUE(withoutFactors.open(corrupted, decisionTable(), silent));
    EXPECT_EQ(corrupted.messageTexts(),
              (std::vector<std::string>{"Comments file corrupted\r" + directory / "week.cff" +
                                        ": line 2 is no factor"}));
    EXPECT_EQ(corrupted.calls[0].icon, MessageIcon::None);
    EXPECT_TRUE(withoutFactors.factors().empty());
    EXPECT_TRUE(withoutFactors.significance().empty());

    // Days the record does not have: a file of another record, said and not used, as the analysis does.
    vanto::testing::writeBytes(directory / "week.cff", "0 0 1 90 1\r\n");
    ScriptedPrompter another;
    another.expectMessage(Answer::Ok);
    PlotWindowModel ofAnother(record, ViewMode::Interpreted);
    ASSERT_TRUE(ofAnother.open(another, decisionTable(), silent));
    // The expected text takes its count from the opened model, which works because the days are
    // still interpreted when the factors are refused.
    EXPECT_EQ(another.messageTexts(),
              (std::vector<std::string>{directory / "week.cff" + ": factors beyond the record's " +
                                        std::to_string(ofAnother.days().size()) +
                                        " days (a file of another record?); not used"}));
    EXPECT_TRUE(ofAnother.factors().empty());

    // Solar days carry no factors.
    ScriptedPrompter solarPrompter;
    // The refused week.cff is still in the directory. A solar window that read it would have to
    // report it, but no answer is scripted here.
    PlotWindowModel solar(record, ViewMode::Solar);
    ASSERT_TRUE(solar.open(solarPrompter, decisionTable(), silent));
    EXPECT_TRUE(solar.factors().empty());
}

TEST(PlotWindowModelTest, NothingToInterpretClosesTheWindow) {
    PefRecord record;
    addEvents(record, {{0, 8, 0, R, 400}, {0, 12, 0, R, 420}});
    ScriptedPrompter prompter;
    prompter.expectMessage(Answer::Ok);
    // open shows its message before it returns false, so the return value is what remains for the
    // caller to act on.
    PlotWindowModel window(record, ViewMode::Interpreted);
    // A table that is not loaded interprets no day.
    EXPECT_FALSE(window.open(prompter, DecisionTable(), silent));
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].text, kUnableToInterpretMessage);
    EXPECT_EQ(prompter.calls[0].icon, MessageIcon::Exclamation);
}

TEST(PlotWindowModelTest, TogglesFlipOnlyWhereApplicable) {
    PefRecord record;
    addEvents(record, {{0, 8, 0, R, 400}, {1, 8, 0, R, 500}});
    // Set above both readings so that the highest value tells whether it is counted: 600 with the
    // toggle on, 500 with it off. It has to be set before open, which takes the statistics.
    record.predictedPef = 600;
    ScriptedPrompter prompter;
    PlotWindowModel window(record, ViewMode::Solar);
    ASSERT_TRUE(window.open(prompter, decisionTable(), silent));
    EXPECT_EQ(window.statistics().highest, 600);
    EXPECT_EQ(window.applyCommand(command::PredictedPef), CommandOutcome::Toggled);
    EXPECT_FALSE(window.toggles().isOn(command::PredictedPef));
    EXPECT_EQ(window.statistics().highest, 500);  // recomputed without the predicted PEF
    EXPECT_EQ(window.applyCommand(command::Comments),
              CommandOutcome::Ignored);  // no comments row in solar days
    // Being applicable decides the outcome, not being on: this conversion starts switched off and
    // is still accepted, while the interpreted one does not apply to solar days. An id found in no
    // table is ignored too.
    EXPECT_EQ(window.applyCommand(command::SolarMmmExport), CommandOutcome::Conversion);
    EXPECT_EQ(window.applyCommand(command::InterpretedMmmExport), CommandOutcome::Ignored);
    EXPECT_EQ(window.applyCommand(999), CommandOutcome::Ignored);

    // The opening takes the statistics before the Intra-Day toggles replace
    // the first ones, so an Intra-Day window scales to the predicted PEF as
    // a zoomed max/min/mean window does: the same days, the same scale.
    PlotWindowModel day(record, ViewMode::IntraDay);
    ASSERT_TRUE(day.open(prompter, decisionTable(), silent));
    EXPECT_EQ(day.statistics().highest, 600);
    EXPECT_EQ(day.scaleBottomValue(), 400);
}

TEST(PlotWindowModelTest, ZoomShowsTheClickedDayInTheMiddleAndReturns) {
    PefRecord record;
    for (int day = 0; day < 20; ++day) {
        // Two readings on each of 20 consecutive dates, so column numbers and day offsets agree
        // and the last scroll position is 19 - 4 = 15.
        addEvents(record, {{day, 8, 0, R, 400 + day}, {day, 20, 0, R, 420}});
    }
    ScriptedPrompter prompter;
    PlotWindowModel window(record, ViewMode::Solar);
    ASSERT_TRUE(window.open(prompter, decisionTable(), silent));
    // A position other than 0, so that the check after each return shows it was restored and not
    // merely reset.
    window.setMaxMinMeanPosition(4);
    window.applyCommand(command::Readings);
    window.applyCommand(command::Readings);  // flipped twice: on again, as it must come back

    // The third column shows from the first date; the sixth puts its date
    // (base + 5) in the middle.
    const struct {
        int column;
        int firstVisibleDay;
    } cases[] = {{0, 0}, {2, 0}, {5, 3}, {19, 15}};
    for (const auto& c : cases) {
        // The first visible day is the column less 2, held between 0 and 15: column 0 would give
        // -2 and becomes 0, column 5 gives 3, and column 19 would give 17 and becomes 15.
        window.zoomToColumn(c.column);
        ASSERT_TRUE(window.zoomed());
        EXPECT_EQ(window.mode(), ViewMode::IntraDay);
        EXPECT_EQ(window.firstVisibleDay(), c.firstVisibleDay) << c.column;
        // Zooming swaps in the Intra-Day toggles as a whole: Readings no longer applies and
        // Splicing is on. Returning brings back the solar set, where Splicing applies but is off,
        // so nothing from the zoomed view leaks into it.
        EXPECT_FALSE(window.toggles().isApplicable(command::Readings));
        EXPECT_TRUE(window.toggles().isActive(command::Splicing));
        EXPECT_TRUE(window.toggles().isApplicable(command::InhalerMarkers));
        const std::vector<MenuItemState> menu = window.activationMenu();
        for (int command : zoomGreyedCommands()) {
            EXPECT_FALSE(itemFor(menu, command)->enabled) << command;
        }
        ASSERT_TRUE(window.returnFromZoom());
        EXPECT_EQ(window.mode(), ViewMode::Solar);  // still solar days
        EXPECT_EQ(window.maxMinMeanPosition(), 4);
        EXPECT_TRUE(window.toggles().isActive(command::Readings));
        EXPECT_EQ(window.toggles().entry(command::Splicing), (TableEntry{true, false}));
        EXPECT_FALSE(window.toggles().isApplicable(command::WorkMarkers));
        EXPECT_TRUE(itemFor(window.activationMenu(), command::FixedXAxis)->enabled);
    }
    // The loop ended with a return, so there is no zoom left to leave and the call reports false.
    EXPECT_FALSE(window.returnFromZoom());

    // The click: a day of the readings row of the last paint.
    RecordingCanvas canvas;
    // At position 0 the column on screen is also the day's index. The paint has to come before the
    // clicks, because they are resolved against the layout it leaves behind.
    window.setMaxMinMeanPosition(0);
    window.paint(canvas, {800, 400});
    const MaxMinMeanLayout layout = *window.lastLayout();
    // Two pixels from the top lies outside the readings row, so the click does nothing and the
    // window is still unzoomed for the next one.
    EXPECT_FALSE(window.zoomAt({layout.leftStrip + 5, 2}));
    ASSERT_TRUE(window.zoomAt(
        {layout.leftStrip + 3 * layout.dayWidth + 5, layout.totalHeight - layout.readingsRowLine + 3}));
    // Column 3 less the two days shown before it.
    EXPECT_EQ(window.firstVisibleDay(), 1);
}

TEST(PlotWindowModelTest, ActivationSetsMenusAndSpeedButtonsFromTheTables) {
    PefRecord record;
    addEvents(record, {{0, 8, 0, R, 400}, {10, 8, 0, R, 500}});
    ScriptedPrompter prompter;
    PlotWindowModel day(record, ViewMode::IntraDay);
    ASSERT_TRUE(day.open(prompter, decisionTable(), silent));
    const std::vector<MenuItemState> menu = day.activationMenu();
    EXPECT_EQ(itemFor(menu, command::FirstDisplayToggle),
              (MenuItemState{command::FirstDisplayToggle, true, true}));
    // A toggle that does not apply is disabled and carries no check state at all, which differs
    // from the false of a toggle that applies but is off.
    EXPECT_EQ(itemFor(menu, command::ZeroYAxis), (MenuItemState{command::ZeroYAxis, false, std::nullopt}));
    EXPECT_EQ(itemFor(menu, command::Splicing), (MenuItemState{command::Splicing, true, true}));
    EXPECT_EQ(itemFor(menu, command::Print)->enabled, true);
    EXPECT_EQ(itemFor(menu, command::Save)->enabled, false);
    EXPECT_EQ(itemFor(menu, command::IncrementalHour)->enabled, false);
    EXPECT_EQ(itemFor(menu, 520)->enabled, false);
    // The comparison includes the order of the buttons, and the checks by index on the solar
    // window below rely on it.
    EXPECT_EQ(day.speedButtons(), (std::vector<SpeedButtonState>{{command::ShortReport, false},
                                                                 {command::PrintPreview, true},
                                                                 {command::CopyPlot, false},
                                                                 {command::Print, true},
                                                                 {command::AnalysisReport, false},
                                                                 {command::AdjustedPef, false}}));

    PlotWindowModel solar(record, ViewMode::Solar);
    ASSERT_TRUE(solar.open(prompter, decisionTable(), silent));
    const std::vector<MenuItemState> solarMenu = solar.activationMenu();
    EXPECT_EQ(itemFor(solarMenu, command::DvOfRecordMean),
              (MenuItemState{command::DvOfRecordMean, true, true}));
    EXPECT_EQ(itemFor(solarMenu, command::Comments)->enabled, false);
    EXPECT_EQ(itemFor(solarMenu, command::SolarMmmExport),
              (MenuItemState{command::SolarMmmExport, true, false}));
    EXPECT_EQ(solar.speedButtons()[2], (SpeedButtonState{command::CopyPlot, true}));
    EXPECT_EQ(solar.speedButtons()[5], (SpeedButtonState{command::AdjustedPef, true}));
}

TEST(PlotWindowModelTest, SaveWritesTheRecordAndItsInterpretation) {
    vanto::testing::TempDirectory directory;
    // Works on a copy because save writes beside the file the record was loaded from; the shared
    // data directory must not gain a 1.DID, or later openings of the example would ask about it.
    std::filesystem::copy_file(std::string(VANTO_DATA_DIR) + "/1.VDF", directory / "1.VDF");
    PefRecord record;
    ASSERT_TRUE(loadRecordFromPath(record, directory / "1.VDF").ok);
    ScriptedPrompter prompter;
    PlotWindowModel window(record, ViewMode::Interpreted);
    ASSERT_TRUE(window.open(prompter, decisionTable(), silent));
    EXPECT_TRUE(window.save(prompter));
    EXPECT_TRUE(std::filesystem::exists(directory / "1.DID"));

    // After release the window can still be painted, but has no days left to draw.
    window.release();
    EXPECT_TRUE(window.summaries().empty());
    RecordingCanvas canvas;
    window.paint(canvas, {400, 300});
    EXPECT_EQ(canvas.entries().size(), 1u);  // the background only
}
