// vanto simulate: synthetic PEF diaries with a chosen work effect, and the
// true group of each of their complexes in a .SDF file beside them.

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "AnalysisInput.h"
#include "Cli.h"
#include "analysis/Complexes.h"
#include "analysis/SignificanceFile.h"
#include "platform/Files.h"
#include "records/RecordFile.h"
#include "simulation/ComplexTruth.h"
#include "simulation/SimulatedSeries.h"
#include "simulation/Simulator.h"

namespace vanto::cli {

namespace {

// Works in stages, and their order is what protects existing files: read and check the options,
// make the directory, look for clashes over the whole series, load the decision table, and only
// then remove and write, record by record. A return of 1 inside the last loop leaves the records
// finished so far on disk.
int runSimulate(Context& context) {
    Arguments arguments(context.args);
    const auto output = arguments.option("-o");
    const auto seedText = arguments.option("--seed");
    const auto countText = arguments.option("--count");
    const auto firstText = arguments.option("--first");
    const auto effectText = arguments.option("--effect");
    const auto litresText = arguments.option("--effect-lmin");
    const auto noEffectText = arguments.option("--no-effect-share");
    const auto patternText = arguments.option("--pattern");
    const auto weeksText = arguments.option("--weeks");
    const auto noiseText = arguments.option("--noise");
    const auto missedReadingsText = arguments.option("--missed-readings");
    const auto missedDaysText = arguments.option("--missed-days");
    const auto thresholdsText = arguments.option("--thresholds");
    const auto infectionText = arguments.option("--infection");
    const bool labels = !arguments.flag("--no-labels");
    const bool force = arguments.flag("--force");
    // Shown both for a wrong set of options and for a bad value. The registration below carries
    // its own copy of this text, so a change to an option has to be made in both.
    const char* usage =
        "usage: vanto simulate -o DIR [--seed N] [--count N] [--first N]\n"
        "                      [--effect X|LOW-HIGH | --effect-lmin X|LOW-HIGH]\n"
        "                      [--no-effect-share P] [--pattern day|afternoon|night|rotating|mixed]\n"
        "                      [--weeks N|LOW-HIGH] [--noise PERCENT] [--missed-readings P]\n"
        "                      [--missed-days P] [--thresholds A,B,C] [--no-labels] [--force]\n"
        "                      [--infection DAY:LENGTH:PERCENT|none]\n";
    // unknownOption is given no list of names, so each known option has to be read above before it
    // is asked. A new option must be read above this test too.
    if (arguments.unknownOption() || !arguments.positional().empty() || !output) {
        context.err << usage;
        return 1;
    }

    // An option left out gives a filled default, while text that does not parse gives an empty
    // optional. The range check below can therefore treat a bad value the same way for given and
    // absent options.
    const auto seed = seedText ? parseWhole(*seedText) : std::optional<long>(1);
    const auto count = countText ? parseWhole(*countText) : std::optional<long>(1);
    const auto first = firstText ? parseWhole(*firstText) : std::optional<long>(1);
    // These values stand when the option is absent, and they pass through the same range checks as
    // given ones, so they must lie inside the limits: an effect of 0 and a length of 8 to 8 weeks.
    double effectLow = 0;
    double effectHigh = 0;
    double weeksLow = 8;
    double weeksHigh = 8;
    const auto noEffectShare = noEffectText ? parseNumber(*noEffectText) : std::optional<double>(0);
    // Each optional is tested before it is dereferenced. Once ok has survived to the end, seed,
    // count, first and noEffectShare are known to hold values, which is why they are used further
    // down without another test.
    bool ok = seed && *seed >= 0 && count && *count >= 1 && *count <= 100000 && first && *first >= 0 &&
              noEffectShare && *noEffectShare >= 0 && *noEffectShare <= 1;
    // From here on each check starts from the old ok, so a later good option cannot hide an
    // earlier bad one. Once ok is false the parse is skipped and the limits keep what they had.
    ok = ok && (!effectText || parseRange(*effectText, effectLow, effectHigh)) && effectLow >= 0 &&
         effectHigh <= 60;
    double litresLow = 0;
    double litresHigh = 0;
    // The two ways of giving the effect exclude each other: with both --effect and --effect-lmin
    // the run ends as an invalid value, whatever the numbers are.
    ok = ok && !(effectText && litresText) &&
         (!litresText || parseRange(*litresText, litresLow, litresHigh)) && litresLow >= 0 &&
         litresHigh <= 300;
    ok = ok && (!weeksText || parseRange(*weeksText, weeksLow, weeksHigh)) && weeksLow >= 1 &&
         weeksHigh <= 110;
    // "mixed" is no ShiftPattern value. It travels as a separate flag, parseShiftPattern is not
    // asked about it, and pattern then stays at Day.
    const bool mixed = patternText && *patternText == "mixed";
    ShiftPattern pattern = ShiftPattern::Day;
    ok = ok && (!patternText || mixed || parseShiftPattern(*patternText, pattern));
    // Starts with the simulator's own defaults. The blocks below overwrite a field only when its
    // option was given, so a default changed there reaches this command by itself.
    SimulationParameters base;
    if (noiseText) {
        const auto noise = parseNumber(*noiseText);
        ok = ok && noise && *noise >= 0 && *noise <= 30;
        // The 0 taken for unreadable text is never simulated, because ok is already false by then.
        base.readingNoisePercent = noise.value_or(0);
    }
    if (missedReadingsText) {
        const auto rate = parseNumber(*missedReadingsText);
        // The upper limit is exclusive, unlike that of --no-effect-share: at a rate of 1 each
        // reading would be missed and the diary would be empty.
        ok = ok && rate && *rate >= 0 && *rate < 1;
        base.missedReadingRate = rate.value_or(0);
    }
    if (missedDaysText) {
        const auto rate = parseNumber(*missedDaysText);
        ok = ok && rate && *rate >= 0 && *rate < 1;
        base.missedDayRate = rate.value_or(0);
    }
    if (infectionText) {
        if (*infectionText == "none") {
            // "none" sets an infection explicitly, with default values. That differs from leaving
            // the option out, where base.infection stays untouched and the simulation may draw
            // one.
            base.infection = SimulationParameters::Infection{};
        } else {
            const std::size_t colon = infectionText->find(':');
            // The second search runs only after a first colon was found; otherwise colon + 1 would
            // wrap round to 0 and search from the start.
            const std::size_t second =
                colon == std::string::npos ? colon : infectionText->find(':', colon + 1);
            // Plain values, not optionals: an optimised build otherwise warns
            // that they may be read unset.
            long day = -1;
            long length = 0;
            double percent = 0;
            // For "10:7:12" the colons are at 2 and 4: the day is the 2 characters from 0, "10",
            // the length is 4 - 2 - 1 = 1 character from 3, "7", and the percentage is the rest
            // from 5, "12".
            if (second != std::string::npos) {
                const auto dayRead = parseWhole(infectionText->substr(0, colon));
                const auto lengthRead = parseWhole(infectionText->substr(colon + 1, second - colon - 1));
                const auto percentRead = parseNumber(infectionText->substr(second + 1));
                // The three values are taken together or not at all. With a missing colon or one
                // unreadable part, day stays -1 and the range check refuses the option.
                if (dayRead && lengthRead && percentRead) {
                    day = *dayRead;
                    length = *lengthRead;
                    percent = *percentRead;
                }
            }
            ok = ok && day >= 0 && length >= 1 && length <= 60 && percent > 0 && percent <= 60;
            if (ok) {
                base.infection =
                    SimulationParameters::Infection{static_cast<int>(day), static_cast<int>(length), percent};
            }
        }
    }
    TruthThresholds thresholds = kLitreThresholds;
    if (thresholdsText) {
        std::array<double, 3> values{};
        std::size_t start = 0;
        // "3,6,12" is cut at the commas at 1 and 3, with start going 0, 2, 4. The loop ends at the
        // first bad part, so the wrapped value that start gets when no comma is found is not used
        // for another cut.
        for (std::size_t i = 0; i < 3 && ok; ++i) {
            const std::size_t comma = thresholdsText->find(',', start);
            const auto value = parseNumber(thresholdsText->substr(
                start, comma == std::string::npos ? std::string::npos : comma - start));
            // The third part, and no earlier one, must be the part without a comma after it. "3,6"
            // fails at i = 1, where the comma is already missing, and "3,6,12,20" fails at i = 2,
            // where one is still found.
            ok = value.has_value() && (i == 2) == (comma == std::string::npos);
            values[i] = value.value_or(0);
            start = comma + 1;
        }
        // The limits must rise strictly; two equal ones would leave the group between them empty.
        ok = ok && values[0] < values[1] && values[1] < values[2];
        thresholds = {values[0], values[1], values[2]};
    }
    // The single exit for the value checks above. It comes before the directory is made, so a
    // mistyped value leaves nothing on disk.
    if (!ok) {
        context.err << "vanto simulate: invalid option value\n" << usage;
        return 1;
    }
    if (!files::makeDirectory(*output)) {
        context.err << "vanto simulate: cannot create " << *output << '\n';
        return 1;
    }
    // Records of a patient, or of an earlier series with its labels, are never
    // written over without being asked to.
    std::vector<std::vector<std::string>> clashes(static_cast<std::size_t>(*count));
    // The whole series is searched before its first record is written, so a clash at the last
    // number also stops the run with the old files intact. The dot in the pattern keeps record 12
    // from matching 120.VDF. With --force the names found stay in clashes, by position in the
    // series, for removal later.
    for (long i = 0; i < *count; ++i) {
        auto& names = clashes[static_cast<std::size_t>(i)];
        names = files::list(*output, std::to_string(*first + i) + ".*");
        if (!names.empty() && !force) {
            context.err << "vanto simulate: " << files::join(*output, names.front())
                        << " exists; --force replaces it and the files beside it\n";
            return 1;
        }
    }
    // Loaded before any old file is removed, so a run that needs labels but has no table stops in
    // time. With --no-labels a table that did not load does not matter.
    const DecisionTable table = loadDecisionTable(context);
    if (labels && !table.isLoaded()) {
        context.err << DecisionTableMessage(table, "\n") << '\n';
        return 1;
    }

    SeriesOptions series;
    // The check for seed >= 0 above keeps this conversion from turning a negative number into a
    // huge one.
    series.seed = static_cast<std::uint64_t>(*seed);
    series.base = base;
    series.mixedPatterns = mixed;
    series.pattern = pattern;
    series.effectLow = effectLow;
    series.effectHigh = effectHigh;
    series.effectLitresLow = litresLow;
    series.effectLitresHigh = litresHigh;
    series.noEffectShare = *noEffectShare;
    series.weeksLow = weeksLow;
    series.weeksHigh = weeksHigh;
    for (long i = 0; i < *count; ++i) {
        // The position i goes in, not the file number, so --first changes only the names. With
        // --first 100 --count 2 the files 100.VDF and 101.VDF hold the same diaries that --first 1
        // would put in 1.VDF and 2.VDF.
        const SimulationParameters p = seriesParameters(series, static_cast<std::uint64_t>(i));
        SimulatedRecord simulated = simulateRecord(p);
        // The path has to be set before saving: SaveMode::RecordPath writes to it, and the
        // significance file functions below get their place from the same record.
        simulated.record.filePath = files::join(*output, std::to_string(*first + i) + ".VDF");
        // Files beside an old record go first: were the run stopped half-way,
        // the new diary must not be found with the old one's labels.
        for (const std::string& name : clashes[static_cast<std::size_t>(i)]) {
            if (!files::removeFile(files::join(*output, name))) {
                context.err << "vanto simulate: cannot remove " << files::join(*output, name) << '\n';
                return 1;
            }
        }
        const SaveResult saved = SaveRecordFile(simulated.record, SaveMode::RecordPath);
        if (!saved.ok) {
            context.err << "vanto simulate: cannot write " << saved.path << ": " << saved.error << '\n';
            return 1;
        }
        // The line is left open here; the groups are added further down and the line break comes
        // at the end of the loop. Rounding ten times the value and dividing by 10 gives one
        // decimal: 12.34 becomes 123 and prints as 12.3. A negative infectionDay means that the
        // diary has no infection.
        context.out << saved.path << "\tseed " << p.seed << '\t' << shiftPatternName(p.pattern) << "\teffect "
                    << std::lround(simulated.effectPercent * 10) / 10.0 << "%\twork-rest "
                    << std::lround(simulated.workRestLitres * 10) / 10.0 << " l/min\tPEF "
                    << simulated.restedPef << "\tweeks " << p.weeks << "\twork " << simulated.workDays
                    << "\trest " << simulated.restDays << "\tmissing " << simulated.missingDays << "\tround "
                    << simulated.roundedTo << "\tinfection " << (simulated.infectionDay >= 0 ? "yes" : "no")
                    << "\ttrend " << std::lround(simulated.trendPercent) << '%';
        if (labels) {
            // The days come from the simulated record by way of the decision table, not from the
            // simulator's own list of work days. The labels therefore belong to complexes as the
            // analysis would find them.
            const RecordDays days = deriveRecordDays(simulated.record, table, false);
            if (!days.ok) {
                context.err << saved.path << ": " << days.message << '\n';
                return 1;
            }
            SignificanceList complexes;
            // The complexes must exist before they can be labelled, and the count and the save
            // below rely on the labels. The true fall comes from the simulation, not from the
            // noisy readings.
            buildComplexes(delimitPeriods(days.summaries, false), complexes);
            labelComplexes(complexes, days.summaries, simulated.record, trueFallLitres(simulated),
                           thresholds);
            std::array<int, 4> groups{};
            for (const SignificanceElement& element : complexes) {
                // Scores 1 to 4 map to places 0 to 3, and any other score is left out, which also
                // keeps the index inside the array. Scores 1, 4, 4, 2 print as "groups 1 1 0 2".
                if (element.score >= 1 && element.score <= 4) {
                    ++groups[static_cast<std::size_t>(element.score - 1)];
                }
            }
            context.out << "\tgroups " << groups[0] << ' ' << groups[1] << ' ' << groups[2] << ' '
                        << groups[3];
            if (complexes.empty()) {
                // No labels: a file left from an earlier series must not stand for this diary.
                files::removeFile(significanceFilePath(simulated.record, SignificanceFileKind::Significance));
            }
            const SignificanceSaveResult written = saveSignificanceFile(simulated.record, complexes);
            // Only Failed ends the run; any other status, also for an empty list, lets the series
            // go on.
            if (written.status == SignificanceSave::Failed) {
                context.err << "vanto simulate: cannot write " << written.path << ": " << written.error
                            << '\n';
                return 1;
            }
        }
        // A diary written without labels must not be found with a significance file from
        // elsewhere, as that would be read as its true groups.
        if (!labels) {
            files::removeFile(significanceFilePath(simulated.record, SignificanceFileKind::Significance));
        }
        context.out << '\n';
    }
    return 0;
}

// Ties the command name to runSimulate. The help text repeats defaults and limits by hand, some
// set above and some in the simulator, so it has to be changed along with them.
const Registration registration{{
    "simulate",
    "write synthetic PEF diaries with a chosen work effect",
    "usage: vanto simulate -o DIR [--seed N] [--count N] [--first N]\n"
    "                      [--effect X|LOW-HIGH | --effect-lmin X|LOW-HIGH]\n"
    "                      [--no-effect-share P] [--pattern day|afternoon|night|rotating|mixed]\n"
    "                      [--weeks N|LOW-HIGH] [--noise PERCENT] [--missed-readings P]\n"
    "                      [--missed-days P] [--thresholds A,B,C] [--no-labels] [--force]\n"
    "\n"
    "Writes COUNT record files DIR/FIRST.VDF, DIR/FIRST+1.VDF, ... (defaults 1 and 1),\n"
    "each the diary of a simulated patient: a wake-up and a bed marker every day with\n"
    "jitter, start- and end-of-work markers on work days, four to eight readings a day\n"
    "(rounded to 5 l/min, by about a third of the patients to 10), a circadian rhythm\n"
    "(trough at 04:00, 8% peak to trough), reading noise (--noise, 3.5% of the level),\n"
    "a slow drift of the level and a variation of each day's whole level (1.5%), in a\n"
    "quarter of the diaries a slow trend (3-10% over the diary, up or down), in a fifth\n"
    "a week of respiratory infection (the level down by up to 6-15%), relief inhaler\n"
    "markers after poor readings, missed readings (--missed-readings, 0.04) and\n"
    "missed days (--missed-days, 0.02), a scheduled work day taken off now and then,\n"
    "and a holiday of 9 to 12 days in diaries of 6 weeks or more.\n"
    "--infection DAY:LENGTH:PERCENT gives every diary an infection instead: from day\n"
    "DAY (0 is the first day) for LENGTH days, the level down by PERCENT at its\n"
    "trough (a half sine); --infection none gives none.\n"
    "\n"
    "Shift patterns: day (Monday to Friday, 08:00-16:30, the default), afternoon\n"
    "(14:00-22:00), night (five nights from Monday, 22:00-06:00), rotating (a week\n"
    "each in turn), mixed (drawn per record: 55% day, 15% afternoon, 10% night,\n"
    "20% rotating). --weeks gives the length (8), or a range drawn per record.\n"
    "\n"
    "The work effect (--effect, per cent, 0 by default, or LOW-HIGH drawn per record)\n"
    "is the fall of the mean PEF on the fifth consecutive work day below the rested\n"
    "level; a third of it builds within each shift and wears off in hours, the rest\n"
    "builds over consecutive shifts and wears off over rest days. --effect-lmin gives\n"
    "its size instead as the diary's mean work-rest difference: the noise-free PEF of\n"
    "its work days lies on average that many l/min below that of its rest days.\n"
    "--no-effect-share P gives that share of the records no effect at all.\n"
    "\n"
    "Unless --no-labels, the record is interpreted and its complexes built as the\n"
    "analysis does, and each complex gets its true group in DIR/N.SDF: the noise-free\n"
    "PEF fall on its work days minus that on its rest days, in l/min, below A (3) is\n"
    "group 1 (no work effect), below B (6) group 2 (possible), below C (12) group 3\n"
    "(probable), else group 4 (definite). These files are what 'vanto da-fit' learns\n"
    "from.\n"
    "\n"
    "Record i of a series takes its own seed from --seed (1) and i, so a series is the\n"
    "same on every machine. One line per record goes to standard output: its seed,\n"
    "pattern, the effect as the fifth-day fall and as the work-rest difference, its\n"
    "rested PEF, length, days, rounding, infection and trend, and the groups.\n"
    "\n"
    "Nothing is written over: when DIR already holds a file of a name the series\n"
    "would write (N.VDF or a file beside it, such as N.VCF or N.SDF, in any letter\n"
    "case), the run stops before writing anything. --force replaces such a record\n"
    "and removes the files beside it, so no old comments or labels stay with a new\n"
    "diary.\n",
    runSimulate,
}};

}  // namespace

}  // namespace vanto::cli
