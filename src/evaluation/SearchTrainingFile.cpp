/*
 * Makes a training sample of each usable block that starts with "[a": the numbers on the line
 * above "Baseline =" are the inputs, and the first number two lines below it is the target. A
 * block is counted once, as a sample, as unscored or as damaged, and a bad one does not stop the
 * reading of the rest.
 */
#include "evaluation/SearchTrainingFile.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "platform/Text.h"

namespace vanto {

namespace {

// from_chars neither skips leading blanks nor minds trailing text, hence the trim and the end
// test. It also reads "inf" and "nan", which isfinite keeps out.
std::optional<double> numberOf(std::string_view field) {
    field = text::trim(field, [](char c) { return c == ' '; });
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The tab-separated numbers of a line (a tab after the last one is allowed).
std::optional<std::vector<double>> numbersOf(std::string_view line) {
    std::vector<double> values;
    // Values 1.0 and 2.0 with a tab after each give two numbers, as nothing is left after the last
    // tab. An empty field between two tabs fails the whole line.
    while (!line.empty()) {
        const std::size_t tab = line.find('\t');
        const std::optional<double> value = numberOf(line.substr(0, tab));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
        if (tab == std::string_view::npos) {
            break;
        }
        line.remove_prefix(tab + 1);
    }
    return values;
}

}  // namespace

SearchTrainingRead readSearchTrainingFile(std::string_view text) {
    SearchTrainingRead read;
    const std::vector<std::string_view> lines = text::splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("[a")) {
            continue;
        }
        // The block runs to the next complex header.
        std::size_t end = i + 1;
        while (end < lines.size() && !lines[end].starts_with("[a")) {
            ++end;
        }
        std::size_t baseline = i + 1;
        while (baseline < end && !lines[baseline].starts_with("Baseline =")) {
            ++baseline;
        }
        // When no baseline line was found, baseline equals end, so groupLine lies past the block
        // and the test below fails.
        const std::size_t groupLine = baseline + 2;
        std::optional<std::vector<double>> values;
        std::optional<std::vector<double>> group;
        if (baseline > i + 1 && groupLine < end) {
            values = numbersOf(lines[baseline - 1]);
            group = numbersOf(lines[groupLine]);
        }
        if (values && !values->empty() && group && !group->empty()) {
            // Group 0 (or a score of -1) marks a complex nothing scored; its
            // group says nothing of a work effect.
            if (group->front() < 1 || (group->size() > 1 && (*group)[1] < 0)) {
                ++read.unscoredBlocks;
            } else {
                read.samples.push_back({std::move(*values), group->front()});
            }
        } else {
            ++read.damagedBlocks;
        }
        // The loop's own step then lands on the next header.
        i = end - 1;
    }
    return read;
}

}  // namespace vanto
