#include "formula/MeasurementFormulas.h"

#include <charconv>
#include <optional>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

namespace {

// A formula text as the files hold it: valid and within the length limit. A
// longer text is refused rather than cut, since a cut formula may still be
// valid and mean something else.
std::optional<Formula> fileFormula(std::string_view text, int kind) {
    if (text.size() > kFormulaTextLimit) {
        return std::nullopt;
    }
    return parseFormula(text, kind);
}

// "kind<sep>text": optional leading blanks, a decimal integer with an optional
// sign, one blank or tab, then the rest of the line.
std::optional<Formula> measurementLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && text::isBlank(line[i])) {
        ++i;
    }
    const bool plusSign = i < line.size() && line[i] == '+';
    const char* begin = line.data() + i + (plusSign ? 1 : 0);
    const char* end = line.data() + line.size();
    int kind = 0;
    auto [stop, error] = std::from_chars(begin, end, kind);
    if (error != std::errc() || stop == begin || (plusSign && *begin == '-')) {
        return std::nullopt;
    }
    std::size_t after = static_cast<std::size_t>(stop - line.data());
    if (after >= line.size() || !text::isBlank(line[after])) {
        return std::nullopt;
    }
    return fileFormula(line.substr(after + 1), kind);
}

}  // namespace

MeasurementFormulasLoad readMeasurementFormulas(std::string_view contents) {
    MeasurementFormulasLoad load;
    std::vector<std::string_view> lines = text::splitLines(contents);
    std::size_t count = std::min(lines.size(), kMeasurementFileLineLimit);
    for (std::size_t n = 0; n < count; ++n) {
        if (text::isBlankLine(lines[n])) {
            continue;
        }
        std::optional<Formula> formula = measurementLine(lines[n]);
        if (!formula) {
            load.badLine = n + 1;
            return load;
        }
        load.formulas.push_back(std::move(*formula));
    }
    load.ok = true;
    return load;
}

MeasurementFormulasLoad loadMeasurementFormulas(const std::string& path) {
    std::optional<std::string> text = files::readFile(files::findExisting(path).value_or(path));
    if (!text) {
        return {};
    }
    return readMeasurementFormulas(*text);
}

std::string formatMeasurementFormulas(const std::vector<Formula>& formulas) {
    std::string text;
    auto append = [&](const Formula& formula) {
        text += std::to_string(formula.kind);
        text += '\t';
        text += formula.text;
        text += "\r\n";
    };
    // Kinds other than 0 and 1 are kept with the rest-work-rest group rather
    // than dropped, so that saving never loses a formula that was read.
    for (const Formula& formula : formulas) {
        if (formula.kind != 0) {
            append(formula);
        }
    }
    for (const Formula& formula : formulas) {
        if (formula.kind == 0) {
            append(formula);
        }
    }
    return text;
}

WriteResult saveMeasurementFormulas(const std::string& path, const std::vector<Formula>& formulas) {
    // An existing file of another letter case is replaced, not joined by a second one.
    return writeFileAtomically(files::findExisting(path).value_or(path), formatMeasurementFormulas(formulas));
}

std::vector<Formula> readFormulaLibrary(std::string_view contents) {
    std::vector<Formula> library;
    std::vector<std::string_view> lines = text::splitLines(contents);
    std::size_t count = std::min(lines.size(), kFormulaLibraryLineLimit);
    for (std::size_t n = 0; n < count; ++n) {
        if (text::isBlankLine(lines[n])) {
            continue;
        }
        std::optional<Formula> formula = fileFormula(lines[n], 0);
        if (!formula) {
            return {};
        }
        library.push_back(std::move(*formula));
    }
    return library;
}

std::vector<Formula> loadFormulaLibrary(const std::string& path) {
    std::optional<std::string> text = files::readFile(files::findExisting(path).value_or(path));
    if (!text) {
        return {};
    }
    return readFormulaLibrary(*text);
}

}  // namespace vanto
