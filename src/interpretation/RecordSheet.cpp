/*
 * Draws a printable sheet with one column per day and rows for the date, the hours and entries
 * made by hand, then places the record's events on it. Positions come from one layout computed
 * from the page size, so grid, captions and events line up. A companion function lists the first
 * date of each sheet needed to cover a record, and each of those dates can be passed to the
 * drawing function.
 */
#include "interpretation/RecordSheet.h"

#include <algorithm>

#include "interpretation/MarkerCheck.h"
#include "records/DateText.h"

namespace vanto::entry {

namespace {

struct SheetLayout {
    int left = 0;
    int top = 0;
    int captionWidth = 0;
    int columnWidth = 0;
    int rowHeight = 0;
    int right() const { return left + captionWidth + kSheetDays * columnWidth; }
    int columnX(int column) const { return left + captionWidth + column * columnWidth; }
    // Row 0 the dates, 1-24 the hours, then two rows per caption pair and one each for the rest.
    int rowY(int row) const { return top + row * rowHeight; }
};

constexpr int kHandRows = 5;  // starting work, finishing work, jobs done, treatment, (spare)

SheetLayout layoutOf(Size page) {
    SheetLayout layout;
    layout.left = page.width / 20;
    layout.top = page.height / 20;
    // The margins are a twentieth of the page on each side. A page 3500 high leaves 3150 for 35
    // rows, which makes each row 90 high. Division rounds down, so the grid may end a little short
    // of the margin.
    const int width = page.width - 2 * layout.left;
    const int height = page.height - 2 * layout.top;
    layout.captionWidth = width / 5;
    layout.columnWidth = (width - layout.captionWidth) / kSheetDays;
    layout.rowHeight = std::max(1, height / (1 + 24 + 2 * kHandRows));
    return layout;
}

}  // namespace

void drawRecordSheet(Canvas& canvas, const PefRecord& record, DayNumber firstDate, Size page) {
    const SheetLayout layout = layoutOf(page);
    Font font;
    font.faceName = "Arial";
    // The font takes seven tenths of the row: a row of 90 gives a height of 63 and a pad of 13
    // above the text.
    font.height = std::max(1, layout.rowHeight * 7 / 10);
    canvas.setFont(font);
    canvas.setTextColour(Colour::black());
    canvas.setBrush(Brush::none());
    canvas.setPen(Pen::solid(Colour::black()));
    const TextAlign left{HorizontalAlign::Left, VerticalAlign::Top};
    const TextAlign centre{HorizontalAlign::Centre, VerticalAlign::Top};
    // Text stands in the middle of its row.
    const int pad = (layout.rowHeight - font.height) / 2;
    auto rowTextY = [&layout, pad](int row) { return layout.rowY(row) + pad; };
    const int hoursBottom = layout.rowY(25);
    const int bottom = layout.rowY(25 + 2 * kHandRows);

    // The grid.
    canvas.rectangle({layout.left, layout.top, layout.right(), bottom});
    // Rows 26, 28 and so on are the second lines of the hand-filled blocks and get no line above
    // them. The last value of the loop draws the bottom edge.
    for (int row = 1; row <= 25 + 2 * kHandRows; ++row) {
        // The rows filled in by hand are two lines high.
        const bool handRowPart = row > 25 && (row - 25) % 2 == 1;
        if (!handRowPart) {
            canvas.moveTo({layout.left, layout.rowY(row)});
            canvas.lineTo({layout.right(), layout.rowY(row)});
        }
    }
    for (int column = 0; column <= kSheetDays; ++column) {
        canvas.moveTo({layout.columnX(column), layout.top});
        canvas.lineTo({layout.columnX(column), bottom});
    }

    // Captions.
    const int captionX = layout.left + layout.rowHeight / 3;
    canvas.text({captionX, rowTextY(0)}, "Date", left);
    for (int hour = 1; hour <= 24; ++hour) {
        canvas.text({captionX, rowTextY(hour)}, HourLabel(hour), left);
    }
    // Rows 25-26 and 27-28 each hold a pair of captions, 29 has a block to itself, and 31-32 are a
    // pair again. Each entry of kSheetCaptions needs a row here, since both arrays share the
    // index.
    const int captionRows[] = {25, 26, 27, 28, 29, 31, 32};
    for (std::size_t index = 0; index < std::size(kSheetCaptions); ++index) {
        canvas.text({captionX, rowTextY(captionRows[index])}, kSheetCaptions[index], left);
    }
    for (int column = 0; column < kSheetDays; ++column) {
        const CalendarDate date = DateOfDayNumber(firstDate + column);
        canvas.text({layout.columnX(column) + layout.columnWidth / 2, rowTextY(0)},
                    FormatDateShort(date, "/"), centre);
    }

    // Readings in their hours, markers as strokes at their times with their letters.
    const int stroke = layout.columnWidth / 5;
    for (const RecordEvent& event : record.events) {
        const std::optional<DayNumber> day = DayNumberOf(event.time);
        if (!day || *day < firstDate || *day >= firstDate + kSheetDays) {
            continue;
        }
        const int column = static_cast<int>(*day - firstDate);
        const int minutes = event.time.hour * 60 + event.time.minute;
        if (event.kind == EventKind::Reading) {
            // 23:58 belongs to "Midnight"; other readings to the row of their hour.
            const int row = minutes >= 23 * 60 + 30 ? 24 : std::max<int>(1, event.time.hour);
            canvas.text({layout.columnX(column) + layout.columnWidth / 3, rowTextY(row)},
                        std::to_string(event.value), centre);
            continue;
        }
        // Each hour row is centred on its hour, so a marker a minute before
        // or after a reading stands beside it.
        const int y =
            std::clamp(layout.rowY(1) + layout.rowHeight * (minutes - 30) / 60, layout.rowY(1), hoursBottom);
        // The stroke ends two units short of the column's right-hand line, clear of the reading's
        // number further left.
        const int x = layout.columnX(column + 1) - stroke - 2;
        canvas.moveTo({x, y});
        canvas.lineTo({x + stroke, y});
        // Passing the kind without the mark gives small letters even for flagged markers. Kinds
        // without a letter get just the stroke.
        const char letter = MarkerLetter(event.kind);
        if (letter) {
            canvas.text({x - 2, y - font.height / 2}, std::string(1, letter),
                        TextAlign{HorizontalAlign::Right, VerticalAlign::Top});
        }
    }
}

std::vector<DayNumber> recordSheetWeeks(const PefRecord& record, DayNumber whenEmpty) {
    std::vector<DayNumber> weeks;
    // An empty record still gets one sheet, starting on the date the caller supplies.
    if (record.events.empty()) {
        weeks.push_back(whenEmpty);
        return weeks;
    }
    const DayNumber first = DayNumberOf(record.events.begin()->time).value_or(whenEmpty);
    DayNumber last = first;
    for (const RecordEvent& event : record.events) {
        // The latest date is searched for rather than taken from the last event, and events
        // without a valid date leave it unchanged.
        last = std::max(last, DayNumberOf(event.time).value_or(last));
    }
    // Sheets start from the first event's date, not from a fixed weekday. An event exactly
    // kSheetDays after that date opens a second sheet.
    for (DayNumber week = first; week <= last; week += kSheetDays) {
        weeks.push_back(week);
    }
    return weeks;
}

}  // namespace vanto::entry
