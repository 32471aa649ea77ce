// The report pages on a RecordingCanvas: which pages there are, which texts
// stand on which line and column, and the lines of tables and graphs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../support/TempDirectory.h"
#include "ReportTestRecord.h"
#include "analysis/ConfoundingFactor.h"
#include "analysis/DiscriminantAnalysis.h"
#include "graphics/RecordingCanvas.h"
#include "records/DateText.h"
#include "report/AbcGraph.h"
#include "report/AnalysisReport.h"
#include "report/DayIndexGraph.h"
#include "report/ReportPages.h"
#include "report/TimeOfDayGraph.h"

namespace vanto {
namespace {

using test::reportTestRecord;

// Draws report pages on a canvas that records each drawing call, then looks the entries up by
// text, kind or pen and compares their places with the grid of lines and columns. A string of day
// letters becomes a record and day table through reportTestRecord, a report through reportOf() and
// a recorded page through drawPage(). The graph tests further down pass hand-set bins to a
// ReportGrid instead, and the last test writes data files to disk. The clock is fixed so that the
// date of the report is known.
const FixedClock kToday({2024, 5, 17, 10, 0, 0});
const ReportPageGeometry kPaper = a4PageGeometry();
// A4 in tenths of a millimetre. Drawn::at() takes kPaper's values as sheet positions without
// scaling, so the sheet and the geometry must use the same units.
const Rect kSheet{0, 0, 2100, 2970};

// Some tests pass a temporary record, so the report must not keep pointers into the record or its
// day table. The default index of 2.4 lies on the negative side of the 2.5 limit.
AnalysisReport reportOf(const test::ReportTestRecord& made, double index = 2.4,
                        AnalysisReportOptions options = {}) {
    return makeAnalysisReport(*made.record, made.table, {}, index, options, kToday);
}

// The cell width stays 0 until drawPage() has measured it; before that at() puts each column at
// the left edge of the body.
struct Drawn {
    RecordingCanvas canvas;
    int cell = 0;
    int line = kPaper.lineHeight;

    // Where a text at a grid position starts.
    Point at(double lineNumber, double column) const {
        // Adding 0.5 before the cast rounds to the nearest unit, which fractional columns and
        // lines such as 30.5 need. With a cell of 15, column 2.5 is 37.5 and lands 38 units right
        // of the body's edge.
        return {kPaper.body.left + static_cast<int>(column * cell + 0.5),
                kPaper.body.top + static_cast<int>(lineNumber * line + 0.5)};
    }
    const DrawEntry* text(std::string_view text) const { return canvas.findText(text); }
    // The text entry on a line, for texts that stand on several.
    const DrawEntry* textOnLine(std::string_view text, double lineNumber) const {
        for (const DrawEntry* entry : canvas.entriesOfKind(DrawKind::Text)) {
            if (entry->text == text && entry->points.front().y == at(lineNumber, 0).y) {
                return entry;
            }
        }
        return nullptr;
    }
    // A missing text gives (-1, -1), which matches no grid position, so a comparison fails with a
    // readable message instead of dereferencing null.
    Point textAt(std::string_view what) const {
        const DrawEntry* entry = text(what);
        return entry ? entry->devicePoints().front() : Point{-1, -1};
    }
};

// The font must be set before measuring, because the extent depends on it, and it must be the one
// the page uses for its body or the expected columns drift away from the drawn ones. Neither step
// leaves a draw entry, which the empty-canvas check for a page beyond the set relies on.
void drawPage(Drawn& drawn, const AnalysisReport& report, int page) {
    // The cell as the body font measures "y8" on this canvas.
    Font body;
    body.faceName = report.fontFace;
    body.height = kPaper.lineHeight;
    drawn.canvas.setFont(body);
    // Half the width of the two characters is one column of the grid; an odd width loses its
    // remainder.
    drawn.cell = drawn.canvas.textExtent("y8").width / 2;
    drawReportPage(drawn.canvas, kSheet, report, page, kPaper);
}

std::vector<ReportPage> pagesOf(std::initializer_list<std::pair<ReportPageKind, DayType>> list) {
    std::vector<ReportPage> pages;
    for (auto [kind, shift] : list) {
        pages.push_back({kind, shift});
    }
    return pages;
}

TEST(ReportPages, PageSetHasOneTimeOfDayPagePerShiftInDayAfternoonNightOrder) {
    using K = ReportPageKind;
    const struct {
        std::string_view days;
        std::vector<ReportPage> pages;
    } cases[] = {
        {"DDDRRDDD", pagesOf({{K::Main, DayType::None},
                              {K::TimeOfDay, DayType::Day},
                              {K::DayIndex, DayType::None},
                              {K::DataQuality, DayType::None},
                              {K::OtherMeasures, DayType::None}})},
        {"NNRRAARRDD", pagesOf({{K::Main, DayType::None},
                                {K::TimeOfDay, DayType::Day},
                                {K::TimeOfDay, DayType::Afternoon},
                                {K::TimeOfDay, DayType::Night},
                                {K::DayIndex, DayType::None},
                                {K::DataQuality, DayType::None},
                                {K::OtherMeasures, DayType::None}})},
        {"RRBRR", pagesOf({{K::Main, DayType::None},
                           {K::DayIndex, DayType::None},
                           {K::DataQuality, DayType::None},
                           {K::OtherMeasures, DayType::None}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        // In the second case the nights come first in the record, yet the pages follow the fixed
        // shift order. The third has no work days and so no time-of-day page.
        const auto made = reportTestRecord(c.days);
        const AnalysisReport report = reportOf(made);
        EXPECT_EQ(reportPages(report), c.pages);
        // Each time-of-day page draws its own shift's graph.
        for (std::size_t page = 0; page < c.pages.size(); ++page) {
            if (c.pages[page].kind == K::TimeOfDay) {
                Drawn drawn;
                drawPage(drawn, report, static_cast<int>(page));
                EXPECT_NE(drawn.text(shiftSeriesText(c.pages[page].shift)), nullptr);
            }
        }
        // A page beyond the set draws nothing.
        Drawn beyond;
        // Page numbers start at 0, so the size of the set is the first number past its end.
        drawPage(beyond, report, static_cast<int>(c.pages.size()));
        EXPECT_TRUE(beyond.canvas.entries().empty());
    }
}

TEST(ReportPages, HeaderStandsOnEveryPageAtItsLinesAndColumns) {
    // Three shifts give the full seven pages, so the loop below meets each kind of page.
    const auto made = reportTestRecord("NNRRAARRDD");
    const AnalysisReport report = reportOf(made);
    for (int page = 0; page < 7; ++page) {
        SCOPED_TRACE(page);
        Drawn drawn;
        drawPage(drawn, report, page);
        const auto title =
            drawn.canvas.findTextsContaining("PEF record report (VANTO-Plot beta release version) - ");
        ASSERT_EQ(title.size(), 1u);
        EXPECT_EQ(title.front()->devicePoints().front(), drawn.at(0, 0));
        EXPECT_EQ(drawn.canvas.findTextsContaining("VANTO").size() >= 2, true);  // the makers' line
        const struct {
            int line;
            const char* label;
            const char* value;
        } rows[] = {
            {2, "Name of Patient", "Test Patient"},    {3, "Hospital Number", "T1"},
            {4, "Patient predicted PEF", "500"},       {5, "Date of Report", "17/05/2024"},
            {6, "VANTO file name", "/records/T1.VDF"}, {7, "Days used", "Pellan interpreted"},
        };
        // Labels start at column 2 and values at column 28 on each page. The date 17/05/2024 is
        // kToday written day first.
        for (const auto& row : rows) {
            EXPECT_EQ(drawn.textAt(row.label), drawn.at(row.line, 2)) << row.label;
            EXPECT_EQ(drawn.textAt(row.value), drawn.at(row.line, 28)) << row.value;
        }
    }
}

TEST(ReportPages, FileNameIsTheFullPathWithItsLetterCase) {
    // A record opened by a relative name still shows where it lies.
    auto made = reportTestRecord("DDRR");
    made.record->filePath = "data/./Mixed.Vdf";
    const AnalysisReport report = reportOf(made);
    // The expected path is built from the current directory, so the test holds wherever it is
    // started. The "./" must be gone, while the mixed case of the name stays.
    EXPECT_EQ(report.fileName, (std::filesystem::current_path() / "data" / "Mixed.Vdf").string());
    made.record->filePath = "/records/T1.VDF";
    EXPECT_EQ(reportOf(made).fileName, "/records/T1.VDF");
}

TEST(ReportPages, MainPageFiguresOfPeriodsAndDiurnalVariability) {
    // The work runs are 5, 3 and 1 days: 9 / 3 gives 3.00 with range 1 - 5. The rest runs are 2
    // and 3 days: 5 / 2 gives 2.50 with range 2 - 3. The 14 letters make 14 days, from 01/03 to
    // 14/03.
    const auto made = reportTestRecord("DDDDDRRDDDRRRD");
    const AnalysisReport report = reportOf(made, 2.4);
    Drawn drawn;
    drawPage(drawn, report, 0);
    EXPECT_EQ(drawn.textAt("VANTO work effect index"), drawn.at(8, 2));
    EXPECT_EQ(drawn.textAt("2.40"), drawn.at(8, 28));
    const struct {
        int line;
        const char* label;
        const char* value;
    } rows[] = {
        {10, "Dates of PEF record", "01/03/1994 to 14/03/1994"},
        {11, "Average length of work period (range)", "3.00 (1 - 5) days"},
        {12, "Average length of rest period (range)", "2.50 (2 - 3) days"},
        {13, "Total number of work days", "9"},
        {14, "Total number of rest days", "5"},
        // Each day varies by 20 l/min: 4 % of the predicted 500.
        {24, "Mean DV (% predicted) whole record (range)", "4.00% (4.00% - 4.00%)"},
        {25, "Mean DV (% predicted) work days (range)", "4.00% (4.00% - 4.00%)"},
        {26, "Mean DV (% predicted) rest days (range)", "4.00% (4.00% - 4.00%)"},
    };
    // The values of a table share one column, clear of its longest label.
    const int valueX = drawn.textAt(rows[0].value).x;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(drawn.textAt(row.label), drawn.at(row.line, 2));
        // The three variability rows hold the same text, so the value has to be looked up by its
        // line as well.
        const DrawEntry* value = drawn.textOnLine(row.value, row.line);
        ASSERT_NE(value, nullptr);
        const DrawEntry* label = drawn.text(row.label);
        EXPECT_GT(value->devicePoints().front().x,
                  label->devicePoints().front().x + drawn.canvas.textExtent(row.label).width);
        if (row.line < 20) {
            EXPECT_EQ(value->devicePoints().front().x, valueX);
        }
    }
    EXPECT_EQ(drawn.textAt("About the record").y, drawn.at(17, 0).y);
    EXPECT_EQ(drawn.textAt("This record ").y, drawn.at(19, 0).y);
    EXPECT_EQ(drawn.textAt("NB the correction, when used, is only valid for Mini-Wright peak flow meters"),
              drawn.at(20, 4));
    EXPECT_EQ(drawn.textAt("Diurnal Variability (DV)"), drawn.at(22, 2));
    EXPECT_EQ(drawn.textAt("Quality control (* CI = confidence interval)"), drawn.at(29, 2));
    EXPECT_NE(drawn.text("NB only valid for hand written & entered PEF records"), nullptr);
    // Captions are bold and underlined.
    const DrawEntry* caption = drawn.text("Diurnal Variability (DV)");
    EXPECT_EQ(caption->state.font.weight, 700);
    EXPECT_TRUE(caption->state.font.underline);
    EXPECT_EQ(caption->state.font.faceName, "Times New Roman");
}

TEST(ReportPages, MissingPredictedPefAndRestPeriods) {
    auto made = reportTestRecord("DDDDD");
    // A predicted PEF of 0 stands for none entered. Percentages of it cannot be formed, so the
    // variability rows must show a text instead of dividing by it.
    made.record->predictedPef = 0;
    const AnalysisReport report = reportOf(made);
    Drawn drawn;
    drawPage(drawn, report, 0);
    EXPECT_EQ(drawn.textAt("No predicted PEF entered"), drawn.at(4, 28));
    const auto texts = drawn.canvas.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "No predicted PEF"), 3);
    EXPECT_NE(drawn.text("No rest periods"), nullptr);
    EXPECT_NE(drawn.text("5.00 (5 - 5) days"), nullptr);
    // "Total number of rest days" 0.
    const DrawEntry* label = drawn.text("Total number of rest days");
    const auto zeros = drawn.canvas.findTextsContaining("0");
    // Many texts contain a 0, dates among them. The exact text on the label's own line picks out
    // the value of that row.
    EXPECT_TRUE(std::any_of(zeros.begin(), zeros.end(), [&](const DrawEntry* entry) {
        return entry->text == "0" && entry->points.front().y == label->points.front().y;
    }));
}

TEST(ReportPages, ComplexesLeftUnscoredByTheNetsAreNamedUnderTheIndex) {
    auto made = reportTestRecord("DDDDD");
    AnalysisReport report = reportOf(made);
    Drawn scored;
    drawPage(scored, report, 0);
    EXPECT_TRUE(scored.canvas.findTextsContaining("could not be scored").empty());
    // The count is set on the finished report, so the two drawings differ in nothing but this
    // field.
    report.unscoredComplexes = 3;
    Drawn drawn;
    drawPage(drawn, report, 0);
    const DrawEntry* line =
        drawn.text("3 complexes could not be scored by the neural net and left out of the index");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->points.front(), drawn.at(9, 4));
}

// Without a single work-rest complex there is no index to show: the main
// page, the other measures page and the title say so instead of "0.00".
TEST(ReportPages, RecordWithoutComplexesShowsNoIndex) {
    auto made = reportTestRecord("DDDD");
    struct Case {
        int complexes;
        const char* mainPage;
        const char* otherPage;
        const char* title;
        const char* agreement;
    };
    // Four work days only: no rest days, so no ABC score either; its reason
    // stands on the ABC line, and the agreement line stays on the page.
    for (const Case& c :
         {Case{0, "no work-rest complexes: no index", "no work-rest complexes: no index",
               "VANTO Analysis Report, no work-rest complexes: no index",
               "There is no work effect index (no work-rest complexes) and the ABC score is n/a"},
          Case{2, "0.00", "0.00 - negative (2.5 or below)", "VANTO Analysis Report, work effect index = 0.00",
               "The ABC score is n/a: the work effect index stands alone (negative)"}}) {
        // Both cases pass an index of 0.0. The number of complexes alone decides between "no
        // index" and a real 0.00, so code that tests the index for zero would mix them up.
        AnalysisReportOptions options;
        options.complexes = c.complexes;
        const AnalysisReport report = reportOf(made, 0.0, options);
        Drawn main;
        drawPage(main, report, 0);
        EXPECT_NE(main.text(c.mainPage), nullptr) << c.complexes;
        Drawn other;
        // The other measures page is the last of the set, whatever number of shift pages comes
        // before it.
        drawPage(other, report, static_cast<int>(reportPages(report).size()) - 1);
        EXPECT_NE(other.text(c.otherPage), nullptr) << c.complexes;
        EXPECT_NE(other.text(c.agreement), nullptr) << c.complexes;
        EXPECT_EQ(analysisReportTitle(report.workEffectIndex, report.complexes), c.title);
    }
}

TEST(ReportPages, DiurnalVariabilityWithoutQualifyingDaysIsZero) {
    const auto made = reportTestRecord("DDDD");
    const AnalysisReport report = reportOf(made);
    // There are no rest days to average here, so the mean must come out as zero without a division
    // by the number of days.
    EXPECT_EQ(dvText(report.dvRestDays, report.predictedPef), "0.00% (0.00% - 0.00%)");
    // Days without readings do not enter the mean.
    const auto sparse = reportTestRecord("RR", 400, 450, 0);
    // These rest days exist but hold no readings: the last argument asks for 0 of them.
    EXPECT_EQ(dvText(reportOf(sparse).dvRestDays, 500), "0.00% (0.00% - 0.00%)");
}

TEST(ReportPages, LinearisationLineMarksHasOrHasNotInBold) {
    for (bool corrected : {false, true}) {
        auto made = reportTestRecord("DDRRDD");
        made.record->source = corrected ? kSourceCorrected : kSourceHandEntered;
        Drawn drawn;
        drawPage(drawn, reportOf(made), 0);
        const DrawEntry* start = drawn.text("This record ");
        // The sentence is drawn as three texts because its middle is bold. The verb must belong to
        // the bold piece and not to the plain one before it.
        EXPECT_EQ(drawn.text("This record has "), nullptr);
        const DrawEntry* bold = drawn.text(corrected ? "has" : "has not");
        const DrawEntry* rest = drawn.text(" been linearised using the Rendal correction");
        ASSERT_TRUE(start && bold && rest) << corrected;
        EXPECT_EQ(bold->state.font.weight, 700);
        EXPECT_EQ(start->state.font.weight, 400);
        // One line, the pieces one after the other.
        EXPECT_EQ(start->points.front().y, bold->points.front().y);
        // The bold piece starts exactly where the first one ends. The third is merely required to
        // stand further right, as its exact start depends on the width of the bold text.
        EXPECT_EQ(bold->points.front().x,
                  start->points.front().x + drawn.canvas.textExtent(start->text).width);
        EXPECT_LT(bold->points.front().x, rest->points.front().x);
    }
}

TEST(ReportPages, QualityControlTableColumnsFitTheirLongestEntryAndAreFramed) {
    // Days 2 and 4 have only three readings.
    auto made = reportTestRecord("DDDDD");
    AnalysisReport report = reportOf(made);
    // The lists are replaced by hand so that the number and width of the entries are known,
    // whatever the checks found in the record.
    report.quality.lists.fewReadingDays = {"02/03/1994", "04/03/1994"};
    report.quality.lists.workOutliers = {"03/03/1994 07:00"};
    report.quality.lists.restOutliers = {"None found"};
    Drawn drawn;
    drawPage(drawn, report, 0);

    const DrawEntry* first = drawn.text("days with < 5 PEFs");
    const DrawEntry* second = drawn.text("work PEFs > 99% CI*");
    const DrawEntry* third = drawn.text("rest PEFs > 99% CI*");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->state.font.weight, 700);
    // Entries under their heading, one per line.
    EXPECT_EQ(drawn.textAt("02/03/1994").x, first->points.front().x);
    EXPECT_EQ(drawn.textAt("04/03/1994").y - drawn.textAt("02/03/1994").y, kPaper.lineHeight);
    EXPECT_EQ(drawn.textAt("03/03/1994 07:00").x, second->points.front().x);
    EXPECT_EQ(drawn.textAt("None found").x, third->points.front().x);

    // Each column is as wide as its widest text (the bold heading here) plus
    // three cells: the next column's text starts that far on.
    RecordingCanvas measure;
    // A second canvas does the measuring, in the bold heading font, because the extents depend on
    // the font and the recorded page should stay as it was drawn.
    measure.setFont(first->state.font);
    auto columns = [&](std::string_view text) {
        // Rounds the width up to whole cells. With a cell of 15, a text 100 wide gives (100 + 14)
        // / 15 = 7 columns, that is 105 units, so the text fits.
        return (measure.textExtent(text).width + drawn.cell - 1) / drawn.cell;
    };
    EXPECT_EQ(second->points.front().x - first->points.front().x,
              (columns("days with < 5 PEFs") + 3) * drawn.cell);
    EXPECT_EQ(third->points.front().x - second->points.front().x,
              (columns("work PEFs > 99% CI*") + 3) * drawn.cell);

    // The frame, the rule under the headings and the two lines between the columns.
    const int frameTop = drawn.at(30.5, 0).y;
    const auto rectangles = drawn.canvas.entriesOfKind(DrawKind::Rectangle);
    const auto frame = std::find_if(rectangles.begin(), rectangles.end(), [&](const DrawEntry* entry) {
        return entry->points.front().y == frameTop;
    });
    ASSERT_NE(frame, rectangles.end());
    const Rect box = (*frame)->deviceRect();
    EXPECT_EQ(box.left, drawn.at(0, 2).x);
    EXPECT_LT(box.top, first->points.front().y);
    EXPECT_GT(box.bottom, drawn.textAt("04/03/1994").y + kPaper.lineHeight);
    int rules = 0;
    int separators = 0;
    for (const DrawEntry* entry : drawn.canvas.entriesOfKind(DrawKind::Line)) {
        const Point a = entry->points[0];
        const Point b = entry->points[1];
        // The rule is a horizontal line that starts at the frame's left edge, between the headings
        // and the first entries. The frame itself is a rectangle and is not among these lines.
        if (a.y == b.y && a.x == box.left && a.y > first->points.front().y &&
            a.y < drawn.textAt("02/03/1994").y) {
            ++rules;
        }
        if (a.x == b.x && a.y == frameTop) {
            // Half way between a column's widest text and the next column's.
            const int next =
                a.x < second->points.front().x ? second->points.front().x : third->points.front().x;
            // The gap between columns is three cells, so its middle lies one and a half cells left
            // of the next text. With a cell of 15 the whole-number result is 22 instead of 22.5,
            // hence the tolerance of 1.
            EXPECT_NEAR(a.x, next - drawn.cell * 3 / 2, 1);
            ++separators;
        }
    }
    EXPECT_EQ(rules, 1);
    EXPECT_EQ(separators, 2);
}

TEST(ReportPages, NumberPreferenceDrawsGreyBarsOfTheTensDigits) {
    AnalysisReport report = reportOf(reportTestRecord("DD"));
    // With the full 100 % on one digit a single bar is expected. The nine digits at 0 % must not
    // leave grey rectangles behind.
    report.quality.tensDigits = {0, 0, 0, 0, 0, 100, 0, 0, 0, 0};
    Drawn drawn;
    drawPage(drawn, report, 0);
    std::vector<Rect> bars;
    for (const DrawEntry* entry : drawn.canvas.entriesOfKind(DrawKind::Rectangle)) {
        // The grey brush tells the bars from the frames, which are rectangles too.
        if (entry->state.brush == Brush::solid(Colour::rgb(192, 192, 192))) {
            bars.push_back(entry->deviceRect());
        }
    }
    ASSERT_EQ(bars.size(), 1u);
    // 100 % reaches the "100" label's line, 0 % the "0" label's.
    const DrawEntry* hundred = drawn.text("100");
    ASSERT_NE(hundred, nullptr);
    // Half the font height is added to reach the middle of the label, which is where its scale
    // mark lies. The tolerance takes up the rounding.
    EXPECT_NEAR(bars[0].top, hundred->points.front().y + hundred->state.font.height / 2, 2);
    // The bar stands over the digit 5.
    const DrawEntry* five = drawn.text("5");
    ASSERT_NE(five, nullptr);
    // The digit's own position is compared with the middle of the bar, which holds as long as the
    // label is centred on its point.
    EXPECT_NEAR((bars[0].left + bars[0].right) / 2, five->points.front().x, 2);
    for (const char* text : {"10s digit", "% Freq.", "0", "9"}) {
        EXPECT_NE(drawn.text(text), nullptr) << text;
    }
}

TEST(ReportPages, GraphPagesCarryTheirTitlesAtLineNine) {
    const AnalysisReport report = reportOf(reportTestRecord("DDDRRDDD"));
    Drawn timeOfDay;
    // With day shifts alone the main page is 0, the time-of-day page 1 and the day index page 2. A
    // further shift in the record would move the day index page.
    drawPage(timeOfDay, report, 1);
    EXPECT_EQ(
        timeOfDay.textAt("Graph title : Average PEF for time of day, for both rest & work (by shift) days"),
        timeOfDay.at(9, 4));
    EXPECT_NE(timeOfDay.text("Time of day"), nullptr);
    EXPECT_NE(timeOfDay.text("PEF (l/min)"), nullptr);
    Drawn dayIndex;
    drawPage(dayIndex, report, 2);
    EXPECT_EQ(dayIndex.textAt("Graph title : Mean PEF for both rest & work days"), dayIndex.at(9, 4));
    for (const char* text : {"Day index & count", "%DV", "50%", "20%", "PEF (l/min)"}) {
        EXPECT_NE(dayIndex.text(text), nullptr) << text;
    }
}

TEST(ReportPages, OtherMeasuresPageShowsTheCurvesTheirAreaAndTheAgreement) {
    // 8 work days of 400 and 4 rest days of 450, read 0 to 10 hours after waking: six bins used.
    const auto made = reportTestRecord("DDDDRRRRDDDD");
    // The rest curve lies 50 above the work curve in each used bin (450 - 400), which gives 50.0
    // l/min/h, well over the limit of 15, and 10.0 % of the predicted 500. An index of 3.1 is
    // above 2.5, so both measures are positive.
    const AnalysisReport positive = reportOf(made, 3.1);
    ASSERT_EQ(reportPages(positive).back().kind, ReportPageKind::OtherMeasures);
    Drawn drawn;
    drawPage(drawn, positive, static_cast<int>(reportPages(positive).size()) - 1);
    EXPECT_EQ(drawn.textAt("Other measures"), drawn.at(9, 0));
    EXPECT_EQ(drawn.textAt("ABC score (area between curves)"), drawn.at(12, 2));
    EXPECT_NE(drawn.text("50.0 l/min/h - positive (15 or more)"), nullptr);
    EXPECT_NE(drawn.text("The work effect index and the ABC score agree: both positive"), nullptr);
    EXPECT_NE(drawn.text("Hours since waking"), nullptr);
    // The area between the curves: one shaded piece between each two neighbouring used bins.
    int shaded = 0;
    for (const DrawEntry* polygon : drawn.canvas.entriesOfKind(DrawKind::Polygon)) {
        shaded += polygon->state.brush.colour == kAbcAreaColour ? 1 : 0;
    }
    // Six used bins have five gaps between neighbours. The fill colour keeps other polygons out of
    // the count.
    EXPECT_EQ(shaded, 5);
    // One time-point row per used bin.
    for (const char* row : {"0-2", "2-4", "10-12"}) {
        EXPECT_NE(drawn.text(row), nullptr) << row;
    }
    // The last readings are 10 hours after waking, so the next bin is empty and gets no row.
    EXPECT_EQ(drawn.text("12-14"), nullptr);
    EXPECT_NE(drawn.text("6 of 6 time points significant: positive"), nullptr);
    EXPECT_NE(drawn.text("50.0 l/min (10.0 % of predicted) - indicative"), nullptr);
    EXPECT_NE(drawn.text("Warning: more than 70 % of readings end in 0; the patient may be rounding PEFs"),
              nullptr);

    Drawn disagreeing;
    // The same record with an index of 2.0, below the limit, while the ABC score stays at 50.0:
    // now the two measures contradict each other. The page number of the first report still fits
    // because the days are the same.
    drawPage(disagreeing, reportOf(made, 2.0), static_cast<int>(reportPages(positive).size()) - 1);
    EXPECT_NE(disagreeing.text("The work effect index and the ABC score disagree: the index is negative, the "
                               "ABC score positive"),
              nullptr);
}

TEST(ReportPages, DataQualityPageSectionsStandOnTheirLines) {
    const AnalysisReport report = reportOf(reportTestRecord("DDDRRDDD"));
    Drawn drawn;
    drawPage(drawn, report, 3);
    // The expected sentence is built from the report's own score, so this test pins the wording
    // and the place, not the way the score is worked out.
    const std::string scored = "The record scored " + std::to_string(report.quality.score.percent) + "%";
    const std::string average =
        "The average score for PEF records used to develop & test VANTO analysis was " +
        std::to_string(kTrainingAverageQualityScore) + "%";
    // Guards the comparison below, which would also hold for a score left at zero.
    EXPECT_GT(report.quality.score.percent, 0);
    const DrawEntry* title = drawn.text("Analysis & data quality section");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->points.front(), drawn.at(9, 0));
    EXPECT_TRUE(title->state.font.underline);
    const struct {
        double line;
        int column;
        const char* text;
    } rows[] = {
        {11, 2, "A. Variable exposure. (VE)"},
        {13, 2, "B. Learning effects. (LE)"},
        {15, 2, "C. Laze effects. (LZ)"},
        {17, 2, "D. Respiratory tract infections. (RTI)"},
        {19, 2, "E. No. of readings per day."},
        {21, 4, "8 of 8 (100%) of days had >=5 PEFs."},
        {22, 4, "0 of 8 (0%) of days had <=4 PEFs."},
        {24, 2, "F. Length of record."},
        {26, 4, "There were 0 rest periods of >= 2 days."},
        {29, 4, "There were 0 blank days (0%)."},
        {31, 2, "G. Overall data quality score."},
        {33, 4, scored.c_str()},
        {35, 4, average.c_str()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(drawn.textAt(row.text), drawn.at(row.line, row.column)) << row.text;
    }
    // Too short a record for detection, and no factors held: B, C and D
    // each say so on the line under the heading.
    const auto none = drawn.canvas.findTextsContaining("None found");
    ASSERT_EQ(none.size(), 3u);
    for (std::size_t i = 0; i < none.size(); ++i) {
        EXPECT_EQ(none[i]->devicePoints().front(), drawn.at(14 + 2 * static_cast<double>(i), 4));
    }
}

TEST(ReportPages, FactorsOfTheWindowStandUnderTheirHeadings) {
    const test::ReportTestRecord made = reportTestRecord("DDDRRDDD");
    ConfoundingFactors factors;
    SignificanceList list;
    // The end day is exclusive: 1 to 4 covers days 1 to 3, and 5 to 8 below covers days 5 to 7.
    // The last argument says whether the days are excluded from the analysis.
    addConfoundingFactor(factors, list, ConfoundingKind::RespiratoryTractInfection, 1, 4, true);
    addConfoundingFactor(factors, list, ConfoundingKind::RespiratoryTractInfection, 6, 6, false);
    addConfoundingFactor(factors, list, ConfoundingKind::LazeEffect, 5, 8, false);
    AnalysisReportOptions options;
    // The options hold a pointer, so the factors must live until the report has been made.
    options.factors = &factors;
    const AnalysisReport report = reportOf(made, 2.4, options);
    // Looks a day up in the table by the same number the factors use, so the expected dates follow
    // the table and not a second calculation.
    const auto date = [&made](int day) {
        return FormatDate(made.table[static_cast<std::size_t>(day)].span, "/");
    };
    EXPECT_EQ(report.factorLines[0], "None found");
    EXPECT_EQ(report.factorLines[1], date(5) + " to " + date(7) + " (marked, not excluded)");
    // Two factors of one kind share a line, joined by a semicolon in the order of their days. The
    // one that starts and ends on day 6 shows a single date without "to".
    EXPECT_EQ(report.factorLines[2],
              date(1) + " to " + date(3) + " (marked, excluded); " + date(6) + " (marked, not excluded)");
    Drawn drawn;
    drawPage(drawn, report, 3);
    EXPECT_EQ(drawn.textAt(report.factorLines[2]), drawn.at(18, 4));
}

// A graph of hand-set bins: rest bins 0-3 with 3, 1, 2 and 0 readings.
TimeOfDayGraph handMadeGraph(TimeBase base) {
    TimeOfDayGraph graph;
    graph.shift = DayType::Day;
    graph.base = base;
    const int counts[] = {3, 1, 2, 0};
    for (int bin = 0; bin < 4; ++bin) {
        graph.rest[static_cast<std::size_t>(bin)].binCount = counts[bin];
        // The means are 400, 410, 420 and 430. Bin 3 has no readings, so its 430 is a trap: it
        // must not be drawn, and it is left out of largestMean below.
        graph.rest[static_cast<std::size_t>(bin)].binMean = 400 + 10 * bin;
    }
    graph.hasMean = true;
    graph.smallestMean = 400;
    graph.largestMean = 420;
    // The scale leaves 20 l/min free on either side of the means, 380 to 440 for 400 to 420.
    graph.scaleBottom = 380;
    graph.scaleTop = 440;
    return graph;
}

std::vector<const DrawEntry*> seriesLines(const RecordingCanvas& canvas, PenStyle style) {
    std::vector<const DrawEntry*> lines;
    for (const DrawEntry* entry : canvas.entriesOfKind(DrawKind::Polyline)) {
        // A data series is told by its pen, solid for work and dashed for rest, and by the clip
        // set while it is drawn. Polylines drawn without a clip are passed over.
        if (entry->state.pen.style == style && entry->state.clip) {
            lines.push_back(entry);
        }
    }
    return lines;
}

TEST(TimeOfDayGraph, QualityControlLeavesOutBinsOfOneReadingAndJoinsTheNeighbours) {
    for (bool qualityControl : {true, false}) {
        SCOPED_TRACE(qualityControl);
        RecordingCanvas canvas;
        ReportGrid grid(canvas, kPaper, kSheet, "Times New Roman");
        drawTimeOfDayGraph(grid, handMadeGraph(TimeBase::ClockTime), qualityControl);
        const auto rest = seriesLines(canvas, PenStyle::Dash);
        // One polyline is expected even when bin 1 is left out: the line runs on from bin 0 to bin
        // 2 instead of breaking into two.
        ASSERT_EQ(rest.size(), 1u);
        const std::vector<Point>& points = rest.front()->points;
        // Bin 1 has a single reading and drops out under quality control, leaving bins 0 and 2.
        // Without it bins 0, 1 and 2 are drawn. Bin 3 is empty and is missing in both cases.
        ASSERT_EQ(points.size(), qualityControl ? 2u : 3u);
        // Points at the bins' centres and their means on the scale.
        const int left = grid.x(kTimeOfDayFrame.left);
        // Twelve bins of two hours share the width of the frame. The whole-number division has to
        // match the one in the drawing, or the centres would be off by more with each bin.
        const int binWidth = (grid.x(kTimeOfDayFrame.right) - left) / 12;
        EXPECT_EQ(points.front().x, left + binWidth / 2);
        EXPECT_EQ(points.back().x, left + 2 * binWidth + binWidth / 2);
        const int bottom = grid.y(kTimeOfDayFrame.bottom);
        const int top = grid.y(kTimeOfDayFrame.top);
        EXPECT_EQ(points.front().y, bottom + (top - bottom) / 3);  // 400 on 380..440
        // No work day readings: no work line.
        EXPECT_TRUE(seriesLines(canvas, PenStyle::Solid).empty());
        EXPECT_NE(canvas.findText("Time of day"), nullptr);
        // Labelled every 20 l/min.
        for (const char* label : {"380", "400", "420", "440"}) {
            EXPECT_NE(canvas.findText(label), nullptr) << label;
        }
    }
    RecordingCanvas canvas;
    ReportGrid grid(canvas, kPaper, kSheet, "Times New Roman");
    // The time base changes the title of the axis, and its labels now count hours up to 24 instead
    // of showing the clock.
    drawTimeOfDayGraph(grid, handMadeGraph(TimeBase::SinceWaking), true);
    EXPECT_NE(canvas.findText("Hours since waking"), nullptr);
    EXPECT_EQ(canvas.findText("Time of day"), nullptr);
    EXPECT_NE(canvas.findText("24"), nullptr);
}

TEST(DayIndexGraph, AveragesOfEnoughDaysAreDrawnWithTheirCounts) {
    DayIndexGraph graph;
    for (int i = 0; i < kWorkDayIndexes; ++i) {
        // The fields are index, number of days, mean PEF and mean %DV. The day counts run 4, 4, 4,
        // 1 and then 0, with means of 420, 415, 410 and 405 for the four indexes that have days.
        graph.work[static_cast<std::size_t>(i)] = {i + 1, i < 3 ? 4 : (i == 3 ? 1 : 0), 420.0 - 5 * i, 10.0};
    }
    for (int i = 0; i < kRestDayIndexes; ++i) {
        // Two indexes with three days each. Their %DV of 70 lies above the usual 60 % top of the
        // strip, so the scale has to grow.
        graph.rest[static_cast<std::size_t>(i)] = {i + 1, i < 2 ? 3 : 0, 460.0, 70.0};
    }
    RecordingCanvas canvas;
    ReportGrid grid(canvas, kPaper, kSheet, "Times New Roman");
    drawDayIndexGraph(grid, graph, true);
    // Work: indexes 1-3 (index 4 rests on one day); rest: indexes 1-2; each
    // once for PEF and once for %DV.
    const auto work = seriesLines(canvas, PenStyle::Solid);
    const auto rest = seriesLines(canvas, PenStyle::Dash);
    // Each kind of day has two lines, PEF first and %DV second, so element 0 below is the PEF
    // line.
    ASSERT_EQ(work.size(), 2u);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(work[0]->points.size(), 3u);
    EXPECT_EQ(rest[0]->points.size(), 2u);
    // Rest days stand right of the work days.
    EXPECT_GT(rest[0]->points.front().x, work[0]->points.back().x);
    // The %DV strip grows past 60 % for a 70 % average.
    EXPECT_EQ(dvScaleTop(graph, true), 80);
    EXPECT_NE(canvas.findText("(4)"), nullptr);
    // The count of index 4 is still written under the axis although quality control leaves its
    // average out of the line.
    EXPECT_NE(canvas.findText("(1)"), nullptr);
    EXPECT_NE(canvas.findText("Day index & count"), nullptr);
    // Without quality control index 4 is drawn too.
    RecordingCanvas all;
    ReportGrid allGrid(all, kPaper, kSheet, "Times New Roman");
    drawDayIndexGraph(allGrid, graph, false);
    // Index 4 with its single day joins the line, making four points. The indexes after it have no
    // days and stay out even without quality control.
    EXPECT_EQ(seriesLines(all, PenStyle::Solid)[0]->points.size(), 4u);
}

TEST(ReportGraphFiles, AreWrittenBesideTheRecordAndAFailureIsReported) {
    // A directory of its own: other builds on the machine run this test at the same time.
    const vanto::testing::TempDirectory scratch;
    const std::filesystem::path directory = scratch.path();
    // The record has day and afternoon shifts but no nights, so two shift files and the day index
    // file are expected and no P1.DHN.
    auto made = reportTestRecord("DDRRAADD");
    made.record->filePath = (directory / "P1.VDF").string();
    const AnalysisReport report = reportOf(made);
    // The function returns what went wrong, so an empty result means that each file was written.
    EXPECT_TRUE(writeReportGraphFiles(report).empty());
    for (const char* name : {"P1.DHD", "P1.DHA", "P1.DAW"}) {
        EXPECT_TRUE(std::filesystem::exists(directory / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(directory / "P1.DHN"));

    made.record->filePath = (directory / "missing" / "P1.VDF").string();
    // The directory does not exist and is not created, so the three files fail. Each failure is
    // reported on its own: the first does not stop the others from being tried.
    EXPECT_EQ(writeReportGraphFiles(reportOf(made)).size(), 3u);
}

}  // namespace
}  // namespace vanto
