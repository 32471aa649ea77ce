/*
 * Turns the text of an evaluation list into 16-bit record numbers and matches those numbers to
 * scanned record files. Reading stops at the first line without a usable number and reports its
 * position; a file that cannot be read gets a status of its own. Matching keeps the order and the
 * duplicates of the list, so each number yields exactly one step, whether or not a file was found.
 */
#include "evaluation/EvaluationList.h"

#include <limits>
#include <unordered_map>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

namespace {

// The number at the start of the line, or false when the line does not
// start with one that fits 16 bits.
bool leadingNumber(std::string_view line, std::int16_t& number) {
    line = text::trimLeft(line);
    bool negative = false;
    // At most one sign is taken; "+-5" fails the digit test that follows.
    if (!line.empty() && (line.front() == '-' || line.front() == '+')) {
        negative = line.front() == '-';
        line.remove_prefix(1);
    }
    if (line.empty() || !text::isDigit(line.front())) {
        return false;
    }
    long value = 0;
    for (char c : line) {
        if (!text::isDigit(c)) {
            break;
        }
        value = value * 10 + (c - '0');
        // The limit is one above the maximum because 32768 is still valid with a minus sign;
        // without one, the check after the loop refuses it. Stopping here also keeps a long row of
        // digits from overflowing `value`.
        if (value > std::numeric_limits<std::int16_t>::max() + 1L) {
            return false;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int16_t>::max() ||
        value < std::numeric_limits<std::int16_t>::min()) {
        return false;
    }
    number = static_cast<std::int16_t>(value);
    return true;
}

}  // namespace

EvaluationListRead readEvaluationList(std::string_view text) {
    EvaluationListRead read;
    std::size_t lineNumber = 0;
    for (std::string_view line : text::splitLines(text)) {
        // Blank lines count too, so badLine is the position in the file: for "12", a blank line
        // and "x" it is 3.
        ++lineNumber;
        if (text::isBlankLine(line)) {
            continue;
        }
        std::int16_t number = 0;
        if (!leadingNumber(line, number)) {
            read.status = EvaluationLoad::Corrupted;
            read.badLine = lineNumber;
            return read;
        }
        read.numbers.push_back(number);
    }
    return read;
}

EvaluationListRead loadEvaluationFile(const std::string& path) {
    const std::optional<std::string> contents = files::readFile(path);
    if (!contents) {
        EvaluationListRead read;
        read.status = EvaluationLoad::CannotOpen;
        return read;
    }
    return readEvaluationList(*contents);
}

std::vector<EvaluationStep> stepThroughList(const std::vector<std::int16_t>& numbers,
                                            const TaggedList& scanned) {
    // The first entry of each name, as FindTaggedEntry finds it, without
    // searching the whole list for every number of a long list.
    std::unordered_map<std::string, const TaggedEntry*> byName;
    for (const TaggedEntry& entry : scanned.entries()) {
        // emplace() leaves an existing key alone, which is what makes the first entry win. The
        // pointers stay valid because `scanned` is not changed here.
        byName.emplace(text::lower(files::baseNameOf(entry.fileName)), &entry);
    }
    std::vector<EvaluationStep> steps;
    steps.reserve(numbers.size());
    for (std::int16_t number : numbers) {
        EvaluationStep step;
        step.number = number;
        // The key is the plain decimal form, so a list line "007" is looked up as "7".
        const auto found = byName.find(std::to_string(number));
        // A number that is not found keeps the step's defaults: NotFound and an empty path.
        if (const TaggedEntry* entry = found != byName.end() ? found->second : nullptr) {
            step.path = entry->path;
            step.outcome = (entry->companions & kHasInterpretation) != 0 ? StepOutcome::Taken
                                                                         : StepOutcome::NoInterpretation;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

std::string stepOutcomeText(StepOutcome outcome) {
    switch (outcome) {
        case StepOutcome::Taken:
            return "used";
        case StepOutcome::NotFound:
            return "not found";
        case StepOutcome::NoInterpretation:
            return "no interpreted-day file";
    }
    // Reached only by a value outside the enumeration; the switch returns for each named outcome.
    return "not found";
}

}  // namespace vanto
