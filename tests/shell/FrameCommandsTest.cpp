/*
 * Exercises the frame's command handling without real windows. A test calls execute with a command
 * number; the frame then asks the fake host for dialog choices and child windows, asks the
 * scripted prompter for message answers, and requests plots through a hook that just records them.
 * Answers and choices have to be queued before the command that uses them. The checks then read
 * the record list, the enabled and checked state of commands, and what the fakes noted down.
 */
#include <gtest/gtest.h>

#include "../support/TempDirectory.h"
#include "frame/Commands.h"
#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "shell/FrameCommands.h"
#include "shell/StartupLoaders.h"
#include "support/ScriptedPrompter.h"

namespace vanto::shell {
namespace {

using testing::TempDirectory;

// A plot window stand-in: it answers the record queries for its record.
class FakePlot : public ChildWindow {
public:
    explicit FakePlot(PefRecord* record) : m_record(record) {}
    // The code is noted before it is answered, so `received` keeps the order of broadcasts,
    // including those this window declines. Yes goes only to a query about this window's own
    // record, compared by pointer.
    long onBroadcast(int code, BroadcastArg arg) override {
        received.push_back(code);
        if (code == broadcast::ShowsRecord && arg.record() == m_record) {
            return broadcast::Yes;
        }
        return broadcast::NotMe;
    }
    ChildKind childKind() const override { return ChildKind::PlotWindow; }
    std::vector<int> received;

private:
    PefRecord* m_record;
};

// Answers the frame from fields that the test fills in beforehand, and keeps what it was asked for
// later checks.
class FakeHost : public FrameHost {
public:
    std::vector<ChildWindow*> childWindows() override { return children; }
    SelectChoice runSelectDialog(const std::vector<std::string>& titles) override {
        shownTitles = titles;
        // An empty queue gives a default SelectChoice; the test also protects takeChoice, which
        // reads the front element without checking.
        return choices.empty() ? SelectChoice{} : takeChoice();
    }
    std::optional<std::string> runTaggedDialog(const TaggedList&) override { return std::nullopt; }
    std::optional<std::string> runFileFindDialog() override { return typedName; }
    void closeFrame() override { closed = true; }

    // Choices are used up in the order they were queued, one for each selection dialog.
    SelectChoice takeChoice() {
        SelectChoice choice = choices.front();
        choices.erase(choices.begin());
        return choice;
    }
    std::vector<ChildWindow*> children;
    std::vector<SelectChoice> choices;
    std::vector<std::string> shownTitles;
    // Filled by the plot hook that the fixture installs, not by a host method.
    std::vector<std::pair<PefRecord*, PlotMode>> plots;
    std::optional<std::string> typedName;
    bool closed = false;
};

class FrameCommandsTest : public ::testing::Test {
protected:
    FrameCommandsTest() {
        // The frame is already constructed when this body runs, as it is a member, so settings
        // given here reach it through the object it was handed.
        settings.installed = tree.path("VANTO");
        settings.BaseLetter = "A";
        settings.DAFileName = "da1";
        tree.directory("VANTO");
        tree.file("VANTO/1.VDF", testing::recordFile("HPX 123/4646", "Jane Doe"));
        // Records the request and reports NotAvailable, so no window is created and
        // `host.children` stays under the test's control.
        frame.windows().plot = [this](PefRecord& record, PlotMode mode) {
            host.plots.emplace_back(&record, mode);
            return WindowResult::NotAvailable;
        };
    }

    // Setting up shows the message about the analysis file, and an answer has to be waiting for
    // it. Tests that expect a further message during set-up queue theirs before calling this.
    void setUpFrame(const std::vector<std::string>& parameters = {"3"}) {
        prompter.expectMessage(Answer::Ok);  // the analysis file is not there
        frame.setUp(parseStartRequest(parameters));
    }

    SelectChoice choose(SelectChoice::Action action, std::size_t position = 0) {
        return SelectChoice{action, position};
    }

    // Members are built in this order: the profile needs the tree's path, and the frame takes the
    // five objects declared before it, so it has to come last.
    TempDirectory tree;
    Profile profile{tree.path("vanto.ini")};
    Settings settings;
    GlobalOptions options;
    ScriptedPrompter prompter;
    FakeHost host;
    FrameCommands frame{settings, options, profile, prompter, host};
};

TEST_F(FrameCommandsTest, SetUpDisablesTheGroupsAndReportsTheMissingAnalysisFile) {
    setUpFrame();
    // No record is loaded and no child window is open at this point, so the commands that depend
    // on them start disabled.
    for (int command : {command::PlotByDay, command::InterpretedMaxMinMean, command::SolarMaxMinMean,
                        command::EditRecord, command::Save, command::Print, command::Tile, command::CloseAll,
                        command::IncrementalHour, command::AdjustedPef}) {
        EXPECT_FALSE(frame.commands().isEnabled(command)) << command;
    }
    EXPECT_TRUE(frame.commands().isEnabled(command::Open));
    // The method stays ticked even though its analysis file was not found.
    EXPECT_TRUE(frame.commands().isChecked(command::Discriminant));
    ASSERT_EQ(prompter.calls.size(), 1u);
    EXPECT_EQ(prompter.calls[0].text, discriminantStartUpMessage(settings.installed, "da1"));
    EXPECT_TRUE(frame.recordIndex().built());
    // 1.VDF exists in the installation directory, so with base letter A the next suggestion is
    // A2.VDF.
    EXPECT_EQ(frame.suggestion().path, settings.installed + "/" + settings.BaseLetter + "2.VDF");
}

TEST_F(FrameCommandsTest, DeliveredDiscriminantFileLoadsAndABadOneDropsIt) {
    // The asserts stop the test here if loading fails, since the model is dereferenced below.
    // Loading works without setUp having run.
    ASSERT_TRUE(frame.loadDiscriminantAnalysisFile(discriminantFilePath(VANTO_DATA_DIR, "da1")));
    ASSERT_NE(frame.discriminantModel(), nullptr);
    EXPECT_GT(frame.discriminantModel()->wrwMeasureCount(), 0);

    // A damaged replacement must not leave the old model in use.
    const std::string damaged = tree.path("VANTO/da1.vda");
    ASSERT_TRUE(writeFileAtomically(damaged, "not a discriminant file\r\n"));
    EXPECT_FALSE(frame.loadDiscriminantAnalysisFile(damaged));
    EXPECT_EQ(frame.discriminantModel(), nullptr);
    EXPECT_FALSE(frame.loadDiscriminantAnalysisFile(tree.path("VANTO/missing.vda")));
}

TEST_F(FrameCommandsTest, CommandLineRecordIsOpenedAndTitled) {
    // The table has to be in place before set-up, because set-up opens the record named on the
    // command line and needs the table to show it.
    frame.decisionTable = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    setUpFrame({tree.path("VANTO/1.VDF")});
    ASSERT_EQ(frame.records().size(), 1u);
    // The title is the record's identifier followed by its first and last day, which are the same
    // here.
    EXPECT_EQ(frame.records().RecordAt(0)->title, "HPX 123/4646 : 07/03/94-07/03/94");
    EXPECT_TRUE(frame.commands().isEnabled(command::PlotByDay));
    ASSERT_EQ(host.plots.size(), 1u);
    EXPECT_EQ(host.plots[0].second, PlotMode::SolarMaxMinMean);  // no saved interpretation beside it
}

TEST_F(FrameCommandsTest, CommandLineRecordWithBrokenDecisionTableSaysSo) {
    frame.decisionTable = DecisionTable();  // not found
    // Two messages come up in this set-up, so two answers are queued. The decision table message
    // is expected first, at index 0.
    prompter.expectMessage(Answer::Ok);
    setUpFrame({tree.path("VANTO/1.VDF")});
    EXPECT_EQ(prompter.calls[0].text, "Cannot day interpret because file could not be located");
    EXPECT_EQ(prompter.calls[0].caption, "Decision Table File Error");
    EXPECT_TRUE(host.plots.empty());
}

TEST_F(FrameCommandsTest, F7WithoutRecordsSaysNoRecordsOpened) {
    setUpFrame();
    prompter.expectMessage(Answer::Ok);
    frame.execute(command::PlotByDay);
    // The newest call is checked because the set-up message is already at the start of the list.
    EXPECT_EQ(prompter.calls.back().text, "No records opened");
    EXPECT_EQ(prompter.calls.back().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(host.plots.empty());
}

TEST_F(FrameCommandsTest, OpenThenDeleteTheLastRecordDisablesTheRecordCommands) {
    setUpFrame();
    // Stands in for the file dialog: the Open command below receives this path as the user's
    // selection.
    prompter.expectOpenFile(tree.path("VANTO/1.VDF"));
    frame.execute(command::Open);
    ASSERT_EQ(frame.records().size(), 1u);
    EXPECT_TRUE(frame.commands().isEnabled(command::PlotByDay));

    // Two choices for the next two commands: the first plots the record at position 0, the second
    // removes it.
    host.choices = {choose(SelectChoice::Action::Ok), choose(SelectChoice::Action::Delete)};
    frame.execute(command::PlotByDay);
    EXPECT_EQ(host.shownTitles, (std::vector<std::string>{"HPX 123/4646 : 07/03/94-07/03/94"}));
    ASSERT_EQ(host.plots.size(), 1u);
    EXPECT_EQ(host.plots[0].second, PlotMode::DateAndTime);
    EXPECT_TRUE(frame.commands().isEnabled(command::Tile));

    frame.execute(command::SolarMaxMinMean);  // "Delete" in the dialog
    // Deleting is allowed here because `host.children` is empty, so no window claims the record.
    // With the list empty, the record commands go back to disabled.
    EXPECT_TRUE(frame.records().IsListEmpty());
    EXPECT_FALSE(frame.commands().isEnabled(command::PlotByDay));
    prompter.expectMessage(Answer::Ok);
    frame.execute(command::PlotByDay);
    EXPECT_EQ(prompter.calls.back().text, "No records opened");
}

TEST_F(FrameCommandsTest, ConvertFromKeepsOnlyAnImportedRecord) {
    setUpFrame();
    bool imports = false;
    // The callback fills a record that the frame supplies, and its result decides whether that
    // record is kept. `imports` is captured by reference, so changing it below switches the second
    // run to success.
    frame.convertFromMeter = [&imports](PefRecord& record) {
        if (imports) {
            record.filePath = "/meter/1.VDF";
        }
        return imports;
    };
    frame.execute(command::ConvertFrom);  // cancelled or not loaded
    // After a false result no trace of the new record may remain, neither in the list nor in the
    // enabled commands.
    EXPECT_TRUE(frame.records().IsListEmpty());
    EXPECT_FALSE(frame.commands().isEnabled(command::PlotByDay));
    imports = true;
    frame.execute(command::ConvertFrom);
    ASSERT_EQ(frame.records().size(), 1u);
    EXPECT_EQ(frame.records().RecordAt(0)->filePath, "/meter/1.VDF");
    EXPECT_TRUE(frame.commands().isEnabled(command::PlotByDay));
}

TEST_F(FrameCommandsTest, DeleteRefusedWhileAWindowShowsTheRecord) {
    setUpFrame();
    prompter.expectOpenFile(tree.path("VANTO/1.VDF"));
    frame.execute(command::Open);
    // Tied to the loaded record, so it answers Yes when the frame asks who shows it.
    FakePlot plot(frame.records().RecordAt(0));
    host.children = {&plot};
    // The host's list and the frame's own notice of an opened window are separate, so the test has
    // to update both.
    frame.childWindowOpened(plot.childKind());

    host.choices = {choose(SelectChoice::Action::Delete), choose(SelectChoice::Action::DeleteAll)};
    prompter.expectMessages({Answer::Ok, Answer::Ok});
    frame.execute(command::PlotByDay);
    frame.execute(command::PlotByDay);
    // Two refusals but one beep: the calls are counted over both commands.
    EXPECT_EQ(prompter.count(ScriptedPrompter::CallKind::Beep), 1u);
    auto texts = prompter.messageTexts();
    // The set-up message comes earlier in the list, so the two refusals are read from its end:
    // Delete first, then Delete All.
    EXPECT_EQ(texts[texts.size() - 2], "Record is being used in a window");
    EXPECT_EQ(texts.back(), "Close all child windows first");
    EXPECT_EQ(frame.records().size(), 1u);

    // Once the window has closed, "Delete All" empties the list.
    host.children.clear();
    frame.childWindowClosed(ChildKind::PlotWindow);
    // Window commands and record commands are switched separately: the last window is gone, but
    // the record is still loaded.
    EXPECT_FALSE(frame.commands().isEnabled(command::Tile));
    EXPECT_TRUE(frame.commands().isEnabled(command::PlotByDay));
    host.choices = {choose(SelectChoice::Action::DeleteAll)};
    frame.execute(command::PlotByDay);
    EXPECT_TRUE(frame.records().IsListEmpty());
    EXPECT_FALSE(frame.commands().isEnabled(command::EditRecord));
}

TEST_F(FrameCommandsTest, ExitAsksAndOnlyYesCloses) {
    // The answers are used in order by the three Exit commands, so No and Cancel are both shown to
    // leave the frame open before Yes closes it.
    prompter.expectMessages({Answer::No, Answer::Cancel, Answer::Yes});
    frame.execute(command::Exit);
    frame.execute(command::Exit);
    EXPECT_FALSE(host.closed);
    frame.execute(command::Exit);
    EXPECT_TRUE(host.closed);
    EXPECT_EQ(prompter.calls[0].text, "Are you sure ?");
    EXPECT_EQ(prompter.calls[0].caption, "Exit VANTO");
}

// The two options start in opposite states, so one command of each covers both directions: blank
// days go from off to on, the discriminant method from on to off. Option and tick must change
// together.
TEST_F(FrameCommandsTest, OptionsToggleWithTheirCheckMarks) {
    frame.execute(command::ExcludeBlankDays);
    frame.execute(command::Discriminant);
    EXPECT_TRUE(options.excludeAllBlankDays);
    EXPECT_TRUE(frame.commands().isChecked(command::ExcludeBlankDays));
    EXPECT_FALSE(options.discriminantMethod);
    EXPECT_FALSE(frame.commands().isChecked(command::Discriminant));
}

TEST_F(FrameCommandsTest, AnalysisWithoutTheAnalysisFileRefuses) {
    // Set-up has not run and no analysis file was loaded, so the command ends in this message.
    prompter.expectMessage(Answer::Ok);
    frame.execute(command::AnalysisReport);
    EXPECT_EQ(prompter.calls.back().text,
              "The discriminatory analysis file (daX.vda) in the vanto root is missing or invalid");
}

TEST_F(FrameCommandsTest, ViewCommandsGoToTheChildren) {
    FakePlot plot(nullptr);
    host.children = {&plot};
    // A view command arrives as the general ApplyCommand broadcast, while Save has a code of its
    // own.
    frame.execute(command::Date);
    frame.execute(command::Save);
    // A disabled command is dropped inside execute, which is why `received` holds two codes and
    // not three.
    frame.commands().setEnabled(command::Print, false);
    frame.execute(command::Print);  // greyed: the speed bar click does nothing
    EXPECT_EQ(plot.received, (std::vector<int>{broadcast::ApplyCommand, broadcast::Save}));
}

TEST_F(FrameCommandsTest, CommandsWithoutMenuItemsStillReachTheWindows) {
    FakePlot plot(nullptr);
    host.children = {&plot};
    // The first five arrive as ApplyCommand and the last three under their own codes, giving eight
    // broadcasts in the order of execution.
    for (int command : {command::WorkMarkers, command::InterpretedDayMarkers, command::InhalerMarkers,
                        command::DataExport, command::PrologExport, command::DeleteInterpretedDay,
                        command::InsertInterpretedDay, command::SpareToggle}) {
        frame.execute(command);
    }
    EXPECT_EQ(plot.received, (std::vector<int>{broadcast::ApplyCommand, broadcast::ApplyCommand,
                                               broadcast::ApplyCommand, broadcast::ApplyCommand,
                                               broadcast::ApplyCommand, broadcast::DeleteInterpretedDay,
                                               broadcast::InsertInterpretedDay, broadcast::SpareToggle}));
}

TEST_F(FrameCommandsTest, CommandsOfOtherLibrariesReachWhatTheProgramRegistered) {
    std::vector<int> evaluations;
    // One hook serves both evaluation commands, so it is given the command number to tell them
    // apart.
    frame.windows().evaluation = [&evaluations](int command) {
        evaluations.push_back(command);
        return WindowResult::Created;
    };
    int help = 0;
    int exits = 0;
    frame.registerCommand(command::HelpContents, [&help] { ++help; });
    frame.registerCommand(command::Exit, [&exits] { ++exits; });  // the frame's own: never replaced
    // HelpOnHelp has no handler registered and must pass without effect: neither the evaluation
    // list nor the help count includes it.
    for (int command :
         {command::EvaluationOpen, command::SelectiveSearch, command::HelpContents, command::HelpOnHelp}) {
        frame.execute(command);
    }
    EXPECT_EQ(evaluations, (std::vector<int>{command::EvaluationOpen, command::SelectiveSearch}));
    EXPECT_EQ(help, 1);
    // Exit still asks its own question, and answering No shows that neither the registered handler
    // nor the host's close was reached.
    prompter.expectMessage(Answer::No);
    frame.execute(command::Exit);
    EXPECT_EQ(prompter.calls.back().text, "Are you sure ?");
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(host.closed);
}

TEST_F(FrameCommandsTest, QuickFileFindLoadsTheRecord) {
    setUpFrame();
    host.typedName = "nothere";
    prompter.expectMessage(Answer::Ok);
    frame.execute(command::QuickFileFind);
    EXPECT_EQ(prompter.calls.back().text, "Unable to find file");

    // The typed name has neither directory nor extension; "1" is enough to find 1.VDF in the
    // installation directory and add it to the open records.
    host.typedName = "1";
    prompter.expectMessage(Answer::Ok);
    frame.execute(command::QuickFileFind);
    EXPECT_EQ(prompter.calls.back().text, "File found & loaded");
    EXPECT_EQ(frame.records().size(), 1u);
}

}  // namespace
}  // namespace vanto::shell
