/*
 * Translates the command line into a StartRequest and a status code into the text of the error
 * box. The first parameter decides the action: a whole number selects by its value, and other text
 * is taken as the path of a record.
 */
#include "shell/StartRequest.h"

#include <charconv>

namespace vanto::shell {

namespace {

// The value of a whole number (digits, perhaps after a minus sign); nullopt
// for any other text.
std::optional<long> wholeNumber(const std::string& text) {
    // A lone "-" has nothing after the sign, so it fails the length test below and counts as text.
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (first == text.size() || text.find_first_not_of("0123456789", first) != std::string::npos) {
        return std::nullopt;
    }
    long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too long for a long: still a number, and neither 1 nor 2.
    return result.ec == std::errc() ? value : 0;
}

}  // namespace

StartRequest parseStartRequest(const std::vector<std::string>& parameters) {
    StartRequest request;
    request.showSplash = parameters.size() != 1;
    if (parameters.empty()) {
        return request;
    }
    const std::string& first = parameters.front();
    // The mode compares the exact text and needs it to stand alone, while the action further down
    // compares the value. So "02", or "2" with a second parameter, gives the EvaluationMenu action
    // in Normal mode.
    if (parameters.size() == 1 && first == "2") {
        request.mode = FrameMode::Evaluation;
    }
    std::optional<long> number = wholeNumber(first);
    if (!number) {
        request.action = StartAction::OpenRecord;
        request.recordPath = first;
    } else if (*number == 1) {
        request.action = StartAction::NewRecordWithDatabase;
    } else if (*number == 2) {
        request.action = StartAction::EvaluationMenu;
    }
    return request;
}

std::optional<std::string> errorHandlerMessage(int status) {
    if (status == 0 || status == ErrorAlreadyRunning) {
        return std::nullopt;
    }
    if (status == ErrorNeuralConfig) {
        return "Error loading a neural configuration file";
    }
    return "Error code = " + std::to_string(status);
}

}  // namespace vanto::shell
