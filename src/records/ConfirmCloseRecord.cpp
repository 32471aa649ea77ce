/*
 * Asks whether to save a record before its window closes, and returns true only if closing is
 * acceptable. A record without events passes at once, with no question and no hook called.
 */
#include "records/ConfirmCloseRecord.h"

#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto {

namespace {

bool isNewName(const std::string& path) {
    return files::equalsIgnoringCase(files::baseNameOf(path), "new");
}

}  // namespace

bool ConfirmCloseRecord(PefRecord& record, Prompter& prompter, const CloseRecordHooks& hooks) {
    if (record.events.empty()) {
        return true;
    }
    if (hooks.bringWindowToTop) {
        hooks.bringWindowToTop();
    }
    Answer answer = prompter.message("You have made changes to this record, do you wish to save them ?",
                                     "Close window", MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == Answer::No) {
        return true;
    }
    // Cancel, like anything else that is not Yes, keeps the window open.
    if (answer != Answer::Yes) {
        return false;
    }
    if (isNewName(record.filePath)) {
        std::string suggestion = hooks.suggestFileName ? hooks.suggestFileName() : record.filePath;
        auto chosen = FileSaveAsDialog(prompter, hooks.initialDirectory, suggestion);
        if (!chosen) {
            return false;
        }
        // The path stays in the record even if the save below fails, so the next attempt asks for
        // a name again only if the chosen one is also "new".
        record.filePath = *chosen;
        if (hooks.learnPath) {
            hooks.learnPath(*chosen);
        }
    }
    // A save that failed has been reported; the window stays so the changes are not lost.
    return SaveRecordFile(record, SaveMode::RecordPath, &prompter).ok;
}

}  // namespace vanto
