#pragma once
// What the command line asks of a start, and the texts of the application
// error handler.

#include <optional>
#include <string>
#include <vector>

namespace vanto::shell {

enum class FrameMode { Normal, Evaluation };

enum class StartAction {
    None,                   // no parameter, or a number other than 1 and 2
    OpenRecord,             // the parameter names a record file
    NewRecordWithDatabase,  // "1": a new hand-entered record and the database link
    EvaluationMenu,         // "2": the evaluation menu replaces the frame's menu
};

struct StartRequest {
    FrameMode mode = FrameMode::Normal;  // evaluation only for exactly one parameter "2"
    StartAction action = StartAction::None;
    std::string recordPath;  // for OpenRecord
    bool showSplash = true;  // whenever the parameter count is not exactly one
};

// Only the first parameter counts; the rest are ignored.
StartRequest parseStartRequest(const std::vector<std::string>& parameters);

// Status codes the error handler knows.
inline constexpr int ErrorAlreadyRunning = 99;
inline constexpr int ErrorNeuralConfig = 100;
inline constexpr const char* kApplicationErrorCaption = "Application Error";

// The message the error handler shows for a status code; none for 0 and for
// ErrorAlreadyRunning (that copy activates the running one and ends quietly).
std::optional<std::string> errorHandlerMessage(int status);

}  // namespace vanto::shell
