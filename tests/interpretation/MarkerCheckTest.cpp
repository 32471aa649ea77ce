#include "interpretation/MarkerCheck.h"

#include <gtest/gtest.h>

#include "Diary.h"

namespace vanto {
namespace {

using testing::Diary;

std::vector<std::string> flaggedLabels(Diary& diary) {
    std::vector<std::string> labels;
    for (EventRef event : flaggedMarkers(diary.record())) {
        labels.push_back(diary.label(event) + " " + MarkerLetter(*event));
    }
    return labels;
}

TEST(MarkerCheck, Sequences) {
    struct Case {
        const char* name;
        std::string script;  // from Monday 1 January 2024
        bool suitable;
        std::vector<std::string> flagged;
    };
    const std::vector<Case> cases = {
        {"wake, start, end, bed, wake",
         "0 07:00 w; 0 07:10 r; 0 08:00 s; 0 16:00 e; 0 22:00 b; 0 23:00 w",
         true,
         {}},
        {"wake then end of work",
         "0 07:00 w; 0 07:10 r; 0 16:00 e; 0 16:10 r; 0 22:00 b",
         false,
         {"0 07:00 W", "0 16:00 E"}},
        {"bed then start of work",
         "0 07:00 w; 0 22:00 b; 0 23:00 s; 0 23:10 r",
         false,
         {"0 22:00 B", "0 23:00 S"}},
        {"start then bed",
         "0 07:00 w; 0 08:00 s; 0 08:10 r; 0 22:00 b; 0 22:10 r",
         false,
         {"0 08:00 S", "0 22:00 B"}},
        {"two wake-ups",
         "0 07:00 w; 0 07:10 r; 1 07:00 w; 1 07:10 r; 1 22:00 b",
         false,
         {"0 07:00 W", "1 07:00 W"}},
        // A start of work before a break passes whatever follows the break:
        // a day whose last event is a reading and a next day that does not
        // begin with waking, two days later.
        {"start of work before a break", "0 07:00 w; 0 08:00 s; 0 08:10 r; 2 09:00 b; 2 09:10 r", true, {}},
        // Days with markers but no reading are cut off by breaks.
        {"marker-only days", "0 08:00 s; 1 09:00 s", true, {}},
        {"same, with readings",
         "0 08:00 s; 0 08:30 r; 1 09:00 s; 1 10:00 r",
         false,
         {"0 08:00 S", "1 09:00 S"}},
        // A month without events is a gap, even to the same day of the month.
        {"a month later", "0 20:00 w; 0 20:10 r; 31 09:00 e; 31 09:10 r", true, {}},
        // Too few wake-ups and beds for the days the record spans: nothing to flag.
        {"markers too sparse",
         "0 07:00 w; 0 08:00 r; 0 20:00 r; 1 08:00 r; 1 20:00 r; 2 08:00 r; 2 20:00 r; 3 08:00 r; 3 20:00 r; "
         "4 08:00 r; 4 20:00 r",
         false,
         {}},
        // The last event is a break whatever it is.
        {"ends on start of work", "0 07:00 w; 0 07:10 r; 0 08:00 s", true, {}},
    };
    for (const Case& c : cases) {
        Diary diary(2024, 1, 1);
        diary.add(c.script);
        EXPECT_EQ(CheckMarkerSequence(diary.record()), c.suitable) << c.name;
        EXPECT_EQ(flaggedLabels(diary), c.flagged) << c.name;
    }
}

TEST(MarkerCheck, MarksAreResetEachTimeAndAnEmptyRecordIsUnsuitable) {
    Diary diary(2024, 1, 1);
    diary.add("0 07:00 w; 0 07:10 r; 0 16:00 e; 0 16:10 r; 0 22:00 b");
    ASSERT_FALSE(CheckMarkerSequence(diary.record()));
    ASSERT_EQ(flaggedMarkers(diary.record()).size(), 2u);
    // Mend the record: put the start of work in.
    RecordEvent start = *std::next(diary.record().events.begin(), 2);
    start.time.hour = 8;
    start.time.minute = 0;
    start.kind = EventKind::StartOfWork;
    InsertEvent(diary.record(), std::next(diary.record().events.begin()),
                std::next(diary.record().events.begin(), 2), start);
    EXPECT_TRUE(CheckMarkerSequence(diary.record()));
    EXPECT_TRUE(flaggedMarkers(diary.record()).empty());

    PefRecord empty;
    EXPECT_FALSE(CheckMarkerSequence(empty));
}

TEST(MarkerLetter, LettersAndCapitalsForFlaggedMarkers) {
    EXPECT_EQ(MarkerLetter(EventKind::StartOfWork), 's');
    EXPECT_EQ(MarkerLetter(EventKind::WakeUp), 'w');
    EXPECT_EQ(MarkerLetter(EventKind::Bed), 'b');
    EXPECT_EQ(MarkerLetter(EventKind::EndOfWork), 'e');
    EXPECT_EQ(MarkerLetter(EventKind::ReliefInhaler), 'i');
    EXPECT_EQ(MarkerLetter(EventKind::WakeUp, -1), 'W');
    EXPECT_EQ(MarkerLetter(EventKind::EndOfWork, -1), 'E');
    EXPECT_EQ(MarkerLetter(EventKind::Reading), '\0');
    EXPECT_EQ(MarkerLetter(static_cast<EventKind>(9)), '\0');
}

}  // namespace
}  // namespace vanto
