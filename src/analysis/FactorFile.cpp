/*
 * Turns a record's confounding factors into lines of five integers and back, and protects an
 * unreadable file from being written over. Loading finds the file beside the record, reads it and
 * hands the text to the parser, which accepts the whole text or none of it. Checking the factors
 * against the record's length and attaching them to a window are separate steps left to the
 * caller. Saving first loads whatever file is there, because its state decides whether it is
 * replaced, emptied or moved aside.
 */
#include "analysis/FactorFile.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/Files.h"
#include "platform/Text.h"
#include "records/RecordFile.h"

namespace vanto {

namespace {

// Exactly five integers separated by blanks or tabs.
bool parseLine(std::string_view line, std::array<long, 5>& values) {
    // The position is shared by the skipping and the number parsing: from_chars does not pass over
    // leading blanks itself, so they must be skipped before each value.
    std::size_t position = 0;
    const auto skip = [&] {
        while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) {
            ++position;
        }
    };
    for (long& value : values) {
        skip();
        const char* begin = line.data() + position;
        const char* end = line.data() + line.size();
        const auto [rest, error] = std::from_chars(begin, end, value);
        // A number too large for long also ends here, since from_chars reports it as an error.
        if (error != std::errc() || rest == begin) {
            return false;
        }
        position = static_cast<std::size_t>(rest - line.data());
        // A number must end at a blank, a tab or the end of the line, so "12.5" fails at the point
        // and is not taken as 12.
        if (position < line.size() && line[position] != ' ' && line[position] != '\t') {
            return false;
        }
    }
    skip();
    return position == line.size();
}

}  // namespace

FactorFileRead readFactors(std::string_view contents) {
    FactorFileRead result;
    // Text without any factor line counts as Loaded with no factors, which callers can tell from
    // Missing.
    result.status = FactorLoad::Loaded;
    std::size_t lineNumber = 0;
    std::array<bool, kFactorFileLimit> idUsed{};
    for (std::string_view line : text::splitLines(contents)) {
        ++lineNumber;
        if (text::isBlankLine(line)) {
            continue;
        }
        std::array<long, 5> v{};
        // The range check on the id must stay ahead of the idUsed lookup, which it keeps inside
        // the array. The INT16_MAX limits make the narrowing casts below exact.
        const bool valid = parseLine(line, v) && v[0] >= 0 && v[0] < static_cast<long>(kFactorFileLimit) &&
                           !idUsed[static_cast<std::size_t>(v[0])] && v[1] >= 0 && v[1] <= 2 && v[2] >= 0 &&
                           v[2] <= INT16_MAX && v[3] >= v[2] && v[3] <= INT16_MAX && (v[4] == 0 || v[4] == 1);
        if (!valid) {
            // Factors parsed from earlier lines are dropped here. The reported number counts blank
            // lines too, so it matches what an editor shows.
            return {FactorLoad::Corrupted, {}, lineNumber, {}, {}};
        }
        idUsed[static_cast<std::size_t>(v[0])] = true;
        ConfoundingFactor factor;
        factor.factorId = static_cast<std::uint8_t>(v[0]);
        factor.factorKind = static_cast<ConfoundingKind>(v[1]);
        factor.firstDay = static_cast<std::int16_t>(v[2]);
        factor.endDay = static_cast<std::int16_t>(v[3]);
        factor.excludeInAnalysis = v[4] == 1;
        result.factors.push_back(factor);
    }
    return result;
}

std::string factorFilePath(const PefRecord& record) {
    return CompanionPath(record, kFactorFileExtension);
}

FactorFileRead loadFactorFile(const PefRecord& record) {
    const auto found = files::findExisting(factorFilePath(record));
    if (!found) {
        return {};
    }
    files::ReadResult text = files::readRegularFile(*found);
    if (!text) {
        return {FactorLoad::Corrupted, {}, 0, *found, text.error};
    }
    FactorFileRead read = readFactors(text.contents);
    read.path = *found;
    return read;
}

std::string factorFileFault(const FactorFileRead& read) {
    if (!read.error.empty()) {
        return read.error;
    }
    return read.path + ": line " + std::to_string(read.badLine) + " is no factor";
}

bool factorsBeyondDays(const ConfoundingFactors& factors, long days) {
    // endDay is exclusive, so a factor with endDay 15 fits a record of 15 days but not one of 14.
    return std::any_of(factors.begin(), factors.end(),
                       [days](const ConfoundingFactor& factor) { return factor.endDay > days; });
}

std::string factorsOfAnotherRecordMessage(const std::string& path, long days) {
    return path + ": factors beyond the record's " + std::to_string(days) +
           " days (a file of another record?); not used";
}

void attachFactors(const ConfoundingFactors& factors, ConfoundingFactors& collection,
                   SignificanceList& list) {
    // The lookup sees factors added earlier in this loop, so a repeated id within the input is
    // also taken only once.
    for (const ConfoundingFactor& factor : factors) {
        if (findFactor(collection, factor.factorId) != nullptr) {
            continue;  // an id the window already holds would make its elements ambiguous
        }
        collection.push_back(factor);
        insertElement(list, factorElement(factor));
    }
}

std::string formatFactors(const ConfoundingFactors& factors) {
    std::string out;
    for (const ConfoundingFactor& factor : factors) {
        out += std::to_string(factor.factorId) + ' ' + std::to_string(static_cast<int>(factor.factorKind)) +
               ' ' + std::to_string(factor.firstDay) + ' ' + std::to_string(factor.endDay) + ' ' +
               (factor.excludeInAnalysis ? '1' : '0') + "\r\n";
    }
    return out;
}

FactorSaveResult saveFactorFile(const PefRecord& record, const ConfoundingFactors& factors) {
    FactorSaveResult result;
    const std::string path = factorFilePath(record);
    std::optional<std::string> existing = files::findExisting(path);
    if (existing) {
        // The file is judged as it is on disk now, not as it was when the window opened.
        const FactorFileRead before = loadFactorFile(record);
        if (before.status == FactorLoad::Corrupted && files::exists(*existing) &&
            !files::isDirectory(*existing)) {
            // The user's factors may still be read from it by hand.
            const std::optional<std::string> kept = files::keepAsDamaged(*existing);
            if (!kept) {
                result.error = "cannot keep the damaged " + *existing + " beside it";
                return result;
            }
            result.keptDamaged = *kept;
            // From here on the file counts as absent: factors go to the standard path, and without
            // factors nothing is written.
            existing.reset();
        }
    }
    if (factors.empty() && !existing) {
        result.ok = true;
        return result;
    }
    // Writing to the path that was found replaces that file; the standard path serves only when
    // there was none.
    const WriteResult written = writeFileAtomically(existing.value_or(path), formatFactors(factors));
    result.ok = written.ok;
    result.error = written.error;
    return result;
}

}  // namespace vanto
