#include "shell/StartRequest.h"

#include <charconv>

namespace vanto::shell {

namespace {

std::optional<long> wholeNumber(const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || rest != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

StartRequest parseStartRequest(const std::vector<std::string>& parameters) {
    StartRequest request;
    request.showSplash = parameters.size() != 1;
    if (parameters.empty()) {
        return request;
    }
    const std::string& first = parameters.front();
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
