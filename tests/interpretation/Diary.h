#pragma once
// Hand-made diaries for the interpretation tests. A diary is written as
// events "D HH:MM k" (day D after the first date, k one of r w s e b i; a
// reading may carry its value), and days are checked as the labels
// "D HH:MM" of their start and end readings.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "interpretation/DecisionTable.h"
#include "interpretation/InterpretDays.h"
#include "interpretation/InterpretedDay.h"
#include "platform/Text.h"
#include "records/EventTime.h"
#include "records/PefRecord.h"

namespace vanto::testing {

class Diary {
public:
    Diary(int year, int month, int day) : m_first(*DayNumberOf(day, month, year)) {}

    // Adds "D HH:MM k [value]" events, separated by ";" or new lines.
    Diary& add(const std::string& script) {
        std::stringstream items(script);
        std::string item;
        while (std::getline(items, item, ';')) {
            std::stringstream words(item);
            int offset = 0;
            std::string clock, kind;
            int value = 400 + static_cast<int>(m_record.events.size() % 50);
            if (!(words >> offset >> clock >> kind)) {
                continue;
            }
            words >> value;
            RecordEvent event;
            const CalendarDate date = DateOfDayNumber(m_first + offset);
            event.time = EventTime{static_cast<std::int16_t>(date.year),
                                   static_cast<std::int16_t>(date.month),
                                   static_cast<std::int16_t>(date.day),
                                   static_cast<std::int16_t>(std::stoi(clock.substr(0, 2))),
                                   static_cast<std::int16_t>(std::stoi(clock.substr(3, 2))),
                                   0};
            event.kind = kindOf(kind);
            if (event.kind == EventKind::Reading) {
                event.value = static_cast<std::int16_t>(value);
            } else {
                event.reproducibilityFlag = 1;
            }
            AppendEvent(m_record, event);
        }
        return *this;
    }

    PefRecord& record() { return m_record; }
    DayNumber firstDay() const { return m_first; }

    // "D HH:MM" of an event, D counted from the first date.
    std::string label(const std::optional<EventRef>& event) const {
        if (!event) {
            return "-";
        }
        const EventTime& t = (*event)->time;
        return text::format("%d %02d:%02d", *DayNumberOf(t) - m_first, t.hour, t.minute);
    }

private:
    static EventKind kindOf(const std::string& letter) {
        static const std::map<std::string, EventKind> kinds = {
            {"s", EventKind::StartOfWork}, {"w", EventKind::WakeUp},        {"b", EventKind::Bed},
            {"e", EventKind::EndOfWork},   {"i", EventKind::ReliefInhaler}, {"r", EventKind::Reading}};
        return kinds.at(letter);
    }

    DayNumber m_first;
    PefRecord m_record;
};

// One expected interpreted day: labels of its start and end readings ("-"
// for none) and its type.
struct ExpectedDay {
    std::string start;
    std::string end;
    DayType type;
};

inline std::string describe(const Diary& diary, const InterpretedDay& day) {
    return diary.label(day.start) + " .. " + diary.label(day.end) + " " +
           std::string(dayTypeName(day.dayType));
}

inline void expectDays(const Diary& diary, const InterpretedDayList& list,
                       const std::vector<ExpectedDay>& expected) {
    std::vector<std::string> actual;
    for (const InterpretedDay& day : list) {
        actual.push_back(describe(diary, day));
    }
    std::vector<std::string> wanted;
    for (const ExpectedDay& day : expected) {
        wanted.push_back(day.start + " .. " + day.end + " " + std::string(dayTypeName(day.type)));
    }
    EXPECT_EQ(actual, wanted);
}

// The delivered decision table.
inline const DecisionTable& deliveredTable() {
    static const DecisionTable table = LoadDecisionTable(VANTO_DATA_DIR);
    return table;
}

// Interprets with the delivered table, collecting the diagnostic lines.
inline InterpretedDayList interpret(PefRecord& record, std::vector<std::string>* diagnostics = nullptr,
                                    bool* result = nullptr) {
    InterpretedDayList list;
    const bool interpreted = InterpretDays(record, list, deliveredTable(), [&](const std::string& line) {
        if (diagnostics) {
            diagnostics->push_back(line);
        } else {
            ADD_FAILURE() << "diagnostic: " << line;
        }
    });
    if (result) {
        *result = interpreted;
    }
    return list;
}

// Day patterns a physician would recognise.
inline std::string dayShift(int d) {
    const std::string p = std::to_string(d) + " ";
    return p + "06:30 w;" + p + "06:40 r;" + p + "08:00 s;" + p + "10:00 r;" + p + "13:00 r;" + p +
           "16:00 e;" + p + "17:30 r;" + p + "21:30 r;" + p + "22:30 b;";
}
// Straight to work after waking, the first reading taken at work.
inline std::string dayShiftStraightToWork(int d, const std::string& firstReadingAt = "07:45") {
    const std::string p = std::to_string(d) + " ";
    return p + "06:30 w;" + p + "07:00 s;" + p + firstReadingAt + " r;" + p + "10:00 r;" + p + "13:00 r;" +
           p + "16:00 e;" + p + "17:30 r;" + p + "21:30 r;" + p + "22:30 b;";
}
inline std::string restDay(int d) {
    const std::string p = std::to_string(d) + " ";
    return p + "08:00 w;" + p + "08:10 r;" + p + "12:00 r;" + p + "17:00 r;" + p + "21:00 r;" + p +
           "23:00 b;";
}
inline std::string afternoonShift(int d) {
    const std::string p = std::to_string(d) + " ";
    return p + "08:00 w;" + p + "08:10 r;" + p + "12:00 r;" + p + "14:00 s;" + p + "17:00 r;" + p +
           "20:00 r;" + p + "22:00 e;" + p + "22:30 r;" + p + "23:30 b;";
}
// A night shift from 22:00 on day d to 06:00 the next morning, after waking
// at `wake` on day d.
inline std::string nightShift(int d, const std::string& wake = "14:00") {
    const std::string p = std::to_string(d) + " ";
    const std::string q = std::to_string(d + 1) + " ";
    std::string script = p + wake + " w;" + p + wake.substr(0, 3) + "10 r;";
    if (wake < "12:00") {
        script += p + "12:00 r;";
    }
    return script + p + "18:00 r;" + p + "22:00 s;" + q + "02:00 r;" + q + "06:00 e;" + q + "06:30 r;" + q +
           "07:00 b;";
}
// The afternoon and evening after the last night shift.
inline std::string restAfterNight(int d) {
    const std::string p = std::to_string(d) + " ";
    return p + "13:00 w;" + p + "13:10 r;" + p + "17:00 r;" + p + "21:00 r;" + p + "22:30 r;" + p +
           "23:30 b;";
}

}  // namespace vanto::testing
