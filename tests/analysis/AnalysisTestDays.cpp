/*
 * Turns a string into a day list, one summary per character in order, so that a test can write its
 * diary as text and index the days by letter position.
 */
#include "AnalysisTestDays.h"

namespace vanto::test {

DaySummaryList daysOf(std::string_view letters) {
    DaySummaryList days;
    for (char letter : letters) {
        DaySummary day;
        switch (letter) {
            case 'W':
            case 'w':
                day.dayType = DayType::Day;
                break;
            case 'A':
                day.dayType = DayType::Afternoon;
                break;
            case 'N':
                day.dayType = DayType::Night;
                break;
            case 'R':
            case 'r':
                day.dayType = DayType::Off;
                break;
            case 'B':
                day.dayType = DayType::Blank;
                break;
            default:
                day.dayType = DayType::None;
                break;
        }
        // Only w and r have a left-out form: a lower-case a, n or b falls to the default case
        // above and gives a day of type None that is still included.
        day.included = !(letter == 'w' || letter == 'r');
        const bool work = IsWorkDay(day.dayType);
        const bool rest = IsRestDay(day.dayType);
        if (work || rest) {
            day.mean = work ? 400 : 450;
            day.max = day.mean + 40;
            day.min = day.mean - 40;
            day.count = 6;
        } else {
            day.min = 0;
        }
        days.push_back(day);
    }
    return days;
}

}  // namespace vanto::test
