#include "evaluation/SearchTrainingFile.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace vanto {

namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<double> numberOf(std::string_view field) {
    while (!field.empty() && field.front() == ' ') {
        field.remove_prefix(1);
    }
    while (!field.empty() && field.back() == ' ') {
        field.remove_suffix(1);
    }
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

bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

SearchTrainingRead readSearchTrainingFile(std::string_view text) {
    SearchTrainingRead read;
    const std::vector<std::string_view> lines = linesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!startsWith(lines[i], "[a")) {
            continue;
        }
        // The block runs to the next complex header.
        std::size_t end = i + 1;
        while (end < lines.size() && !startsWith(lines[end], "[a")) {
            ++end;
        }
        std::size_t baseline = i + 1;
        while (baseline < end && !startsWith(lines[baseline], "Baseline =")) {
            ++baseline;
        }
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
        i = end - 1;
    }
    return read;
}

}  // namespace vanto
