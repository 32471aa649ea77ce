/*
 * Takes the identifier out of a request, joins a patient's fields into a row, and checks fields
 * before they are stored. The functions keep no state. The character tests are shared between
 * reading a request and checking an identifier, so an identifier that passes the check can also be
 * requested.
 */
#include "ServiceCommand.h"

#include <cstdio>

namespace vanto::patientdb {

namespace {

bool isControl(char c) {
    // Where char is signed, the bytes of non-ASCII UTF-8 letters are negative and would all count
    // as below 0x20 without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool isBracket(char c) {
    return c == '(' || c == ')' || c == '[' || c == ']';
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<std::string> parseTableRequest(const std::string& command) {
    const std::string prefix = "[command(tbl(01,";
    const std::string suffix = "))]";
    // The size test keeps prefix and suffix from overlapping and the length below from wrapping
    // round. The fixed parts take 16 and 3 characters, so "[command(tbl(01,A12))]" with its 22
    // leaves 3 for "A12".
    if (command.size() < prefix.size() + suffix.size() || !startsWith(command, prefix) ||
        !endsWith(command, suffix)) {
        return std::nullopt;
    }
    const std::string identifier =
        command.substr(prefix.size(), command.size() - prefix.size() - suffix.size());
    // Two requests in a row would also pass the prefix and suffix tests; the brackets between them
    // are what refuses them here.
    for (const char c : identifier) {
        if (isBracket(c) || isControl(c)) {
            return std::nullopt;
        }
    }
    return identifier;
}

std::string patientRow(const Patient& patient) {
    // There are six tabs whatever is empty, so a reader can rely on column positions. Refusing
    // control characters in the fields keeps extra tabs out.
    return patient.identifier + '\t' + patient.name + '\t' + patient.born + '\t' + patient.sex + '\t' +
           (patient.height > 0 ? std::to_string(patient.height) : std::string()) + '\t' + patient.occupation +
           '\t' + patient.exposureNotes;
}

std::optional<std::string> identifierProblem(const std::string& identifier) {
    if (identifier.empty() || identifier.size() > 15) {
        return "a patient identifier has 1 to 15 characters";
    }
    for (const char c : identifier) {
        if (isBracket(c) || isControl(c)) {
            return "a patient identifier holds no brackets or control characters";
        }
    }
    return std::nullopt;
}

std::optional<std::string> textProblem(const std::string& what, const std::string& text,
                                       std::size_t maxLength) {
    if (text.size() > maxLength) {
        return what + " is longer than " + std::to_string(maxLength) + " characters";
    }
    for (const char c : text) {
        if (isControl(c)) {
            return what + " holds a control character";
        }
    }
    return std::nullopt;
}

bool validBirthDate(const std::string& text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') {
        return false;
    }
    for (const std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    // The loop above left only digits in these places, so stoi cannot throw.
    const int day = std::stoi(text.substr(0, 2));
    const int month = std::stoi(text.substr(3, 2));
    const int year = std::stoi(text.substr(6, 4));
    if (month < 1 || month > 12 || day < 1 || year < 1850) {
        return false;
    }
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 29/02/2000 passes because 2000 divides by 400; 29/02/1900 fails because 1900 divides by 100
    // but not by 400, leaving 28 days.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace vanto::patientdb
