/*
 * Checks the shell's tables and calculations as plain values, without opening a window. Menu
 * scripts are parsed into bars that are searched by command number, the start parameters and the
 * database setting pick one of those bars, and menu selections are turned into hints. The layout
 * tests feed sizes to the planning functions and compare the rectangles that come out. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/Commands.h"
#include "shell/HintTexts.h"
#include "shell/MenuResource.h"
#include "shell/Settings.h"
#include "shell/SpeedBarLayout.h"
#include "shell/StartRequest.h"
#include "shell/StatusText.h"

namespace vanto::shell {
namespace {

// findMenuItem() returns null for a command the bar does not hold, so this asks about presence
// only, not about whether the item is checked.
bool has(const MenuBar& bar, int command) {
    return findMenuItem(bar, command) != nullptr;
}

TEST(MenuResources, MainAndMainDBDifferAsTheDatabaseSetUpNeeds) {
    const MenuBar& main = menuResource(MenuSet::Main);
    const MenuBar& database = menuResource(MenuSet::MainDB);
    for (int command : {frame::command::Splicing, frame::command::UseSynchronizedDays,
                        frame::command::ApplyQualityControl, frame::command::Discriminant}) {
        // EXPECT lets the loop go on after a failure, so the streamed command number is what tells
        // which command was wrong.
        EXPECT_TRUE(has(main, command)) << command;
        EXPECT_FALSE(has(database, command)) << command;
    }
    for (int command : {frame::command::OverlayInformation, frame::command::ShortReport}) {
        EXPECT_FALSE(has(main, command)) << command;
        EXPECT_TRUE(has(database, command)) << command;
    }
    // The tab separates the label from its shortcut. The same command shows F7 in the main menu
    // only, and the blank before the tab is part of the compared text.
    EXPECT_EQ(findMenuItem(main, frame::command::PlotByDay)->text, "&Plot by Day... \tF7");
    EXPECT_EQ(findMenuItem(database, frame::command::PlotByDay)->text, "&Plot by Day...");
    EXPECT_EQ(findMenuItem(main, frame::command::AnalysisReport)->text, "&Analysis Report");
    EXPECT_EQ(findMenuItem(database, frame::command::AnalysisReport)->text, "&Analyse");
    EXPECT_EQ(findMenuItem(database, frame::command::ReportingOn)->text, "Produce &Report");
    for (int command :
         {frame::command::ReportingOn, frame::command::ApplyQualityControl, frame::command::Discriminant}) {
        EXPECT_TRUE(findMenuItem(main, command)->checked) << command;
    }
    EXPECT_FALSE(findMenuItem(main, frame::command::ExcludeBlankDays)->checked);
    // ASSERT stops the test here when there is no corner item; the lines below would otherwise
    // dereference an empty value.
    ASSERT_TRUE(main.corner);
    EXPECT_EQ(main.corner->number, frame::command::About);
    EXPECT_EQ(main.corner->text, "@");
    EXPECT_EQ(main.popups.front().text, "&File");
    // The popup's number is the key to its hint: menuSelectionHint() answers 1000 with the File
    // menu's text.
    EXPECT_EQ(main.popups.front().number, 1000);
    // Splicing is switched in the Graph menu, beside the view's other toggles.
    const MenuEntry& graph = main.popups.at(2);
    EXPECT_EQ(graph.text, "&Graph");
    EXPECT_TRUE(std::any_of(graph.entries.begin(), graph.entries.end(), [](const MenuEntry& entry) {
        return entry.number == frame::command::Splicing && entry.text == "Splicing";
    }));
}

TEST(MenuResources, EvaluationMenuHoldsOnlyItsCommands) {
    // Compares whole lists, so a missing, additional or reordered command fails.
    EXPECT_EQ(menuCommands(menuResource(MenuSet::Evaluation)),
              (std::vector<int>{frame::command::EvaluationOpen, frame::command::Exit,
                                frame::command::MakeMeasurements, frame::command::ConfigureMeasurements,
                                frame::command::SelectiveSearch, frame::command::ConfigureNeuralNetData}));
}

TEST(MenuResources, StartChoosesTheMenuSet) {
    const struct {
        std::vector<std::string> parameters;
        bool vdbase;
        MenuSet expected;
    } cases[] = {
        {{}, false, MenuSet::Main},
        {{}, true, MenuSet::MainDB},
        {{"1"}, true, MenuSet::MainDB},
        {{"2"}, false, MenuSet::Evaluation},
        {{"2"}, true, MenuSet::Evaluation},        // the research menu wins over the database
        {{"2", "3"}, false, MenuSet::Evaluation},  // the first parameter alone chooses
    };
    // Goes through the same two steps as a real start, parsing and then choosing. Only vdbase is
    // set, as the cases vary nothing else in the settings.
    for (const auto& start : cases) {
        Settings settings;
        settings.vdbase = start.vdbase;
        EXPECT_EQ(menuSetFor(parseStartRequest(start.parameters), settings), start.expected)
            << start.parameters.size() << " parameters, vdbase " << start.vdbase;
    }
    EXPECT_STREQ(menuSetName(MenuSet::Evaluation), "EVALUATION");
}

TEST(MenuResources, MalformedScriptsAreRefused) {
    // A refused script yields an empty result as a whole; the entries read before the error are
    // not handed out.
    EXPECT_FALSE(parseMenuScript("menu A\npopup 1 &X\nitem 5 Y\n"));  // popup left open
    EXPECT_FALSE(parseMenuScript("item 5 Y\n"));                      // outside a menu
    // The blocks are closed properly here, so the word in place of the command number is the only
    // reason for refusal.
    EXPECT_FALSE(parseMenuScript("menu A\npopup 1 &X\nitem five Y\nend\nendmenu\n"));
    // The doubled backslash puts the two characters \t into the script, and the parser turns them
    // into a real tab. The word "checked" is taken as a flag and does not become part of the
    // label.
    auto parsed = parseMenuScript("menu A\npopup 0 &X\nitem 5 checked Y\\tF5\nseparator\nend\nendmenu\n");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->front().popups.front().entries.front().text, "Y\tF5");
    EXPECT_TRUE(parsed->front().popups.front().entries.front().checked);
}

TEST(Hints, TextsForItemsPopupsAndTheWindowList) {
    using Kind = MenuSelection::Kind;
    EXPECT_EQ(menuSelectionHint({Kind::Popup, 1000}), "File management options (open,save & print etc..)");
    EXPECT_EQ(menuSelectionHint({Kind::Popup, 0}), "");  // a sub-popup such as "&File Options"
    EXPECT_EQ(menuSelectionHint({Kind::Item, frame::command::Exit}), "Exit from VANTO");
    // This number has no named command, yet it gets the text for an entry of the window list.
    EXPECT_EQ(menuSelectionHint({Kind::Item, 3842}), "Make this window Current");
    // An item without a text of its own gives an empty hint, which the frame shows as the default
    // status text.
    EXPECT_EQ(menuSelectionHint({Kind::Item, frame::command::ExcludeConfoundingFactors}), "");
    EXPECT_EQ(menuSelectionHint({Kind::Item, 61536}), "");
    // The kind is looked at before the number: Exit has a hint, but a closed menu must show none.
    EXPECT_EQ(menuSelectionHint({Kind::Closed, frame::command::Exit}), "");
    EXPECT_EQ(hintText(122),
              "If checked alters print to portrait from landscape mode if pef record y-axis is too 'tall' ");
}

TEST(StatusLine, DefaultTextAndLimit) {
    EXPECT_EQ(defaultStatusText("notice"), "VANTO-2 Oct95 beta 1.000 notice");
    // The same limit the status window applies when text is set: 150 characters come back as the
    // first 110.
    EXPECT_EQ(limitStatusText(std::string(150, 'x')), std::string(110, 'x'));
}

TEST(SpeedBarLayoutTest, ButtonsStandWhereTheFrameExpectsThem) {
    // Gives every command a 20 by 20 bitmap, so the plan can be checked without loading pictures.
    auto twenty = [](int) { return std::optional<Size>(Size{20, 20}); };
    SpeedBarPlan plan = planSpeedBar(frameSpeedBarSlots(), twenty);
    EXPECT_EQ(plan.height, 26);
    ASSERT_EQ(plan.buttons.size(), 10u);
    EXPECT_EQ(plan.buttons[0].command, frame::command::NewRecord);
    EXPECT_EQ(plan.buttons[0].rect, (Rect{8, 4, 20, 20}));
    EXPECT_EQ(plan.buttons[1].command, frame::command::Open);
    // The second button starts at 8 + 20 + 10 = 38.
    EXPECT_EQ(plan.buttons[1].rect.x, 38);
    EXPECT_EQ(plan.buttons[9].command, frame::command::QuickFileFind);

    // A missing bitmap leaves its button out; the rest move left.
    auto without102 = [](int command) {
        return command == 102 ? std::nullopt : std::optional<Size>(Size{20, 20});
    };
    SpeedBarPlan shorter = planSpeedBar(frameSpeedBarSlots(), without102);
    ASSERT_EQ(shorter.buttons.size(), 9u);
    // With one button ahead of it gone, Save moves up to second place and takes the x of that
    // place, so no hole is left in the bar.
    EXPECT_EQ(shorter.buttons[1].command, frame::command::Save);
    EXPECT_EQ(shorter.buttons[1].rect.x, 38);
}

TEST(FrameLayoutTest, StripsAndWindowArea) {
    // Arguments are width, height, status line height and speed bar height.
    FrameLayout layout = layoutFrame(800, 600, 24, 26);
    // The strip starts at 600 - 24 = 576 and is one pixel higher than its line height. It runs one
    // pixel past the left, right and bottom edges, which leaves only its top border in view.
    EXPECT_EQ(*layout.statusLine, (Rect{-1, 576, 802, 25}));
    EXPECT_EQ(*layout.speedBar, (Rect{0, -1, 801, 26}));
    // The area starts under the bar at -1 + 26 = 25 and ends at the status line: 576 - 25 = 551.
    EXPECT_EQ(layout.clientArea, (Rect{0, 25, 800, 551}));
    // A bar height of 0 stands for no bar: its rectangle is absent and the window area takes all
    // 576 rows above the status line.
    FrameLayout noBar = layoutFrame(800, 600, 24, 0);
    EXPECT_FALSE(noBar.speedBar);
    EXPECT_EQ(noBar.clientArea, (Rect{0, 0, 800, 576}));
}

}  // namespace
}  // namespace vanto::shell
