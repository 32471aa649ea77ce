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

#include <gtest/gtest.h>
#include <unistd.h>

namespace vanto::test {

TemporaryDirectory::TemporaryDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("analysis_") + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(::getpid());
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    m_path = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace vanto::test
