/*
 * Turns the text lines of four meter file formats into events, one rule class per format, and
 * registers their makers together with the incremental-hour one. Each class deals with its header
 * first, then takes one data line at a time and builds the event in state.working. Where a line
 * holds a whole event, state.ready is set on that line. Where a reading is spread over blow lines,
 * the two best blows are gathered in the state, and the finished reading is copied to
 * state.waiting when a later line or the end of the file closes the group.
 */
#include "conversions/MeterFormats.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "conversions/IncrementalHour.h"
#include "conversions/Rounding.h"
#include "records/ExtractIntegers.h"
#include "records/PefRecord.h"

namespace vanto {

// Negative years and years of 100 or more come back unchanged, so full four-digit years pass
// through. A two-digit year first takes the current century: 27 in 2026 becomes 2027, which is
// still to come, and so 1927.
int widenMeterYear(int year, int thisYear) {
    if (year < 0 || year >= 100) {
        return year;
    }
    int widened = thisYear / 100 * 100 + year;
    if (widened > thisYear) {
        widened -= 100;
    }
    return widened;
}

int microMedicalBlow(int whole, int hundredths) {
    // The fraction is scaled in 64 bits and rounded in whole numbers: 7 and 33 give 420 plus 1980
    // / 100 = 19.8, rounded to 20, so 440.
    return 60 * whole + static_cast<int>(RoundHalfEven(static_cast<std::int64_t>(hundredths) * 60, 100));
}

void closeBlowGroup(RecordEvent& reading, int best, int secondBest, BlowFormula formula) {
    reading.kind = EventKind::Reading;
    reading.value = static_cast<std::int16_t>(best);
    // Both margins must be exceeded. Up to a best of 499 the fixed 20 is at least as wide as the
    // other; from 500 on the other decides: a best of 650 has the margin 5 x 6 = 30, so a second
    // best of 620 still counts as reproducible and 619 does not.
    if (best - 20 > secondBest && best - 5 * (best / 100) > secondBest) {
        reading.reproducibilityFlag = 1;
        if (secondBest == 0) {
            reading.reproducibilityValue = 99;
        } else if (formula == BlowFormula::MicroMedical) {
            // A best of 450 with a second best of 420 gives 100 x 30 / 450, rounded to 7, here,
            // and 100 x 450 / 420, rounded to 107, by the VM2 formula below.
            reading.reproducibilityValue =
                static_cast<std::int16_t>(RoundHalfEven(100LL * (best - secondBest), best));
        } else {
            // A stray blow of a few l/min beside a real one gives a ratio past
            // the 16-bit field; it is held at the field's top.
            reading.reproducibilityValue = static_cast<std::int16_t>(
                std::min<std::int64_t>(RoundHalfEven(100LL * best, secondBest), 32767));
        }
    } else {
        // The reproducibility value is left as the caller set it. The 5 that the endOfFile methods
        // store just before closing a group therefore survives only through this branch.
        reading.reproducibilityFlag = 0;
    }
}

namespace {

std::int16_t narrow(int value) {
    return static_cast<std::int16_t>(value);
}

// A blow above the best becomes the best (the best moving to second best);
// otherwise one above the second best becomes the second best.
void countBlow(ReaderState& state, int blow) {
    if (blow > state.bestBlow) {
        // The old best has to move down before it is overwritten, or it would be lost as the
        // second best.
        state.secondBestBlow = state.bestBlow;
        state.bestBlow = blow;
    } else if (blow > state.secondBestBlow) {
        // A blow equal to the best lands here: two blows of 400 leave both places at 400, and the
        // group closes as reproducible.
        state.secondBestBlow = blow;
    }
}

// Meters that write day and month but no year per reading hold their
// readings in time order, so a month well below the one before is the turn
// of a year; a fixed year would date January's readings before December's.
// A step back of up to six months is nearer as a step back than as a turn
// (March, then February): it stays in the year, where the order check
// finds it, instead of moving the reading eleven months on.
class YearTurn {
public:
    void start(int year) { m_year = year; }
    // Year 0 stands for "not started", so it cannot serve as a real starting year.
    bool started() const { return m_year != 0; }
    // Carries the year forward from one call to the next, so it must see the months in file order.
    // December then January is a step back of 11 and adds a year; July then January is a step of
    // exactly 6 and does not. A month outside 1 to 12 gets the current year and is not remembered.
    int yearOf(int month) {
        if (month >= 1 && month <= 12) {
            if (m_previousMonth != 0 && m_previousMonth - month > 6) {
                ++m_year;
            }
            m_previousMonth = month;
        }
        return m_year;
    }

private:
    int m_year = 0;
    int m_previousMonth = 0;
};

// One line is one reading here, so no blow group is ever opened and the blow fields of the state
// stay unused.
class DssPefRules : public FormatRules {
public:
    std::int16_t source() const override { return kSourceDssPef; }

    bool readHeader(LineReader& lines, RecordHeader&, ReaderState&) override {
        std::string_view line;
        // Both header lines are passed over unread; a file with fewer than two lines is refused.
        return lines.next(line) && lines.next(line);
    }

    bool readLine(std::string_view line, ReaderState& state) override {
        const std::size_t count = ExtractIntegers(line, false, state.numbers);
        // The columns used are day, month, hour, minute, then the value at index 6 and, on lines
        // of eight numbers, a reproducibility value at index 7. Any other count rejects the line
        // before an index is used.
        if (count != 7 && count != 8) {
            return false;
        }
        const std::vector<std::int16_t>& n = state.numbers;
        // The year can only be settled at the first reading, because its day and month are
        // compared with today. Later lines go through yearOf alone.
        if (!m_year.started()) {
            m_year.start(firstYear(state, n[0], n[1]));
        }
        RecordEvent& reading = state.working;
        reading.time = EventTime{narrow(m_year.yearOf(n[1])), n[1], n[0], n[2], n[3], 0};
        reading.kind = EventKind::Reading;
        reading.value = n[6];
        if (count == 8) {
            reading.reproducibilityFlag = 1;
            reading.reproducibilityValue = n[7];
        } else {
            reading.reproducibilityFlag = 0;
        }
        state.ready = true;
        return true;
    }

private:
    // The year given for the file; without one this year, unless the first
    // reading's day would then lie after today: the file was recorded last year.
    static int firstYear(const ReaderState& state, int day, int month) {
        if (state.year) {
            return *state.year;
        }
        const CalendarDate& today = state.today;
        // With today 10 March 2026, a first reading of 15 March is dated 2025, while one of 10
        // March itself stays in 2026.
        if (month > today.month || (month == today.month && day > today.day)) {
            return today.year - 1;
        }
        return today.year;
    }

    YearTurn m_year;
};

// The first number of a line is its type: 7 sets the date, 0 to 4 are events complete in one line,
// 5 opens a blow group and 8 adds a blow to it. The date stays in state.working for the lines that
// follow until the next date line.
class SuMergVm2Rules : public FormatRules {
public:
    std::int16_t source() const override { return kSourceSuMergVm2; }

    bool readHeader(LineReader& lines, RecordHeader&, ReaderState& state) override {
        std::string_view line;
        std::vector<std::int16_t>& n = state.numbers;
        // All thirteen lines must be there, but only 1, 3, 5, 8, 10 and 12 are checked; the others
        // may hold anything.
        for (int number = 1; number <= 13; ++number) {
            if (!lines.next(line)) {
                return false;
            }
            const std::size_t count = ExtractIntegers(line, false, n);
            bool ok = true;
            switch (number) {
                case 1:
                    ok = line.find("Translation of VMX data file") != std::string_view::npos;
                    break;
                case 3:
                case 5:
                    ok = count == 3;
                    break;
                case 8:
                    ok = line.find("<Welcome to the VM2>") != std::string_view::npos;
                    break;
                case 10:
                    ok = line.find("Machine Number :=") != std::string_view::npos && count == 1;
                    break;
                case 12:
                    ok = line.find("Year :=") != std::string_view::npos && count == 1;
                    if (ok) {
                        m_year.start(widenMeterYear(n[0], state.today.year));
                        // Month 0 is outside 1 to 12, so this reads the year without recording a
                        // month, and the first date line cannot be taken for a turn of the year.
                        state.working.time.year = narrow(m_year.yearOf(0));
                    }
                    break;
                default:
                    break;
            }
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    bool readLine(std::string_view line, ReaderState& state) override {
        const std::size_t count = ExtractIntegers(line, false, state.numbers);
        if (count == 0) {
            return false;
        }
        const std::vector<std::int16_t>& n = state.numbers;
        const int type = n[0];
        RecordEvent& reading = state.working;
        // The group must be closed before the switch, because the cases overwrite state.working: a
        // date line would otherwise move the finished reading to the new day.
        if (state.blowGroupOpen && type != 8) {
            closeGroup(state);
        }
        switch (type) {
            case 7:
                if (count < 3) {
                    return false;
                }
                reading.time.day = n[1];
                reading.time.month = n[2];
                reading.time.year = narrow(m_year.yearOf(n[2]));
                reading.time.hour = 0;
                reading.time.minute = 0;
                reading.time.second = 0;
                return true;
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                timeFromLine(line, count, state);
                // The line type is used directly as the event kind, so the values 0 to 4 of
                // EventKind are tied to the codes in the file and must not be renumbered.
                reading.kind = static_cast<EventKind>(type);
                reading.value = 0;
                reading.reproducibilityFlag = 0;
                state.ready = true;
                state.bestBlow = 0;
                state.secondBestBlow = 0;
                return true;
            case 5:
                timeFromLine(line, count, state);
                // Nothing is made ready yet: the reading has its time and kind now, but its value
                // is known only when the group closes.
                state.blowGroupOpen = true;
                state.bestBlow = 0;
                state.secondBestBlow = 0;
                reading.kind = EventKind::Reading;
                return true;
            case 8:
                if (count != 3 || !state.blowGroupOpen) {
                    return false;
                }
                // A blow whose third number is not 1 is accepted as a valid line but does not
                // count towards the group.
                if (n[2] == 1) {
                    countBlow(state, n[1]);
                }
                return true;
            default:
                return false;
        }
    }

    void endOfFile(ReaderState& state) override {
        if (state.blowGroupOpen) {
            state.working.reproducibilityValue = 5;
            closeGroup(state);
        }
    }

private:
    // Every closed group with a counted blow is a reading, also one that a
    // date line or the end of the file closes; a group without one holds
    // no measurement, and a value of 0 l/min would distort every statistic.
    static void closeGroup(ReaderState& state) {
        // Cleared before the early return, so that a group without a counted blow is closed as
        // well and cannot take up later blow lines.
        state.blowGroupOpen = false;
        if (state.bestBlow <= 0) {
            return;
        }
        closeBlowGroup(state.working, state.bestBlow, state.secondBestBlow, BlowFormula::SuMergVm2);
        // A copy is needed because the line that closes this group may go on to fill state.working
        // with an event of its own, which is then ready at the same time.
        state.waiting = state.working;
    }

    // Converts the 12-hour clock: 3 PM becomes 15, 12 PM stays 12, and 12 without PM becomes 0.
    // Unless the line has exactly six numbers the time is left as it stands, which is 0:00 right
    // after a date line.
    static void timeFromLine(std::string_view line, std::size_t count, ReaderState& state) {
        if (count != 6) {
            return;
        }
        int hour = state.numbers[4];
        if (line.find("PM") != std::string_view::npos) {
            if (hour != 12) {
                hour += 12;
            }
        } else if (hour == 12) {
            hour = 0;
        }
        state.working.time.hour = narrow(hour);
        state.working.time.minute = state.numbers[5];
        state.working.time.second = 0;
    }

    YearTurn m_year;
};

// Lines carry no type code, so the count of numbers tells them apart: eleven start a new reading
// with date, time and first blow, six add another blow to it.
class MicroMedicalRules : public FormatRules {
public:
    std::int16_t source() const override { return kSourceCorrected; }

    bool readHeader(LineReader& lines, RecordHeader&, ReaderState&) override {
        std::string_view line;
        // The loop does all its work in the condition. A file that ends within these five lines
        // still passes the header.
        for (int skipped = 0; skipped < 5 && lines.next(line); ++skipped) {
        }
        return true;
    }

    bool readLine(std::string_view line, ReaderState& state) override {
        const std::size_t count = ExtractIntegers(line, false, state.numbers);
        const std::vector<std::int16_t>& n = state.numbers;
        int blow = 0;
        if (count == 11) {
            // A best blow other than 0 is this format's sign of an open group. Closing comes
            // first, since the new line's time is about to replace the one in state.working.
            if (state.bestBlow != 0) {
                closeGroup(state);
            }
            state.bestBlow = 0;
            state.secondBestBlow = 0;
            RecordEvent& reading = state.working;
            // Each reading brings its own two-digit year, so the year is widened per line and no
            // YearTurn is needed.
            reading.time =
                EventTime{narrow(widenMeterYear(n[2], state.today.year)), n[1], n[0], n[3], n[4], 0};
            reading.kind = EventKind::Reading;
            blow = microMedicalBlow(n[9], n[10]);
        } else if (count == 6) {
            blow = microMedicalBlow(n[4], n[5]);
        } else {
            return false;
        }
        if (blow > 32767) {
            return false;  // no flow a meter measures; it would not fit the value
        }
        countBlow(state, blow);
        return true;
    }

    // The group of the last reading is closed by the end of the file; left
    // open, every file would lose its last reading.
    void endOfFile(ReaderState& state) override {
        if (state.bestBlow != 0) {
            state.working.reproducibilityValue = 5;
            closeGroup(state);
        }
    }

private:
    static void closeGroup(ReaderState& state) {
        closeBlowGroup(state.working, state.bestBlow, state.secondBestBlow, BlowFormula::MicroMedical);
        state.waiting = state.working;
        // Back to 0, which marks the group as closed, so it cannot be handed over a second time.
        state.bestBlow = 0;
        state.secondBestBlow = 0;
    }
};

// The file gives the month in its header and the day only on some lines, so day, month and year
// are carried in state.working from line to line.
class CanadianDataRules : public FormatRules {
public:
    std::int16_t source() const override { return kSourceHandEntered; }

    bool readHeader(LineReader& lines, RecordHeader&, ReaderState& state) override {
        std::string_view line;
        std::size_t count = 0;
        for (int number = 1; number <= 5; ++number) {
            if (!lines.next(line)) {
                return false;
            }
            count = ExtractIntegers(line, true, state.numbers);
        }
        if (count != 3) {
            return false;
        }
        RecordEvent& reading = state.working;
        reading.time.month = state.numbers[2];
        // A reading before the first day line takes the start date's day.
        const CalendarDate start = state.startDate.value_or(state.today);
        reading.time.year = narrow(start.year);
        reading.time.day = narrow(start.day);
        // The sixth line is skipped. Its result is not tested, so a file that ends after the fifth
        // line still passes the header.
        lines.next(line);
        return true;
    }

    // Tells hour lines (hour, value) from day lines (day, hour, value) by the count of numbers and
    // by trailing 1s. "8 420 1" is 420 at 8 o'clock on the current day; "3 8 420" is the same
    // reading on day 3. Four numbers with a 1 in third place but not in fourth fit neither form
    // and are rejected.
    bool readLine(std::string_view line, ReaderState& state) override {
        RecordEvent& reading = state.working;
        reading.time.minute = 0;
        reading.time.second = 0;
        reading.kind = EventKind::Reading;
        reading.reproducibilityFlag = 0;
        const std::size_t count = ExtractIntegers(line, false, state.numbers);
        const std::vector<std::int16_t>& n = state.numbers;
        bool ok = true;
        auto hourLine = [&] {
            reading.time.hour = n[0];
            reading.value = n[1];
        };
        auto dayLine = [&] {
            reading.time.day = n[0];
            // A day 1 after the first data line means the next month has begun. On the first line
            // it is simply the first day of the header's month. Month and year go to NextMonth
            // together, so the year can change as well.
            if (!state.firstDataLine && n[0] == 1) {
                int month = reading.time.month;
                int year = reading.time.year;
                NextMonth(month, year);
                reading.time.month = narrow(month);
                reading.time.year = narrow(year);
            }
            reading.time.hour = n[1];
            reading.value = n[2];
        };
        switch (count) {
            case 2:
                hourLine();
                break;
            case 3:
                if (n[2] == 1) {
                    hourLine();
                } else {
                    dayLine();
                }
                break;
            case 4:
                if (n[2] == 1 && n[3] == 1) {
                    hourLine();
                } else if (n[2] != 1) {
                    dayLine();
                } else {
                    ok = false;
                }
                break;
            case 5:
                dayLine();
                break;
            default:
                ok = false;
                break;
        }
        // Cleared even when the line was rejected, so only the very first line given to this
        // method is exempt from the month change.
        state.firstDataLine = false;
        state.ready = ok;
        return ok;
    }
};

}  // namespace

// Each call builds a new object, which matters for the rules with a YearTurn: reused for a second
// file, they would carry over the year and month of the first.
std::unique_ptr<FormatRules> makeDssPefRules() {
    return std::make_unique<DssPefRules>();
}
std::unique_ptr<FormatRules> makeSuMergVm2Rules() {
    return std::make_unique<SuMergVm2Rules>();
}
std::unique_ptr<FormatRules> makeMicroMedicalRules() {
    return std::make_unique<MicroMedicalRules>();
}
std::unique_ptr<FormatRules> makeCanadianDataRules() {
    return std::make_unique<CanadianDataRules>();
}

void registerConversionFormats() {
    registerFormatRules(ReaderFormat::IncrementalHour, &makeIncrementalHourRules);
    registerFormatRules(ReaderFormat::DssPef, &makeDssPefRules);
    registerFormatRules(ReaderFormat::SuMergVm2, &makeSuMergVm2Rules);
    registerFormatRules(ReaderFormat::MicroMedical, &makeMicroMedicalRules);
    registerFormatRules(ReaderFormat::CanadianData, &makeCanadianDataRules);
}

}  // namespace vanto
