// The NNSETUP dialog's model: drags over the two drawings, the preview and
// its description, Update's checks, the baseline item, Copy All, Xa>Xb, and
// the Measurements Configurer's formula and group checks.

#include <gtest/gtest.h>

#include "evaluation/MeasurementConfigurer.h"
#include "evaluation/NeuralSetup.h"
#include "graphics/RecordingCanvas.h"

namespace vanto {
namespace {

// Both rectangles run from x = 4 to x = 556, which leaves 552 pixels for a complex's days. The box
// and strip edges expected in the layout test are worked out from these numbers, so changing a
// rectangle changes them too. In calls to boxes(), area 1 is the upper drawing and area 0 the
// lower.
constexpr Rect kUpper{4, 4, 556, 84};
constexpr Rect kLower{4, 104, 556, 184};

// The middle of a box of a drawing.
Point boxCentre(const NeuralSetup& setup, std::uint8_t area, int number, bool strip) {
    // In the lower drawing a number alone is ambiguous: strip boxes and the days of the other
    // periods both count from 1. The box's middle is therefore tested against the strip's
    // half-open range, and strip picks the side. In the upper drawing strip has no effect.
    for (const BoxItem& box : setup.boxes(area)) {
        const int middle = (box.left + box.right) / 2;
        const bool inStrip = middle >= setup.stripLeft() && middle < setup.stripRight();
        if (box.number == number && (area == 1 || inStrip == strip)) {
            return {middle, (box.top + box.bottom) / 2};
        }
    }
    // This failure does not stop the test: the caller goes on with a default point, so later
    // failures in the same test may only follow from this one.
    ADD_FAILURE() << "no box " << number;
    return {};
}

// A whole gesture in the order the model receives it. Tests that need a plain click call press
// alone.
void drag(NeuralSetup& setup, Point from, Point to) {
    setup.press(from);
    setup.move(to);
    setup.release(to);
}

// Inputs first..last and strip days first..last of the shown drawings.
void select(NeuralSetup& setup, int firstInput, int lastInput, int firstDay, int lastDay) {
    // Positions are looked up in the layout of the moment, so complex type, measure, period and
    // day count must be set before this call. Inputs come from the upper drawing, days from the
    // strip in the lower one.
    drag(setup, boxCentre(setup, 1, firstInput, false), boxCentre(setup, 1, lastInput, false));
    drag(setup, boxCentre(setup, 0, firstDay, true), boxCentre(setup, 0, lastDay, true));
}

// Measure 1 is shown as Max and period 2 of the initial RWR complex as W. The day count of 5 gives
// the strip boxes 1 to 5, so items made from this setup read W[5].
NeuralSetup workPeriodOfFiveDays() {
    NeuralSetup setup(kUpper, kLower);
    setup.setMeasure(1);
    setup.setPeriod(2);
    setup.setDayCount(5);
    return setup;
}

TEST(NeuralSetupTest, LaysOutTheExampleAndThePeriodStrip) {
    NeuralSetup setup(kUpper, kLower);
    const std::vector<BoxItem> upper = setup.boxes(1);
    ASSERT_EQ(upper.size(), 9u) << "RWR 2 5 2";
    // round(552 / 9) = 61 pixels a day; days 3 to 7 are work days.
    EXPECT_EQ(upper.front().left, 4);
    EXPECT_EQ(upper.front().right, 65);
    int shaded = 0;
    for (const BoxItem& box : upper) {
        shaded += box.shaded;
    }
    EXPECT_EQ(shaded, 5);
    // Period 1 (Ra) shown as a strip of N = 1 box; the seven other days numbered 1-5 and 1-2.
    EXPECT_EQ(setup.boxes(0).size(), 8u);
    // The strip takes the place of period 1's two days: 4 + 2 x 61 = 126.
    EXPECT_EQ(setup.stripLeft(), 4);
    EXPECT_EQ(setup.stripRight(), 126);
    EXPECT_EQ(setup.periodNames()[1], "W");
    setup.setComplexType(kConfigurationWrw);
    EXPECT_EQ(setup.boxes(1).size(), 12u);
    EXPECT_EQ(setup.periodNames()[0], "Wa");
}

TEST(NeuralSetupTest, DragsMakeThePreviewAndAClickInTheDaysMakesItEndRelative) {
    NeuralSetup setup = workPeriodOfFiveDays();
    select(setup, 3, 7, 1, 5);
    ASSERT_TRUE(setup.preview());
    // The first description is the preview; items already in the list follow from index 1. Five
    // inputs over five days is one input per day.
    EXPECT_EQ(setup.descriptions()[0], "input(3..7) : W[5]1..5(Max)");
    // Dragging backwards gives the same selection.
    drag(setup, boxCentre(setup, 1, 7, false), boxCentre(setup, 1, 3, false));
    EXPECT_EQ(setup.inputSelection(), (BoxSelection{3, 7}));

    // The days are selected afresh so that the click on day 3 falls inside a known range, 1 to 5.
    // The press alone switches the range to end-relative, before any release.
    drag(setup, boxCentre(setup, 0, 1, true), boxCentre(setup, 0, 5, true));
    setup.press(boxCentre(setup, 0, 3, true));
    EXPECT_TRUE(setup.endRelative());
    EXPECT_EQ(setup.descriptions()[0], "input(3..7) : W[5]1..x(Max)");
    // A last day of -1 stands for the period's end, and endOffset counts from there: 0 is the last
    // day itself, -1 would be the day before it.
    EXPECT_EQ(setup.preview()->lastDay, -1);
    EXPECT_EQ(setup.preview()->endOffset, 0);

    RecordingCanvas canvas;
    drawNeuralSetup(canvas, setup);
    EXPECT_FALSE(canvas.entries().empty());
}

TEST(NeuralSetupTest, UpdateRefusesMismatchedRangesAndDuplicates) {
    NeuralSetup setup = workPeriodOfFiveDays();
    // Five inputs cannot be matched to three days. A range needs one input per day, while a single
    // input, as in the next selection, may cover several days.
    select(setup, 3, 7, 1, 3);
    EXPECT_EQ(setup.update(), std::optional<std::string>(kInputRangeMessage));
    select(setup, 4, 4, 1, 3);
    EXPECT_EQ(setup.update(), std::nullopt);
    EXPECT_EQ(setup.descriptions().size(), 2u);
    EXPECT_EQ(setup.descriptions()[1], "input(4) : W[5]1..3(Max)");
    // The selection outlives a successful update, so a second call offers the same item again and
    // meets the duplicate check.
    EXPECT_EQ(setup.update(), std::optional<std::string>(kMatchingInputMessage));
    // The text holds the list's items only. The preview at index 0 of the descriptions is left
    // out, and each line ends in CR LF.
    EXPECT_EQ(setup.nnconfigText(), "input(4) : W[5]1..3(Max)\r\n");
}

TEST(NeuralSetupTest, NumberButtonsKeepOneToNineAndTypingMoreIsAccepted) {
    NeuralSetup setup(kUpper, kLower);
    // The count starts at 1, so this step down already meets the lower limit. The limits belong to
    // the two buttons: setDayCount takes 12 unchanged.
    setup.decrementDayCount();
    EXPECT_EQ(setup.dayCount(), 1);
    setup.setDayCount(9);
    setup.incrementDayCount();
    EXPECT_EQ(setup.dayCount(), 9);
    setup.setDayCount(12);
    EXPECT_EQ(setup.dayCount(), 12);
}

TEST(NeuralSetupTest, SavedBaselinesTravelInTheBaselineItemAndComeBackOnLoad) {
    NeuralSetup setup = workPeriodOfFiveDays();
    std::string message;
    EXPECT_FALSE(setup.toSave(message));
    EXPECT_EQ(message, kEmptyConfigurationMessage);
    select(setup, 3, 7, 1, 5);
    ASSERT_EQ(setup.update(), std::nullopt);
    // The type given with true is stored in the baseline item's left field and the one given with
    // false in its right field, as the checks on the first saved item show.
    setup.setBaseline(true, 2);
    setup.setBaseline(false, 3);
    const std::optional<NeuralInputConfiguration> saved = setup.toSave(message);
    ASSERT_TRUE(saved);
    // The list is ordered by key. The baseline item's key of -2 puts it ahead of the input item,
    // whose key is 1 x 10000 + 3 x 100 + 7 = 10307.
    const BoxItem& first = std::get<BoxItem>(saved->items.front());
    EXPECT_TRUE(isBaselineItem(first));
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(first.right, 3);

    // Through the file's bytes, into a fresh dialog.
    const std::string bytes = formatNeuralInputConfiguration(*saved);
    NeuralSetup loaded(kUpper, kLower);
    ASSERT_TRUE(loaded.load(readNeuralInputConfiguration(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))));
    EXPECT_EQ(loaded.baselines(), (BaselineTypes{2, 3}));
    // Nothing is selected in the fresh dialog, so the preview's description is empty and the
    // loaded item comes second.
    EXPECT_EQ(loaded.descriptions(), (std::vector<std::string>{"", "input(3..7) : W[5]1..5(Max)"}));
    EXPECT_FALSE(loaded.boxes(1).empty()) << "the saved boxes show until the next layout";

    // A failed read is passed on as an empty optional. Loading it drops the list loaded before, so
    // copying and saving are refused as in a dialog that never had one.
    EXPECT_FALSE(loaded.load(std::nullopt));
    EXPECT_FALSE(loaded.hasList());
    EXPECT_EQ(loaded.copyAll(), std::optional<std::string>(kEmptyListMessage));
    EXPECT_FALSE(loaded.toSave(message));
}

TEST(NeuralSetupTest, CopyAllAddsTheOtherMeasuresAndRefusesAMixture) {
    NeuralSetup setup = workPeriodOfFiveDays();
    EXPECT_EQ(setup.copyAll(), std::optional<std::string>(kEmptyListMessage));
    select(setup, 3, 7, 1, 5);
    ASSERT_EQ(setup.update(), std::nullopt);
    EXPECT_EQ(setup.copyAll(), std::nullopt);
    // The copies keep inputs and days and differ in measure alone. Key order gives Max, Mean, Min:
    // 10307, 20307, 30307. With three measures in the list, the next Copy All is refused.
    EXPECT_EQ(setup.descriptions(),
              (std::vector<std::string>{"", "input(3..7) : W[5]1..5(Max)", "input(3..7) : W[5]1..5(Mean)",
                                        "input(3..7) : W[5]1..5(Min)"}));
    EXPECT_EQ(setup.copyAll(), std::optional<std::string>(kMixedMeasuresMessage));
}

TEST(NeuralSetupTest, DerivesTheOtherPeriodsOfBothKindsFromRwrItems) {
    NeuralSetup setup(kUpper, kLower);
    setup.setMeasure(2);
    // Period 1 is the initial choice, so this single input and day belong to Ra. The derived items
    // are listed across both complex kinds in key order: 20101, 20606, 20808.
    select(setup, 1, 1, 1, 1);
    ASSERT_EQ(setup.update(), std::nullopt);
    EXPECT_EQ(setup.deriveOtherPeriods(), std::nullopt);
    // Ra inputs 1 give Rb inputs 1 + 2 + 5 and WRW R inputs 1 + 5.
    EXPECT_EQ(setup.descriptions(),
              (std::vector<std::string>{"", "input(1) : Ra[1]1..1(Mean)", "input(6) : R[1]1..1(Mean)",
                                        "input(8) : Rb[1]1..1(Mean)"}));
    EXPECT_EQ(setup.deriveOtherPeriods(), std::nullopt);
    EXPECT_EQ(setup.descriptions().size(), 4u) << "periods that have items get none";
}

TEST(MeasurementConfigurerTest, TypedFormulasAreCheckedAndGroupsMayNotOverlap) {
    MeasurementConfigurer configurer({}, {}, 4, {});
    int row = -1;
    // Formulas are postfix: an operand is followed by its measure, and the minus comes after both
    // terms. Row 0 for the first accepted formula shows that the refused ones left nothing in the
    // list.
    EXPECT_EQ(configurer.add(true, "a maxs", row), std::optional<std::string>(kInvalidFormulaMessage));
    EXPECT_EQ(configurer.add(false, "a b -", row), std::optional<std::string>(kInvalidFormulaMessage));
    EXPECT_EQ(configurer.add(true, "a max b max -", row), std::nullopt);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(configurer.add(false, "a means mean b means mean -", row), std::nullopt);
    // The flag picks one of two separate lists, so replacing row 0 here leaves the other list's
    // formula as it was.
    EXPECT_EQ(configurer.replace(false, 0, "MAX"), std::optional<std::string>(kInvalidFormulaMessage));
    EXPECT_EQ(configurer.replace(false, 0, "c max"), std::nullopt);
    EXPECT_EQ(configurer.listTexts(false), std::vector<std::string>{"c max"});
    EXPECT_EQ(configurer.listTexts(true), std::vector<std::string>{"a max b max -"});

    EXPECT_EQ(configurer.lowestBound(), 0);
    EXPECT_EQ(configurer.highestBound(), 100);
    // With no groups yet there is nothing to save, even though the count passed in, 0, agrees with
    // the list.
    EXPECT_EQ(configurer.checkSave(0, 0, 100), std::optional<std::string>(kInvalidRangeDataMessage));
    EXPECT_EQ(configurer.addGroup(15, 30, 0, 100, row), std::nullopt);
    // The new end 20 lies within 15 to 30, which is enough to refuse the group.
    EXPECT_EQ(configurer.addGroup(10, 20, 0, 100, row), std::optional<std::string>(kOverlappingRangeMessage));
    // Only the new group's ends are tested: 5..40 around 15..30 goes in.
    EXPECT_EQ(configurer.addGroup(5, 40, 0, 100, row), std::nullopt);
    // Groups are kept in order of their lower ends, so 5 to 40 goes in before 15 to 30 and gets
    // row 0.
    EXPECT_EQ(row, 0);
    // The range -1 to 4 touches neither group, so the lower bound of 0 is what refuses it.
    EXPECT_EQ(configurer.addGroup(-1, 4, 0, 100, row), std::optional<std::string>(kOutsideBoundsMessage));
    // The list holds two groups by now, the refused ones not counted, so a stated count of 3 does
    // not match.
    EXPECT_EQ(configurer.checkSave(3, 0, 100), std::optional<std::string>(kIncorrectRangeCountMessage));
}

}  // namespace
}  // namespace vanto
