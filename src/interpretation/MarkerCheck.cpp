/*
 * Walks a record's events in chain order and judges whether the work and sleep markers follow each
 * other plausibly. Each marker is compared with the one before it, and gaps in the data count as
 * breaks that restart the sequence. Markers on both sides of a forbidden step get mark -1, which
 * the letter function shows as a capital and the fault text counts. The marks stay in the record,
 * so the list of flagged events and the fault text depend on a check having run first.
 */
#include "interpretation/MarkerCheck.h"

#include <optional>

#include "platform/Text.h"

namespace vanto {

namespace {

// Dates are compared whole and the days between them counted by day number,
// so that a gap of a month or more is not mistaken for the next date (as
// comparing days of the month alone would).
std::optional<DayNumber> dateOf(const RecordEvent& event) {
    return DayNumberOf(event.time);
}

bool sameDate(const RecordEvent& a, const RecordEvent& b) {
    return a.time.year == b.time.year && a.time.month == b.time.month && a.time.day == b.time.day;
}

long daysBetween(const RecordEvent& earlier, const RecordEvent& later) {
    std::optional<DayNumber> a = dateOf(earlier);
    std::optional<DayNumber> b = dateOf(later);
    if (!a || !b) {
        // An invalid date counts as no gap, so it cannot by itself create a break of more than one
        // day.
        return 0;
    }
    return static_cast<long>(*b) - static_cast<long>(*a);
}

// Items of the sequence: the four markers and a break.
enum class Item { StartOfWork, WakeUp, Bed, EndOfWork, Break };

std::optional<Item> markerItem(EventKind kind) {
    switch (kind) {
        case EventKind::StartOfWork:
            return Item::StartOfWork;
        case EventKind::WakeUp:
            return Item::WakeUp;
        case EventKind::Bed:
            return Item::Bed;
        case EventKind::EndOfWork:
            return Item::EndOfWork;
        default:
            return std::nullopt;
    }
}

// A working day runs wake-up, start of work, end of work, bed; a day off goes from wake-up
// straight to bed. A break may follow anything, and anything may follow a break.
bool allowed(Item previous, Item next) {
    if (next == Item::Break) {
        return true;
    }
    switch (previous) {
        case Item::StartOfWork:
            return next == Item::EndOfWork;
        case Item::WakeUp:
            return next == Item::Bed || next == Item::StartOfWork;
        case Item::Bed:
            return next == Item::WakeUp;
        case Item::EndOfWork:
            return next == Item::Bed;
        case Item::Break:
            return true;
    }
    return false;
}

}  // namespace

char MarkerLetter(EventKind kind, std::int16_t mark) {
    char letter = '\0';
    switch (kind) {
        case EventKind::StartOfWork:
            letter = 's';
            break;
        case EventKind::WakeUp:
            letter = 'w';
            break;
        case EventKind::Bed:
            letter = 'b';
            break;
        case EventKind::EndOfWork:
            letter = 'e';
            break;
        case EventKind::ReliefInhaler:
            letter = 'i';
            break;
        default:
            return '\0';
    }
    return mark == -1 ? text::upper(letter) : letter;
}

bool CheckMarkerSequence(PefRecord& record) {
    EventChain& events = record.events;
    for (RecordEvent& event : events) {
        event.mark = 0;
    }
    if (events.empty()) {
        return false;
    }
    bool suitable = true;
    long dateChanges = 0;
    long readingsSinceTest = 0;
    long wakeUps = 0;
    long beds = 0;
    // Starting from a break lets a record begin with any of the four markers.
    Item previous = Item::Break;  // before the first item
    EventRef previousMarker = events.end();

    for (EventRef it = events.begin(); it != events.end(); ++it) {
        const EventRef next = std::next(it);
        if (it != events.begin() && !sameDate(*std::prev(it), *it)) {
            ++dateChanges;
        }
        if (isReading(it->kind)) {
            ++readingsSinceTest;
        }
        bool isBreak = false;
        if (next == events.end()) {
            isBreak = true;
        } else if (!sameDate(*it, *next)) {
            // Going to bed or waking up explains a change of date, so no break is made there.
            // Otherwise the data is broken when no reading was counted since the last date change,
            // or when the next event is two or more days later. The count is reset at each date
            // change, after this test has used it.
            isBreak = it->kind != EventKind::Bed && next->kind != EventKind::WakeUp &&
                      (readingsSinceTest == 0 || daysBetween(*it, *next) > 1);
            readingsSinceTest = 0;
        }
        // A break after a marker takes the marker's place in the sequence.
        std::optional<Item> item = isBreak ? std::optional<Item>(Item::Break) : markerItem(it->kind);
        if (!item) {
            continue;
        }
        // A marker is counted when the item after it arrives. The last event is always a break, so
        // the final marker in the sequence is counted too.
        if (previous == Item::WakeUp) {
            ++wakeUps;
        } else if (previous == Item::Bed) {
            ++beds;
        }
        // The missing marker lies somewhere between the two, so both are flagged: a start of work
        // followed directly by a wake-up shows as S and W.
        if (!allowed(previous, *item)) {
            suitable = false;
            if (previousMarker != events.end()) {
                previousMarker->mark = -1;
            }
            it->mark = -1;
        }
        previous = *item;
        previousMarker = isBreak ? events.end() : it;
    }
    events.cursor = std::prev(events.end());

    // Too few sleep markers for the dates covered also fails, without flagging an event. Both
    // halves round down: 5 date changes need 2, so 4 wake-up and bed markers suffice and 3 do not.
    if ((wakeUps + beds) / 2 < dateChanges / 2) {
        suitable = false;
    }
    return suitable;
}

std::vector<EventRef> flaggedMarkers(PefRecord& record) {
    std::vector<EventRef> flagged;
    for (EventRef it = record.events.begin(); it != record.events.end(); ++it) {
        if (it->mark == -1) {
            flagged.push_back(it);
        }
    }
    return flagged;
}

std::string markerCheckFault(PefRecord& record) {
    const std::vector<EventRef> flagged = flaggedMarkers(record);
    std::string fault = record.filePath + ": ";
    // The check can fail with nothing flagged, when the sleep markers are too few, so this case
    // has its own wording.
    if (flagged.empty()) {
        return fault + "no markers to interpret by";
    }
    const EventTime& t = flagged.front()->time;
    auto two = [](int value) { return std::string(value < 10 ? "0" : "") + std::to_string(value); };
    return fault + std::to_string(flagged.size()) + (flagged.size() == 1 ? " marker" : " markers") +
           " out of sequence, the first on " + two(t.day) + "/" + two(t.month) + "/" +
           std::to_string(t.year) + " at " + two(t.hour) + ":" + two(t.minute);
}

}  // namespace vanto
