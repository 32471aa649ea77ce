#include "interpretation/InterpretDays.h"

#include <cstdint>
#include <iostream>
#include <tuple>

#include "interpretation/EventSearch.h"
#include "records/RecordFile.h"

namespace vanto {

namespace {

using Ref = std::optional<EventRef>;

std::int64_t secondStamp(const EventTime& time) {
    const std::int64_t day = DayNumberOf(time).value_or(0);
    return day * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

bool isLater(const EventTime& a, const EventTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) >
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

bool sameDate(const EventTime& a, const EventTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

int kindDigit(DayType kind) {
    const int code = static_cast<int>(kind);
    return code >= 2 && code <= 5 ? code - 1 : 0;
}

class Interpreter {
public:
    Interpreter(PefRecord& record, const DecisionTable& table, const DiagnosticSink& diagnostics,
                InterpretedDayList& list)
        : m_record(record), m_table(table), m_diagnostics(diagnostics), m_list(list) {}

    bool run();

private:
    enum class Item { Reading, WakeUp, StartOfWork, EndOfWork, Bed, Break, Ignored };

    EventRef none() { return m_record.events.end(); }
    EventRef nextItem(Item& item);
    void fill(WakingPeriod& period);
    void addReading(WakingPeriod& period, EventRef event, int& readings);

    void applyTable(InterpretedDay& day);
    Ref startByRule(int rule);
    Ref endByRule(int rule, InterpretedDay& day);
    void date(InterpretedDay& day);
    void splitBeforeNight(InterpretedDay& day, bool appendOwnDay);
    void append(InterpretedDay day);
    void dateBlank(InterpretedDay& day);

    Ref forward(Ref from, int n) { return from ? nthReadingForward(m_record, *from, n) : std::nullopt; }
    Ref backward(Ref from, int n) { return from ? nthReadingBackward(m_record, *from, n) : std::nullopt; }
    std::string textOf(const Ref& event) const { return event ? FormatEventLine(**event) : std::string(); }
    void diagnose(const std::string& line) const {
        if (m_diagnostics) {
            m_diagnostics(line);
        }
    }

    PefRecord& m_record;
    const DecisionTable& m_table;
    const DiagnosticSink& m_diagnostics;
    InterpretedDayList& m_list;

    EventRef m_cursor;
    bool m_endOfData = false;
    bool m_carry = false;
    std::int64_t m_missingDays = 0;
    WakingPeriod m_previous;
    WakingPeriod m_current;
    WakingPeriod m_next;
    // Day number of the last dated day appended; blank days take the next date.
    DayNumber m_lastDate = 0;
};

EventRef Interpreter::nextItem(Item& item) {
    const EventRef event = m_cursor;
    const EventRef next = std::next(event);
    if (next == none()) {
        item = Item::Break;
        m_endOfData = true;
        return event;
    }
    if (!sameDate(event->time, next->time)) {
        // Whole calendar days without any event between the two.
        std::optional<DayNumber> from = DayNumberOf(event->time);
        std::optional<DayNumber> to = DayNumberOf(next->time);
        if (from && to && *to - *from > 1) {
            m_missingDays += *to - *from - 1;
        }
    }
    if (m_missingDays > 0) {
        item = Item::Break;
    } else {
        switch (event->kind) {
            case EventKind::Reading:
                item = Item::Reading;
                break;
            case EventKind::WakeUp:
                item = Item::WakeUp;
                break;
            case EventKind::StartOfWork:
                item = Item::StartOfWork;
                break;
            case EventKind::EndOfWork:
                item = Item::EndOfWork;
                break;
            case EventKind::Bed:
                item = Item::Bed;
                break;
            default:
                item = Item::Ignored;
                break;
        }
    }
    m_cursor = next;
    return event;
}

void Interpreter::addReading(WakingPeriod& period, EventRef event, int& readings) {
    if (!period.firstReading) {
        period.firstReading = event;
    }
    period.lastReading = event;
    ++readings;
}

void Interpreter::fill(WakingPeriod& period) {
    period = WakingPeriod{};
    int readings = 0;
    if (m_missingDays > 0) {
        // One empty period per missing calendar day.
        --m_missingDays;
    } else if (!m_endOfData) {
        // After the end of the data the cursor stays on the last event; it
        // must not be read into a second period.
        bool ended = false;
        while (m_cursor != none() && !ended) {
            Item item;
            const EventRef event = nextItem(item);
            const RecordEvent* startOfWork = period.startOfWork ? &**period.startOfWork : nullptr;
            switch (item) {
                case Item::Reading:
                    addReading(period, event, readings);
                    break;
                case Item::WakeUp:
                    period.wakeUp = event;
                    break;
                case Item::StartOfWork:
                    period.startOfWork = event;
                    period.kind = ShiftClass(&*event, nullptr);
                    break;
                case Item::EndOfWork:
                    period.endOfWork = event;
                    period.kind = ShiftClass(startOfWork, &*event);
                    break;
                case Item::Bed:
                    period.bed = event;
                    if (!period.startOfWork && !period.endOfWork) {
                        period.kind = DayType::Off;
                    }
                    ended = true;
                    break;
                case Item::Break:
                    ended = true;
                    if (!period.startOfWork && !period.endOfWork) {
                        period.kind = DayType::Off;
                    }
                    // A marker at a break is not recorded.
                    if (isReading(event->kind)) {
                        addReading(period, event, readings);
                    }
                    break;
                case Item::Ignored:
                    break;
            }
        }
    }
    if (readings == 0) {
        period.kind = DayType::Blank;
    }
    if (m_endOfData && readings <= 1) {
        period.kind = DayType::None;
    }
}

Ref Interpreter::startByRule(int rule) {
    switch (rule) {
        case kStartFromWaking: {
            if (!m_carry) {
                return m_current.wakeUp ? forward(m_current.wakeUp, 2) : m_current.firstReading;
            }
            // The previous day was cut 24 hours after its start of work: go on from the cut.
            Ref start = m_previous.kind != DayType::Blank && m_previous.firstReading ? m_previous.firstReading
                                                                                     : m_current.firstReading;
            m_carry = false;
            return start;
        }
        case kStartFromStartOfWork: {
            if (!m_current.startOfWork) {
                return m_current.firstReading;
            }
            const EventRef start = *m_current.startOfWork;
            if (start != m_record.events.begin()) {
                const EventRef before = std::prev(start);
                if (before->kind == EventKind::WakeUp) {
                    // Straight to work after waking: the first reading at work was the
                    // previous day's waking reading.
                    return minutesBetween(*before, *start) >= 90 ? forward(start, 1) : forward(start, 2);
                }
            }
            return forward(start, 1);
        }
        case kStartAtFirstReading:
            return m_current.firstReading;
        default:
            return std::nullopt;
    }
}

Ref Interpreter::endByRule(int rule, InterpretedDay& day) {
    switch (rule) {
        case kEndAtNextWaking:
            return m_next.wakeUp ? forward(m_next.wakeUp, 1) : m_next.firstReading;
        case kEndAtNextStartOfWork: {
            if (!m_next.startOfWork) {
                return m_next.firstReading;
            }
            const EventRef start = *m_next.startOfWork;
            if (start != m_record.events.begin()) {
                const EventRef before = std::prev(start);
                const EventRef after = std::next(start);
                if (before->kind == EventKind::WakeUp) {
                    if (after != none() && isReading(after->kind) && minutesBetween(*before, *after) <= 93) {
                        // The first reading at work stands in for the waking reading.
                        day.firstReadingAsow = 1;
                        return after;
                    }
                }
            }
            return backward(start, 1);
        }
        case kEndAtOwnLastReading:
            return m_current.lastReading;
        case kEndTwentyFourHoursOn: {
            const bool fromStart = m_current.startOfWork.has_value();
            const Ref marker = fromStart ? m_current.startOfWork : m_current.endOfWork;
            if (!marker) {
                return std::nullopt;
            }
            // Without a start of work the shift is taken to have begun 8 hours before its end.
            const std::int64_t limit = secondStamp((*marker)->time) + (fromStart ? 24 : 16) * 3600;
            EventRef last = *marker;
            for (EventRef it = *marker; it != none() && secondStamp(it->time) <= limit; ++it) {
                last = it;
            }
            const Ref end = backward(last, 1);
            m_current.firstReading = end;
            m_carry = true;
            return end;
        }
        default:
            return std::nullopt;
    }
}

void Interpreter::date(InterpretedDay& day) {
    if (day.dayType != DayType::Night) {
        if (day.start) {
            day.dateTime = (*day.start)->time;
        } else {
            diagnose("interpreter error s=nil, " + textOf(day.end));
        }
    } else {
        if (day.end) {
            day.dateTime = (*day.end)->time;
        } else {
            diagnose("interpreted error e=nil, " + textOf(day.start));
        }
    }
}

void Interpreter::applyTable(InterpretedDay& day) {
    const DecisionEntry entry =
        m_table.entry(DecisionTableIndex(m_previous.kind, m_current.kind, m_next.kind));
    day.dayType = m_current.kind;
    day.start = startByRule(entry.startRule);
    day.end = endByRule(entry.endRule, day);
    date(day);
}

// A rest or day-shift period followed by a night shift gives two days: the
// period itself up to the night period's waking, and the hours of the night
// period before its shift as a rest day.
void Interpreter::splitBeforeNight(InterpretedDay& day, bool appendOwnDay) {
    InterpretedDay first;
    first.dayType = m_current.kind;
    first.start = m_current.wakeUp ? forward(m_current.wakeUp, 1) : m_current.firstReading;
    first.end = m_next.wakeUp ? forward(m_next.wakeUp, 1) : m_next.firstReading;
    if (appendOwnDay) {
        date(first);
        append(first);
    }

    day = InterpretedDay{};
    day.dayType = DayType::Off;
    day.start = m_next.wakeUp ? forward(m_next.wakeUp, 1) : m_next.firstReading;
    if (m_next.startOfWork) {
        day.end = backward(m_next.startOfWork, 1);
        day.dateTime = (*m_next.startOfWork)->time;
        return;
    }
    // A night known from its end-of-work marker alone: the shift is taken to
    // have begun 8 hours before that marker, as the 24-hours-on cut assumes;
    // the rest day keeps the readings before then and is dated by its start.
    if (m_next.endOfWork && day.start) {
        const std::int64_t limit = secondStamp((*m_next.endOfWork)->time) - 8 * 3600;
        for (EventRef it = *m_next.endOfWork;; --it) {
            if (it == *day.start || (isReading(it->kind) && secondStamp(it->time) <= limit)) {
                day.end = it;
                break;
            }
            if (it == m_record.events.begin()) {
                break;
            }
        }
    }
    if (!day.end) {
        day.end = day.start;
    }
    // The night period's own day then starts after this rest day, as the
    // 24-hours-on cut moves a period's first reading past its cut: otherwise
    // the readings before the shift would count both as rest and as work.
    if (day.end && m_next.lastReading &&
        EventIndexOf(m_record, *day.end) < EventIndexOf(m_record, *m_next.lastReading)) {
        if (Ref after = forward(std::next(*day.end), 1)) {
            m_next.firstReading = after;
        }
    }
    date(day);
}

void Interpreter::dateBlank(InterpretedDay& day) {
    // A blank day carries the calendar date after the day before it, so that
    // the plot's date row runs on through gaps.
    const CalendarDate date = DateOfDayNumber(m_lastDate + 1);
    day.dateTime = EventTime{static_cast<std::int16_t>(date.year),
                             static_cast<std::int16_t>(date.month),
                             static_cast<std::int16_t>(date.day),
                             0,
                             0,
                             0};
}

void Interpreter::append(InterpretedDay day) {
    if (day.start && day.end) {
        // A day never ends before it starts, by time or by place in the chain
        // (the summaries walk the chain from the start to the end).
        if (isLater((*day.start)->time, (*day.end)->time) ||
            EventIndexOf(m_record, *day.start) > EventIndexOf(m_record, *day.end)) {
            day.end = day.start;
        }
    }
    if (day.dateTime.year != 0) {
        if (std::optional<DayNumber> number = DayNumberOf(day.dateTime)) {
            m_lastDate = *number;
        }
    }
    AppendDay(m_list, day);
}

bool Interpreter::run() {
    if (m_record.events.empty() || !m_table.isLoaded()) {
        return false;
    }
    m_cursor = m_record.events.begin();
    m_lastDate = DayNumberOf(m_cursor->time).value_or(1) - 1;
    m_previous = WakingPeriod{};
    fill(m_current);
    fill(m_next);

    bool interpreted = false;
    int passesAfterEnd = 0;
    for (;;) {
        // The rest after a night shift belongs to the night's day (cut 24
        // hours after its start of work), not to a day of its own.
        const bool restAfterNight = m_previous.kind == DayType::Night && m_current.kind == DayType::Off;
        bool skip = m_current.kind == DayType::None || restAfterNight;

        InterpretedDay day;
        if (m_current.kind == DayType::None || m_current.kind == DayType::Blank) {
            day.dayType = DayType::Blank;
            m_carry = false;
            dateBlank(day);
        } else {
            applyTable(day);
            interpreted = true;
            if ((m_current.kind == DayType::Off || m_current.kind == DayType::Day) &&
                m_next.kind == DayType::Night) {
                // Of the two days only the first is this period's own; the
                // second holds the next period's hours before its night
                // shift and is kept even when this period is skipped.
                splitBeforeNight(day, !restAfterNight);
                skip = false;
            }
        }
        if (restAfterNight) {
            m_carry = false;
        }
        if (!skip) {
            append(day);
        }

        m_previous = m_current;
        m_current = m_next;
        m_next = WakingPeriod{};
        if (!m_endOfData) {
            fill(m_next);
        } else if (++passesAfterEnd == 2) {
            break;
        }
    }
    m_record.events.cursor = m_cursor;
    return interpreted;
}

}  // namespace

DayType ShiftClass(const RecordEvent* startOfWork, const RecordEvent* endOfWork) {
    if (startOfWork) {
        const int hour = startOfWork->time.hour;
        if (hour >= 2 && hour <= 11) {
            return DayType::Day;
        }
        if (hour >= 12 && hour <= 18) {
            return !endOfWork || sameDate(endOfWork->time, startOfWork->time) ? DayType::Afternoon
                                                                              : DayType::Night;
        }
        return DayType::Night;
    }
    if (endOfWork) {
        const int hour = endOfWork->time.hour;
        if (hour >= 12 && hour <= 19) {
            return DayType::Day;
        }
        if (hour >= 20 && hour <= 23) {
            // A shift that ends in the evening is an afternoon shift.
            return DayType::Afternoon;
        }
        return DayType::Night;
    }
    return DayType::Off;
}

int DecisionTableIndex(DayType previous, DayType current, DayType next) {
    return 25 * kindDigit(previous) + 5 * kindDigit(current) + kindDigit(next);
}

DiagnosticSink standardErrorDiagnostics() {
    return [](const std::string& line) { std::cerr << line << '\n'; };
}

bool InterpretDays(PefRecord& record, InterpretedDayList& list, const DecisionTable& table,
                   const DiagnosticSink& diagnostics) {
    Interpreter interpreter(record, table, diagnostics, list);
    return interpreter.run();
}

}  // namespace vanto
