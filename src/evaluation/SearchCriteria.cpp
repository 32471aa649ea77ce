/*
 * Turns the search criteria into text lines and back, and tests values against their bounds.
 * Reading splits a text into lines, hands each name and value to applySearchCriterion and stops at
 * the first one refused; bounds go on through parseBound. formatSearchCriteria writes the same
 * names and values that the reader knows, so a new criterion has to be added on both sides. No
 * state is kept between calls: the settings live in the SearchCriteria passed in.
 */
#include "evaluation/SearchCriteria.h"

#include <algorithm>

#include "platform/Text.h"

namespace vanto {

namespace {

// Counts bytes. The start-up directory is cut to this length without an error, while a typed one
// beyond it is refused.
constexpr std::size_t kDirectoryLimit = 79;

// Three digits at most keep the result within 0 to 999, so the sum cannot overflow. Signs and
// inner blanks are refused as non-digits, and leading zeros count towards the length: "007" gives
// 7, "0300" gives nothing.
std::optional<int> boundNumber(std::string_view text) {
    text = text::trim(text);
    if (text.empty() || text.size() > 3) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (!text::isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The criterion is assigned once the whole value has been read, so a refused line leaves it as it
// was. An empty result means success, otherwise it is the error text. With ">300" the low bound
// becomes 300 and the high one stays 999.
std::optional<std::string> parseBound(BoundCriterion& criterion, std::string_view value) {
    value = text::trim(value);
    // A line says the whole criterion: the bound it leaves out is the
    // default's, not one an earlier line gave, so the text reads back the same.
    BoundCriterion parsed;
    parsed.on = true;
    if (value == "off") {
        // Off also drops the bounds and the comparison, matching boundText, which writes no
        // numbers for a criterion that is off.
        criterion = BoundCriterion{};
        return std::nullopt;
    }
    if (!value.empty() && value.front() == '>') {
        const std::optional<int> low = boundNumber(value.substr(1));
        if (!low) {
            return "a bound is a number from 0 to 999";
        }
        parsed.comparison = Comparison::Above;
        parsed.low = *low;
    } else if (!value.empty() && value.front() == '<') {
        const std::optional<int> high = boundNumber(value.substr(1));
        if (!high) {
            return "a bound is a number from 0 to 999";
        }
        parsed.comparison = Comparison::Below;
        parsed.high = *high;
    } else {
        // The first dash splits the two bounds, each trimmed on its own: "300 - 400" gives 300 and
        // 400. With "-400" the left part is empty, so the line is refused.
        const std::size_t dash = value.find('-');
        if (dash == std::string_view::npos) {
            return "expected >LOW, <HIGH, LOW-HIGH or off";
        }
        const std::optional<int> low = boundNumber(value.substr(0, dash));
        const std::optional<int> high = boundNumber(value.substr(dash + 1));
        if (!low || !high) {
            return "a bound is a number from 0 to 999";
        }
        parsed.comparison = Comparison::Between;
        parsed.low = *low;
        parsed.high = *high;
    }
    criterion = parsed;
    return std::nullopt;
}

std::optional<bool> onOff(std::string_view value) {
    if (value == "on") {
        return true;
    }
    if (value == "off") {
        return false;
    }
    return std::nullopt;
}

std::string boundText(const BoundCriterion& criterion) {
    if (!criterion.on) {
        return "off";
    }
    switch (criterion.comparison) {
        case Comparison::Above:
            return ">" + std::to_string(criterion.low);
        case Comparison::Below:
            return "<" + std::to_string(criterion.high);
        case Comparison::Between:
            return std::to_string(criterion.low) + "-" + std::to_string(criterion.high);
    }
    return "off";
}

}  // namespace

// Does not look at the on flag, so callers have to test that first. The comparisons are strict:
// 300-400 refuses 300 and 400 but lets 300.5 through.
bool passesBound(const BoundCriterion& criterion, double value) {
    switch (criterion.comparison) {
        case Comparison::Above:
            return value > criterion.low;
        case Comparison::Below:
            return value < criterion.high;
        case Comparison::Between:
            return criterion.low < value && value < criterion.high;
    }
    return false;
}

SearchCriteria defaultSearchCriteria(const std::string& installed) {
    SearchCriteria criteria;
    criteria.directory = installed.substr(0, kDirectoryLimit);
    return criteria;
}

// Below has no low edit, so 0 stands in. The variation test compares strictly, so "<400" still
// leaves out a complex whose variation is 0.
int variationLow(const SearchCriteria& criteria) {
    const Comparison comparison = criteria.complexVariation.comparison;
    return comparison == Comparison::Above || comparison == Comparison::Between
               ? criteria.complexVariation.low
               : 0;
}

// Above gets 999 as its ceiling: ">300" lets variations of 301 to 998 through, while passesBound
// sets no upper limit for the same text.
int variationHigh(const SearchCriteria& criteria) {
    const Comparison comparison = criteria.complexVariation.comparison;
    return comparison == Comparison::Below || comparison == Comparison::Between
               ? criteria.complexVariation.high
               : 999;
}

std::optional<std::string> applySearchCriterion(SearchCriteria& criteria, std::string_view name,
                                                std::string_view value) {
    value = text::trim(value);
    if (name == "variation") {
        return parseBound(criteria.complexVariation, value);
    }
    if (name == "predicted") {
        return parseBound(criteria.predictedPef, value);
    }
    if (name == "pef-range") {
        return parseBound(criteria.pefRange, value);
    }
    if (name == "variation-of") {
        if (value == "mean") {
            criteria.variationOf = VariationValue::Mean;
        } else if (value == "max") {
            criteria.variationOf = VariationValue::Maximum;
        } else if (value == "min") {
            criteria.variationOf = VariationValue::Minimum;
        } else {
            return "expected mean, max or min";
        }
        return std::nullopt;
    }
    // Shifts add up: a line sets one flag and none clears one, so "shift day" and then "shift
    // night" ask for both, along with shifts already set at the start.
    if (name == "shift") {
        if (value == "day") {
            criteria.dayShift = true;
        } else if (value == "afternoon") {
            criteria.afternoonShift = true;
        } else if (value == "night") {
            criteria.nightShift = true;
        } else {
            return "expected day, afternoon or night";
        }
        return std::nullopt;
    }
    if (name == "days") {
        if (value == "solar" || value == "interpreted") {
            criteria.solarDays = value == "solar";
            return std::nullopt;
        }
        return "expected solar or interpreted";
    }
    if (name == "attached-scores" || name == "convert") {
        // Both flags take the same words. The conditional below yields a reference to the chosen
        // field, so the assignment writes into criteria itself.
        const std::optional<bool> flag = onOff(value);
        if (!flag) {
            return "expected on or off";
        }
        (name == "convert" ? criteria.convert : criteria.attachedScores) = *flag;
        return std::nullopt;
    }
    if (name == "format") {
        if (value == "evaluate") {
            criteria.format = ConvertFormat::Evaluate;
        } else if (value == "wrw-rwr") {
            criteria.format = ConvertFormat::WrwRwr;
        } else if (value == "vdf") {
            criteria.format = ConvertFormat::VdfOnly;
        } else if (value == "incremental") {
            criteria.format = ConvertFormat::IncrementalHour;
        } else {
            return "expected evaluate, wrw-rwr, vdf or incremental";
        }
        return std::nullopt;
    }
    if (name == "directory") {
        // A control character (a CR, a NUL) is no part of a directory name,
        // and would not survive being written back.
        const bool control = std::any_of(value.begin(), value.end(),
                                         [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        // The cast above matters where char is signed: bytes from 0x80 up, as in UTF-8 names,
        // would otherwise be negative and count as control characters.
        if (value.empty() || value.size() > kDirectoryLimit || control) {
            return "a directory of 1 to 79 characters";
        }
        criteria.directory = std::string(value);
        criteria.specificDirectory = true;
        return std::nullopt;
    }
    return "unknown criterion " + std::string(name);
}

// Lines apply in order over the start, a later bound replacing an earlier one of the same name.
// After an error the criteria still hold what the lines before it set.
SearchCriteriaRead readSearchCriteria(std::string_view text, SearchCriteria start) {
    SearchCriteriaRead read;
    read.criteria = std::move(start);
    std::size_t lineNumber = 0;
    for (std::string_view line : text::splitLines(text)) {
        ++lineNumber;
        line = text::trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The name ends at the first blank and the rest is the value, inner blanks included, so
        // directory names may contain spaces. A name alone gives an empty value, which leads to an
        // error.
        std::size_t blank = 0;
        while (blank < line.size() && !text::isBlank(line[blank])) {
            ++blank;
        }
        const std::optional<std::string> error =
            applySearchCriterion(read.criteria, line.substr(0, blank), line.substr(blank));
        if (error) {
            read.ok = false;
            read.error = "line " + std::to_string(lineNumber) + ": " + *error;
            return read;
        }
    }
    return read;
}

std::string formatSearchCriteria(const SearchCriteria& criteria) {
    std::string out;
    out += "variation " + boundText(criteria.complexVariation) + "\n";
    const char* of = criteria.variationOf == VariationValue::Mean      ? "mean"
                     : criteria.variationOf == VariationValue::Maximum ? "max"
                                                                       : "min";
    out += std::string("variation-of ") + of + "\n";
    out += "predicted " + boundText(criteria.predictedPef) + "\n";
    out += "pef-range " + boundText(criteria.pefRange) + "\n";
    // A shift that is off gets no line, as no text exists that clears one.
    for (const auto& [on, name] :
         {std::pair{criteria.dayShift, "day"}, std::pair{criteria.afternoonShift, "afternoon"},
          std::pair{criteria.nightShift, "night"}}) {
        if (on) {
            out += std::string("shift ") + name + "\n";
        }
    }
    out += std::string("days ") + (criteria.solarDays ? "solar" : "interpreted") + "\n";
    out += std::string("attached-scores ") + (criteria.attachedScores ? "on" : "off") + "\n";
    out += std::string("convert ") + (criteria.convert ? "on" : "off") + "\n";
    const char* format = criteria.format == ConvertFormat::Evaluate  ? "evaluate"
                         : criteria.format == ConvertFormat::WrwRwr  ? "wrw-rwr"
                         : criteria.format == ConvertFormat::VdfOnly ? "vdf"
                                                                     : "incremental";
    out += std::string("format ") + format + "\n";
    // An empty directory would give a line that the reader refuses, so it is left out.
    if (criteria.specificDirectory && !criteria.directory.empty()) {
        out += "directory " + criteria.directory + "\n";
    }
    return out;
}

}  // namespace vanto
