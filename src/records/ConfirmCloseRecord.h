#pragma once
// The save question when a record entry window with changes closes.

#include <functional>
#include <string>

#include "platform/Prompter.h"
#include "records/PefRecord.h"

namespace vanto {

struct CloseRecordHooks {
    std::function<void()> bringWindowToTop;
    // Proposes a file name for a record still called "new" (file management).
    std::function<std::string()> suggestFileName;
    // Tells the record directory index about the chosen path.
    std::function<void(const std::string&)> learnPath;
    std::string initialDirectory;
};

// True when the window may close: nothing to save, "No", or "Yes" and saved.
bool ConfirmCloseRecord(PefRecord& record, Prompter& prompter, const CloseRecordHooks& hooks = {});

}  // namespace vanto
