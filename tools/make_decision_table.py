#!/usr/bin/env python3
"""Writes data/decision.dtf, the day-interpretation decision table.

    tools/make_decision_table.py            rewrite data/decision.dtf
    tools/make_decision_table.py --check    exit 1 when the file differs

The interpretation cuts a record into waking periods (from getting up to going
to bed) and classes each as rest, day, afternoon or night shift, or blank (no
readings; also a whole missing date and the end of the data). For each period
it looks up the entry 25 * d(previous) + 5 * d(current) + d(next), where d is 0
for blank/none, 1 rest, 2 day, 3 night, 4 afternoon, and the entry says where
the interpreted day of the current period starts and ends.

Start rules                            End rules
 1 from waking: the 2nd reading after   1 at next waking: the 1st reading after
   the wake-up marker (after a 24-hour    the next period's wake-up marker
   cut: the cut reading)                2 at next start of work: the reading
 2 from start of work: the 1st reading    before the next start-of-work marker,
   after the start-of-work marker (the    or the first reading at work when the
   2nd when the patient went to work      patient went straight to work (it then
   straight from waking)                  stands in for the waking reading)
 3 the period's first reading           3 the period's own last reading
                                        4 24 hours after the start of work; the
                                          next day starts at the cut

The table is built from one idea: consecutive days meet at one boundary, and
the end rule of the earlier day and the start rule of the later day are the
two halves of the same boundary, so every reading falls into one day:

  waking          end 1 / start 1   the first reading after waking closes the
                                    day before (it shows the night's and any
                                    late reaction's effect); the day starts
                                    with the next reading.
  start of work   end 2 / start 2   a work day runs from the start of its shift
                                    to the start of the next shift: the
                                    readings at home before a shift are still
                                    under the previous exposure (or, after rest,
                                    are not yet exposed) and stay with the day
                                    before; the first reading at work closes
                                    the day before only when it stands in for
                                    a missing waking reading.
  24-hour cut     end 4 / start 1   after the last night of a run the patient
                                    sleeps into the afternoon; that short rest
                                    period is not a day of its own (the
                                    interpretation skips it), so the night's day
                                    runs 24 hours from the start of the shift,
                                    covering the recovery after it.
  gap             end 3 / start 3   before blank or missing days a day ends
                                    with its own last reading; after them it
                                    starts with the first one (nothing before
                                    it claims the waking reading).

Which boundary lies between a current period c and the next period n:
  n blank/none                  gap
  n rest, c night               24-hour cut
  n rest, c rest or day/aftn.   waking (a rest day starts on waking)
  n day, afternoon or night     start of work (a work day starts with its
                                shift). A rest or day-shift period before a
                                night is split by the interpretation itself at
                                the night's waking and start of work; the
                                table's entries for it only fix the type.

Entries whose current period is blank or none are never used (blank days get
no readings); they hold 3 3.
"""

import argparse
import pathlib
import sys

BLANK, OFF, DAY, NIGHT, AFTERNOON = range(5)
NAMES = {BLANK: "Blank", OFF: "Off", DAY: "Day", NIGHT: "Night", AFTERNOON: "Afternoon"}

START_FROM_WAKING, START_FROM_START_OF_WORK, START_AT_FIRST_READING = 1, 2, 3
END_AT_NEXT_WAKING, END_AT_NEXT_START_OF_WORK, END_AT_OWN_LAST_READING, END_24_HOURS_ON = 1, 2, 3, 4


def boundary(current, following):
    """The boundary between a day of kind `current` and the next period."""
    if following == BLANK:
        return "gap"
    if following == OFF:
        return "cut" if current == NIGHT else "waking"
    return "start of work"


def start_rule(previous, current):
    kind = "gap" if previous == BLANK else boundary(previous, current)
    return {
        "gap": START_AT_FIRST_READING,
        "waking": START_FROM_WAKING,
        # The period after a cut is skipped; rule 1 takes up the carried cut.
        "cut": START_FROM_WAKING,
        "start of work": START_FROM_START_OF_WORK,
    }[kind]


def end_rule(current, following):
    return {
        "gap": END_AT_OWN_LAST_READING,
        "waking": END_AT_NEXT_WAKING,
        "cut": END_24_HOURS_ON,
        "start of work": END_AT_NEXT_START_OF_WORK,
    }[boundary(current, following)]


def entries():
    for index in range(125):
        previous, current, following = index // 25, index // 5 % 5, index % 5
        if current == BLANK:
            rules = (START_AT_FIRST_READING, END_AT_OWN_LAST_READING)
            note = "never used"
        else:
            rules = (start_rule(previous, current), end_rule(current, following))
            note = f"{boundary(previous, current) if previous != BLANK else 'gap'} -> {boundary(current, following)}"
            if previous == NIGHT and current == OFF:
                note = "not a day of its own (the rest after a night)"
            elif current in (OFF, DAY) and following == NIGHT:
                note += " (split before the night)"
        label = f"{NAMES[previous]}, {NAMES[current]}, {NAMES[following]}"
        yield rules, label, note


def table_text():
    # The reader takes the two numbers and skips the rest of each line.
    lines = [f"{s} {e}    {label}: {note}" for (s, e), label, note in entries()]
    return "\r\n".join(lines) + "\r\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--output", default=str(pathlib.Path(__file__).resolve().parent.parent / "data" / "decision.dtf"))
    args = parser.parse_args()
    path = pathlib.Path(args.output)
    text = table_text().encode("ascii")
    if args.check:
        if not path.exists() or path.read_bytes() != text:
            print(f"{path} is not what {pathlib.Path(__file__).name} makes", file=sys.stderr)
            return 1
        return 0
    path.write_bytes(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
