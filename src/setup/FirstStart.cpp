/*
 * Fills the default installation directory from the packaged data, skipping listed files it cannot
 * use instead of failing. An existing settings file ends it before the disk is changed.
 */
#include "setup/FirstStart.h"

#include "platform/Files.h"
#include "setup/Expander.h"
#include "setup/FileList.h"
#include "setup/SetupTexts.h"
#include "setup/TargetNames.h"

namespace vanto::setup {

std::optional<std::string> prepareFirstStart(const std::string& profilePath, const std::string& installed,
                                             const std::string& dataDirectory) {
    if (files::exists(profilePath) || dataDirectory.empty() || !files::isDirectory(dataDirectory)) {
        return std::nullopt;
    }
    std::optional<std::string> listPath = files::findInDirectory(dataDirectory, kFileListName);
    std::optional<std::vector<std::string>> lines = listPath ? readFileList(*listPath) : std::nullopt;
    if (!lines || !files::makeDirectory(installed)) {
        return std::nullopt;
    }
    for (const std::string& line : *lines) {
        if (!isSafeListName(line)) {
            continue;
        }
        const std::string source = files::join(dataDirectory, line);
        std::optional<SourceFile> kind = inspectSource(source);
        if (!kind) {
            continue;
        }
        const std::string target = targetPathFor(installed, line, kind->expandedName);
        // Nothing here writes the settings file, so a later start may run through the list again;
        // this test then keeps files the user has changed.
        if (!files::exists(target) && files::makeDirectory(files::directoryOf(target))) {
            copyExpanded(source, target);
        }
    }
    // Looked up on disk, so a record whose copy failed gives nullopt unless one was already there.
    std::optional<std::string> example = files::findInDirectory(installed, kExampleRecord);
    return example;
}

}  // namespace vanto::setup
