#!/usr/bin/env python3
"""Writes the example record delivered with the system: data/1.VDF and its
day comments data/1.VCF.

The record is a made-up but typical diary of occupational asthma: eight
weeks from Monday 7 March 1994, Monday-to-Friday day shifts (about 08:00 to
16:30), a wake-up and a bed marker every day, start- and end-of-work markers
on work days, five or six readings on work days and four or five on rest
days, an Easter holiday of ten days (Good Friday 1 to Sunday 10 April) besides
the weekends, and a few relief-inhaler markers on bad evenings. PEF falls
over each work day and over the work week (by about a fifth late on
Thursdays and Fridays) and recovers on rest days, fully during the holiday.
The diary ends with the wake-up and first reading of the Monday after the
last week, so that the last Sunday has a following waking reading.

The output is deterministic (fixed seed) and written exactly in the record
file layout (CR LF line ends), so loading and saving it again reproduces it
byte for byte. Python 3 standard library only.

    python3 tools/make_example_record.py            # writes data/1.VDF, data/1.VCF
    python3 tools/make_example_record.py OUTDIR
"""

import datetime
import math
import os
import random
import sys

START = datetime.date(1994, 3, 7)  # a Monday
WEEKS = 8
HOLIDAY = range(25, 35)  # day offsets of the Easter holiday, Good Friday to the Sunday after Easter (10 days)
IDENTIFIER = "EXAMPLE 1"
NAME = "Example Patient"
PREDICTED = 520
SOURCE = 1  # hand-entered
BEST = 500  # the patient's PEF, l/min, when away from work for a while
SEED = 1994

START_WORK, WAKE_UP, BED, END_WORK, RELIEF_INHALER, READING = range(6)

COMMENTS = [
    (0, "Diary started, meter technique checked at the clinic"),
    (17, "Mild cold, no fever"),
    (25, "Good Friday, Easter holiday until 10 April"),
    (35, "Back at work"),
    (46, "New batch of resin in the mixing room"),
]


def minutes(hour, minute):
    return hour * 60 + minute


class Exposure:
    """The work effect: an acute part that builds within a shift and wears off
    in hours, and a cumulative part that builds over the work week and wears
    off over days of rest. `load` is the fraction taken off the PEF."""

    ACUTE_CEILING = 0.13
    ACUTE_HALF_RISE = 3.0  # hours at work
    ACUTE_HALF_RECOVERY = 4.0  # hours away from work
    CUMULATIVE_CEILING = 0.40
    CUMULATIVE_HALF_RISE = 40.0
    CUMULATIVE_HALF_RECOVERY = 40.0

    def __init__(self):
        self.acute = 0.0
        self.cumulative = 0.0

    @property
    def load(self):
        return self.acute + self.cumulative

    def work_hours(self, hours):
        self.acute += (self.ACUTE_CEILING - self.acute) * (1.0 - 0.5 ** (hours / self.ACUTE_HALF_RISE))
        self.cumulative += (self.CUMULATIVE_CEILING - self.cumulative) * (
            1.0 - 0.5 ** (hours / self.CUMULATIVE_HALF_RISE))

    def rest_hours(self, hours):
        self.acute *= 0.5 ** (hours / self.ACUTE_HALF_RECOVERY)
        self.cumulative *= 0.5 ** (hours / self.CUMULATIVE_HALF_RECOVERY)


def circadian(clock_minutes):
    # Lowest in the early morning, highest in the afternoon, about 4 % either side.
    hours = clock_minutes / 60.0
    return 1.0 + 0.04 * math.cos(2.0 * math.pi * (hours - 16.0) / 24.0)


def build_days(rng):
    """One list of (minute of day, kind) per calendar day, readings without values yet."""
    days = []
    for offset in range(WEEKS * 7):
        weekday = offset % 7  # 0 = Monday
        work = weekday < 5 and offset not in HOLIDAY
        jitter = lambda spread: rng.randint(-spread, spread)
        events = []
        if work:
            wake = minutes(6, 30) + jitter(10)
            start = minutes(8, 0) + jitter(5)
            end = minutes(16, 30) + jitter(5)
            events += [(wake, WAKE_UP), (wake + 5 + rng.randint(0, 5), READING), (start, START_WORK)]
            events += [(minutes(10, 0) + jitter(20), READING), (minutes(12, 30) + jitter(15), READING)]
            if offset % 3 != 1:  # most days, a reading late in the shift
                events.append((minutes(15, 0) + jitter(20), READING))
            events += [(end, END_WORK), (minutes(18, 30) + jitter(30), READING)]
            bed_time = minutes(22, 45) + jitter(15)
            events += [(bed_time - 20 - rng.randint(0, 15), READING), (bed_time, BED)]
        else:
            wake = minutes(8, 0) + jitter(30)
            events += [(wake, WAKE_UP), (wake + 5 + rng.randint(0, 10), READING)]
            events += [(minutes(12, 30) + jitter(40), READING), (minutes(17, 0) + jitter(40), READING)]
            if offset % 2 == 0:
                events.append((minutes(20, 0) + jitter(30), READING))
            bed_time = minutes(23, 0) + jitter(15)
            events += [(bed_time - 20 - rng.randint(0, 15), READING), (bed_time, BED)]
        events.sort()
        days.append((offset, work, events))
    # The morning after the last day: wake-up and the waking reading.
    wake = minutes(6, 30)
    days.append((WEEKS * 7, True, [(wake, WAKE_UP), (wake + 6, READING)]))
    return days


def give_values(days, rng):
    """Walks the diary in time order and gives every reading its PEF."""
    exposure = Exposure()
    at_work = False
    last_time = None  # absolute minutes of the last step
    result = []
    for offset, work, events in days:
        valued = []
        for clock, kind in events:
            now = offset * 1440 + clock
            if last_time is not None:
                hours = (now - last_time) / 60.0
                (exposure.work_hours if at_work else exposure.rest_hours)(hours)
            last_time = now
            if kind == START_WORK:
                at_work = True
            elif kind == END_WORK:
                at_work = False
            value = 0
            if kind == READING:
                level = BEST * (1.0 - exposure.load) * circadian(clock)
                level *= 1.0 + rng.gauss(0.0, 0.02)
                value = int(round(level / 10.0)) * 10  # the meter reads in steps of 10 l/min
            valued.append((clock, kind, value))
        result.append((offset, work, valued))
    return result


def add_relief_inhaler(days):
    """A puff of the reliever on the worst work evenings."""
    worst = []
    for offset, work, events in days:
        if not work or offset >= WEEKS * 7:
            continue
        evening = [e for e in events if e[1] == READING and e[0] >= minutes(17, 0)]
        if evening:
            worst.append((evening[0][2], offset))
    chosen = {offset for _, offset in sorted(worst)[:5]}
    out = []
    for offset, work, events in days:
        if offset in chosen:
            evening = next(e for e in events if e[1] == READING and e[0] >= minutes(17, 0))
            events = sorted(events + [(evening[0] + 10, RELIEF_INHALER, 0)])
        out.append((offset, work, events))
    return out


def check(days):
    """The markers must be complete and in order: w [s e] b every day."""
    previous = None
    for offset, work, events in days:
        kinds = [k for _, k, _ in events if k in (START_WORK, WAKE_UP, BED, END_WORK)]
        if offset == WEEKS * 7:
            assert kinds == [WAKE_UP], kinds
        elif work:
            assert kinds == [WAKE_UP, START_WORK, END_WORK, BED], (offset, kinds)
        else:
            assert kinds == [WAKE_UP, BED], (offset, kinds)
        readings = [e for e in events if e[1] == READING]
        assert offset == WEEKS * 7 or 4 <= len(readings) <= 8, (offset, len(readings))
        for clock, _, _ in events:
            now = offset * 1440 + clock
            assert previous is None or now > previous, offset
            assert clock < 1440
            previous = now


def event_line(date, clock, kind, value):
    line = "%02d %02d %d %02d %02d %02d %02d" % (date.day, date.month, date.year, clock // 60, clock % 60, 0, kind)
    if kind == READING:
        line += " %d" % value
    return line


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    rng = random.Random(SEED)
    days = add_relief_inhaler(give_values(build_days(rng), rng))
    check(days)
    first = START
    last = START + datetime.timedelta(days=days[-1][0])
    header = "%02d %02d %d %02d %02d %d %s%s%d %d %s" % (
        first.day, first.month, first.year, last.day, last.month, last.year,
        IDENTIFIER, " " * (1 + 15 - len(IDENTIFIER)), PREDICTED, SOURCE, NAME)
    lines = [header]
    for offset, _, events in days:
        date = START + datetime.timedelta(days=offset)
        lines += [event_line(date, clock, kind, value) for clock, kind, value in events]
    with open(os.path.join(out_dir, "1.VDF"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
    with open(os.path.join(out_dir, "1.VCF"), "wb") as f:
        f.write("".join("%d %s\r\n" % c for c in COMMENTS).encode("ascii"))


if __name__ == "__main__":
    main()
